/*
 * Drives loaded scenes through Update and checks what changes over time: animations, fades, moves,
 * shaking, blinking, hints, particle effects and nested scenes. Update takes hundredths of a
 * second, so 50 means half a second, while the time fields hold seconds. A typical test writes a
 * scene, loads it, sets flags or timers directly on an object and then steps the scene. Several
 * step counts are chosen to stop just before and just after a limit, so changing a speed or
 * duration means recounting them.
 */
#include "SceneFixture.h"
#include "scene/SimpleEmitter.h"

#include <cmath>

namespace {

class SceneUpdateTest : public SceneTest {
protected:
    // One object "a" at (0, 0) with the given animation elements.
    std::unique_ptr<Kite::McfFile> SceneWithAnimations(const std::string& animations)
    {
        // The same file name is written again before each load, so a test can call this repeatedly
        // with different animations.
        WriteScene("anim", "<object><properties name=\"a\"/><frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>" + animations +
                               "</object>");
        return Load("anim");
    }
};

// The keys lie at frames 0 and 24, one second apart, so an Update of 25 lands a quarter of the
// way.
std::string Anim(const std::string& channel, float v0, float v1, bool curve, bool loop = false)
{
    return std::string("<animation loop=\"") + (loop ? "1" : "0") + "\"><" + channel + " curve=\"" +
           (curve ? "1" : "0") + "\"><key frame=\"0\">" + std::to_string(v0) + "</key><key frame=\"24\">" +
           std::to_string(v1) + "</key></" + channel + "></animation>";
}

TEST_F(SceneUpdateTest, EasedAndLinearValuesBetweenKeys)
{
    // Eased and linear curves meet at the midpoint, so the quarter point is what tells them apart:
    // 100 * (1 - cos(45 degrees)) / 2 = 14.6447 against 25.
    struct Case {
        bool curve;
        float dt;
        float expected;
    } cases[] = {{true, 50, 50.0f}, {true, 25, 14.6447f}, {false, 25, 25.0f}, {false, 75, 75.0f}};
    for (const Case& c : cases) {
        auto scene = SceneWithAnimations(Anim("x", 0, 100, c.curve));
        McfObject* a = scene->FindObject("a");
        a->mAnimations[0].bPlaying = true;
        scene->Update(c.dt);
        EXPECT_NEAR(a->fX, c.expected, 0.01f) << c.curve << " " << c.dt;
    }
}

TEST_F(SceneUpdateTest, LoopingStartsAgainAndStoppingKeepsTheLastKey)
{
    for (bool loop : {true, false}) {
        auto scene = SceneWithAnimations(Anim("y", 10, 90, false, loop));
        McfObject* a = scene->FindObject("a");
        McfAnimation& animation = a->mAnimations[0];
        animation.bPlaying = true;
        // Two steps of 0.6 s pass the end of the one second animation during the second step.
        scene->Update(60);
        scene->Update(60);
        if (loop) {
            EXPECT_TRUE(animation.bPlaying);
            // The time restarts at exactly 0; the 0.2 s of overshoot is not carried over, so y is
            // back at its first key.
            EXPECT_EQ(animation.fTime, 0.0f);
            EXPECT_NEAR(a->fY, 10.0f, 1e-4f);
        } else {
            EXPECT_FALSE(animation.bPlaying);
            // Without looping the time is held at the last key, so y rests on 90 instead of
            // running past it.
            EXPECT_FLOAT_EQ(animation.fTime, 1.0f);
            EXPECT_NEAR(a->fY, 90.0f, 1e-4f);
        }
    }
}

TEST_F(SceneUpdateTest, OnlyTheFirstPlayingAnimationAdvances)
{
    // The value ranges show which animation wrote x: half of the way from 500 to 600 gives 550,
    // which the other two cannot reach. The first is not playing, and the third has to wait
    // although it is marked as playing.
    auto scene = SceneWithAnimations(Anim("x", 0, 100, false) + Anim("x", 500, 600, false) + Anim("x", 0, 10, false));
    McfObject* a = scene->FindObject("a");
    a->mAnimations[1].bPlaying = true;
    a->mAnimations[2].bPlaying = true;
    scene->Update(50);
    EXPECT_FLOAT_EQ(a->mAnimations[0].fTime, 0.0f);
    EXPECT_FLOAT_EQ(a->mAnimations[1].fTime, 0.5f);
    EXPECT_FLOAT_EQ(a->mAnimations[2].fTime, 0.0f);
    EXPECT_NEAR(a->fX, 550.0f, 1e-3f);
}

TEST_F(SceneUpdateTest, FadesTakeTheirTime)
{
    WriteScene("fade", Obj("name=\"a\"") + Obj("name=\"b\""));
    auto scene = Load("fade");
    McfObject* a = scene->FindObject("a");
    McfObject* b = scene->FindObject("b");
    HideObject(a, true);
    // Hides "b" at once, so that the following call has something to fade in from.
    HideObject(b, false);
    ShowObject(b, true);
    // Fading out takes 0.375 s, fading in 0.3 s at the default speed.
    for (int i = 0; i < 29; ++i)
        scene->Update(1);
    EXPECT_FALSE(a->bHidden);
    EXPECT_GT(a->fAlpha, 0.0f);
    EXPECT_LT(b->fAlpha, 255.0f);
    EXPECT_FALSE(b->bHidden);
    // This brings the total to 0.31 s, just past the 0.3 s of the fade in; after 29 steps it was
    // still running.
    scene->Update(2);
    EXPECT_EQ(b->fAlpha, 255.0f);
    EXPECT_EQ(b->mFlags & kObjectFadingIn, 0u);
    // Six more steps make 0.37 s, still short of 0.375 s. The single step after that crosses the
    // limit, and only then is the object hidden and its flag cleared.
    for (int i = 0; i < 6; ++i)
        scene->Update(1);
    EXPECT_FALSE(a->bHidden);
    scene->Update(1);
    EXPECT_TRUE(a->bHidden);
    EXPECT_EQ(a->fAlpha, 0.0f);
    EXPECT_EQ(a->mFlags & kObjectFadingOut, 0u);
}

TEST_F(SceneUpdateTest, FadingOutAtAlphaZeroHidesAtOnce)
{
    WriteScene("fade0", Obj("name=\"a\" t=\"0\""));
    auto scene = Load("fade0");
    McfObject* a = scene->FindObject("a");
    // Sets the flag directly on an object whose alpha is already 0, so there is nothing left to
    // fade and one step must finish the job.
    a->mFlags |= kObjectFadingOut;
    scene->Update(1);
    EXPECT_TRUE(a->bHidden);
}

TEST_F(SceneUpdateTest, MovingHomeEndsExactlyAtHome)
{
    for (bool linear : {false, true}) {
        WriteScene("home", Obj("name=\"a\" x=\"100\" y=\"50\""));
        auto scene = Load("home");
        McfObject* a = scene->FindObject("a");
        // The object starts 300 and 400 away from home, a straight distance of 500. After 0.1 s it
        // must be on its way but not there yet, and the 3 s that follow are enough for both kinds
        // of movement.
        a->fX = 400;
        a->fY = 450;
        a->bMoveLinear = linear;
        a->mFlags |= kObjectMovingHome;
        scene->Update(10);
        EXPECT_GT(a->fX, 100.0f);
        EXPECT_LT(a->fX, 400.0f);
        for (int i = 0; i < 300; ++i)
            scene->Update(1);
        // Compared exactly: an approach that merely gets close to home would fail here.
        EXPECT_EQ(a->fX, 100.0f) << linear;
        EXPECT_EQ(a->fY, 50.0f) << linear;
        // Only the straight move ends by itself.
        EXPECT_EQ((a->mFlags & kObjectMovingHome) != 0, !linear);
    }
}

TEST_F(SceneUpdateTest, ShakeStaysSmallAndEndsAtRest)
{
    WriteScene("shake", Obj("name=\"a\""));
    auto scene = Load("shake");
    // Current and rest offset start out equal, so any difference seen later comes from the shake.
    scene->fRestOffsetX = scene->fOffsetX = 171;
    scene->fRestOffsetY = scene->fOffsetY = 0;
    scene->fShakeTime = 0.3f;
    bool moved = false;
    // The 40 steps cover 0.4 s and so outlast the shake time of 0.3 s, leaving steps in which the
    // offsets must settle.
    for (int i = 0; i < 40; ++i) {
        scene->Update(1);
        EXPECT_LE(std::fabs(scene->fOffsetX - 171), 3.0f);
        EXPECT_LE(std::fabs(scene->fOffsetY), 3.0f);
        // Guards against passing without any shake at all, since an offset that stays at rest also
        // meets the limits above.
        moved = moved || scene->fOffsetX != 171;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(scene->fOffsetX, 171.0f);
    EXPECT_EQ(scene->fOffsetY, 0.0f);
    EXPECT_EQ(scene->fShakeTime, 0.0f);
}

TEST_F(SceneUpdateTest, NoGlintsWhileTheSwitchIsOff)
{
    WriteScene("glint", Obj("name=\"a\" x=\"50\" y=\"50\"", "", "<frame x=\"0\" y=\"0\" w=\"200\" h=\"200\"/>"));
    auto scene = Load("glint");
    McfObject* a = scene->FindObject("a");
    a->bSparkle = true;
    // The switch is a Lua global. With it at 0 neither a particle appears nor does the object's
    // timer move, though the emitter itself exists.
    SetLuaNumber("PARAM_2", 0);
    for (int i = 0; i < 50; ++i)
        scene->Update(2);
    ASSERT_TRUE(scene->mGlowEmitter);
    EXPECT_TRUE(scene->mGlowEmitter->mParticles.empty());
    EXPECT_FLOAT_EQ(a->fTimer, 0.0f);
}

TEST_F(SceneUpdateTest, HintTrailEmitsFiveAndEndsAfterTenSeconds)
{
    WriteScene("hint", Obj("name=\"a\" x=\"50\" y=\"50\""));
    auto scene = Load("hint");
    McfObject* a = scene->FindObject("a");
    a->bHint = true;
    scene->Update(1);
    EXPECT_EQ(scene->mHintEmitter->mParticles.size(), 5u);
    // Steps of 0.05 s; the bound of 1000 keeps the test from hanging if the hint fails to end.
    for (int i = 0; i < 1000 && a->bHint; ++i)
        scene->Update(5);
    EXPECT_FALSE(a->bHint);
    EXPECT_GT(a->fHintTime, 10.0f);
    // After the first 0.01 s the time grows by 0.05 s, so the first value above 10 is about 10.01.
    EXPECT_LT(a->fHintTime, 10.06f);
}

TEST_F(SceneUpdateTest, UnknownParticleEffectNameIsDropped)
{
    WriteScene("fx", Obj("name=\"a\" effect=\"nothing_here\""));
    auto scene = Load("fx");
    McfObject* a = scene->FindObject("a");
    EXPECT_EQ(a->mEffectName, "nothing_here");
    // Loading keeps the name as written; it is resolved in the first Update, which clears it even
    // when nothing is found.
    scene->Update(1);
    EXPECT_TRUE(a->mEffectName.empty());
}

TEST_F(SceneUpdateTest, NestedSceneUpdatesOncePerFrame)
{
    // The script counts its own runs in a Lua global, so a second update within the same frame
    // would show as 2.
    WriteScene("inner", Obj("name=\"i\""), "<init><action name=\"_update\" script=\"inner_updates = (inner_updates or 0) + 1\"/></init>");
    WriteScene("outer", Obj("name=\"mcf_inner\"") + Obj("name=\"mcf_inner2\""));
    auto scene = Load("outer");
    ASSERT_NE(scene->FindObject("mcf_inner")->mNested, nullptr);
    // Marks the nested scene as not yet updated in this frame; otherwise the following Update
    // could pass over it.
    scene->FindObject("mcf_inner")->mNested->bUpdated = false;
    scene->Update(1);
    EXPECT_EQ(GlobalText("inner_updates"), "1");
}

} // namespace

namespace {

TEST_F(SceneUpdateTest, ParticleEffectStartsByNameOrThroughTheStringTable)
{
    // Uses the game's real particle data, so the effects named here have to exist in it.
    dir.Write("data/particles/data.xml",
              ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/particles/data.xml"));
    // "keyed" reaches its effect through this entry: CAMPFIRE is looked up as a string and gives
    // common/fire.
    dir.Write("default.xml", "<variables><string name=\"CAMPFIRE\" val=\"common/fire\"/></variables>");
    WriteScene("fx2", Obj("name=\"direct\" effect=\"common/smoke\"") + Obj("name=\"keyed\" effect=\"CAMPFIRE\"") +
                          Obj("name=\"none\" effect=\"common/none\""));
    auto scene = Load("fx2");
    scene->Update(1);
    for (const char* name : {"direct", "keyed"}) {
        McfObject* object = scene->FindObject(name);
        EXPECT_NE(object->mEffect, nullptr) << name;
        EXPECT_NE(object->mParticles, nullptr) << name;
        // The name is cleared on success as well as on failure, so mEffect is what tells the two
        // apart.
        EXPECT_TRUE(object->mEffectName.empty()) << name;
    }
    McfObject* none = scene->FindObject("none");
    EXPECT_EQ(none->mEffect, nullptr);
    EXPECT_TRUE(none->mEffectName.empty());
    // Has no checks of its own; it runs the started effects for a while alongside the object that
    // has none.
    for (int i = 0; i < 10; ++i)
        scene->Update(2);
}

} // namespace

namespace {

TEST_F(SceneUpdateTest, BlinkWaveRestartsWhenTheLastPhaseRunsOut)
{
    WriteScene("blink", Obj("name=\"a\"") + Obj("name=\"b\""));
    auto scene = Load("blink");
    McfObject* a = scene->FindObject("a");
    McfObject* b = scene->FindObject("b");
    a->bBlink = b->bBlink = true;
    a->fBlinkPhase = 0;
    b->fBlinkPhase = 1;
    a->fTimer = 0;
    b->fTimer = 5; // the later phase is still running
    scene->Update(1);
    // Timers fall by 0.008 per hundredth of a second. This one goes below zero and stays there,
    // because the wave waits for the last phase.
    EXPECT_FLOAT_EQ(a->fTimer, -0.008f);
    EXPECT_FLOAT_EQ(b->fTimer, 4.992f);
    b->fTimer = 0.001f;
    scene->Update(1);
    // Once the later phase runs out as well, both timers are set to 2 plus their phase: 2 + 0 and
    // 2 + 1.
    EXPECT_FLOAT_EQ(a->fTimer, 2.0f);
    EXPECT_FLOAT_EQ(b->fTimer, 3.0f);
}

TEST_F(SceneUpdateTest, BlinkPointTimersRestartTogether)
{
    WriteScene("blinkpoints", Obj("name=\"a\""));
    auto scene = Load("blinkpoints");
    McfObject* a = scene->FindObject("a");
    a->bBlink = true;
    // A large value keeps the object's own timer from running out during the test.
    a->fTimer = 100;
    a->mBlinkPoints = std::make_unique<std::array<McfBlinkPoint, 10>>();
    scene->Update(1);
    // The points are staggered by half a second, from 1.0 for the first to 5.5 for the tenth.
    for (size_t k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ((*a->mBlinkPoints)[k].timer, 1.0f + 0.5f * static_cast<float>(k)) << k;
    scene->Update(10);
    // These timers fall in plain seconds, so a step of 10 takes 0.1 off the first.
    EXPECT_FLOAT_EQ((*a->mBlinkPoints)[0].timer, 0.9f);
}

TEST_F(SceneUpdateTest, HintToPanelAimsBelowTheScreenCentre)
{
    // The object sits in a corner far from the target, so particles near the expected centre
    // cannot come from its own position.
    WriteScene("panel", Obj("name=\"first\" x=\"10\" y=\"10\""));
    auto scene = Load("panel");
    scene->bHintToPanel = true;
    McfObject* first = scene->FindObject("first");
    first->fHintTime = 5; // past the first second: particles on an ellipse
    scene->Update(1);
    ASSERT_EQ(scene->mHintEmitter->mParticles.size(), 5u);
    // The target is the middle of the width and 110 above the bottom edge. The tolerances below
    // are the half axes of the ellipse plus a little room.
    const float cx = app->mWidth / 2.0f, cy = app->mHeight - 110.0f;
    for (const SimpleParticle& p : scene->mHintEmitter->mParticles) {
        EXPECT_NEAR(p.x, cx, 202.0f);
        EXPECT_NEAR(p.y, cy, 36.0f);
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 25.0f, 1e-3f);
    }
}

} // namespace
