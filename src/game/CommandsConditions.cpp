/*
 * Answers the IF commands and carries out words that are no keyword. The runner acts on the
 * answer: after false it passes over any further conditions and the next ordinary command, and an
 * ELSE after that lets its command run. Tests on an object answer true when there is no object, so
 * the command behind them still runs.
 */
#include "game/Player.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "game/AppServices.h"
#include "script/LuaHost.h"

namespace Kite {

namespace {

// The object an IFVISIBLE or IFHIDDEN tests: the item's own object for an
// empty argument, else the bound target.
McfObject* TestedObject(const std::string& argument, McfObject* itemObject, McfObject* target)
{
    return argument.empty() && itemObject ? itemObject : target;
}

bool IsFadingOut(const McfObject& object) { return (object.mFlags & kObjectFadingOut) != 0; }

} // namespace

bool Player::ExecuteWord(const std::string& argument, McfObject* itemObject)
{
    // The parser gives every plain word a '='. So "Door=1" first calls the script function "door"
    // with "1", and only if that call reports false is the string "Door" set to "1", its case
    // kept.
    const size_t equals = argument.find('=');
    if (equals == std::string::npos)
        return true;
    const std::string name = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);
    McfFile* scene = itemObject ? itemObject->mScene : nullptr;
    if (!CallLuaFunction(StringToLower(name).c_str(), scene, itemObject, value.c_str()))
        SetAppString(name, value);
    return true;
}

bool Player::ExecuteCondition(CommandCode code, const std::string& argument, McfObject* itemObject,
                              McfObject* target, ScriptItem* item)
{
    auto anyGlobal = [this, &argument](auto test) {
        // Several global items may share a name; the search goes on until one of them also passes
        // the test.
        for (const ScriptItem& global : mItems)
            if (EqualsNoCase(global.mName, argument) && test(global))
                return true;
        return false;
    };
    switch (code) {
    case Cmd::IfVisible: {
        McfObject* object = TestedObject(argument, itemObject, target);
        if (!object)
            return true;
        return !object->bHidden && !object->bInvisible;
    }
    case Cmd::IfHidden: {
        McfObject* object = TestedObject(argument, itemObject, target);
        if (!object)
            return true;
        // An object fading out already counts as hidden, though IFVISIBLE ignores the fade, so
        // both can be true for the same object.
        return object->bHidden || IsFadingOut(*object) || object->bInvisible;
    }
    case Cmd::IfActive:
        if (!target)
            return true;
        return !target->IsLocked() && !target->bHidden && !IsFadingOut(*target);
    case Cmd::IfDisabled:
        return !target || target->IsLocked();
    case Cmd::IfEnabled:
        return !target || !target->IsLocked();
    case Cmd::IfRnd: {
        const int r = Rand() % 100;
        // With r from 0 to 99, this is true for 51 to 99, or 49 values in 100.
        if (argument.empty())
            return r > 50;
        // IFRND=30 is true for 71 to 99. The subtraction is done in long long so that a large
        // negative argument cannot overflow an int.
        return r > 100LL - ParseInt(argument);
    }
    case Cmd::IfHave:
        return anyGlobal([](const ScriptItem& i) { return i.InInventory(); });
    case Cmd::IfNotHave:
        // The exact opposite of IFHAVE, so a name that no global item has gives true.
        return !anyGlobal([](const ScriptItem& i) { return i.InInventory(); });
    case Cmd::IfUsed:
        return anyGlobal([](const ScriptItem& i) { return i.mUseCount == i.mMaxCount; });
    case Cmd::IfCount: {
        // Without an item nothing is counted.
        long long count = 0;
        // Counts the carried global items that share this item's name, here with case respected.
        // Without an item the count stays 0, so IFCOUNT=0 is then true.
        if (item)
            for (const ScriptItem& global : mItems)
                if (global.mName == item->mName && global.InInventory())
                    ++count;
        return count == ParseInt(argument);
    }
    case Cmd::IfSet:
        return IsFlagSet(argument);
    case Cmd::IfClear:
        return !IsFlagSet(argument);
    case Cmd::IfScene: {
        if (!mScreenSelect)
            return false;
        const int index = mScreenSelect->FindScreen(StringToUpper(argument));
        // Testing for -1 first keeps an unknown screen name from matching an active ID of -1.
        return index != -1 && index == mScreenSelect->ActiveScreenID;
    }
    default: // IFSURVEY
        return false;
    }
}

} // namespace Kite
