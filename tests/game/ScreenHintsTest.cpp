#include "ScreenFixture.h"

#include <climits>

namespace {

using ScreenHintsTest = ScreenTest;

constexpr int kRoom = 0, kCloseUp = 1, kCellar = 2;

// A puzzle that records what the screen manager asks of it.
class RecordingPuzzle : public Kite::CEventListener {
public:
    explicit RecordingPuzzle(std::string* log, bool skips = true) : CEventListener(1000, nullptr), mLog(log), bSkips(skips) {}
    void Update(float) override { *mLog += "update "; }
    void Draw(DrawContext*) override { *mLog += "draw "; }
    void DrawUnderPanel(DrawContext*) override { *mLog += "under "; }
    void DrawOverlay(DrawContext*) override { *mLog += "overlay "; }
    bool CanSkip() override { return true; }
    bool Skip() override
    {
        *mLog += "skip ";
        return bSkips;
    }
    std::string* mLog;
    bool bSkips;
};

TEST_F(ScreenHintsTest, TheButtonLooksAtTheScreenFirstThenItsCloseUps)
{
    // The room's close-up has something to do; the room itself only once
    // its INIT item's HINT marks the lamp.
    WriteScene("room_zi_1", At("box", 320, 240, 100, 100, "", Act("CLICK", "SET=box")),
               "<init script=\"PARENT=ROOM\">" + Act("HINT", "HINT=box") + "</init>");
    Start();
    game->fHint = 1;
    game->Command("hint", "");
    EXPECT_TRUE(Object("zi_1").bHint) << "the zoom spot leading to the close-up";
    EXPECT_EQ(game->fHint, 0);
    EXPECT_EQ(game->mUsedHints, 1);
    game->fHint = 1;

    Kite::ScriptItem* init = Item("INIT");
    init->mActions.push_back({0, "HINT", "", nullptr, {}});
    Kite::Player::ParseCommands("HINT=lamp2", *init->mActions.back().mCommands);
    game->Command("hint", "");
    EXPECT_TRUE(Object("lamp2").bHint) << "the screen itself comes first";
    EXPECT_FALSE(Object("zi_1").bHint);
    EXPECT_EQ(game->fHint, 0);
    EXPECT_EQ(game->mUsedHints, 2);
    game->Command("hint", "");
    EXPECT_EQ(Bar(), "HINT_RELOAD");
    EXPECT_EQ(game->mUsedHints, 2);
}

TEST_F(ScreenHintsTest, PathsAreCutAtEightScreens)
{
    // A corridor of screens, each leading to the next; only the last one
    // may have something to do.
    auto corridor = [this](int length, bool findAtEnd) {
        std::vector<std::string> names;
        for (int i = 0; i < length; ++i) {
            const std::string name = "hall" + std::to_string(i);
            names.push_back(name);
            const std::string next = i + 1 < length ? "HALL" + std::to_string(i + 1) : "";
            const std::string init = i + 1 == length && findAtEnd ? Act("HINT", "HINT=spot") : "";
            WriteScene(name,
                       At("spot", 100, 100, 40, 40) +
                           (next.empty() ? "" : At("go", 300, 100, 40, 40, "CURSOR=hand", Act("CLICK", "NAV=" + next))),
                       "<init script=\"\">" + init + "</init>");
        }
        WriteList(names);
    };
    struct Case {
        int length;
        bool findAtEnd;
        bool nothingToDo;
    } cases[] = {{5, false, true}, {5, true, false}, {10, false, false}, {9, false, false}, {8, false, true}};
    for (const Case& c : cases) {
        corridor(c.length, c.findAtEnd);
        game.reset();
        app.reset();
        Start();
        game->fHint = 1;
        app->SetString("BLACKBARTEXT", "");
        game->Command("hint", "");
        EXPECT_EQ(Bar() == "NOTHINGTODO", c.nothingToDo) << c.length << " " << c.findAtEnd;
        if (!c.nothingToDo && !c.findAtEnd) {
            EXPECT_TRUE(Object("go").bHint) << c.length;
            EXPECT_EQ(game->fHint, 0);
            EXPECT_EQ(game->mUsedHints, 0) << "a path hint is not counted";
        }
    }
}

TEST_F(ScreenHintsTest, TheTeleportOfferNamesACloseUpsParent)
{
    // The cellar leads to the room, whose close-up has something to do.
    WriteScene("cellar", At("up", 300, 300, 60, 60, "CURSOR=hand", Act("CLICK", "NAV=ROOM")));
    WriteScene("room_zi_1", At("box", 320, 240, 100, 100), "<init script=\"PARENT=ROOM\">" + Act("HINT", "HINT=box") + "</init>");
    WriteScene("room", At("zi_1", 500, 100, 40, 40, "CURSOR=magnify", Act("CLICK", "NAV=ROOM_ZI_1")),
               "<init script=\"TRANSITION=0\"/>");
    dir.Write("data/lua/gui_panel.lua", "class_gui_panel = {}\n"
                                        "function class_gui_panel._teleport() offered = getstring and 1 end\n");
    Start();
    Screens().ChangeScreen(kCellar);
    ASSERT_EQ(Active(), kCellar);
    game->fHint = 1;
    game->Command("hint", "");
    EXPECT_EQ(app->GetString("TELEPORT"), "ROOM") << "the close-up's parent";
    EXPECT_EQ(game->fHint, 1) << "the panel keeps the offer";

    // A panel that declines: the way is shown instead.
    dir.Write("data/lua/gui_panel.lua", "");
    app->SetString("TELEPORT", "");
    Screens().mGuiPanel = nullptr;
    game->Command("hint", "");
    EXPECT_EQ(app->GetString("TELEPORT"), "ROOM");
    app->SetString("TELEPORT", "");
}

TEST_F(ScreenHintsTest, SkipsOnlyWithAFullMeter)
{
    std::string log;
    WriteScene("room", At("door", 400, 100, 40, 40),
               "<init script=\"\">" + Act("SOLVED", "SET=solved") + Act("SKIP", "SET=skipped") + "</init>");
    Start();
    Screens().Screens[kRoom].mPuzzle = std::make_unique<RecordingPuzzle>(&log, false);
    SetLuaNumber("SKIPTIME", 1);
    Sound("gui/hint_ready");
    game->Command("hint", "");
    EXPECT_EQ(Bar(), "SKIP_RELOAD");
    Frames(25);
    EXPECT_FLOAT_EQ(Screens().Screens[kRoom].mPuzzle->fSkip, 0.5f);
    EXPECT_FLOAT_EQ(LuaNumber("SKIP_VALUE"), 0.48f) << "the value before the frame";
    Frames(30);
    EXPECT_EQ(Screens().Screens[kRoom].mPuzzle->fSkip, 1);
    game->fHint = 1;
    game->Command("hint", "");
    EXPECT_NE(log.find("skip"), std::string::npos);
    EXPECT_EQ(Screens().Screens[kRoom].mPuzzle->fSkip, 0);
    EXPECT_EQ(game->mUsedSkips, 1);
    EXPECT_EQ(game->mUsedHints, 1);
    EXPECT_TRUE(Flag("solved") && Flag("skipped")) << "a skip the puzzle did not take";
    EXPECT_EQ(game->fHint, 1) << "a skip never gives a hint";

    // A NaN meter step leaves the meter as it was.
    SetLuaNumber("SKIPTIME", 0);
    Frame(0);
    EXPECT_EQ(Screens().Screens[kRoom].mPuzzle->fSkip, 0);
}

TEST_F(ScreenHintsTest, UsedCountsStopAtTheirLargest)
{
    // A saved game may bring the counters at their largest; a further hint
    // or skip leaves them there instead of overflowing.
    std::string log;
    WriteScene("room", At("door", 400, 100, 40, 40), "<init script=\"\">" + Act("HINT", "HINT=door") + "</init>");
    Start();
    game->mUsedHints = game->mUsedSkips = INT_MAX;
    game->fHint = 1;
    game->Command("hint", "");
    EXPECT_TRUE(Object("door").bHint) << "a hint on the spot";
    EXPECT_EQ(game->mUsedHints, INT_MAX);
    Screens().Screens[kRoom].mPuzzle = std::make_unique<RecordingPuzzle>(&log);
    Screens().Screens[kRoom].mPuzzle->fSkip = 1;
    game->Command("hint", "");
    EXPECT_NE(log.find("skip"), std::string::npos);
    EXPECT_EQ(game->mUsedHints, INT_MAX);
    EXPECT_EQ(game->mUsedSkips, INT_MAX);
}

TEST_F(ScreenHintsTest, TheHintMeterChargesBySkipTime)
{
    Start();
    game->fHint = 0;
    SetLuaNumber("SKIPTIME", 120);
    Frames(3000);  // 60 seconds
    EXPECT_NEAR(game->fHint, 0.5f, 0.001f);
    EXPECT_NEAR(LuaNumber("HINT_VALUE"), 0.5f - 0.02f / 120, 0.001f) << "one frame behind";
    SetModalDialogQuery([] { return true; });
    Frames(100);
    EXPECT_NEAR(game->fHint, 0.5f, 0.001f) << "not while a dialog is open";
    SetModalDialogQuery(nullptr);

    // Settings that are no time: NaN steps keep the meter; others follow
    // the formula.
    struct Case {
        double skipTime;
        float step;
        float after;
    } cases[] = {{0, 0, 0.5f}, {NAN, 2, 0.5f}, {0, 2, 1}, {-5, 2, 0.496f}};
    for (const Case& c : cases) {
        game->fHint = 0.5f;
        SetLuaNumber("SKIPTIME", c.skipTime);
        Frame(c.step);
        EXPECT_FLOAT_EQ(game->fHint, c.after) << c.skipTime << " " << c.step;
    }
}

TEST_F(ScreenHintsTest, PlayTimeGrowsFromZeroWhileTheScreensRun)
{
    Start();
    menu.withProfile = true;
    menu.profile.fGlobalTime = -30;
    Frames(50); // one second
    EXPECT_NEAR(menu.profile.fGlobalTime, 1.0f, 0.001f);
    menu.profile.fGlobalTime = 3725;
    Frames(100);
    EXPECT_NEAR(menu.profile.fGlobalTime, 3727.0f, 0.01f);
    menu.withProfile = false;
}

TEST_F(ScreenHintsTest, PlusMarksComeFromTheCloseUpsOfInventoryItems)
{
    WriteScene("cellar", At("crate", 300, 300, 60, 60), "<init script=\"\">" + Act("HINT", "HINT=crate") + "</init>");
    Start();
    Run("ADD=lens");
    Run("ADD=key");
    for (Kite::ScriptItem& item : game->mItems)
        if (item.mName == "lens" || item.mName == "key")
            item.mZoomScreen = item.mName == "lens" ? kCellar : -1;
    game->Command("updateplusitemsnow", "");
    for (Kite::ScriptItem& item : game->mItems)
        if (item.InInventory()) {
            EXPECT_EQ(item.mPlus, item.mName == "lens" ? 1 : 0) << item.mName;
        }
    Screens().fBlackAlpha = 255;
    Screens().ChangeScreen(kCellar);
    for (Kite::ScriptItem& item : game->mItems)
        if (item.InInventory()) {
            EXPECT_EQ(item.mPlus, 0) << "its close-up is the active screen";
        }
}

TEST_F(ScreenHintsTest, PuzzleHooksInTheirPlaces)
{
    std::string log;
    Start();
    Screens().ChangeScreen(kCloseUp);
    Screens().Screens[kCloseUp].mPuzzle = std::make_unique<RecordingPuzzle>(&log);
    Frames(25);
    log.clear();
    Frame();
    EXPECT_EQ(log, "update under draw overlay ");
    Screens().fZoomProgress = 0.5f;
    log.clear();
    game->Draw(dc.get());
    EXPECT_EQ(log, "under draw ") << "the overlay only on a fully open close-up";
}

} // namespace
