/*
 * Runs the ACTION, DELETEACTION, HINT, FX, CMD and PUZZLE commands in a started game and checks
 * what they do to story flags, objects, effects and puzzles. The fixture writes three small
 * screens and a global items file, which must exist before the game starts. Commands go straight
 * to ExecuteCommand, so the runner's handling of conditions and skipping plays no part. Recording
 * effects and a recording puzzle stand at the receiving end of text commands, and the last test
 * asks the puzzle host for what a puzzle needs from the game.
 */
#include "GameFixture.h"

#include "base/Random.h"
#include "effects/FxGlowContour.h"
#include "game/GamePuzzleHost.h"
#include "puzzles/PuzzleCatalogue.h"
#include "scene/McfFx.h"

namespace {

class RecordingFx : public Kite::McfFx {
public:
    using McfFx::McfFx;
    // The list belongs to the test and must be set before a command arrives, as there is no check
    // for null.
    void Command(const std::string& text) override { got->push_back(text); }
    std::vector<std::string>* got = nullptr;
};

// An effect whose command removes the effect itself through FX, from
// inside its own hook.
class SelfRemovingFx : public Kite::McfFx {
public:
    using McfFx::McfFx;
    void Command(const std::string&) override
    {
        // Takes the effect off its own object while this method is still running. The member
        // written on the next line means that the effect has to stay alive until the hook returns.
        game->ExecuteCommand(Kite::Cmd::Fx, "NULL", mObject, nullptr, nullptr, false);
        ran = true;
    }
    Kite::Player* game = nullptr;
    bool ran = false;
};

class RecordingPuzzle : public Kite::CEventListener {
public:
    RecordingPuzzle() : CEventListener(9, nullptr) {}
    // The bar shows where the text ends, so a command with an empty argument is recorded with a
    // bar at its end.
    void Command(const std::string& text, const std::string& argument) override { got.push_back(text + "|" + argument); }
    std::vector<std::string> got;
};

class ActionsEffectsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Each action sets a flag named after its item, so the flags tell which item answered.
        // Three items here know "open", and two objects share the name "door" for the commands
        // that act on every object of a name.
        WriteScene("room",
                   Obj("own", "", Act("open", "SET=own_open")) + Obj("first", "", Act("open", "SET=first_open") +
                       Act("solved", "SET=first_solved")) + Obj("second", "", Act("open", "SET=second_open")) +
                       Obj("a") + Obj("b") + Obj("c") + Obj("door") + Obj("door") + Obj("lamp", "", Act("x", "")),
                   "<init script=\"\"><action name=\"_init\" script=\"\"/></init>");
        WriteScene("hall", Obj("hall_item", "", Act("close", "SET=hall_close") + Act("solved", "SET=hall_solved")));
        WriteScene("attic", Obj("attic_item", "", Act("close", "SET=attic_close")));
        WriteScene("items", Obj("_a,b") + Obj("_gem") + Obj("gem"),
                   "<init script=\"\"><action name=\"close\" script=\"SET=global_close\"/>"
                   "<action name=\"wave\" script=\"SET=global_wave\"/></init>");
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        WriteList({"room", "hall", "attic"});
        StartGame();
    }
    // Parses the text, binds the targets and executes the first command, so the text must hold at
    // least one. With an item, the command also gets that item's object, as if it came from the
    // item's own script.
    bool Test(const std::string& text, Kite::ScriptItem* item = nullptr)
    {
        Kite::CommandList list;
        Kite::Player::ParseCommands(text, list);
        game->BindCommandTargets(list, 0);
        return game->ExecuteCommand(list[0].mCode, list[0].mArgument, item ? item->mObject : nullptr,
                                    list[0].mTarget, item, false);
    }
};

TEST_F(ActionsEffectsTest, ActionSearchOrder)
{
    Test("ACTION=OPEN", Item("own"));
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"own_open"}));
    game->mStoryFlags.clear();
    // The lamp has no action "open", so the search falls back to the screen's items in order and
    // stops at "own"; "first" and "second" know it too but stay silent.
    Test("ACTION=open", Item("lamp"));
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"own_open"})) << "the active screen's first item";
    game->mStoryFlags.clear();
    // No item of the room knows "wave", so the global list answers.
    Test("ACTION=wave");
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"global_wave"}));
    game->mStoryFlags.clear();
    // Found on no item of the active screen nor of the global list: one
    // item per screen runs it.
    Test("ACTION=close");
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"global_close"}));
    game->mStoryFlags.clear();
    // With the global "close" gone, the hall and the attic each run theirs, in the order of the
    // screen list.
    game->mItems.front().mActions.clear();
    Test("ACTION=close");
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"hall_close", "attic_close"}));
}

TEST_F(ActionsEffectsTest, SolvedFoundNowhereGoesToTheScene)
{
    ASSERT_TRUE(RunLuaString("sent = {} class_room = class_room or {} "
                             "function class_room.nothing() sent[#sent + 1] = 'scene' end "
                             "function class_room.nothing_door() sent[#sent + 1] = 'door' end "
                             "function class_room.solved() sent[#sent + 1] = 'solved' end"));
    // Lua names are case-sensitive, so a count of 3 also shows that the action reaches the scene
    // in lower case. The second function's name is the action, an underscore and the object's
    // name, and it is called once for each object named "door".
    Test("ACTION=NOTHING");
    ASSERT_TRUE(RunLuaString("count = #sent"));
    EXPECT_EQ(LuaNumber("count"), 3) << "the scene, then each of the two doors";
    // "solved" on the room's item runs there and looks no further.
    Test("ACTION=SOLVED");
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"first_solved"}));
    game->mStoryFlags.clear();
    // The hall still has "solved", yet just the scene function answers now, which takes the count
    // from 3 to 4.
    Item("first")->mActions.clear();
    Test("ACTION=solved");
    EXPECT_TRUE(game->mStoryFlags.empty()) << "not the hall's";
    ASSERT_TRUE(RunLuaString("count = #sent"));
    EXPECT_EQ(LuaNumber("count"), 4);
}

TEST_F(ActionsEffectsTest, DeleteAction)
{
    Kite::ScriptItem* own = Item("own");
    Test("DELETEACTION=OPEN", own);
    EXPECT_EQ(own->FindActionByName("open"), -1);
    // The item itself has no "wave", so the action is deleted from the global list instead.
    Test("DELETEACTION=wave", own);
    EXPECT_EQ(game->mItems.front().FindActionByName("wave"), -1);
    Test("DELETEACTION=close");
    EXPECT_NE(game->mItems.front().FindActionByName("close"), -1) << "needs an item";
}

TEST_F(ActionsEffectsTest, HintLists)
{
    Object("b").bHidden = true;
    // The same text is both a list of two objects and, with an underscore in front, the name of
    // one object in the items scene.
    Test("HINT=a,b");
    EXPECT_TRUE(Object("a").bHint) << "marked, then the walk ended with the marked state off";
    EXPECT_FALSE(Object("b").bHint);
    Kite::McfFile& items = *Screens().mItemsScene;
    EXPECT_FALSE(items.FindObject("_a,b")->bHint) << "only when the player has the item";

    // ';' separates words in command text: such lists come from scripts.
    auto hint = [this](const char* names) {
        game->ExecuteCommand(Kite::Cmd::Hint, names, nullptr, nullptr, nullptr, false);
    };
    Object("a").bHint = false;
    Object("b").bHidden = false;
    // The null target leaves it to the command to split the list and find the objects.
    hint("a;b");
    EXPECT_TRUE(Object("a").bHint);
    EXPECT_TRUE(Object("b").bHint);

    // A later visible object clears the marks made before a hidden one.
    Object("b").bHidden = true;
    hint("a;b;c");
    EXPECT_FALSE(Object("a").bHint);
    EXPECT_TRUE(Object("c").bHint);

    // A name that matches nothing leaves the earlier marks alone, while the hint for an owned item
    // further down clears them.
    Test("HINT=nothing");
    EXPECT_TRUE(Object("c").bHint);
    game->SpawnItem("gem");
    Test("HINT=gem");
    EXPECT_TRUE(items.FindObject("_gem")->bHint);
    EXPECT_FALSE(Object("c").bHint);

    // With a target: marked unless it is hidden, locked or fading.
    Test("HINT=a");
    EXPECT_TRUE(Object("a").bHint);
    // The mark is reset by hand so that a leftover from the step before cannot pass for a new one.
    Object("a").bHint = false;
    Object("a").mFlags |= kObjectLocked;
    Test("HINT=a");
    EXPECT_FALSE(Object("a").bHint);
}

TEST_F(ActionsEffectsTest, Effects)
{
    StartApp();
    Test("FX=black_screen");
    EXPECT_EQ(Screens().fBlackAlpha, 255);
    Test("FX=Clear_Black_Screen");
    EXPECT_EQ(Screens().fBlackAlpha, 0);

    // The part before the comma names the objects and the part after it the effect; both doors get
    // their own. Without a comma, as with the lamp below, the command acts on the item's own
    // object.
    Test("FX=door,glow");
    Kite::McfFile& room = Scene(0);
    int glowing = 0;
    for (auto& object : room.mObjects)
        if (object->mName == "door")
            glowing += dynamic_cast<CFxGlowContour*>(object->mFx.get()) != nullptr;
    EXPECT_EQ(glowing, 2);
    Test("FX=door,NULL");
    for (auto& object : room.mObjects)
        EXPECT_EQ(object->mFx, nullptr);

    Kite::ScriptItem* lamp = Item("lamp");
    Test("FX=glow", lamp);
    ASSERT_NE(lamp->mObject->mFx, nullptr);
    Kite::McfFx* first = lamp->mObject->mFx.get();
    // A second effect is refused, not swapped in, so a script has to send "null" before it can set
    // another.
    Test("FX=sizeout", lamp);
    EXPECT_EQ(lamp->mObject->mFx.get(), first) << "an object with an effect keeps it";
    Test("FX=null", lamp);
    EXPECT_EQ(lamp->mObject->mFx, nullptr);
    EXPECT_EQ(lamp->mObject->mParticles, nullptr);
}

TEST_F(ActionsEffectsTest, TextCommandsReachEffectsPuzzleAndMenu)
{
    std::vector<std::string> lampGot, doorGot;
    Kite::ScriptItem* lamp = Item("lamp");
    auto* fx = new RecordingFx(lamp->mObject);
    fx->got = &lampGot;
    Kite::SetObjectEffect(*lamp->mObject, fx);
    McfObject& door = Object("door");
    auto* doorFx = new RecordingFx(&door);
    doorFx->got = &doorGot;
    Kite::SetObjectEffect(door, doorFx);
    auto puzzle = std::make_unique<RecordingPuzzle>();
    // Ownership moves to the screen entry below, so the plain pointer is taken first to read the
    // record later.
    RecordingPuzzle* seen = puzzle.get();
    Screens().Screens[0].mPuzzle = std::move(puzzle);

    // One command reaches four receivers. The lamp's effect, the puzzle and the menu get the whole
    // text, while the door's effect gets what follows its object's name.
    Test("CMD=door,SPEED=3", lamp);
    EXPECT_EQ(lampGot, (std::vector<std::string>{"door,SPEED=3"}));
    EXPECT_EQ(doorGot, (std::vector<std::string>{"SPEED=3"}));
    EXPECT_EQ(seen->got, (std::vector<std::string>{"door,SPEED=3|"}));
    EXPECT_EQ(menu.commands, (std::vector<std::string>{"door,SPEED=3|"}));
}

TEST_F(ActionsEffectsTest, EffectRemovedByFxFromItsOwnHook)
{
    Kite::ScriptItem* lamp = Item("lamp");
    auto* fx = new SelfRemovingFx(lamp->mObject);
    fx->game = game.get();
    Kite::SetObjectEffect(*lamp->mObject, fx);
    Test("CMD=go", lamp);
    EXPECT_EQ(lamp->mObject->mFx, nullptr);
}

TEST_F(ActionsEffectsTest, PuzzleIsMadeOnceFromASeededGenerator)
{
    // After PUZZLE the generator goes on from the number it drew first.
    Kite::SRand(5);
    const int r = Kite::Rand();
    Kite::SRand(static_cast<uint32_t>(r));
    const int next1 = Kite::Rand(), next2 = Kite::Rand();
    Kite::SRand(5);
    Test("PUZZLE=Empty", Item("own"));
    EXPECT_EQ(Kite::Rand(), next1);
    EXPECT_EQ(Kite::Rand(), next2);
    Kite::ScreenEntry& room = Screens().Screens[0];
    ASSERT_NE(room.mPuzzle, nullptr);
    EXPECT_EQ(room.mPuzzle->mKind, 0);
    EXPECT_EQ(room.mPuzzle->mName, "Empty");
    EXPECT_EQ(room.mPuzzle->mScene, room.mScene.get());

    Kite::CEventListener* made = room.mPuzzle.get();
    Test("PUZZLE=empty", Item("own"));
    EXPECT_EQ(room.mPuzzle.get(), made) << "a second PUZZLE does nothing";

    // A name outside the catalogue makes nothing; a global item's PUZZLE
    // acts on the active screen.
    Screens().ActiveScreenID = 1;
    Test("PUZZLE=NoSuchPuzzle");
    EXPECT_EQ(Screens().Screens[1].mPuzzle, nullptr);
    // Screen 1 still has no puzzle after the unknown name, so a puzzle there shows that the active
    // screen was used and not the first one.
    Test("PUZZLE=EMPTY", &game->mItems.front());
    EXPECT_NE(Screens().Screens[1].mPuzzle, nullptr);
}

TEST_F(ActionsEffectsTest, PuzzlesOfTheCatalogueServedByTheGame)
{
    Test("PUZZLE=Gears", Item("own"));
    Kite::CEventListener* gears = Screens().Screens[0].mPuzzle.get();
    ASSERT_NE(gears, nullptr);
    EXPECT_EQ(gears->mName, "Gears");
    EXPECT_EQ(gears->mKind, Kite::FindPuzzleRow("gears")->kind);

    // What a puzzle asks of the game.
    Kite::PuzzleHost& host = *game->mPuzzleHost;
    host.FireAction("close");
    EXPECT_TRUE(game->mStoryFlags.empty()) << "the room's INIT item has no action close";
    // The front item is the room's INIT item and the next one is "own". With the action copied
    // over, the same kind of request that found nothing before now sets a flag.
    game->mScreenSelect->Screens[0].mScreenItems.front().mActions.push_back(
        game->mScreenSelect->Screens[0].mScreenItems[1].mActions.front());
    host.FireAction("OPEN");
    EXPECT_TRUE(game->IsFlagSet("own_open")) << "the action copied from the item own";
    EXPECT_TRUE(host.IsFlagSet("own_open"));
    EXPECT_FALSE(host.IsFlagSet("own"));
    // ShowMessage looks its argument up among the strings and shows "A text"; Tip shows the
    // argument as it stands, so the key itself appears.
    app->SetString("MSG_KEY", "A text");
    host.ShowMessage("MSG_KEY");
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "A text");
    host.Tip("MSG_KEY");
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "MSG_KEY");
    menu.difficulty = 3;
    EXPECT_EQ(host.Difficulty(), 3);
    EXPECT_FALSE(host.IsPointBlocked(5, 5));
    Screens().bLocked = true;
    EXPECT_TRUE(host.IsPointBlocked(5, 5));
    EXPECT_EQ(host.LogicalWidth(), app->mWidth);
}

} // namespace
