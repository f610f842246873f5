#pragma once
#include <string>
#include <string_view>

// A bound on the work scripts do: every engine call into the interpreter
// counts the instructions it runs (a count hook), and once a call (with the
// calls it makes, and all within one frame) has run kLuaInstructionBudget
// of them, or the calls of one frame together kLuaFrameInstructionBudget,
// the running script is stopped with a script error. The stop is
// named in the log once per script, and the engine carries on: the next
// call and the next frame run as usual.
//
// The count starts afresh when the outermost engine call begins and when a
// frame begins. A frame run nested inside a script call (a modal dialog)
// counts for itself, and the waiting caller's count comes back afterwards.

struct lua_State;

// About a second of plain interpretation here (some 240 million simple
// instructions a second with the hook on), far above what any frame's
// scripts legitimately do.
constexpr long long kLuaInstructionBudget = 250'000'000;
// What the calls of one frame may run together: the frame of a game whose
// scripts never end (a handler of every object, a queue of delayed
// scripts) ends in a few seconds all the same. Calls outside frames
// (loading, set-up) have their own budgets only.
constexpr long long kLuaFrameInstructionBudget = 4 * kLuaInstructionBudget;
// Instructions between two calls of the count hook.
constexpr int kLuaHookStep = 10'000;

// Instructions between two calls of the count hook in a coroutine. A
// coroutine that ends or yields before its step is over is never seen by
// the hook: every resume is charged a step up front instead, so that trees
// of short coroutines count too.
constexpr int kLuaCoroutineStep = 1'000;

// Puts the count hook on a new state; the threads that scripts make inherit
// it.
void InstallLuaWorkBudget(lua_State* L);
// Charges the resume of a coroutine (the thread, or null when it is none)
// from L a coroutine step, and starts the thread's count afresh; raises the
// stop in L when that spends the budget. Called by the script functions
// that resume coroutines, before they resume.
void ChargeLuaResume(lua_State* L, lua_State* thread);
// True once the running call has spent the budget: until the next outermost
// call or frame, every script instruction raises the stop again, so a
// script that catches the error cannot go on.
bool LuaWorkSpent();
// The script running now, as the log names it ("a script" outside calls).
std::string RunningLuaScriptName();

// One engine call into the interpreter, for as long as it lives: the log
// names the script by it ("first.second", or "first" alone). The outermost
// call leaves a fresh count behind for the next one. Both names must
// outlive the call.
class LuaCall {
public:
    explicit LuaCall(std::string_view first, std::string_view second = {});
    ~LuaCall();
    LuaCall(const LuaCall&) = delete;
    LuaCall& operator=(const LuaCall&) = delete;

    std::string Name() const;

private:
    std::string_view mFirst, mSecond;
    LuaCall* mOuter;
};

// One frame, for as long as it lives: its scripts start a fresh count, and
// whatever the frame it runs in had counted comes back when it ends, so a
// script waiting for a modal dialog is charged nothing for the dialog's
// frames.
class LuaWorkFrame {
public:
    LuaWorkFrame();
    ~LuaWorkFrame();
    LuaWorkFrame(const LuaWorkFrame&) = delete;
    LuaWorkFrame& operator=(const LuaWorkFrame&) = delete;

private:
    long long mUsed, mFrameUsed;
    bool mInFrame, mSpent;
    LuaCall* mInnermost;
};
