/*
 * Drives mouse and key input through the running game on the fixture's small world and checks what
 * comes of it: sounds, item use, close-ups opening and closing, cursors and panel events. Start
 * loads the world and enters the room; Click then moves the pointer, runs a frame so that the
 * object under it is found, and presses and releases. Scripted actions leave story flags behind as
 * evidence, so several tests clear them between two clicks. Where a test needs the state exactly
 * as it set it, or as the press left it, it calls MouseDown directly, with no frame between.
 */
#include "ScreenFixture.h"

#include "base/GameCursor.h"
#include "base/Random.h"
#include "support/LogCapture.h"

#include <filesystem>

namespace {

using ScreenClicksTest = ScreenTest;

// These indices follow the order of the names WriteWorld passes to WriteList: room, room_zi_1,
// cellar.
constexpr int kRoom = 0, kCloseUp = 1, kCellar = 2;

// Puts the key in the inventory and takes it on the cursor.
Kite::ScriptItem* HoldKey(Kite::Player& game)
{
    // The key has to be in the inventory before the "item" command can take it. The result is
    // whatever the screen holds afterwards, so it is null if the take failed.
    Kite::CommandList add;
    Kite::Player::ParseCommands("ADD=key", add);
    game.RunCommands(add, nullptr, false);
    game.Command("item", "key");
    return game.mScreenSelect->mHeldItem;
}

TEST_F(ScreenClicksTest, ClickSoundNamesComeFromTheItemName)
{
    // Each item finds only the sound named after one of its two names.
    struct Case {
        int x;
        const char* sound;
        bool played;
    } cases[] = {
        {100, "room/click_bottle", true},   // bottle_2: both names are "bottle"
        {200, "room/click_lamp", true},     // lamp2: "lamp" ...
        {200, "room/click_lamp2", true},    // ... and "lamp2"
        {300, "room/click_key", true},      // key_red_1: "key" ...
        {300, "room/click_key_red", true},  // ... and "key_red"
        {300, "room/click_key_red_1", false},
        {100, "room/click_bottle_2", false},
    };
    for (const Case& c : cases) {
        // Only this case's sound may exist, and the game is built anew so that CLICKSNDPLAYED
        // cannot be left over from the case before. The game goes before the app, as in TearDown.
        std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "sounds");
        Sound(c.sound);
        game.reset();
        app.reset();
        Start();
        Frames(2);
        Click(c.x, 100);
        EXPECT_EQ(Flag("CLICKSNDPLAYED"), c.played) << c.sound;
    }
}

TEST_F(ScreenClicksTest, MissingClickAndApplySoundsAreNotNamedButAMissingSfxIs)
{
    Start();
    Frames(2);
    // The capture starts after the world has loaded, so only messages from the clicks and the SFX
    // command are counted.
    LogCapture log(LogCapture::Written::Forgotten);
    Click(100, 100);
    ASSERT_TRUE(Flag("bottle"));
    ASSERT_NE(HoldKey(*game), nullptr);
    Click(400, 100);
    ASSERT_TRUE(Flag("door_open"));
    EXPECT_EQ(log.Count({"no sound file"}), 0) << log.All();
    // The bottle's click has already looked for this same name without a message; asked for by
    // SFX, the missing file is reported once.
    Run("SFX=room/click_bottle");
    EXPECT_EQ(log.Count({"sounds/room/click_bottle: no sound file"}), 1) << log.All();
}

TEST_F(ScreenClicksTest, ClickRunsTheHoverObjectsItemAndPublishesThePoint)
{
    Start();
    Frames(2);
    Click(100, 100);
    EXPECT_TRUE(Flag("bottle"));
    EXPECT_FALSE(Flag("CLICKSNDPLAYED")) << "no click sound exists";
    EXPECT_EQ(LuaNumber("ITEM_X"), 100);
    EXPECT_EQ(LuaNumber("ITEM_Y"), 100);
    EXPECT_EQ(game->mSpawnX, 100);

    // A click whose action changes the screen tries the empty name.
    Sound("room/click_");
    // The zoom spot's action is NAV=ROOM_ZI_1. CLICKSNDPLAYED was still unset after the first
    // click, so it can only come from this one.
    Click(500, 100);
    EXPECT_EQ(Active(), kCloseUp);
    EXPECT_TRUE(Flag("CLICKSNDPLAYED"));
}

TEST_F(ScreenClicksTest, TheLastItemOfAnObjectWinsUnlessAnEarlierIsOnTop)
{
    Start();
    Kite::ScreenEntry& room = Screens().Screens[kRoom];
    // An index is kept, and the item is copied out, because push_back may move the elements of the
    // list.
    const int first = game->IndexOfItemName("bottle_2", &room);
    Kite::ScriptItem second = room.mScreenItems[static_cast<size_t>(first)];
    Kite::Player::ParseCommands("SET=second", *second.mActions[0].mCommands);
    room.mScreenItems.push_back(second);

    // Both items now belong to the object bottle_2, and the later one in the list gets the click.
    // Setting bTop on the earlier one reverses that without changing the order.
    Frames(2);
    Click(100, 100);
    EXPECT_TRUE(Flag("second"));
    EXPECT_FALSE(Flag("bottle"));
    game->mStoryFlags.clear();
    room.mScreenItems[static_cast<size_t>(first)].bTop = true;
    Click(100, 100);
    EXPECT_TRUE(Flag("bottle"));
    EXPECT_FALSE(Flag("second"));
}

TEST_F(ScreenClicksTest, BackNavigationReactsAnywhere)
{
    Start();
    Screens().ChangeScreen(kCloseUp);
    Settle();
    Screens().bNavBack = true;
    // The point lies in the box, which spans y 190 to 290, and well away from nav_back, which
    // spans 380 to 420. Only bNavBack can make this click leave the close-up.
    Click(320, 240);
    EXPECT_FALSE(Flag("box")) << "the back-navigation item is chosen before the box";
    EXPECT_TRUE(Screens().bClosing);
    Settle();
    EXPECT_EQ(Active(), kRoom);
}

TEST_F(ScreenClicksTest, TheRightButtonPutsTheItemBackOrClicks)
{
    Start();
    Frames(2);
    ASSERT_NE(HoldKey(*game), nullptr);
    Click(100, 100, -1);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_FALSE(Flag("bottle")) << "it only put the item back";
    Click(100, 100, -1);
    EXPECT_TRUE(Flag("bottle")) << "without an item it clicks";
}

TEST_F(ScreenClicksTest, AHeldItemAppliedToItsTarget)
{
    Start();
    Frames(2);
    Kite::ScriptItem* key = HoldKey(*game);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->mCursorObject, app->GetScene("items")->FindObject("key"));
    // Cleared so that a true value afterwards comes from applying the key. Click runs no frame
    // after the press, so fApplyAnim below is also read before any update changes it.
    Screens().bSavePending = false;
    Click(400, 100);
    EXPECT_TRUE(Flag("door_open"));
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_TRUE(Screens().bSavePending);
    EXPECT_FALSE(key->InInventory());
    EXPECT_FLOAT_EQ(key->fApplyAnim, 2.0f);
}

TEST_F(ScreenClicksTest, HotSpotsAtTheEndsOfTheIntRangeProbeNoWrappedPoint)
{
    Start();
    Frames(2);
    // 99999999999 is far above 2147483647, the largest 32-bit int, so each case puts the hot spot
    // at the end of the range on one axis. The point probed from it must not wrap round onto the
    // door. The miss puts the key back, hence a new HoldKey each round.
    for (const char* hotSpot : {"CURSORX=99999999999 CURSORY=1", "CURSORX=1 CURSORY=99999999999"}) {
        Kite::ScriptItem* key = HoldKey(*game);
        ASSERT_NE(key, nullptr);
        Run(hotSpot, key);
        Click(1000, 600);
        EXPECT_FALSE(Flag("door_open")) << hotSpot;
        EXPECT_EQ(Screens().mHeldItem, nullptr) << hotSpot << ": a miss puts the item back";
    }
}

TEST_F(ScreenClicksTest, FreezeWithoutATimeKeepsTheItemUncounted)
{
    Start();
    Kite::ScriptItem* owner = Item("key");
    // The room's dummy item "key" carries the APPLY action for the door. Its commands become
    // FREEZE alone, so nothing removes the key or opens the door.
    Kite::Player::ParseCommands("FREEZE", *owner->mActions[0].mCommands);
    Frames(2);
    Kite::ScriptItem* key = HoldKey(*game);
    Click(400, 100);
    EXPECT_EQ(Screens().mHeldItem, key);
    EXPECT_EQ(key->mUseCount, 0);
    EXPECT_EQ(Screens().fFreeze, 0);

    // The action puts the item back (ADD) and freezes: the use count goes
    // back on the applied item, which is no longer held.
    Kite::Player::ParseCommands("ADD=lens FREEZE", *owner->mActions[0].mCommands);
    Click(400, 100);
    EXPECT_EQ(key->mUseCount, 0);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
}

TEST_F(ScreenClicksTest, AMissShowsOneOfSevenMessages)
{
    Start();
    Frames(2);
    Sound("gui/missed");
    HoldKey(*game);
    // The first number after seeding gives the expected message, 1 to 7, and seeding again lets
    // the click draw the same one. This holds only while nothing else in Click, its frame
    // included, calls Rand first.
    Kite::SRand(1);
    const int expected = Kite::Rand() % 7 + 1;
    Kite::SRand(1);
    Click(700, 400);
    EXPECT_EQ(Bar(), "NOTHING_" + std::to_string(expected));
    EXPECT_EQ(Screens().mHeldItem, nullptr);

    // An object without an APPLY action for the item: the sound and flag too.
    HoldKey(*game);
    game->mStoryFlags.clear();
    Click(100, 100);
    EXPECT_TRUE(Flag("CLICKSNDPLAYED"));
    // The generator is not seeded again here, so only the start of the text is checked: rfind from
    // position 0 finds the prefix at 0 or not at all.
    EXPECT_EQ(Bar().rfind("NOTHING_", 0), 0u);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
}

TEST_F(ScreenClicksTest, ZoomSpotsOpenTheirCloseUpOnlyWithAnItemHeld)
{
    Start();
    Frames(2);
    Kite::ScriptItem* key = HoldKey(*game);
    Click(500, 100);
    EXPECT_EQ(Active(), kCloseUp);
    EXPECT_EQ(Screens().mHeldItem, key) << "the item stays on the cursor";
    EXPECT_EQ(Screens().mZoomOriginX, 500);
    EXPECT_EQ(Screens().mZoomOriginY, 100);

    // A "ZI_" name shorter than four characters opens nothing.
    LeaveCloseUp();
    Settle();
    // Three characters leave nothing after the prefix to name a close-up, so the same click now
    // counts as a miss and puts the key back.
    Item("zi_1")->mName = "zi_";
    key = HoldKey(*game);
    Click(500, 100);
    EXPECT_EQ(Active(), kRoom);
    EXPECT_EQ(Screens().mHeldItem, nullptr) << "a miss";
}

TEST_F(ScreenClicksTest, OutsideClicksAndTheCloseButtonCloseACloseUp)
{
    Start();
    // A close-up without background: its frame is placed by its first
    // object (box, 100 x 100 at 320, 240): left 270, top 190, 640 x 480.
    struct Case {
        // The rows sit on both sides of each limit. The frame spans x 270 to 910 and y 190 to 670;
        // clicks close it from x 260 down (270 - 10), from x 930 up (910 + 20) and from y 680 down
        // the screen (670 + 10). The last row is far outside, but outside clicks are disabled.
        int x, y;
        float disable;
        bool closes;
    } cases[] = {
        {300, 300, 0, false}, {261, 300, 0, false}, {260, 300, 0, true},
        {929, 300, 0, false}, {930, 300, 0, true},  {300, 679, 0, false},
        {300, 680, 0, true},  {1300, 700, 1, false},
    };
    for (const Case& c : cases) {
        SetLuaNumber("DISABLEOUTSIDECLICK", c.disable);
        Screens().ChangeScreen(kCloseUp);
        Settle();
        Click(c.x, c.y);
        EXPECT_EQ(Screens().bClosing, c.closes) << c.x << "," << c.y;
        Settle();
        EXPECT_EQ(Active(), c.closes ? kRoom : kCloseUp) << c.x << "," << c.y;
        // A case that did not close leaves the close-up active; the next one must start from the
        // room again.
        if (Active() == kCloseUp)
            LeaveCloseUp();
    }

    // Not a close-up opened from the inventory; not while an item is held.
    SetLuaNumber("DISABLEOUTSIDECLICK", 0);
    Screens().ChangeScreen(kCloseUp);
    Settle();
    Screens().Screens[kCloseUp].bFromInventory = true;
    Click(1300, 700);
    EXPECT_FALSE(Screens().bClosing);
    Screens().Screens[kCloseUp].bFromInventory = false;
    HoldKey(*game);
    // A press without a release is enough, as the request is made on the press and the closing
    // follows on the release.
    game->MouseDown(1300, 700, 1);
    EXPECT_FALSE(Screens().bCloseRequested) << "no outside with an item held";

    // The frame's close button, drawn by the last frame.
    game->Command("clearitem", "");
    Frame();
    ASSERT_NE(Screens().mCloseButton, nullptr);
    const McfObject& close = *Screens().mCloseButton;
    // The button's position is relative to its scene, so the scene's offset is added to get the
    // point on the screen.
    const int bx = static_cast<int>(close.fX + close.mScene->fOffsetX);
    const int by = static_cast<int>(close.fY + close.mScene->fOffsetY);
    game->MouseMove(bx, by);
    EXPECT_TRUE(Screens().bCloseHover);
    game->MouseDown(bx, by, 1);
    EXPECT_TRUE(Screens().bCloseRequested);
    EXPECT_FALSE(Screens().bClosing) << "closes on the mouse-up";
    game->MouseUp(bx, by, 1);
    EXPECT_TRUE(Screens().bClosing);
}

// The cursor names the cursor the last draw asked for.
class RecordedCursor : public Kite::GameCursor {
public:
    void SetCursor(const std::string& name) override { last = name; }
    // Recorded under a word of its own, so that a cursor set by object cannot pass for a named
    // one.
    void SetCursorObject(McfObject*) override { last = "object"; }
    std::string last;
};

// Outside an open close-up's frame the cursor points back down, but only
// where a click there would leave the close-up.
TEST_F(ScreenClicksTest, TheBackCursorShowsOnlyWhereAClickLeavesTheCloseUp)
{
    Start();
    RecordedCursor cursor;
    Kite::GameCursor* before = Kite::GameCursor::Installed();
    Kite::GameCursor::Install(&cursor);
    struct Case {
        int x, y;
        float disable;
        const char* shown;
    } cases[] = {
        {300, 300, 0, "cursor"}, {1300, 700, 0, "down"}, {1300, 700, 1, "cursor"}, {300, 300, 1, "cursor"},
    };
    Screens().ChangeScreen(kCloseUp);
    Settle();
    for (const Case& c : cases) {
        SetLuaNumber("DISABLEOUTSIDECLICK", c.disable);
        game->MouseMove(c.x, c.y);
        // The cursor is chosen while drawing, so a frame must follow the move before it is read.
        Frame();
        EXPECT_EQ(cursor.last, c.shown) << c.x << "," << c.y << " with " << c.disable;
    }
    SetLuaNumber("DISABLEOUTSIDECLICK", 0);
    // The recorder is a local object and must not stay installed after the test. The loop uses
    // EXPECT, which does not return early, so this line is reached even when a case fails.
    Kite::GameCursor::Install(before);
}

TEST_F(ScreenClicksTest, ClicksAreDroppedWhileDarkFrozenOrClosing)
{
    Start();
    Frames(2);
    game->MouseMove(100, 100);
    Frame();
    for (int which = 0; which < 3; ++which) {
        // One obstacle is set at a time, and no frame runs before the press, since an update could
        // change these values. The object under the pointer is the one found by the frame above. A
        // black alpha of 101 drops the click, while 100, tried at the end, still lets it through.
        Screens().fBlackAlpha = which == 0 ? 101.0f : 0.0f;
        Screens().fFreeze = which == 1 ? 1.0f : 0.0f;
        Screens().bClosing = which == 2;
        game->MouseDown(100, 100, 1);
        EXPECT_FALSE(Flag("bottle")) << which;
    }
    Screens().bClosing = false;
    Screens().fFreeze = 0;
    Screens().fBlackAlpha = 100;
    game->MouseDown(100, 100, 1);
    EXPECT_TRUE(Flag("bottle"));
}

TEST_F(ScreenClicksTest, KeysReachThePanel)
{
    Start();
    ClearPanelEvents();
    game->KeyChar(27);
    game->KeyChar('a');
    game->KeyDown(270);
    game->KeyDown(27);
    // Two of the four keys reach the panel. The panel script appends a space after each event
    // name, hence the one at the end.
    EXPECT_EQ(PanelEvents(), "_menupressed _back ");

    // Escape asks nothing while a dialog is open over the game.
    ClearPanelEvents();
    menu.dialogOpen = true;
    game->KeyChar(27);
    EXPECT_EQ(PanelEvents(), "");
    menu.dialogOpen = false;
}

TEST_F(ScreenClicksTest, AnItemWithACloseUpOpensIt)
{
    Start();
    // The lens's close-up is the close-up screen; it is never made its
    // own parent.
    Kite::ScriptItem* lens = game->FindItem("lens", nullptr);
    ASSERT_NE(lens, nullptr);
    Run("ADD=lens");
    Kite::ScriptItem* held = nullptr;
    // The inventory's own lens is looked up by name and state, because the close-up must be set on
    // the item that the "item" command will use.
    for (Kite::ScriptItem& item : game->mItems)
        if (item.mName == "lens" && item.InInventory())
            held = &item;
    ASSERT_NE(held, nullptr);
    held->mZoomScreen = kCellar;
    // A command carries no position, so the zoom starts from where the pointer was last moved.
    game->MouseMove(40, 30);
    game->Command("item", "lens");
    EXPECT_EQ(Active(), kCellar);
    EXPECT_EQ(Screens().Screens[kCellar].mParentName, "ROOM");
    EXPECT_TRUE(Screens().Screens[kCellar].bFromInventory);
    EXPECT_EQ(Screens().mZoomOriginX, 40);
    EXPECT_EQ(Screens().mHeldItem, nullptr);

    game->Command("item", "lens");
    EXPECT_EQ(Screens().Screens[kCellar].mParentName, "ROOM") << "from its own close-up: the same parent";
    // With the name emptied, a parent written by the next command would show up as the cellar
    // itself.
    Screens().Screens[kCellar].mParentName.clear();
    game->Command("forceitem", "lens");
    EXPECT_EQ(Screens().Screens[kCellar].mParentName, "") << "never its own parent";
}

} // namespace

namespace {

TEST_F(ScreenClicksTest, ANewGlobalListPutsTheHeldItemBack)
{
    Start();
    ASSERT_NE(HoldKey(*game), nullptr);
    ClearPanelEvents();
    // The copy still contains the key, so it is the replacement of the list that puts the item
    // back, not the loss of the key.
    Kite::ScriptItemList fresh = game->mItems;
    game->ReplaceItems(std::move(fresh));
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_EQ(PanelEvents(), "_clearitem ");
}

TEST_F(ScreenClicksTest, SpawningFromASpawnActionOnARealScreen)
{
    // The room's SPAWN_KEY adds the lens while the key is being spawned:
    // the names waiting are taken out first, so the lens comes in its own
    // round.
    WriteScene("room", At("door", 400, 100, 40, 40),
               "<init script=\"\">" + Act("SPAWN_KEY", "ADD=lens SET=spawned_key") + "</init>");
    Start();
    Run("ADD=key");
    EXPECT_TRUE(Flag("spawned_key"));
    int carried = 0;
    for (const Kite::ScriptItem& item : game->mItems)
        carried += item.InInventory() ? 1 : 0;
    // The two are the key and the lens that its spawn action added.
    EXPECT_EQ(carried, 2);
    EXPECT_TRUE(game->mSpawnLater.empty());
}

} // namespace
