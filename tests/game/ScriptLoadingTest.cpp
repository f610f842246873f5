#include "GameFixture.h"

namespace {

class ScriptLoadingTest : public GameTest {};

TEST_F(ScriptLoadingTest, ScreensLoadOneACallMainLast)
{
    WriteScene("hall", Obj("door", "HIDE=old-door", Act("click", "SET=clicked")) + Obj("old door"));
    WriteScene("hall_zoom", Obj("note"));
    WriteScene("items", Obj("key") + Obj("_frame") + Obj("lamp", "GROUP=2"),
               "<init script=\"SET=inventory_init\"/>");
    dir.Write("data/xml/main.xml",
              "<items><item name=\"INIT\" script=\"SET=main_init\"><action name=\"SPAWN\" script=\"SET=spawned\"/>"
              "</item><item name=\"ignored\"/></items>");
    dir.Write("data/xml/res.xml",
              "<scripts><script name=\"hall\"/><script name=\"MAIN\"/><script name=\"hall_zoom\"/></scripts>");
    Kite::Player& player = StartGame(false);
    EXPECT_EQ(player.mScriptFolder, "xml");
    EXPECT_EQ(player.mScriptNames, (std::vector<std::string>{"hall", "hall_zoom"}));
    EXPECT_EQ(player.LoadNextScript(), 50);
    EXPECT_TRUE(player.mItems.empty());
    EXPECT_EQ(player.LoadNextScript(), 100);
    EXPECT_EQ(player.LoadNextScript(), 100);
    ASSERT_EQ(Screens().ScreenCount(), 2);
    EXPECT_EQ(Screens().Screens[0].mName, "HALL");
    EXPECT_EQ(Screens().Screens[1].mName, "HALL_ZOOM");
    EXPECT_EQ(Screens().Screens[0].mParentName, "");

    // A screen's items come from its scene's script blocks, bound to its
    // objects, and their init commands have run (HIDE at once).
    Kite::ScriptItem* door = Item("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->mObject, &Object("door"));
    EXPECT_EQ(door->mScreenIndex, 0);
    ASSERT_EQ(door->mInitCommands->size(), 1u);
    EXPECT_EQ((*door->mInitCommands)[0].mTarget, &Object("old_door"));
    EXPECT_TRUE(Object("old_door").bHidden);
    EXPECT_EQ(Object("old_door").fAlpha, 0);
    EXPECT_EQ(Item("old door"), nullptr) << "an object without a block gives no screen item";

    // The global list: the inventory scene's init block and objects, then
    // only the INIT of main.
    std::vector<std::string> names;
    for (const Kite::ScriptItem& item : player.mItems)
        names.push_back(item.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"INIT", "key", "lamp", "INIT"}));
    EXPECT_EQ(player.FindItem("lamp", nullptr)->mGroup, 2);
    EXPECT_TRUE(Flag("inventory_init"));
    EXPECT_TRUE(Flag("main_init"));
    EXPECT_EQ(player.FindItem("key", nullptr)->mZoomScreen, -1);
    EXPECT_EQ(player.FindItem("key", nullptr)->mScreenIndex, -1);
    EXPECT_EQ(player.FindItem("key", nullptr)->mUseCount, -1);
}

TEST_F(ScriptLoadingTest, CloseUpsTipsAndBackNavigation)
{
    WriteScene("hall", Obj("chest", "", Act("click", "SET=a TIP=MSG")) + Obj("box", "", Act("click", "SET=a")) +
                           Obj("nav_back", "", Act("click", "NAV=PREV")) +
                           Obj("lock", "", Act("APPLY", "SET=open", "Door_Knob")) + Obj("door knob"));
    WriteScene("key_zoom", Obj("note"));
    WriteScene("cursors", Obj("down"));
    dir.Write("data/xml/main.xml",
              "<items><item name=\"key\"/><item name=\"NAV_BACK\"/><item name=\"coin\">"
              "<action name=\"apply2\" target=\"door\" script=\"SET=x\"/></item></items>");
    WriteList({"hall", "key_zoom"});
    Kite::Player& player = StartGame();
    ASSERT_EQ(Screens().ScreenCount(), 2);
    EXPECT_TRUE(Item("chest")->bClickTip);
    EXPECT_FALSE(Item("box")->bClickTip);
    Kite::ScriptItem* back = Item("nav_back");
    EXPECT_TRUE(back->bNavBack);
    StartApp();
    EXPECT_EQ(back->mHoverCursor, app->GetScene("cursors")->FindObject("down"));
    Kite::ScriptItem* lock = Item("lock");
    ASSERT_EQ(lock->mActions.size(), 1u);
    EXPECT_EQ(lock->mActions[0].mCode, Kite::Cmd::Apply);
    EXPECT_EQ(lock->mActions[0].mTarget, &Object("door_knob"));
    EXPECT_EQ(lock->FindAction(Kite::Cmd::Apply, "Door_Knob"), 0);
    EXPECT_EQ(lock->FindAction(Kite::Cmd::Apply, "door_knob"), -1);
    EXPECT_EQ(lock->FindAction(Kite::Cmd::Apply, ""), 0);

    // Without an inventory scene every item of main comes from the file.
    ASSERT_EQ(player.mItems.size(), 3u);
    EXPECT_EQ(player.FindItem("KEY", nullptr)->mZoomScreen, 1);
    EXPECT_TRUE(player.FindItem("nav_back", nullptr)->bNavBack);
    const Kite::ScriptItem* coin = player.FindItem("coin", nullptr);
    EXPECT_EQ(coin->mActions[0].mCode, Kite::Cmd::Apply);
    EXPECT_EQ(coin->mActions[0].mTargetName, "door");
    EXPECT_EQ(coin->mActions[0].mTarget, nullptr) << "global action targets stay unbound";
}

TEST_F(ScriptLoadingTest, MissingAndBrokenFiles)
{
    // No res.xml: no screens, no items.
    Kite::Player& player = StartGame();
    EXPECT_EQ(Screens().ScreenCount(), 0);
    EXPECT_TRUE(player.mItems.empty());
    EXPECT_EQ(player.LoadNextScript(), 100);

    // A listed screen that does not load is skipped; a broken main leaves
    // the inventory's items.
    WriteScene("items", Obj("key"));
    WriteScene("hall", Obj("door"));
    dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"");
    dir.Write("data/xml/res.xml", "<scripts><script name=\"cellar\"/><script name=\"hall\"/><script/></scripts>");
    player.NewSession(false, true);
    EXPECT_TRUE(player.bBonusChapter);
    EXPECT_EQ(player.LoadNextScript(), 33);
    EXPECT_EQ(player.LoadNextScript(), 66);
    EXPECT_EQ(player.LoadNextScript(), 100);
    ASSERT_EQ(Screens().ScreenCount(), 1);
    EXPECT_EQ(Screens().Screens[0].mName, "HALL");
    ASSERT_EQ(player.mItems.size(), 1u);
    EXPECT_EQ(player.mItems[0].mName, "key");

    for (const char* broken : {"", "<scripts>", "<other><script name=\"hall\"/></other>", "\xff\xfe<"}) {
        dir.Write("data/xml/res.xml", broken);
        player.NewSession(true, false);
        EXPECT_EQ(Screens().ScreenCount(), 0) << broken;
    }
    dir.Write("data/xml/main.xml", "<resource/>");
    EXPECT_FALSE(player.LoadScript("main", -1));
}

TEST_F(ScriptLoadingTest, NewSessionStartsAfresh)
{
    WriteScene("hall", Obj("door"));
    WriteList({"hall"});
    Kite::Player& player = StartGame();
    app->SetString("CEBUILD", "TRUE");
    player.fHint = 0.25f;
    player.mStoryFlags.push_back("old");
    Run("DELAY=5 SET=late");
    player.NewSession(true, false);
    EXPECT_TRUE(Flag("CEBUILD"));
    EXPECT_EQ(player.fHint, 1);
    EXPECT_EQ(player.DelayedCommandCount(), 0);
    EXPECT_EQ(Screens().ScreenCount(), 1);
    app->SetString("CEBUILD", "true");
    player.NewSession(true, false);
    EXPECT_FALSE(Flag("CEBUILD"));
}

} // namespace
