/*
 * Holds script actions until the first Enter, then passes them to the host, counting depth so
 * Enter can refuse nested calls.
 */
#include "puzzles/kit/Firing.h"

#include "puzzles/PuzzleHost.h"

#include <utility>

namespace Kite::PuzzleKit {

void ActionFiring::Run(const std::string& action)
{
    ++mDepth;
    mHost.FireAction(action);
    --mDepth;
}

void ActionFiring::Fire(std::string_view action)
{
    if (!mStarted) {
        mQueued.emplace_back(action);
        return;
    }
    Run(std::string(action));
}

bool ActionFiring::FireOnce(bool& latch, std::string_view action)
{
    if (latch)
        return false;
    // Set before firing, so a nested FireOnce on the same latch returns false.
    latch = true;
    Fire(action);
    return true;
}

bool ActionFiring::Enter()
{
    if (Busy())
        return false;
    if (!mStarted) {
        // Set before the queue runs, so actions fired meanwhile run at once.
        mStarted = true;
        std::vector<std::string> queued = std::move(mQueued);
        mQueued.clear();
        for (const std::string& action : queued)
            Run(action);
    }
    return true;
}

} // namespace Kite::PuzzleKit
