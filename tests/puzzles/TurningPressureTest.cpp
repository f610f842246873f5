/*
 * Exercises a machine of four wheels, four needles and a float in a small scene that the tests
 * write themselves. Every test begins with StartMachine, which writes the scene, creates the
 * puzzle, shows or hides the third wheel and runs one frame. After that a test either writes
 * angles into the scene objects and runs frames, or turns wheels with the pointer. The results are
 * read back from the needles and the float, and from the tips, sounds and events that the host
 * recorded.
 */
#include "TurningPlayer.h"

#include "puzzles/turning/Pressure.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class PressureTest : public TurningTest {
protected:
    // k counts from 1, giving centres at 100, 240, 380 and 520. The wheels are 100 wide, so 40
    // stays free between neighbours and a press can only mean one of them.
    static float WheelX(int k) { return 100.0f + 140.0f * static_cast<float>(k - 1); }
    static constexpr float kWheelY = 340, kRadius = 35;

    // State 0 takes the default start, any other value starts from that random state. The state is
    // part of the scene name, so different states write different scenes. The third wheel's
    // visibility can only be set once the scene is loaded, and the closing frame lets the machine
    // run with it.
    void StartMachine(uint32_t state = 0, bool thirdShown = true)
    {
        KnowTurningStrings(host);
        PuzzleScene written("pressure" + std::to_string(state));
        for (int k = 1; k <= 4; ++k) {
            written.Add("ARROW_" + std::to_string(k), WheelX(k), 120, 8, 60, 0xFFFFFFFF);
            written.Disc("WHEEL_" + std::to_string(k), WheelX(k), kWheelY, 100, 0xFF806040);
        }
        written.Add("FLOATER", 300, 30, 20, 20, 0xFF00FFFF);
        if (state == 0)
            ASSERT_NE(Start(written, "Pressure"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "Pressure", state), nullptr);
        machine = As<Kite::CPressure>();
        ASSERT_NE(machine, nullptr);
        Object("wheel_3")->bInvisible = !thirdShown;
        Frame();
    }
    McfObject* Needle(int k) const { return Object("arrow_" + std::to_string(k)); }
    McfObject* Wheel(int k) const { return Object("wheel_" + std::to_string(k)); }
    std::vector<float> Needles() const
    {
        std::vector<float> out;
        for (int k = 1; k <= 4; ++k)
            out.push_back(Needle(k)->fAngle);
        return out;
    }
    void SetNeedles(std::vector<float> angles)
    {
        for (int k = 1; k <= 4; ++k)
            Needle(k)->fAngle = angles[static_cast<size_t>(k - 1)];
    }

    Kite::CPressure* machine = nullptr;
};

TEST_F(PressureTest, WheelsDriveTheirNeedlesAndTheCoupledOnes)
{
    StartMachine();
    // The coupling goes one step deep: wheel 4 takes wheel 1 along, but wheel 1 does not then pass
    // the turn on to wheel 3. In the last two rows a change of 90 or -120 within one frame moves
    // no needle and no other wheel, while the turned wheel keeps its new angle.
    struct Case {
        int wheel;
        float by;
        std::vector<float> needles; // changes of needles 1 to 4
        std::vector<float> wheels;  // changes of wheels 1 to 4
    } cases[] = {
        {1, 10, {10, 0, 10, 0}, {10, 0, 10, 0}},   {2, 10, {0, 10, 0, 0}, {0, 10, 0, 0}},
        {3, -10, {0, -10, -10, 0}, {0, -10, -10, 0}}, {4, 10, {10, 0, 0, 10}, {10, 0, 0, 10}},
        {1, 90, {0, 0, 0, 0}, {90, 0, 0, 0}},      {2, -120, {0, 0, 0, 0}, {0, -120, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting at -100 leaves room on both sides, so neither stop can swallow part of a
        // change.
        SetNeedles({-100, -100, -100, -100});
        std::vector<float> wheels;
        for (int k = 1; k <= 4; ++k)
            wheels.push_back(Wheel(k)->fAngle);
        Wheel(c.wheel)->fAngle += c.by;
        Frame();
        for (int k = 1; k <= 4; ++k) {
            EXPECT_FLOAT_EQ(Needle(k)->fAngle, -100 + c.needles[static_cast<size_t>(k - 1)])
                << "wheel " << c.wheel << " by " << c.by << ", needle " << k;
            EXPECT_FLOAT_EQ(Wheel(k)->fAngle, wheels[static_cast<size_t>(k - 1)] + c.wheels[static_cast<size_t>(k - 1)])
                << "wheel " << c.wheel << " by " << c.by << ", wheel " << k;
        }
        // The same turn must not count twice: a frame without a new change leaves the needle
        // alone.
        Frame();
        EXPECT_FLOAT_EQ(Needle(1)->fAngle, -100 + c.needles[0]);
    }
    // Needles stop at -270 and 0.
    SetNeedles({-265, -5, -100, -100});
    // Both turns fall into one frame. Needle 4 goes to -120, needle 1 would reach -285 and is held
    // at -270, and needle 2 would reach 15 and is held at 0.
    Wheel(4)->fAngle -= 20;
    Wheel(2)->fAngle += 20;
    Frame();
    EXPECT_EQ(Needles(), (std::vector<float>{-270, 0, -100, -120}));
}

TEST_F(PressureTest, TheGrabTipsWithoutTheFlagAndStillTurns)
{
    StartMachine();
    const float needle = Needle(2)->fAngle;
    // -135 is the middle of the range, so turning towards the farther stop leaves room for all 30
    // degrees. From -84 the needle goes down to about -114.
    TurnBy("wheel_2", needle > -135 ? -30 : 30, kRadius);
    EXPECT_EQ(host.tips, (std::vector<std::string>{"NEED_PRESSURE"}));
    EXPECT_NEAR(Needle(2)->fAngle, needle + (needle > -135 ? -30 : 30), 1.5);
    EXPECT_EQ(host.Played("valve"), 1);
    EXPECT_EQ(host.Played("steam"), 1);
    host.Set("16_HOLD_ZI_4");
    TurnBy("wheel_2", 5, kRadius);
    EXPECT_EQ(host.tips.size(), 1u);
}

TEST_F(PressureTest, JitterOnlyWhileDrawnAndTheHeldWheelDelaysTheSolve)
{
    StartMachine();
    Run(10);
    const std::vector<float> logical = Needles();
    // The offset in fTimer is in the angle only between DrawUnderPanel and Draw, so the two calls
    // must come as a pair in this order. Whatever reads a needle in between sees the jittered
    // angle.
    puzzle->DrawUnderPanel(dc.get());
    for (int k = 1; k <= 4; ++k)
        EXPECT_FLOAT_EQ(Needle(k)->fAngle, logical[static_cast<size_t>(k - 1)] + Needle(k)->fTimer);
    puzzle->Draw(dc.get());
    EXPECT_EQ(Needles(), logical);

    SetNeedles({-200, -30, -120, -240});
    Press(WheelX(1) + kRadius, kWheelY);
    ASSERT_NE(machine->Grabbed(), nullptr);
    Run(5);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    // The float shows the closeness, trembling, never left of 260.
    const McfObject* floater = Object("floater");
    // 0.95 * 150 + 250 puts the float at 392.5 before its tremble. A closeness of 1 would give
    // 400, the place where it rests after the solve.
    EXPECT_FLOAT_EQ(machine->Closeness(), 0.95f);
    EXPECT_FLOAT_EQ(floater->fX, std::max(260.0f, 0.95f * 150 + 250 + floater->fTimer));
    Release(WheelX(1) + kRadius, kWheelY);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FALSE(machine->CanSkip());
    EXPECT_EQ(machine->GetInstructions(), "");
    RunSeconds(3);
    EXPECT_EQ(Needles(), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(Object("floater")->fX, 400);
}

TEST_F(PressureTest, TheMachineWaitsForTheThirdWheel)
{
    StartMachine(0, false);
    EXPECT_FALSE(machine->CanSkip());
    EXPECT_EQ(machine->GetInstructions(), "");
    Press(WheelX(1) + kRadius, kWheelY);
    EXPECT_EQ(machine->Grabbed(), nullptr);
    Release(WheelX(1) + kRadius, kWheelY);
    // No frame runs between showing the wheel and the next call, so visibility has to be read at
    // the moment of asking.
    Object("wheel_3")->bInvisible = false;
    EXPECT_EQ(machine->GetInstructions(), "PRESSURE_INSTRUCTIONS");
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    RunSeconds(3);
    EXPECT_EQ(Needles(), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(Object("floater")->fX, 400);
}

TEST_F(PressureTest, SeedStartDiffersFromTheTargets)
{
    StartMachine();
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(Needle(k)->IsLocked()) << k;
    EXPECT_EQ(Needles(), (std::vector<float>{-98, -84, -59, -169}));
    EXPECT_LE(machine->Closeness(), 0.9f);
}

// The player reads the needles, works out how far each wheel must turn
// through the coupling, and turns the wheels in steps under 90 degrees.
TEST_F(PressureTest, PlayerSolvesTheCoupling)
{
    for (uint32_t state : {0u, 19u, 60606u, 7u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartMachine(state);
        host.Set("16_HOLD_ZI_4");
        // Each pass starts from the needles as they really stand, which makes up for small misses
        // of the pointer and for turns cut short by a stop.
        for (int pass = 0; pass < 8 && host.Fired("SOLVED") == 0; ++pass) {
            std::array<float, 4> d{};
            for (int k = 0; k < 4; ++k)
                d[static_cast<size_t>(k)] =
                    static_cast<float>(Kite::CPressure::kTargets[static_cast<size_t>(k)]) - Needle(k + 1)->fAngle;
            // Needle 1 = w1 + w4, needle 2 = w2 + w3, needle 3 = w1 + w3, needle 4 = w4.
            const float w4 = d[3], w1 = d[0] - w4, w3 = d[2] - w1, w2 = d[1] - w3;
            // From -98, -84, -59, -169 to -200, -30, -120, -240 the changes are -102, 54, -61,
            // -71. That gives w4 = -71, w1 = -31, w3 = -30 and w2 = 84.
            const float turns[4] = {w1, w2, w3, w4};
            for (int k : {4, 1, 3, 2}) {
                float left = turns[k - 1];
                while (std::fabs(left) >= 1 && host.Fired("SOLVED") == 0) {
                    // A turn of 84 becomes 60 and then 24. A remainder under one degree is left to
                    // the next pass.
                    const float step = std::fabs(left) > 60 ? std::copysign(60.0f, left) : left;
                    TurnBy("wheel_" + std::to_string(k), step, kRadius);
                    left -= step;
                }
            }
            Frame();
        }
        EXPECT_EQ(host.Fired("SOLVED"), 1);
    }
}

} // namespace
