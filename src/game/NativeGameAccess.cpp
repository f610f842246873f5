/*
 * Carries the script functions' questions and orders to the running game. The game is looked up
 * afresh on every call and nothing is kept in between, so a game that has ended is simply not
 * found. Without one, the bool methods return false and leave their output arguments untouched,
 * and the scene getters return null. Menu commands go to the installed menu instead and need no
 * running game.
 */
#include "game/NativeGameAccess.h"

#include "game/CommandCode.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/ScreenSelect.h"
#include "natives/RunningGameAccess.h"

namespace Kite {

namespace {

// The running game's screen manager, or null while no game runs.
ScreenSelect* Screens()
{
    Player* game = RunningGame();
    // Null as well for a game that has no screen manager, so callers need only one test.
    return game ? game->mScreenSelect.get() : nullptr;
}

class GameAccess final : public RunningGameAccess {
public:
    bool IsGameRunning() override { return RunningGame() != nullptr; }

    bool ExecuteKeyword(const std::string& keyword, const std::string& argument, bool& answer) override
    {
        Player* game = RunningGame();
        if (!game)
            return false;
        // The command's own result goes into answer; the return value only says that a game was
        // there to run it. A failed condition therefore gives answer false and returns true.
        answer = game->ExecuteCommand(CommandCodeFromKeyword(keyword), argument, nullptr, nullptr, nullptr, false);
        return true;
    }

    bool RunAction(const std::string& name, McfObject* object) override
    {
        Player* game = RunningGame();
        if (!game)
            return false;
        game->ExecuteCommand(Cmd::Action, name, object, nullptr, nullptr, false);
        return true;
    }

    bool RunEffect(const std::string& text, McfObject* object) override
    {
        Player* game = RunningGame();
        if (!game)
            return false;
        game->ExecuteCommand(Cmd::Fx, text, object, nullptr, nullptr, false);
        return true;
    }

    bool RunCommandText(const std::string& text, McfObject* object) override
    {
        Player* game = RunningGame();
        if (!game)
            return false;
        // The list lives on this stack frame, which is enough because the RunCommands overload
        // taking a CommandList relies on its caller to keep it alive. Targets are bound against
        // the active screen before anything runs, and the temporary item serves to hand the object
        // to the commands.
        CommandList list;
        Player::ParseCommands(text, list);
        game->BindCommandTargets(list, game->mScreenSelect->ActiveScreenID);
        ScriptItem item;
        item.mObject = object;
        game->RunCommands(list, &item, false);
        return true;
    }

    bool HeldItemName(std::string& name) override
    {
        ScreenSelect* screens = Screens();
        if (!screens || !screens->mHeldItem)
            return false;
        name = screens->mHeldItem->mName;
        return true;
    }

    bool ItemFacts(long long index, GameItemFacts& facts) override
    {
        Player* game = RunningGame();
        // The index is tested while still signed, so -1 is refused here and does not turn into a
        // huge size_t below.
        if (!game || index < 0 || index >= static_cast<long long>(game->mItems.size()))
            return false;
        const ScriptItem& item = game->mItems[static_cast<size_t>(index)];
        facts.use = item.mUseCount;
        facts.max = item.mMaxCount;
        facts.name = item.mName;
        // 0 without a zoom screen, 1 with one, 2 when its plus mark is also set: mZoomScreen 4
        // with mPlus 0 gives 1.
        facts.plus = item.mZoomScreen < 0 ? 0 : (item.mPlus != 0 ? 2 : 1);
        facts.ce = item.bBonus ? 1 : 0;
        return true;
    }

    bool Location(std::string& name) override
    {
        ScreenSelect* screens = Screens();
        ScreenEntry* active = screens ? screens->ActiveScreen() : nullptr;
        if (!active)
            return false;
        if (!active->IsCloseUp()) {
            name = active->mName;
            return true;
        }
        // A close-up is reported under its parent's name, one step up only; an unknown parent
        // makes the call fail.
        ScreenEntry* parent = screens->Screen(screens->FindScreen(active->mParentName));
        if (!parent)
            return false;
        name = parent->mName;
        return true;
    }

    bool ScreenHint(const std::string& screenName, bool& hint) override
    {
        ScreenSelect* screens = Screens();
        const int index = screens ? screens->FindScreen(screenName) : -1;
        if (index < 0)
            return false;
        // The hint's result goes into the argument; true is returned for any known screen, with or
        // without a hint.
        hint = screens->FindHint(index, false);
        return true;
    }

    McfFile* ActiveScreenScene() override
    {
        ScreenSelect* screens = Screens();
        ScreenEntry* active = screens ? screens->ActiveScreen() : nullptr;
        return active ? active->mScene.get() : nullptr;
    }

    McfFile* ScreenScene(const std::string& screenName) override
    {
        ScreenSelect* screens = Screens();
        ScreenEntry* screen = screens ? screens->Screen(screens->FindScreen(screenName)) : nullptr;
        return screen ? screen->mScene.get() : nullptr;
    }

    bool SetSpawnOrigin(int x, int y) override
    {
        Player* game = RunningGame();
        if (!game)
            return false;
        // Set before the spawning, which copies this point into each new item as the start of its
        // flight. With no names waiting, ProcessSpawnLater still runs the active screen's SPAWN
        // action.
        game->mSpawnX = x;
        game->mSpawnY = y;
        game->ProcessSpawnLater();
        return true;
    }

    bool SetLocked(bool locked) override
    {
        ScreenSelect* screens = Screens();
        if (!screens)
            return false;
        screens->bLocked = locked;
        return true;
    }

    bool SetNavBack(bool navBack) override
    {
        ScreenSelect* screens = Screens();
        if (!screens)
            return false;
        screens->bNavBack = navBack;
        return true;
    }

    void MenuCommand(const std::string& text, const std::string& argument) override
    {
        if (GameMenu* menu = InstalledGameMenu())
            menu->MenuCommand(text, argument);
    }
};

} // namespace

RunningGameAccess& NativeGameAccess()
{
    // Built at the first call and kept until the program exits, so the reference may be stored.
    static GameAccess access;
    return access;
}

} // namespace Kite
