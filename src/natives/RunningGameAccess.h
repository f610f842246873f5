#pragma once
#include "base/Installable.h"

#include <string>

struct McfObject;

namespace Kite {

class McfFile;

// One item of the running game's global list as the scripts see it.
struct GameItemFacts {
    double use = 0;  // use count
    double max = 0;  // max count
    std::string name;
    double plus = 0; // 0 without a close-up, 2 when its plus mark is set, else 1
    double ce = 0;   // spawned in the bonus chapter, 0 or 1
};

// What the script functions reach of the running game and of the menu that
// holds it. The game layer implements it and the application installs it;
// without one no game runs. Every call that needs a game answers false (or
// null) while none runs and then does nothing.
class RunningGameAccess : public Installable<RunningGameAccess> {
public:
    // A game runs: the menu holds a game that has its screen manager.
    virtual bool IsGameRunning() = 0;

    // One command of the command language by its keyword, for no object;
    // answer gets the command's own answer.
    virtual bool ExecuteKeyword(const std::string& keyword, const std::string& argument, bool& answer) = 0;
    // The command ACTION with the name for the object (null: none).
    virtual bool RunAction(const std::string& name, McfObject* object) = 0;
    // The command FX with the text for the object.
    virtual bool RunEffect(const std::string& text, McfObject* object) = 0;
    // Command-language text bound to the active screen and run for a
    // one-off item whose own object is the object.
    virtual bool RunCommandText(const std::string& text, McfObject* object) = 0;

    // The name of the item held on the cursor; false when none is held.
    virtual bool HeldItemName(std::string& name) = 0;
    // The global item at that position; false when out of range.
    virtual bool ItemFacts(long long index, GameItemFacts& facts) = 0;
    // The active screen's name, a close-up's parent screen's name instead;
    // false when that screen is not found.
    virtual bool Location(std::string& name) = 0;
    // Whether the screen of that exact name has something to do; false
    // when no screen has the name.
    virtual bool ScreenHint(const std::string& screenName, bool& hint) = 0;
    // The scene of the active screen, or of the screen of that exact name;
    // null when there is none.
    virtual McfFile* ActiveScreenScene() = 0;
    virtual McfFile* ScreenScene(const std::string& screenName) = 0;

    // Where the next spawned item flies in from; the items waiting to be
    // spawned then come.
    virtual bool SetSpawnOrigin(int x, int y) = 0;
    // The screen manager's click lock and its "back" navigation switch.
    virtual bool SetLocked(bool locked) = 0;
    virtual bool SetNavBack(bool navBack) = 0;

    // A word for the main menu, which passes it on to the running game;
    // nothing while no menu exists.
    virtual void MenuCommand(const std::string& text, const std::string& argument) = 0;
};

} // namespace Kite
