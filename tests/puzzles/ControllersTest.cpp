/*
 * Plays the controller puzzles through their scene objects and host flags, mostly by running
 * frames and then reading colours, alpha, hidden flags and pixels. The puzzles react to clicks, to
 * flags set in the host or simply to time, and report back by firing SOLVED, playing sounds or
 * changing the scene. The last test runs many of them over one shared scene and checks that saving
 * leaves the store empty. Objects are looked up by lower-case names even where a scene writes them
 * in capitals.
 */
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "puzzles/controllers/MechanismFX.h"
#include "puzzles/controllers/Net.h"
#include "puzzles/controllers/SparkEffect.h"
#include "puzzles/controllers/VScroll.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ControllersTest : public PuzzleTest {
protected:
    void TearDown() override
    {
        // The global has to be put back here, because the fireworks member it may point to is
        // destroyed with the fixture, after TearDown.
        gImageFireworks = savedFireworks;
        PuzzleTest::TearDown();
    }
    void UseSolidFireworks()
    {
        // A fully opaque white 16 by 16 image, 256 pixels, so that a drawn spark is sure to leave
        // lit pixels.
        WriteImage("data/images/testspark", 16, 16, std::vector<uint32_t>(256, 0xFFFFFFFF));
        fireworks.reset(app->GetImage("data/images/testspark"));
        savedFireworks = gImageFireworks;
        gImageFireworks = fireworks.get();
    }
    std::unique_ptr<Kite::Image> fireworks;
    // Taken when the fixture is built, so that TearDown restores the right value even in tests
    // that never call UseSolidFireworks.
    Kite::Image* savedFireworks = gImageFireworks;
};

// The ropes lie at heights 140, 200, 260 and 320, from 80 + 60 * n. The tests click by the same
// formula, so both must change together.
PuzzleScene NetScene()
{
    PuzzleScene written("net");
    written.Add("frame", 320, 240, 20, 20);
    for (int n = 1; n <= 4; ++n)
        written.Add("Rope_" + std::to_string(n), 320, 80.0f + 60 * n, 300, 12, 0xFFC0A080);
    return written;
}

TEST_F(ControllersTest, NetRopesGoFromTheLastToTheFirst)
{
    Start(NetScene(), "Net");
    host.strings["NET_INSTRUCTIONS"] = "Ropes";
    EXPECT_EQ(puzzle->GetInstructions(), "Ropes");
    Frame();
    // The first rope lies under the others: it only pulses.
    Click(320, 140);
    EXPECT_FALSE(Object("rope_1")->bHidden);
    EXPECT_EQ(As<Kite::CNet>()->PulsingRope(), Object("rope_1")->mIndex);
    EXPECT_LT(Object("rope_1")->mRed, 255);
    EXPECT_EQ(host.Played("rope"), 0);
    // A click on another blocked rope moves the pulse there.
    Click(320, 200);
    EXPECT_EQ(As<Kite::CNet>()->PulsingRope(), Object("rope_2")->mIndex);
    EXPECT_EQ(Object("rope_1")->mRed, 255);
    // The pulse has died out by now and the colour must be back at full white, or the rope would
    // stay tinted.
    RunSeconds(0.6f);
    EXPECT_EQ(Object("rope_2")->mRed, 255);
    EXPECT_EQ(Object("rope_2")->mGreen, 255);

    // Only the last rope still hanging can be taken, so the loop counts down. SOLVED is checked
    // before each click, which shows that it waits for the fourth rope, and the second of running
    // lets a rope finish leaving.
    for (int n = 4; n >= 1; --n) {
        EXPECT_EQ(host.Fired("SOLVED"), 0) << n;
        Click(320, 80.0f + 60 * n);
        RunSeconds(1);
        EXPECT_TRUE(Object("rope_" + std::to_string(n))->bHidden) << n;
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Played("rope"), 4);
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    EXPECT_FALSE(Object("frame")->bHidden);
}

TEST_F(ControllersTest, NetSkipTakesEveryRopeAwayAtOnce)
{
    Start(NetScene(), "Net");
    EXPECT_TRUE(HintButton());
    // The order counts too: the skip solves the puzzle first, and SKIP follows.
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(Object("rope_" + std::to_string(n))->bHidden);
    RunSeconds(0.2f);
    EXPECT_EQ(host.Fired("SOLVED"), 1); // solved by the skip: no second SOLVED
}

TEST_F(ControllersTest, MonkeysShowTheirHintAndSkipWhileTheKeyIsShown)
{
    PuzzleScene written("monkeys");
    written.Add("B_1_2", 300, 300, 20, 20);
    Start(written, "Monkeys");
    // The image is written after Start, so the puzzle can't have loaded it in its constructor; it
    // has to be read later, when the hint is shown.
    WriteImage("data/pics/monkeys_hint", 40, 20, std::vector<uint32_t>(800, 0xFF00FFFF));
    Frame();
    EXPECT_EQ(Pixel(171, 470), 0u);
    host.Set("MONKEYS");
    host.Set("MONKEY_HAND");
    Frame();
    EXPECT_EQ(Pixel(171, 470), 0x00FFFFu);
    // Skipping is tied to this object being visible, so hiding it must turn the skip off even
    // while both flags are set.
    Object("b_1_2")->bInvisible = true;
    EXPECT_FALSE(puzzle->CanSkip());
    Object("b_1_2")->bInvisible = false;
    EXPECT_TRUE(HintButton());
    EXPECT_FALSE(puzzle->CanSkip());
    Frame();
    EXPECT_EQ(Pixel(171, 470), 0u); // solved: no more hint
}

TEST_F(ControllersTest, TubesAreSkippableBetweenTheirFlags)
{
    PuzzleScene written("tubes");
    Start(written, "tubes");
    host.strings["TUBES"] = "Tubes";
    struct Case {
        bool found, correct, skip;
    };
    // Both flags are tried in all four combinations; only found without correct allows a skip, and
    // the instructions appear under the same condition.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false},
                          Case{false, true, false}}) {
        host.Set("VIRUS_FOUND", c.found);
        host.Set("CORRECTSEQUENCE", c.correct);
        EXPECT_EQ(puzzle->CanSkip(), c.skip);
        EXPECT_EQ(puzzle->GetInstructions(), c.skip ? "Tubes" : "");
    }
}

TEST_F(ControllersTest, TheMechanismFireBuildsUpOverEightSeconds)
{
    PuzzleScene written("mechanism");
    written.Add("SKELETON_HAND_FIRE", 300, 300, 40, 40, 0xFFFF8000, PuzzleScene::Shape::Rect, "t=\"0\"");
    written.Add("SKELETON_HAND_FIRE_FX", 300, 280, 40, 40, 0xFFFF0000, PuzzleScene::Shape::Rect, "t=\"0\"");
    Start(written, "MechanismFX");
    // Hidden only after Start, so that the later check shows the puzzle itself bringing the flame
    // out.
    Object("skeleton_hand_fire_fx")->bHidden = true;
    RunSeconds(1);
    // Alpha climbs evenly to 255 in eight seconds, about 32 a second: 32 after one second, 127.5
    // after four, and held at 255 after 8.2.
    EXPECT_NEAR(Object("skeleton_hand_fire")->fAlpha, 32, 1);
    EXPECT_TRUE(Object("skeleton_hand_fire_fx")->bHidden); // no flame before 2 s
    RunSeconds(3);
    EXPECT_NEAR(Object("skeleton_hand_fire")->fAlpha, 128, 1);
    EXPECT_FALSE(Object("skeleton_hand_fire_fx")->bHidden);
    const float scale = Object("skeleton_hand_fire_fx")->fScaleX;
    // The flame flickers, so its scale is only known as a range from 95 to 100 percent of 130,
    // that is 123.5 to 130, with 1 to spare on either side.
    EXPECT_GE(scale, 0.95f * 130 - 1);
    EXPECT_LE(scale, 130 + 1);
    RunSeconds(4.2f);
    EXPECT_EQ(Object("skeleton_hand_fire")->fAlpha, 255);
    EXPECT_FALSE(Object("skeleton_hand_fire")->bAdditive); // additive only for the draw
    EXPECT_NE(Pixel(ScreenX(300), 310), 0u);
}

TEST_F(ControllersTest, SparksComeTenASecondAndShowOnlyFromTheOpenBox)
{
    UseSolidFireworks();
    PuzzleScene written("corridor");
    written.Add("STATIC_FuseBoxe_Closed", 100, 100, 20, 20, 0xFF000040);
    Start(written, "02_corridor_spark");
    Object("static_fuseboxe_closed")->bHidden = true;
    const auto& sparks = As<Kite::CSparkEffect>()->Sparks().mParticles;
    int spawned = 0;
    for (int i = 0; i < 100; ++i) {
        Frame();
        // A new spark goes to the front with age 0, so a front of age 0 marks a frame that spawned
        // one. The hundred frames should give about 20, with one either way for rounding.
        spawned += !sparks.empty() && sparks.front().age == 0 ? 1 : 0;
    }
    EXPECT_GE(spawned, 19);
    EXPECT_LE(spawned, 21);
    ASSERT_FALSE(sparks.empty());
    EXPECT_EQ(sparks.front().blue, 255);
    EXPECT_EQ(sparks.front().size, 50);
    // Counts lit pixels in a 24 by 24 square around the place where the sparks appear.
    auto lit = [&] { return Lit(ScreenX(790) - 12, 223, 24, 24); };
    EXPECT_GT(lit(), 0);
    host.Set("FUSE_SET");
    Frame();
    EXPECT_EQ(lit(), 0);
    host.Set("FUSE_SET", false);
    Object("static_fuseboxe_closed")->bHidden = false;
    Frame();
    EXPECT_EQ(lit(), 0);
    // The flag and the closed box stop only the drawing; the particles carry on, so the sparks
    // show at once when the box opens.
    EXPECT_FALSE(sparks.empty()); // still spawned
}

TEST_F(ControllersTest, TheScrollRestsAt800)
{
    PuzzleScene written("scroll");
    Start(written, "VScroll");
    RunSeconds(1);
    EXPECT_EQ(As<Kite::CVScroll>()->Position(), 800);
    // The scene's offset is the scroll position with its sign turned round.
    EXPECT_EQ(scene->fOffsetY, -800);
}

TEST_F(ControllersTest, NoClassButTheGearTrainSavesKeys)
{
    PuzzleScene written("everything");
    // All the objects share one spot, so the single click at 100, 100 can reach whatever piece a
    // puzzle looks for.
    for (const char* name : {"F1", "STATIC_T1", "P1", "HANDLE_LEFT", "S1", "T1", "LEFT", "RIGHT", "BAR", "14", "31",
                             "PLATE_GREEN", "CLOTH", "ROPE_1", "B_1_2", "SKELETON_HAND_FIRE"})
        written.Add(name, 100, 100, 20, 20);
    written.Write();
    LoadScene("everything");
    host.Set("CURTAIN_OPEN");
    host.Set("PLAY_SWAP_WIRES");
    // The gears puzzle is left out of this list, since it does save keys.
    for (const char* name : {"Goo", "SwapWires", "FireBox", "scales", "Weights", "Plates", "Net", "Monkeys", "tubes",
                             "MechanismFX", "02_corridor_spark", "VScroll", "empty"}) {
        puzzle = Kite::MakeScreenPuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        Click(100, 100);
        Run(3);
        ValueStore store;
        EXPECT_TRUE(puzzle->Save(store));
        // Compared with a freshly made store, so even one key written by Save would fail.
        EXPECT_EQ(store.Serialize(), ValueStore().Serialize()) << name;
        EXPECT_TRUE(puzzle->Load(store));
    }
}

} // namespace
