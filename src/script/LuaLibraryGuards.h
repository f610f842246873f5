#pragma once

struct lua_State;

// The few standard functions through which a script could run code that
// the work bound (LuaWorkBudget.h) never counts, taken away or narrowed:
// - the count hook itself: "debug.sethook" is gone, so no script can switch
//   the bound off;
// - finalizers ("__gc"), which the interpreter runs with the hook off, and
//   possibly while the engine closes the state: "setmetatable" never lets a
//   script's table be finalized (the metatable's "__gc" is out of sight
//   while it is set; the first such script is named in the log), the
//   metatable of open files is no longer within a script's reach, and
//   "debug.setmetatable", "debug.getmetatable" and "debug.getregistry",
//   which reach every metatable, are gone;
// - the message handler of "xpcall", which runs with the hook off when the
//   error is the stop itself: a stopped script's handler is not run, and
//   the stop passes on unchanged;
// - coroutines, whose instructions the hook counts in steps: a coroutine
//   that ends or yields within its step would not count, so
//   "coroutine.resume" and the functions of "coroutine.wrap" charge each
//   resume a step.
// Runs in protected mode once the standard libraries are open.
void GuardLuaLibraries(lua_State* L);
