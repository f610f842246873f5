#include "script/LuaWorkBudget.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "script/LuaHost.h"
#include "script/ScriptBindings.h"

#include <lua.hpp>

#include <exception>

namespace {

// What the running call has counted so far, what the calls of the running
// frame counted before it, and the innermost engine call running.
struct Work {
    long long used = 0;
    long long frameUsed = 0;
    bool inFrame = false;
    bool spent = false;
    // The main thread's step as last set.
    int mainStep = kLuaHookStep;
    LuaCall* innermost = nullptr;
};
Work gWork;

void CountHook(lua_State* L, lua_Debug*);

void SetHookStep(lua_State* L, int step)
{
    lua_sethook(L, CountHook, LUA_MASKCOUNT, step);
    if (L == gLuaState)
        gWork.mainStep = step;
}

// True once the calls of the running frame have together run the frame's
// budget: the rest of its calls are stopped at their first instruction.
bool FrameSpent() { return gWork.inFrame && gWork.frameUsed >= kLuaFrameInstructionBudget; }

// Sets the main thread's step unless it has it already: the few
// instructions it counted towards its next hook call are not worth a reset
// on every call.
void SetMainStep(int step)
{
    if (gLuaState && gWork.mainStep != step)
        SetHookStep(gLuaState, step);
}

// A fresh count for a call.
void Renew()
{
    gWork.used = 0;
    gWork.spent = false;
    SetMainStep(FrameSpent() ? 1 : kLuaHookStep);
}

// The scene a script acts on, for the log; the context is read only while
// its scene still lives.
std::string ContextSceneText()
{
    const Kite::ScriptBindings* bindings = Kite::ScriptBindings::Installed();
    if (!bindings || !gLuaScene || !bindings->IsLiveScene(gLuaScene))
        return std::string();
    return " in scene \"" + bindings->SceneName(*gLuaScene) + "\"";
}

// Runs inside the interpreter: nothing may throw from here but the script
// error itself.
void ReportStop(bool frame) noexcept
{
    try {
        const std::string scene = ContextSceneText();
        LogBadData(RunningLuaScriptName(),
                   frame ? FormatString("the scripts of one frame ran %lld Lua instructions together%s; the script is "
                                        "stopped",
                                        kLuaFrameInstructionBudget, scene.c_str())
                         : FormatString("ran %lld Lua instructions in one call%s (a loop that never ends?); the "
                                        "script is stopped",
                                        kLuaInstructionBudget, scene.c_str()));
    } catch (const std::exception&) {
    }
}

// The step a thread counts in: coroutines count in finer steps, as each of
// their resumes is charged a step for what the hook may not see of it.
int NormalStep(lua_State* L) { return L == gLuaState ? kLuaHookStep : kLuaCoroutineStep; }

// True once the running call has run its budget, or the frame's.
bool Spent()
{
    return gWork.used >= kLuaInstructionBudget ||
           (gWork.inFrame && gWork.frameUsed + gWork.used >= kLuaFrameInstructionBudget);
}

// Stops the running script. From now on every instruction raises the stop
// again: a script that catches it (pcall, a coroutine) is stopped at its
// next instruction, and so is each caller up to the engine.
int Stop(lua_State* L)
{
    if (!gWork.spent) {
        gWork.spent = true;
        ReportStop(gWork.used < kLuaInstructionBudget);
    }
    SetHookStep(L, 1);
    SetMainStep(1);
    lua_pushliteral(L, "script stopped: too many instructions");
    return lua_error(L);
}

void CountHook(lua_State* L, lua_Debug*)
{
    const int step = lua_gethookcount(L);
    gWork.used += step;
    if (!Spent()) {
        // A thread left at single steps by an earlier stop, or a coroutine
        // that has not been resumed yet.
        if (step != NormalStep(L))
            SetHookStep(L, NormalStep(L));
        return;
    }
    Stop(L);
}

} // namespace

void InstallLuaWorkBudget(lua_State* L)
{
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kLuaHookStep);
    gWork.mainStep = kLuaHookStep;
    gWork.used = 0;
    gWork.spent = false;
}

void ChargeLuaResume(lua_State* L, lua_State* thread)
{
    gWork.used += kLuaCoroutineStep;
    if (Spent())
        Stop(L);
    // A thread's count starts afresh when its step is set: never that of
    // the running thread or of the main one, which the charge does not cover.
    if (thread && thread != L && thread != gLuaState)
        SetHookStep(thread, kLuaCoroutineStep);
}

bool LuaWorkSpent() { return gWork.spent; }

std::string RunningLuaScriptName() { return gWork.innermost ? gWork.innermost->Name() : std::string("a script"); }

// The outermost call finds the fresh count that the one before it (or the
// frame, or the installation) left behind: all script code runs within
// calls, so nothing counts in between.
LuaCall::LuaCall(std::string_view first, std::string_view second)
    : mFirst(first), mSecond(second), mOuter(gWork.innermost)
{
    gWork.innermost = this;
}

LuaCall::~LuaCall()
{
    gWork.innermost = mOuter;
    if (mOuter)
        return;
    if (gWork.inFrame)
        gWork.frameUsed += gWork.used;
    Renew();
}

std::string LuaCall::Name() const
{
    std::string name(mFirst);
    if (!mSecond.empty()) {
        name += '.';
        name += mSecond;
    }
    return name;
}

LuaWorkFrame::LuaWorkFrame()
    : mUsed(gWork.used), mFrameUsed(gWork.frameUsed), mInFrame(gWork.inFrame), mSpent(gWork.spent),
      mInnermost(gWork.innermost)
{
    gWork.innermost = nullptr;
    gWork.inFrame = true;
    gWork.frameUsed = 0;
    Renew();
}

LuaWorkFrame::~LuaWorkFrame()
{
    gWork.used = mUsed;
    gWork.frameUsed = mFrameUsed;
    gWork.inFrame = mInFrame;
    gWork.spent = mSpent;
    gWork.innermost = mInnermost;
    SetMainStep(mSpent ? 1 : kLuaHookStep);
}
