/*
 * Runs script functions on a loaded scene of five objects and checks quads, actions, animations,
 * image cells and the scene that is current afterwards. The scene's Lua handlers append to the
 * global "log", so its text shows which handlers ran and in what order. Two recorders stand in for
 * the sound side: one hears events, the other the sounds asked for by name. The fixture makes
 * "room" current with "chest" as its object, and a test that moves this context sets it again
 * where later steps depend on it.
 */
#include "support/LogCapture.h"

#include "base/SoundEvents.h"
#include "sound/SoundPlayer.h"
#include "graphics/Image.h"
#include "scene/McfObject.h"
#include "scene/SceneFixture.h"

#include <string>
#include <vector>

namespace {

// Records what the sound scheme would hear.
class HeardEvents : public Kite::SoundEvents {
public:
    void OnEvent(const char* event, const char* name) override
    {
        // A std::string cannot be built from a null pointer, so a missing argument is written as
        // "<null>".
        heard.push_back(std::string(event ? event : "<null>") + "|" + (name ? name : "<null>"));
    }
    std::vector<std::string> heard;
};

// Records the sounds asked for by name.
class HeardSounds : public Kite::SoundPlayer {
public:
    bool PlaySound(const std::string& name, float, float, bool, bool) override
    {
        played.push_back(name);
        // Reports success, as if the sound had started.
        return true;
    }
    void StopAllSounds() override {}
    std::vector<std::string> played;
};

const char* const kAnimations =
    "<animation preset=\"idle\" default=\"1\" loop=\"1\"><y><key frame=\"0\">0</key><key frame=\"24\">5</key></y></animation>"
    "<animation preset=\"wave\" loop=\"1\"><y><key frame=\"0\">0</key><key frame=\"24\">9</key></y></animation>";

// A scene of three objects made current, with script handlers that log the
// events they receive into the global "log".
class SceneNativesTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Handlers are found by name: the table is class_ plus the scene's name, the scene's
        // handler is the event itself, and an object's handler adds the object's name, as in
        // _ping_lamp.
        dir.Write("data/lua/room.lua", R"(
            class_room = {}
            log = ''
            function class_room._ping() log = log .. 'scene ' end
            function class_room._ping_lamp() log = log .. 'lamp(' .. this .. ') ' end
            function class_room._mousedown() log = log .. 'down ' end
            function class_room._loop() depth = (depth or 0) + 1 action('_loop') end
        )");
        // The order gives the indices used below: front 0, lamp 1, chest 2, flag 3, pole 4. lamp
        // has a frame of 20 x 20 so that its corners come out as round numbers.
        WriteScene("room", Obj("name=\"front\" x=\"5\" y=\"6\"") + Obj("name=\"lamp\" x=\"100\" y=\"100\"",
                   "", "<frame x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>") + Obj("name=\"chest\" x=\"30\" y=\"40\"") +
                   "<object><properties name=\"flag\"/><frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>" + kAnimations +
                   "</object>" + "<object><properties name=\"pole\"/><frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>" +
                   kAnimations + "</object>");
        StartRenderer();
        scene = Load("room");
        ASSERT_TRUE(scene->bLoaded);
        SetLuaContext(scene.get(), scene->FindObject("chest"));
        Kite::SoundEvents::Install(&events);
    }
    // The recorder is uninstalled while it still exists, and the context is cleared before the
    // scene it points into is destroyed.
    void TearDown() override
    {
        Kite::SoundEvents::Uninstall(&events);
        SetLuaContext(nullptr, nullptr);
        scene.reset();
        SceneTest::TearDown();
    }
    bool Lua(const std::string& text) { return RunLuaString(text); }

    std::unique_ptr<Kite::McfFile> scene;
    HeardEvents events;
};

TEST_F(SceneNativesTest, MakeMcfCutsTheImageIntoNamedCells)
{
    WriteImage("data/shared/pic", 300, 200, std::vector<uint32_t>(300 * 200, 0xFFFF0000u));
    // Three columns and two rows of a 300 x 200 image make cells of 100 x 100, and the border of 2
    // on both sides leaves a width of 96. Indices start at 0 but names at 1, so object 5 is called
    // "6" and there is no "7".
    ASSERT_TRUE(Lua("makemcf('pic', 3, 2, 2)"
                    " r1 = scene r2 = getobject(5).name r3 = math.type(findobject('6')) r4 = findobject('7')"
                    " local t = getobject(5) r5 = t.width r6 = math.type(t.width) r7 = t.id"));
    Kite::McfFile* cut = gLuaScene;
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(GlobalText("r1"), "pic");
    EXPECT_EQ(GlobalText("r2"), "6");
    EXPECT_EQ(GlobalText("r3"), "integer");
    EXPECT_EQ(GlobalText("r4"), "<nil>");
    EXPECT_EQ(GlobalText("r5"), "96.0");
    EXPECT_EQ(GlobalText("r6"), "float");
    EXPECT_EQ(GlobalText("r7"), "5");
    ASSERT_EQ(cut->ObjectCount(), 6);
    const Kite::McfFrameRect& r = cut->mFrameRects[static_cast<size_t>(cut->GetObject(5)->mFrame)];
    // Object 5 is the third column of the second row: its cell starts at (200, 100) and ends at
    // (300, 200), and the border moves each side in by 2.
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({202, 102, 298, 198}));
    EXPECT_EQ(cut->mFrameRects.size(), 7u);
    EXPECT_EQ(cut->GetFrameCount(4), 1);
    // The scene is cut in memory and not loaded from a scene file, so bLoaded stays false although
    // its objects can be used.
    EXPECT_FALSE(cut->bLoaded);

    // "frame" finds the cell's one frame, also as the last one (-1).
    ASSERT_TRUE(Lua("setobject(2, { frame = -1 })"));
    // The last frame of cell 2 is its own frame, 2, and not the last rectangle of the whole scene.
    EXPECT_EQ(cut->GetObject(2)->mFrame, 2);

    // Again with other numbers: the same scene, rebuilt, is current.
    SetLuaContext(scene.get(), nullptr);
    // The count shows that cutting the same image again reuses the cached scene and adds none.
    const size_t cached = app->mScenes.size();
    ASSERT_TRUE(RunLuaString("makemcf('pic', 2, 1)"));
    EXPECT_EQ(gLuaScene, cut);
    EXPECT_EQ(app->mScenes.size(), cached);
    ASSERT_EQ(cut->ObjectCount(), 2);
    const Kite::McfFrameRect& wide = cut->mFrameRects[static_cast<size_t>(cut->GetObject(1)->mFrame)];
    EXPECT_EQ(std::vector<int>({wide.left, wide.top, wide.right, wide.bottom}),
              std::vector<int>({150, 0, 300, 200}));

    // A cell's handler that cuts the scene again, into fewer cells, finds
    // its object still there afterwards.
    McfObject* last = cut->GetObject(1);
    ASSERT_TRUE(RunLuaString("class_pic = { _cut_2 = function() makemcf('pic', 1, 1) end }"));
    // The event goes to the object named "2" at index 1, whose handler shrinks the scene to one
    // cell. The object leaves the scene while its own event is still running, so it has to be kept
    // alive.
    EXPECT_TRUE(cut->SendEvent("_cut", last));
    ASSERT_EQ(cut->ObjectCount(), 1);
    // Of the six objects made at first, one is in use and five are kept. The object from index 1
    // stands at the front of them.
    ASSERT_EQ(cut->mRetiredObjects.size(), 5u); // the most cells ever made: 6
    EXPECT_EQ(cut->mRetiredObjects[0].get(), last);
    ASSERT_TRUE(RunLuaString("makemcf('pic', 3, 1)"));
    // Growing to three cells takes two objects back from the front of the kept ones, leaving 3, so
    // the same object returns to index 1.
    EXPECT_EQ(cut->ObjectCount(), 3);
    EXPECT_EQ(cut->GetObject(1), last);
    EXPECT_EQ(cut->mRetiredObjects.size(), 3u);

    // setmcf finds it by its exact name.
    ASSERT_TRUE(Lua("setmcf('room') setmcf('pic')"));
    EXPECT_EQ(gLuaScene, cut);
}

TEST_F(SceneNativesTest, MakeMcfRefusesWhatItCannotBuild)
{
    WriteImage("data/shared/pic", 30, 20, std::vector<uint32_t>(30 * 20, 0xFF00FF00u));
    LogCapture log(LogCapture::Written::Forgotten);
    // The image is 30 x 20, so 31 columns or 21 rows would give cells of less than one pixel.
    // Where no text is given, the log is not checked.
    const struct {
        const char* call;
        const char* logged; // a text of the log line, or nothing
    } cases[] = {
        {"makemcf('../pic', 2, 2)", "inside the game folder"},
        {"makemcf('/pic', 2, 2)", "inside the game folder"},
        {"makemcf('pic', 31, 1)", "at least one pixel"},
        {"makemcf('pic', 1, 21)", "at least one pixel"},
        {"makemcf('pic', 0, 1)", nullptr},
        {"makemcf('pic', 1, -3)", nullptr},
        {"makemcf('missing', 1, 1)", nullptr},
        {"makemcf()", nullptr},
    };
    const size_t cached = app->mScenes.size();
    for (const auto& c : cases) {
        // Set before each call, so that a refused one is seen to leave the current scene alone.
        SetLuaContext(scene.get(), nullptr);
        ASSERT_TRUE(Lua(c.call)) << c.call;
        EXPECT_EQ(gLuaScene, scene.get()) << c.call;
        if (c.logged) {
            EXPECT_GE(log.Count({c.logged}), 1) << c.call;
        }
    }
    // Refused calls leave no half-made scene in the cache.
    EXPECT_EQ(app->mScenes.size(), cached);
    // A huge count of columns is counted without overflow.
    ASSERT_TRUE(Lua("makemcf('pic', math.maxinteger, 1, math.mininteger)"));
    EXPECT_EQ(gLuaScene, scene.get());
}

TEST_F(SceneNativesTest, QuadCornersAndTextureCoordinates)
{
    McfObject* lamp = scene->FindObject("lamp");
    scene->LoadImages();
    Kite::MemoryImage atlas;
    // A frame 20 wide in an atlas 40 wide ends at u = 0.5, the value read back as x3 below.
    atlas.SetSize(40, 40);
    lamp->BuildQuad(&atlas, scene.get());
    ASSERT_TRUE(Lua("local r = getrect(1) r1 = r.x1 .. ',' .. r.y1 .. ',' .. r.x3 .. ',' .. r.y3 .. ',' .. r.x4"
                    " r2 = math.type(r.x2) r3 = getrect(9) r4 = getrect(1.0)"
                    " local uv = getrectuv(1) r5 = uv.x1 .. ',' .. uv.x3 .. ',' .. uv.y1 .. ',' .. uv.y3"));
    // lamp is centred on (100, 100), so its sides are at 90 and 110. Corners run from top left
    // over top right and bottom right to bottom left.
    EXPECT_EQ(GlobalText("r1"), "90.0,90.0,110.0,110.0,90.0");
    EXPECT_EQ(GlobalText("r2"), "float");
    EXPECT_EQ(GlobalText("r3"), "<nil>");
    EXPECT_EQ(GlobalText("r4"), "<nil>");
    // The v span of a frame never laid out as a grid is 0: every v gives 0.
    EXPECT_EQ(GlobalText("r5"), "0.0,0.5,0.0,0.0");

    ASSERT_TRUE(Lua("setrect(1, { x1 = 1, y3 = '7', x4 = {} }) setrectuv(1, { x2 = 0.25, x3 = 2, y4 = 0.5 })"));
    // The quad is two triangles of three vertices: corners 1, 2, 3 and then 1, 3, 4. Corner 1 is
    // therefore stored at 0 and 3, and corner 3 at 2 and 4, and a change must reach both places.
    EXPECT_FLOAT_EQ(lamp->mQuad[0].x, 1);
    EXPECT_FLOAT_EQ(lamp->mQuad[3].x, 1);
    EXPECT_FLOAT_EQ(lamp->mQuad[2].y, 7);
    EXPECT_FLOAT_EQ(lamp->mQuad[4].y, 7);
    // A table is no number, so corner 4 keeps its x of 90.
    EXPECT_FLOAT_EQ(lamp->mQuad[5].x, 90);
    EXPECT_FLOAT_EQ(lamp->mQuad[1].u, 0.25f);
    EXPECT_FLOAT_EQ(lamp->mQuad[2].u, 1); // clamped to the frame
    EXPECT_FLOAT_EQ(lamp->mQuad[4].u, 1);
    EXPECT_FLOAT_EQ(lamp->mQuad[5].v, 1); // a frame of no height keeps v
    EXPECT_TRUE(lamp->bQuad);

    // Without an index: the current object.
    ASSERT_TRUE(Lua("setrect(nil, { y2 = 3 })"));
    EXPECT_FLOAT_EQ(scene->FindObject("chest")->mQuad[1].y, 3);
}

TEST_F(SceneNativesTest, AddActionAddsJoinsAndReplaces)
{
    // Names are compared without case, so 'Go' and 'go' share one entry and their scripts are
    // joined with a space. The fourth argument 1 replaces the script instead. Without an index, or
    // with one out of range such as 7 of five objects, the action goes to the scene's own script.
    ASSERT_TRUE(Lua("addaction(1, 'Go', 'a = 1') addaction(1, 'go', 'b = 2')"
                    " addaction(1, 'stay', 's = 1') addaction(1, 'stay', 't = 2', 1)"
                    " addaction(nil, '_Ping', 'p = 1') addaction(7, '_ping', 'q = 2')"));
    McfObject* lamp = scene->FindObject("lamp");
    ASSERT_NE(lamp->mScript, nullptr);
    ASSERT_NE(lamp->mScript->FindAction("go"), nullptr);
    EXPECT_EQ(lamp->mScript->FindAction("go")->mScript, "a = 1 b = 2");
    EXPECT_EQ(lamp->mScript->FindAction("stay")->mScript, "t = 2");
    ASSERT_NE(scene->mInitScript, nullptr);
    ASSERT_NE(scene->mInitScript->FindAction("_ping"), nullptr);
    EXPECT_EQ(scene->mInitScript->FindAction("_ping")->mScript, "p = 1 q = 2");
}

TEST_F(SceneNativesTest, ActionSendsSceneAndObjectEventsAndRestoresTheContext)
{
    SetLuaMouse(12, 34, 0);
    ASSERT_TRUE(Lua("action(1, '_PING') action('_ping') action('_MouseDown') r3 = scene"));
    // An event for an object runs the scene's handler first and then the object's, with the index
    // 1 as "this". The two events without an object reach only the scene's handlers.
    EXPECT_EQ(GlobalText("log"), "scene lamp(1) scene down ");
    EXPECT_EQ(gLuaScene, scene.get());
    EXPECT_EQ(gLuaObject, scene->FindObject("chest"));
    EXPECT_EQ(GlobalText("r3"), "room");
    // The sound scheme hears the raw arguments.
    EXPECT_EQ(events.heard, std::vector<std::string>({"1|_PING", "_ping|<null>", "_MouseDown|<null>"}));
}

TEST_F(SceneNativesTest, ActionCallingItselfStopsAtTheNestingLimitWithALogLine)
{
    LogCapture log(LogCapture::Written::Forgotten);
    ASSERT_TRUE(Lua("action('_loop')"));
    // The handler counts itself on entry, so 40 calls were nested before the next was refused. The
    // outer script still succeeds, and the refusal is logged once and not at each level on the way
    // out.
    EXPECT_EQ(GlobalText("depth"), "40");
    EXPECT_EQ(log.Count({"data/lua/room.lua"}), 1);
    EXPECT_EQ(gLuaScene, scene.get());
}

TEST_F(SceneNativesTest, SetObjectSelectorsAndSaturatingNumbers)
{
    ASSERT_TRUE(Lua("setobject(1, { rows = 1e300, columns = 0/0, additive = -1e300 })"
                    " setobject(0, { color = '99999999999,-99999999999, 7' })"));
    McfObject* lamp = scene->FindObject("lamp");
    // Numbers too large for an int stop at its limits, and NaN becomes 0. Numbers read from the
    // colour text are limited in the same way, and the space before 7 does no harm.
    EXPECT_EQ(lamp->mRows, INT_MAX);
    EXPECT_EQ(lamp->mColumns, 0);
    EXPECT_FALSE(lamp->bAdditive);
    McfObject* front = scene->FindObject("front");
    EXPECT_EQ(front->mRed, INT_MAX);
    EXPECT_EQ(front->mGreen, INT_MIN);
    EXPECT_EQ(front->mBlue, 7);
    EXPECT_FLOAT_EQ(front->fAlpha, 255);

    // A float selector names an object by its text.
    scene->FindObject("chest")->mName = "2.5";
    // Objects are looked up by name through the map, so a name changed by hand has to be entered
    // there too.
    scene->mObjectMap["2.5"] = scene->FindObject("chest");
    ASSERT_TRUE(Lua("setobject(2.5, { y = 77 }) setobject(2.0, { y = 88 })"));
    // 2.5 finds chest by its new name. 2.0 is neither the index 2 nor the name of an object, so
    // the later y of 88 is not applied.
    EXPECT_FLOAT_EQ(scene->GetObject(2)->fY, 77);

    // r2 is not compared: with NaN and infinity the call only has to return without an error.
    ASSERT_TRUE(Lua("r1 = findobjectat(1e300, -1e300) r2 = getobjectalpha(1, 0/0, 1/0)"
                    " r3 = math.type(getobjectalpha(1, 0, 0))"));
    EXPECT_EQ(GlobalText("r1"), "<nil>");
    EXPECT_EQ(GlobalText("r3"), "float");
}

TEST_F(SceneNativesTest, CmdPlaysSoundsAndAnimationsByWord)
{
    HeardSounds sounds;
    Kite::SoundPlayer* previous = Kite::SoundPlayer::Installed();
    Kite::SoundPlayer::Install(&sounds);
    McfObject* flag = scene->FindObject("flag");
    McfObject* pole = scene->FindObject("pole");
    SetLuaContext(scene.get(), pole);
    ASSERT_TRUE(Lua("cmd('SFX', 'ding') cmd('sfx') cmd('Play', 'WAVE')"));
    // A call without a name still asks for a sound, with an empty name.
    EXPECT_EQ(sounds.played, std::vector<std::string>({"ding", ""}));
    // flag is not the current object, yet it starts too: "play" reaches the scene's objects that
    // have the preset.
    EXPECT_TRUE(flag->mAnimations[1].bPlaying);
    EXPECT_TRUE(pole->mAnimations[1].bPlaying);

    // A name the scene's objects lack starts the current object's default.
    ASSERT_TRUE(Lua("cmd('play', 'jump')"));
    EXPECT_TRUE(pole->mAnimations[0].bPlaying);
    EXPECT_FALSE(pole->mAnimations[1].bPlaying);
    // The fallback touches only the current object, so flag goes on with "wave".
    EXPECT_TRUE(flag->mAnimations[1].bPlaying);
    // Words that open nothing here (no shortcut, no wallpaper) are safe.
    ASSERT_TRUE(Lua("cmd('url99999999999999') cmd('wallpaper') cmd('WALLPAPER-5') cmd('surveyx')"));
    // The recorder is a local variable, so the earlier player is put back before it goes out of
    // scope.
    Kite::SoundPlayer::Install(previous);
}

} // namespace
