#include "script/LuaWorkBudget.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "script/LuaHost.h"
#include "script/ScriptBindings.h"

#include <lua.hpp>

#include <exception>

namespace {

// What the running frame has counted so far, and the innermost engine call
// running in it.
struct Work {
    long long used = 0;
    bool spent = false;
    LuaCall* innermost = nullptr;
};
Work gWork;

void CountHook(lua_State* L, lua_Debug*);

void SetHookStep(lua_State* L, int step) { lua_sethook(L, CountHook, LUA_MASKCOUNT, step); }

// A fresh count. The main thread is back at the coarse step when a stop
// left it at single steps; the few instructions it counted towards its next
// hook call are not worth a reset on every call.
void Renew()
{
    gWork.used = 0;
    if (gWork.spent) {
        gWork.spent = false;
        if (gLuaState)
            SetHookStep(gLuaState, kLuaHookStep);
    }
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
void ReportStop() noexcept
{
    try {
        LogBadData(RunningLuaScriptName(),
                   FormatString("ran %lld Lua instructions in one frame%s (a loop that never ends?); the script is "
                                "stopped",
                                kLuaInstructionBudget, ContextSceneText().c_str()));
    } catch (const std::exception&) {
    }
}

// The step a thread counts in: coroutines count in finer steps, as each of
// their resumes is charged a step for what the hook may not see of it.
int NormalStep(lua_State* L) { return L == gLuaState ? kLuaHookStep : kLuaCoroutineStep; }

// Stops the running script. From now on every instruction raises the stop
// again: a script that catches it (pcall, a coroutine) is stopped at its
// next instruction, and so is each caller up to the engine.
int Stop(lua_State* L)
{
    if (!gWork.spent) {
        gWork.spent = true;
        ReportStop();
    }
    SetHookStep(L, 1);
    if (gLuaState && gLuaState != L)
        SetHookStep(gLuaState, 1);
    lua_pushliteral(L, "script stopped: too many instructions in one frame");
    return lua_error(L);
}

void CountHook(lua_State* L, lua_Debug*)
{
    const int step = lua_gethookcount(L);
    gWork.used += step;
    if (gWork.used < kLuaInstructionBudget) {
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
    SetHookStep(L, kLuaHookStep);
    gWork.used = 0;
    gWork.spent = false;
}

void ChargeLuaResume(lua_State* L, lua_State* thread)
{
    gWork.used += kLuaCoroutineStep;
    if (gWork.used >= kLuaInstructionBudget)
        Stop(L);
    // A thread's count starts afresh when its step is set: never that of
    // the running thread or of the main one, which the charge does not cover.
    if (thread && thread != L && thread != gLuaState)
        SetHookStep(thread, kLuaCoroutineStep);
}

bool LuaWorkSpent() { return gWork.spent; }

std::string RunningLuaScriptName() { return gWork.innermost ? gWork.innermost->Name() : std::string("a script"); }

LuaCall::LuaCall(std::string_view first, std::string_view second)
    : mFirst(first), mSecond(second), mOuter(gWork.innermost)
{
    if (!mOuter)
        Renew();
    gWork.innermost = this;
}

LuaCall::~LuaCall()
{
    gWork.innermost = mOuter;
    if (!mOuter)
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

LuaWorkFrame::LuaWorkFrame() : mUsed(gWork.used), mSpent(gWork.spent), mInnermost(gWork.innermost)
{
    gWork.innermost = nullptr;
    Renew();
}

LuaWorkFrame::~LuaWorkFrame()
{
    Renew();
    gWork.used = mUsed;
    gWork.spent = mSpent;
    gWork.innermost = mInnermost;
    if (mSpent && gLuaState)
        SetHookStep(gLuaState, 1);
}
