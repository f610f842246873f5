#include "game/Player.h"

#include "base/FileUtil.h"
#include "game/DelayTime.h"
#include "game/PlayerCall.h"

namespace Kite {

namespace {
// Command lists run inside command lists (actions, spawning, the engine's
// actions) no deeper than this; a script that keeps spawning from its own
// SPAWN action would otherwise run out of stack.
constexpr int kMaxRunDepth = 160;
} // namespace

bool Player::RunCommands(const SharedCommandList& list, ScriptItem* item, bool init)
{
    // Held for the whole run: a command may remove the action whose list
    // this is, and the list then runs to its end.
    const std::shared_ptr<CommandList> keep = list.Share();
    return RunList(*keep, item, init);
}

bool Player::RunCommands(const CommandList& list, ScriptItem* item, bool init) { return RunList(list, item, init); }

bool Player::RunList(const CommandList& list, ScriptItem* item, bool init)
{
    if (list.empty())
        return false;
    if (mRunDepth >= kMaxRunDepth) {
        LogRunLimit(item, FormatString("command lists nested more than %d deep in %s; the innermost is not run",
                                       kMaxRunDepth, RunningActionText(item).c_str()));
        return true;
    }
    PlayerCall call(*this);
    if (mRunDepth == 0) {
        mRunItem = item ? item->mName : std::string();
        mRunScreen = item ? item->mScreenIndex : -1;
    }
    ++mRunDepth;
    bool running = true;
    bool failed = false;
    bool elsePending = false;
    // The length is read again after every command: commands may add to
    // the list being run. A spent work budget ends every list.
    for (size_t i = 0; i < list.size() && !WorkSpent(); ++i) {
        const ScriptCommand& command = list[i];
        if (command.mCode == Cmd::Else) {
            elsePending = true;
            continue;
        }
        if (command.mCode == Cmd::Delay && i + 1 < list.size()) {
            QueueDelayed(list[i + 1], command.mArgument, item);
            ++i;
            continue;
        }
        if (elsePending) {
            elsePending = false;
            if (failed) {
                failed = false;
                ExecuteCommand(command.mCode, command.mArgument, item ? item->mObject : nullptr, command.mTarget,
                               item, init);
            }
            continue;
        }
        if (!running) {
            if (!IsConditionCode(command.mCode))
                running = true;
            continue;
        }
        if (command.mCode == Cmd::Break)
            break;
        const bool stop = command.bStop;
        const bool answer = ExecuteCommand(command.mCode, command.mArgument, item ? item->mObject : nullptr,
                                           command.mTarget, item, init);
        failed = !answer;
        running = answer;
        if (stop)
            break;
    }
    if (--mRunDepth == 0) {
        mRunItem.clear();
        mRunScreen = -1;
    }
    return true;
}

void Player::QueueDelayed(const ScriptCommand& command, const std::string& delay, ScriptItem* item)
{
    if (mDelayedCommands.size() >= kMaxDelayedCommands) {
        LogRunLimit(item, FormatString("the delay queue holds %zu commands; further DELAY commands of %s are dropped",
                                       kMaxDelayedCommands, RunningActionText(item).c_str()));
        return;
    }
    DelayedCommand entry;
    entry.mCommand = command;
    entry.fSeconds = ParseDelayTime(delay);
    if (item) {
        ScreenEntry* screen =
            item->mScreenIndex != -1 && mScreenSelect ? mScreenSelect->Screen(item->mScreenIndex) : nullptr;
        entry.mItemIndex = IndexOfItem(item, screen);
        entry.mScreenIndex = screen ? item->mScreenIndex : -1;
    }
    mDelayedCommands.push_back(std::move(entry));
}

} // namespace Kite

