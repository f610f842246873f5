/*
 * Checks what a scene sets up from object names when it loads: locked video objects, shadows,
 * masks, quad corners, nested scenes and replacements from a language scene. The tests write scene
 * files, load them and follow the resulting pointers between objects and scenes. Others cover
 * showing and hiding with fades, the shared placeholder for failed lookups, the direction helper
 * and clearing the hint.
 */
#include "SceneFixture.h"

#include "scene/SimpleEmitter.h"

namespace {

TEST_F(SceneTest, VideoObjectsAreLockedByTheirPrefix)
{
    WriteScene("v", Obj(R"(name="video_intro")") + Obj(R"(name="VideoIntro")"));
    auto scene = Load("v");
    // The prefix includes the underscore, so "VideoIntro" stays an ordinary, unlocked object.
    EXPECT_EQ(scene->GetObject(0)->mVideoKind, 1);
    EXPECT_TRUE(scene->GetObject(0)->IsLocked());
    EXPECT_EQ(scene->GetObject(1)->mVideoKind, 0);
    EXPECT_FALSE(scene->GetObject(1)->IsLocked());
}

TEST_F(SceneTest, ShadowsMasksAndCornersAreLinkedByName)
{
    WriteScene("links", Obj(R"(name="lamp")") + Obj(R"(name="Lamp_Shadow")") + Obj(R"(name="door")") +
                            Obj(R"(name="MASK_door")") + Obj(R"(name="sheet")") + Obj(R"(name="sheet_v3")"));
    auto scene = Load("links");
    McfObject* lamp = scene->FindObject("lamp");
    McfObject* shadow = scene->FindObject("lamp_shadow");
    // Names are matched without regard to case, so "Lamp_Shadow" belongs to "lamp".
    EXPECT_EQ(lamp->mShadow, shadow);
    EXPECT_TRUE(shadow->bIsShadow);
    EXPECT_TRUE(shadow->IsLocked());
    EXPECT_EQ(shadow->mShadow, nullptr);
    McfObject* door = scene->FindObject("door");
    EXPECT_EQ(door->mMask, scene->FindObject("mask_door"));
    EXPECT_TRUE(door->mMask->bHidden);
    McfObject* sheet = scene->FindObject("sheet");
    EXPECT_TRUE(sheet->bQuad);
    // The suffix counts from 1 and the array from 0, so "_v3" lands in slot 2. One corner is
    // enough to make the sheet a quad, and unlike a mask a corner stays visible.
    EXPECT_EQ(sheet->mCorners[2], scene->FindObject("sheet_v3"));
    EXPECT_EQ(sheet->mCorners[0], nullptr);
    EXPECT_FALSE(sheet->mCorners[2]->bHidden);

    // Hiding and showing carry over to the linked shadow. With false the change is immediate; with
    // true the lamp is shown but starts at alpha 0 and fades in through later updates.
    HideObject(lamp, false);
    EXPECT_TRUE(shadow->bHidden);
    EXPECT_EQ(shadow->fAlpha, 0);
    ShowObject(lamp, true);
    EXPECT_EQ(lamp->fAlpha, 0);
    EXPECT_TRUE(lamp->mFlags & kObjectFadingIn);
    EXPECT_FALSE(shadow->bHidden);
}

TEST_F(SceneTest, ShowAndHideFollowTheirShortcuts)
{
    WriteScene("sh", Obj(R"(name="a")") + Obj(R"(name="item_1")") + Obj(R"(name="ITEM_2")"));
    auto scene = Load("sh");
    McfObject* a = scene->GetObject(0);
    a->bHidden = true;
    a->fAlpha = 0;
    a->mFlags |= kObjectFadingIn;
    // The object is hidden already, so the call returns early and leaves even the fade flag alone.
    HideObject(a, false);
    EXPECT_TRUE(a->mFlags & kObjectFadingIn); // nothing happened

    a->bHidden = false;
    a->fAlpha = 128;
    // A fade already under way is not restarted: alpha stays at 128, and the 20 updates of 3 units
    // carry it on to 255 and clear the flag.
    ShowObject(a, true);
    EXPECT_EQ(a->fAlpha, 128);
    EXPECT_TRUE(a->mFlags & kObjectFadingIn);
    for (int i = 0; i < 20; ++i)
        scene->Update(3);
    EXPECT_EQ(a->fAlpha, 255);
    EXPECT_FALSE(a->mFlags & kObjectFadingIn);

    HideObject(a, true);
    for (int i = 0; i < 20; ++i)
        scene->Update(3);
    EXPECT_TRUE(a->bHidden);
    EXPECT_EQ(a->fAlpha, 0);

    scene->HideByPrefix("Item_", false);
    EXPECT_TRUE(scene->GetObject(1)->bHidden && scene->GetObject(2)->bHidden);
    scene->GetObject(1)->fX = 99;
    // A null prefix still reaches item_1. Showing puts it back at its rest position, from x 99 to
    // 0, but does not restore its alpha.
    scene->ShowByPrefix(nullptr, false);
    EXPECT_FALSE(scene->GetObject(1)->bHidden);
    EXPECT_EQ(scene->GetObject(1)->fX, 0);
    EXPECT_EQ(scene->GetObject(1)->fAlpha, 0); // alpha stays
}

TEST_F(SceneTest, LookupsThatFindNothingGiveOnePlaceholder)
{
    WriteScene("d", Obj(R"(name="door")"));
    auto scene = Load("d");
    EXPECT_EQ(scene->FindObjectOrDummy("DOOR"), scene->FindObject("door"));
    McfObject* dummy = scene->FindObjectOrDummy("nothing");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->fY, 10000);
    // The rest position is far away too, so a move back to rest does not bring the placeholder
    // into view.
    EXPECT_EQ(dummy->fRestY, 10000);
    // Failed lookups share one object, so a value written through one of them is seen by the next.
    EXPECT_EQ(scene->FindObjectOrDummy("other"), dummy);
    EXPECT_EQ(dummy->mScene, gNullScene);
    EXPECT_EQ(scene->FindObject("nothing"), nullptr);
}

TEST_F(SceneTest, NestedScenesComeFromTheSceneCache)
{
    WriteScene("mcf_bag", Obj(R"(name="inside")"));
    WriteScene("inventory", Obj(R"(name="slot")"));
    // The digits at the end are dropped. "mcf_bag3" finds the scene "mcf_bag", while
    // "mcf_inventory2" finds "inventory", without the prefix. The last three leave no scene name
    // at all, and "mcf_none" has no file.
    WriteScene("outer", Obj(R"(name="mcf_bag3")") + Obj(R"(name="mcf_inventory2")") + Obj(R"(name="mcf_none")") +
                            Obj(R"(name="mcf")") + Obj(R"(name="mcf1")") + Obj(R"(name="mcf_")"));
    auto scene = Load("outer");
    ASSERT_NE(scene->GetObject(0)->mNested, nullptr);
    EXPECT_EQ(scene->GetObject(0)->mNested->mName, "mcf_bag");
    EXPECT_EQ(scene->GetObject(1)->mNested, app->GetScene("inventory"));
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(scene->GetObject(i)->mNested, nullptr) << i;
}

TEST_F(SceneTest, AScenThatNestsItselfGetsNoNestedScene)
{
    WriteScene("loop", Obj(R"(name="mcf_loop")") + Obj(R"(name="mcf_ping")"));
    WriteScene("ping", Obj(R"(name="mcf_pong")"));
    WriteScene("pong", Obj(R"(name="mcf_ping")"));
    StartApp();
    Kite::McfFile* loop = app->GetScene("loop");
    ASSERT_TRUE(loop->bLoaded);
    EXPECT_EQ(loop->GetObject(0)->mNested, nullptr);
    // The chain is followed until it would return to a scene already in it: ping nests pong, but
    // pong's link back to ping stays null.
    Kite::McfFile* ping = loop->GetObject(1)->mNested;
    ASSERT_NE(ping, nullptr);
    Kite::McfFile* pong = ping->GetObject(0)->mNested;
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->GetObject(0)->mNested, nullptr);
}

TEST_F(SceneTest, LanguageSceneReplacesObjects)
{
    dir.Write("default.xml", R"(<variables><string name="LOCALE" val="ru"/></variables>)");
    WriteScene("_ru", Obj(R"(name="door")") + Obj(R"(name="room_sign")") + Obj(R"(name="lamp")"));
    WriteScene("room", Obj(R"(name="door")") + Obj(R"(name="sign")") + Obj(R"(name="chair")"));
    auto room = Load("room");
    Kite::McfFile* language = app->GetScene("_ru");
    ASSERT_TRUE(language->bLoaded);
    EXPECT_EQ(room->FindObject("door")->mOverride, language->FindObject("door"));
    // A replacement is found under the object's own name, as for door, or with the scene's name in
    // front, "room_sign" for sign in room. Replacements in use are hidden in the language scene;
    // the unused lamp is not.
    EXPECT_EQ(room->FindObject("sign")->mOverride, language->FindObject("room_sign"));
    EXPECT_EQ(room->FindObject("chair")->mOverride, nullptr);
    EXPECT_TRUE(language->FindObject("door")->bHidden);
    EXPECT_FALSE(language->FindObject("lamp")->bHidden);
    EXPECT_EQ(language->FindObject("door")->mOverride, nullptr);
}

TEST(SceneMath, DirectionToDegrees)
{
    struct Case {
        // Angles run clockwise from up at 180 to left at 450, so down is 360 and not 0. A zero
        // vector has no direction and gives back the third argument, here 42.
        float dx, dy, expected;
    } cases[] = {{0, 0, 42}, {0, -1, 180}, {1, 0, 270}, {0, 1, 360}, {-1, 0, 450}};
    for (const Case& c : cases)
        EXPECT_NEAR(DirectionToDegrees(c.dx, c.dy, 42), c.expected, 1e-3) << c.dx << "," << c.dy;
}

} // namespace

namespace {

TEST_F(SceneTest, ClearingTheHintStopsTheTrail)
{
    WriteScene("hint", Obj(R"(name="a")") + Obj(R"(name="b")"));
    auto scene = Load("hint");
    // ASSERT, because the lines below read through the emitter.
    ASSERT_TRUE(scene->mHintEmitter);
    scene->GetObject(0)->bHint = true;
    scene->GetObject(1)->bHint = true;
    scene->mHintEmitter->AddParticle(SimpleParticle());
    scene->ClearHint();
    EXPECT_FALSE(scene->GetObject(0)->bHint || scene->GetObject(1)->bHint);
    EXPECT_TRUE(scene->mHintEmitter->mParticles.empty());
}

} // namespace
