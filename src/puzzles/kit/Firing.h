#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kite {
class PuzzleHost;
}

namespace Kite::PuzzleKit {

// A puzzle's reports to the script: it fires actions of the active screen's
// "INIT" item through the host. One member per puzzle.
//
// - Actions fired before the puzzle's first Update (during construction,
//   which runs inside the PUZZLE command, or from input that arrives before
//   it) wait and run, in order, at the start of that Update.
// - While an action runs it may open a modal dialog whose nested frames
//   call the puzzle again: Update and pointer calls must then do nothing
//   (Draw still runs). Every Update starts with
//       if (!mFiring.Enter()) return;
//   and every pointer call with
//       if (!mFiring.Enter()) return;
class ActionFiring {
public:
    explicit ActionFiring(PuzzleHost& host) : mHost(host) {}

    // Fires the action now, or queues it until the first Update.
    void Fire(std::string_view action);
    // The solved latch: fires the action (SOLVED by default) only when the
    // latch is still clear, and sets it. True when it fired.
    bool FireOnce(bool& latch, std::string_view action = "SOLVED");
    // True while an action fired by this puzzle runs.
    bool Busy() const { return mDepth > 0; }
    // Start of Update or of a pointer call: false while busy (the call
    // must do nothing); otherwise runs the queued actions, the first time,
    // and answers true.
    bool Enter();
    // True once the puzzle has been entered.
    bool Started() const { return mStarted; }

    PuzzleHost& Host() const { return mHost; }

private:
    void Run(const std::string& action);

    PuzzleHost& mHost;
    bool mStarted = false;
    int mDepth = 0;
    std::vector<std::string> mQueued;
};

} // namespace Kite::PuzzleKit
