#include "game/Player.h"

#include "game/PlayerCall.h"
#include "script/LuaHost.h"

#include <algorithm>

namespace Kite {

namespace {
constexpr int kFlushLimit = 100;

// Runs while a pass walks the queue: nothing is erased meanwhile, entries
// taken out are only marked.
class QueueWalk {
public:
    explicit QueueWalk(int& depth) : mDepth(depth) { ++mDepth; }
    ~QueueWalk() { --mDepth; }
    QueueWalk(const QueueWalk&) = delete;
    QueueWalk& operator=(const QueueWalk&) = delete;

private:
    int& mDepth;
};
} // namespace

ScriptItem* Player::DelayedItem(const DelayedCommand& entry)
{
    if (entry.mItemIndex < 0)
        return nullptr;
    ScriptItemList* list = ItemList(entry.mScreenIndex);
    if (!list || static_cast<size_t>(entry.mItemIndex) >= list->size())
        return nullptr;
    return &(*list)[static_cast<size_t>(entry.mItemIndex)];
}

void Player::UpdateDelayedCommands(float elapsed)
{
    // A dialog's nested frames never count the queue down, and a pass never
    // starts inside another.
    if (IsModalDialogOpen() || mDelayWalkDepth > 0)
        return;
    PlayerCall call(*this);
    const float seconds = elapsed * 0.01f;
    {
        QueueWalk walk(mDelayWalkDepth);
        // Entries queued during this pass (at the end, from index count on)
        // are counted down with the others but run in a later pass.
        const size_t count = mDelayedCommands.size();
        for (size_t i = 0; i < mDelayedCommands.size(); ++i) {
            DelayedCommand& entry = mDelayedCommands[i];
            if (entry.bGone)
                continue;
            entry.fSeconds -= seconds;
            // Once the frame's work is spent, due commands wait for the
            // next pass.
            if (entry.fSeconds > 0 || i >= count || WorkSpent())
                continue;
            // Taken out before it runs: what it runs may walk or change
            // the queue (and the vector may grow).
            entry.bGone = true;
            const CommandList one{entry.mCommand};
            ScriptItem* item = DelayedItem(entry);
            RunCommands(one, item, false);
        }
    }
    SweepDelayedCommands();
}

void Player::FlushDelayedCommands()
{
    PlayerCall call(*this);
    {
        QueueWalk walk(mDelayWalkDepth);
        for (int runs = 0; runs < kFlushLimit; ++runs) {
            auto first = std::find_if(mDelayedCommands.begin(), mDelayedCommands.end(),
                                      [](const DelayedCommand& e) { return !e.bGone; });
            if (first == mDelayedCommands.end())
                break;
            first->bGone = true;
            const CommandList one{first->mCommand};
            ScriptItem* item = DelayedItem(*first);
            RunCommands(one, item, true);
        }
        for (DelayedCommand& entry : mDelayedCommands)
            entry.bGone = true;
    }
    SweepDelayedCommands();
}

void Player::SweepDelayedCommands()
{
    if (mDelayWalkDepth == 0)
        std::erase_if(mDelayedCommands, [](const DelayedCommand& e) { return e.bGone; });
}

int Player::DelayedCommandCount() const
{
    return static_cast<int>(std::count_if(mDelayedCommands.begin(), mDelayedCommands.end(),
                                          [](const DelayedCommand& e) { return !e.bGone; }));
}

const DelayedCommand* Player::DelayedCommandAt(int index) const
{
    for (const DelayedCommand& entry : mDelayedCommands)
        if (!entry.bGone && index-- == 0)
            return &entry;
    return nullptr;
}

void Player::RemoveDelayedCommandsIf(const std::function<bool(const DelayedCommand&)>& test)
{
    for (DelayedCommand& entry : mDelayedCommands)
        if (!entry.bGone && test(entry))
            entry.bGone = true;
    SweepDelayedCommands();
}

void Player::ClearDelayedCommands()
{
    for (DelayedCommand& entry : mDelayedCommands)
        entry.bGone = true;
    SweepDelayedCommands();
}

} // namespace Kite
