/*
 * Caps the work one run of commands may do, and logs a cut run with the action and screen it
 * belongs to.
 */
#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"

namespace Kite {

bool Player::SpendWork(int amount, const ScriptItem* item)
{
    if (mWorkLeft >= amount) {
        mWorkLeft -= amount;
        return true;
    }
    // -1 marks the cut as already logged. With 3 left, a charge of 5 is refused, logged and sets
    // -1; later charges are then refused in silence.
    if (mWorkLeft >= 0) {
        mWorkLeft = -1;
        LogRunLimit(item, FormatString("%s ran %d commands in one go (a script that runs itself more than once?); "
                                       "the rest of this run is dropped",
                                       RunningActionText(item).c_str(), kWorkBudget));
    }
    return false;
}

std::string Player::RunningActionText(const ScriptItem* item) const
{
    if (mRunningAction && !mRunningAction->empty())
        return "action \"" + *mRunningAction + "\"";
    // mRunItem serves only when there is no item; an item with an empty name ends as "a command".
    const std::string& name = item ? item->mName : mRunItem;
    if (!name.empty())
        return "the commands of \"" + name + "\"";
    return "a command";
}

void Player::LogRunLimit(const ScriptItem* item, const std::string& reason)
{
    // A command that a script runs has no item: the screen is then the one
    // of the list that ran the script.
    const ScreenEntry* screen = nullptr;
    if (item || mRunScreen == -1)
        screen = CommandScreen(item);
    else if (mScreenSelect)
        screen = mScreenSelect->Screen(mRunScreen);
    LogBadData(screen ? "screen " + screen->mName : std::string("game scripts"), reason);
}

} // namespace Kite
