/*
 * Drives the object script functions on a small loaded scene and checks either the objects' fields
 * or the globals that receive the answers. Objects are numbered from 0 in the order they are
 * written: front 0, lamp 1, flag 2, chest 3. SetUp makes chest the current object, so a call that
 * falls back to the current object shows its effect there. TearDown clears the script context
 * first, because it points into the scene that is destroyed next.
 */
#include "scene/McfFx.h"
#include "scene/McfObject.h"
#include "scene/SceneFixture.h"

namespace {

// Both animations loop, but only "idle" is the default. They become mAnimations[0] and [1] in this
// order.
const char* const kAnimations =
    "<animation preset=\"idle\" default=\"1\" loop=\"1\"><y><key frame=\"0\">0</key><key frame=\"24\">5</key></y></animation>"
    "<animation preset=\"wave\" loop=\"1\"><y><key frame=\"0\">0</key><key frame=\"24\">9</key></y></animation>";

// A scene of four objects made current for the script functions.
class ObjectFunctionsTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        WriteScene("objs", Obj("name=\"front\" x=\"5\" y=\"6\"") + Obj("name=\"lamp\" x=\"1\" y=\"2\"") +
                               "<object><properties name=\"flag\"/><frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>" +
                               kAnimations + "</object>" + Obj("name=\"chest\" x=\"30\" y=\"40\""));
        scene = Load("objs");
        ASSERT_TRUE(scene->bLoaded);
        SetLuaContext(scene.get(), scene->FindObject("chest"));
    }
    void TearDown() override
    {
        SetLuaContext(nullptr, nullptr);
        scene.reset();
        SceneTest::TearDown();
    }
    McfObject* Find(const char* name) { return scene->FindObject(name); }

    std::unique_ptr<Kite::McfFile> scene;
};

} // namespace

TEST_F(ObjectFunctionsTest, SetObjectAppliesKnownKeysExactly)
{
    ASSERT_TRUE(RunLuaString("setobject('front', { x = 10, y = 20 })"
                             "setobject('lamp', { scaley = 50, Scale = 300, alpha = 128, locked = 1, hidden = 1 })"
                             "setobject(99, { rotation = 45 })"   // out of range: the current object
                             "setobject(1.0, { rotation = 10 })"  // a float is no index
                             "setobject('nobody', { x = 1 })"));
    // setobject does not take the key x: front keeps its 5 while y moves to 20.
    EXPECT_FLOAT_EQ(Find("front")->fX, 5);
    EXPECT_FLOAT_EQ(Find("front")->fY, 20);
    McfObject* lamp = Find("lamp");
    EXPECT_FLOAT_EQ(lamp->fScaleY, 50);
    // Setting scaley alone ends uniform scaling. "Scale" with a capital is not recognised, as keys
    // are matched exactly, so the horizontal scale stays 100 instead of 300.
    EXPECT_FALSE(lamp->bUniform);
    EXPECT_FLOAT_EQ(lamp->fScaleX, 100);
    EXPECT_FLOAT_EQ(lamp->fAlpha, 128);
    EXPECT_TRUE(lamp->IsLocked());
    EXPECT_TRUE(lamp->bHidden);
    // Index 99 fell back to chest. The later call with 1.0 changed neither chest, which would then
    // read 10, nor lamp at index 1.
    EXPECT_FLOAT_EQ(Find("chest")->fAngle, 45);
    EXPECT_FLOAT_EQ(lamp->fAngle, 0);

    // Two calls: the keys of one table come in no fixed order.
    ASSERT_TRUE(RunLuaString("setobject(1, { locked = 0, color = '10,20' }) setobject(1, { cmd = 'blue' })"));
    EXPECT_FALSE(lamp->IsLocked());
    // The word "blue" sets a whole colour of its own: the red of 10 from the call before is
    // replaced by 100.
    EXPECT_EQ(lamp->mRed, 100);
    EXPECT_EQ(lamp->mBlue, 255);
    ASSERT_TRUE(RunLuaString("setobject(1, { color = '10,20' })"));
    // The two numbers give red and green, and blue is 255. Alpha, set to 128 at the start, is back
    // at 255 by now.
    EXPECT_EQ(lamp->mRed, 10);
    EXPECT_EQ(lamp->mGreen, 20);
    EXPECT_EQ(lamp->mBlue, 255);
    EXPECT_FLOAT_EQ(lamp->fAlpha, 255);
}

TEST_F(ObjectFunctionsTest, EffectsAreMadeAndCommandedByName)
{
    ASSERT_TRUE(RunLuaString("setobject('lamp', { fx = 'GLOW' })"));
    ASSERT_NE(Find("lamp")->mFx, nullptr);
    ASSERT_TRUE(RunLuaString("setobject('lamp', { cmd = 'STEP0' })")); // reaches the effect, ignored there
    // An unknown effect name takes the present effect away instead of leaving it in place.
    ASSERT_TRUE(RunLuaString("setobject('lamp', { fx = 'no such effect' })"));
    EXPECT_EQ(Find("lamp")->mFx, nullptr);
}

TEST_F(ObjectFunctionsTest, PlayAndStopAnimationsByPreset)
{
    McfObject* flag = Find("flag");
    ASSERT_EQ(flag->mAnimations.size(), 2u);
    ASSERT_TRUE(RunLuaString("setobject('flag', { play = 'WAVE' })"));
    // Starting one preset stops the other, and "WAVE" finds "wave" whatever its case.
    EXPECT_FALSE(flag->mAnimations[0].bPlaying);
    EXPECT_TRUE(flag->mAnimations[1].bPlaying);
    ASSERT_TRUE(RunLuaString("setobject('flag', { play = 'unknown' })")); // falls back to the default
    EXPECT_TRUE(flag->mAnimations[0].bPlaying);
    EXPECT_FALSE(flag->mAnimations[1].bPlaying);
    // Moved on by hand, so that the rewind to 0 can be seen.
    flag->mAnimations[0].fTime = 0.5f;
    // The name given is "wave" while "idle" is playing, yet "idle" is stopped and rewound.
    ASSERT_TRUE(RunLuaString("setobject('flag', { stop = 'wave' })"));
    EXPECT_FALSE(flag->mAnimations[0].bPlaying);
    EXPECT_FLOAT_EQ(flag->mAnimations[0].fTime, 0);
}

TEST_F(ObjectFunctionsTest, GetObjectSelectorsAndModes)
{
    // A mode without a selector reads the current object, and POS gives a table with the position
    // but no name or alpha. Unlike setobject, getobject answers nil for an index out of range.
    ASSERT_TRUE(RunLuaString("local t = getobject(ALL) r1 = t.name r2 = t.x r3 = t.id r4 = t.hidden"
                             " local p = getobject(POS) r5 = p.x r6 = p.name"
                             " local q = getobject(1, POS) r7 = q.y r8 = q.alpha"
                             " r9 = getobject(-5) r10 = getobject(3.0)"
                             " r11 = findobject('LAMP') r12 = findobject('nobody')"));
    EXPECT_EQ(GlobalText("r1"), "chest");
    EXPECT_EQ(GlobalText("r2"), "30.0");
    EXPECT_EQ(GlobalText("r3"), "3");
    EXPECT_EQ(GlobalText("r4"), "0");
    EXPECT_EQ(GlobalText("r5"), "30.0");
    EXPECT_EQ(GlobalText("r6"), "<nil>");
    EXPECT_EQ(GlobalText("r7"), "2.0");
    EXPECT_EQ(GlobalText("r8"), "<nil>");
    EXPECT_EQ(GlobalText("r9"), "<nil>");
    EXPECT_EQ(GlobalText("r10"), "<nil>");
    EXPECT_EQ(GlobalText("r11"), "1");
    EXPECT_EQ(GlobalText("r12"), "<nil>");
}

TEST_F(ObjectFunctionsTest, FunctionsWithoutASceneDoNothing)
{
    SetLuaContext(nullptr, nullptr);
    // The lookups answer nil without raising an error, so the chunk runs to its end.
    ASSERT_TRUE(RunLuaString("setobject('lamp', { x = 99 }) r1 = findobject('lamp') r2 = getobject(ALL)"
                             " r3 = findobjectat(0, 0)"));
    EXPECT_FLOAT_EQ(Find("lamp")->fX, 1);
    EXPECT_EQ(GlobalText("r1"), "<nil>");
    EXPECT_EQ(GlobalText("r2"), "<nil>");
    EXPECT_EQ(GlobalText("r3"), "<nil>");
}
