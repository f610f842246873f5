#include "SampleFixture.h"

#include "puzzles/locks/FusesValves.h"

#include <string>

// The puzzle room's valves played from the title screen with the pointer:
// the gauges settled on entering, the valves turned until every lamp is
// out, SOLVED once the needles are back, the room's lamp lit; then the
// game is saved at exit, the program starts again and the player
// continues.

namespace {

class SampleValvesTest : public SampleMenuTest {
protected:
    Kite::Player& Game() { return *Menu()->mPlayer; }
    Kite::ScreenSelect& Screens() { return *Game().mScreenSelect; }
    int Screen(const char* name) { return Screens().FindScreen(name); }
    Kite::McfFile& Scene(const char* screen) { return *Screens().Screens[static_cast<size_t>(Screen(screen))].mScene; }
    McfObject& Object(const char* screen, const std::string& name) { return *Scene(screen).FindObject(name); }
    bool Active(const char* screen) { return Screens().ActiveScreenID == Screen(screen); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(RunFrame());
    }
    void ClickAt(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        ASSERT_TRUE(RunFrame());
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 1);
        ASSERT_TRUE(RunFrame());
    }
    void ClickOn(const char* screen, const std::string& name)
    {
        const McfObject& o = Object(screen, name);
        ClickAt(static_cast<int>(o.fX + o.mScene->fOffsetX), static_cast<int>(o.fY + o.mScene->fOffsetY));
    }
    void Until(const char* screen)
    {
        for (int i = 0; i < 600 && !(Active(screen) && Screens().mPendingScreen == -1 && !Screens().bClosing &&
                                     Screens().fBlackAlpha <= 0 &&
                                     (!Screens().ActiveScreen()->IsCloseUp() || Screens().fZoomProgress >= 1));
             ++i)
            ASSERT_TRUE(RunFrame());
        ASSERT_TRUE(Active(screen)) << screen;
    }
    bool LampLit(int n) { return !Object("VALVES", "i_" + std::to_string(n)).bHidden; }

    // The player reads the lit lamps, tries the valves on them in the head
    // (each valve puts out or lights its two lamps) and turns the fewest
    // that put every lamp out.
    std::vector<int> ValvesToTurn()
    {
        int lit = 0;
        for (int n = 1; n <= 7; ++n)
            lit |= LampLit(n) ? 1 << (n - 1) : 0;
        std::vector<int> best;
        for (int subset = 1; subset < 128; ++subset) {
            int changed = 0;
            std::vector<int> valves;
            for (int k = 1; k <= 7; ++k)
                if (subset & (1 << (k - 1))) {
                    for (int n : Kite::CValves::IndicatorsOf(k))
                        changed ^= 1 << (n - 1);
                    valves.push_back(k);
                }
            if (changed == lit && (best.empty() || valves.size() < best.size()))
                best = valves;
        }
        return best;
    }

    void SetUp() override
    {
        SampleMenuTest::SetUp();
        CopyWholeGame();
    }
};

TEST_F(SampleValvesTest, TheValvesTurnedByThePointerLightTheirLampAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Val"), nullptr);
    ASSERT_TRUE(Active("HALL"));
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_FALSE(Object("PUZZLE_ROOM", "spot_valves").bHidden);

    ClickOn("PUZZLE_ROOM", "spot_valves");
    Until("VALVES");
    auto* valves = dynamic_cast<Kite::CValves*>(Screens().ActiveScreen()->mPuzzle.get());
    ASSERT_NE(valves, nullptr);
    // Entering settled the gauges: the needles of the lit lamps lie in the
    // red, the others at rest.
    for (int n = 1; n <= 7; ++n) {
        const float needle = Object("VALVES", "pg_" + std::to_string(n)).fAngle;
        if (LampLit(n))
            EXPECT_LE(needle, -170) << n;
        else
            EXPECT_EQ(needle, 0) << n;
    }
    const std::vector<int> turns = ValvesToTurn();
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 4}));
    for (int k : turns)
        ClickOn("VALVES", "valve_" + std::to_string(k));
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(LampLit(n)) << n;
    EXPECT_FALSE(Game().IsFlagSet("VALVES_SOLVED")); // the needles are still coming back
    Frames(20);
    EXPECT_FALSE(Game().IsFlagSet("VALVES_SOLVED"));
    for (int i = 0; i < 1000 && !Game().IsFlagSet("VALVES_SOLVED"); ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(valves->Solved());
    EXPECT_TRUE(Game().IsFlagSet("VALVES_SOLVED"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(Object("VALVES", "pg_" + std::to_string(n) + "_s").fAngle, 0) << n;

    ClickAt(100, 700);
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);

    Menu()->SaveAtExit();
    app->mWidgetManager->RemoveWidget(&hook);
    SceneTest::TearDown();
    app.reset();

    StartSample();
    EXPECT_EQ(Menu()->mProfileName, "Val");
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("VALVES_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);
}

} // namespace
