/*
 * Runs the real sample game data through scene loading, object linking and clicking. The set-up
 * copies the game's folders into the temporary game folder, so loading by name works there and the
 * originals stay untouched. Tests that depend on pictures call LoadImages, while links between
 * objects are already there after loading alone.
 */
#include "SceneFixture.h"

#include "scene/ImageAccess.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample game's scenes, scripts and atlases in a temporary game folder.
class SampleGameTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        StartRenderer();
        fs::path source = fs::path(KITE_GAME_SOURCE_DIR) / "data";
        for (const char* folder : {"xml", "lua", "cursors", "mainmenu", "demo_room", "demo_clock"})
            fs::copy(source / folder, fs::path(dir.Path()) / "data" / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Every frame rectangle lies inside the scene's atlas.
    void ExpectFramesInsideAtlas(Kite::McfFile& scene)
    {
        // The atlas is null until the images are loaded, and its size is the limit for the frames.
        scene.LoadImages();
        ASSERT_NE(scene.mAtlas, nullptr) << scene.mName;
        int w = GetImageWidth(scene.mAtlas.get()), h = GetImageHeight(scene.mAtlas.get());
        ASSERT_GT(w, 0);
        for (const Kite::McfFrameRect& r : scene.mFrameRects) {
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            // The right and bottom edges lie one past the last pixel, so a frame may end exactly
            // at the atlas size.
            EXPECT_LE(r.right, w) << scene.mName;
            EXPECT_LE(r.bottom, h) << scene.mName;
        }
    }
};

TEST_F(SampleGameTest, EveryScenesLoadsWithFramesInsideItsAtlas)
{
    StartApp();
    for (const char* name : {"cursors", "mainmenu", "demo_room", "demo_clock"}) {
        Kite::McfFile* scene = app->GetScene(name);
        ASSERT_TRUE(scene->bLoaded) << name;
        ExpectFramesInsideAtlas(*scene);
    }
    Kite::McfFile* cursors = app->GetScene("cursors");
    for (const char* name : {"cursor", "hand", "zoom", "take"})
        EXPECT_NE(cursors->FindObject(name), nullptr) << name;
    EXPECT_FALSE(cursors->FindObject("hand")->mAnimations.empty());
    // The loop loaded this scene as mainmenu, so the lookup has to accept a different case.
    Kite::McfFile* menu = app->GetScene("MainMenu");
    EXPECT_NE(menu->FindObject("LOGO"), nullptr);
    // Frames are counted by name index, which is not the same as the object's index in the scene.
    EXPECT_EQ(menu->GetFrameCount(menu->FindObject("play")->mNameIndex), 2);
    ASSERT_NE(app->GetScene("mainmenu")->mBackground, nullptr);
}

TEST_F(SampleGameTest, DemoRoomLinksItsObjects)
{
    auto room = Load("demo_room");
    McfObject* door = room->FindObject("door");
    // The links follow from the names alone: mask_ before an object's name, _shadow after it, and
    // mcf_ before the name of a scene to nest.
    EXPECT_EQ(door->mMask, room->FindObject("mask_door"));
    EXPECT_EQ(room->FindObject("lamp")->mShadow, room->FindObject("lamp_shadow"));
    McfObject* clock = room->FindObject("mcf_demo_clock");
    ASSERT_NE(clock->mNested, nullptr);
    EXPECT_EQ(clock->mNested->mName, "demo_clock");
    EXPECT_FLOAT_EQ(room->FindObject("key")->fAngle, 20);
}

TEST_F(SampleGameTest, DemoRoomClicksGoThroughMasksAndFileActions)
{
    auto room = Load("demo_room");
    // These hits depend on mask and picture pixels, so the images have to be loaded first.
    room->LoadImages();
    int door = room->FindObjectIndex("door");
    EXPECT_EQ(room->FindObjectAt(300, 370), door);
    EXPECT_EQ(room->FindObjectAt(300 - 75, 370), -1); // door frame, outside its mask
    EXPECT_EQ(room->FindObjectAt(120, 450), room->FindObjectIndex("lamp"));
    EXPECT_EQ(room->FindObjectAt(195, 515), -1); // shadows are never hit
    room->MouseDown(548, 604);
    // The click is judged by its effect: the action of the object at that point prints a line,
    // which ends up in stdout.txt.
    EXPECT_EQ(dir.Read("stdout.txt"), "the key is taken\n");
}

} // namespace
