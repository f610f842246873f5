#include "script/LuaLibraryGuards.h"

#include "base/DataLog.h"
#include "script/LuaWorkBudget.h"

#include <lua.hpp>

#include <exception>

namespace {

// Runs inside the interpreter: nothing may throw from here.
void ReportFinalizer() noexcept
{
    try {
        LogBadData(RunningLuaScriptName(), "a metatable with \"__gc\": the finalizers of scripts are never run");
    } catch (const std::exception&) {
    }
}

// "setmetatable" (table, metatable or nil), checked as the standard one,
// with the metatable's "__gc" hidden while it is set: a table is marked for
// finalization only when its metatable has "__gc" at that moment.
int SetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    bool hidden = false;
    if (type == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        hidden = lua_rawget(L, 2) != LUA_TNIL; // the finalizer at 3
        if (hidden) {
            ReportFinalizer();
            lua_pushliteral(L, "__gc");
            lua_pushnil(L);
            lua_rawset(L, 2);
        }
    }
    lua_pushvalue(L, 2);
    lua_setmetatable(L, 1);
    if (hidden) {
        lua_pushliteral(L, "__gc");
        lua_pushvalue(L, 3);
        lua_rawset(L, 2);
    }
    lua_settop(L, 1);
    return 1;
}

// The message handler that the guarded "xpcall" gives the standard one: the
// script's handler (upvalue 1), unless the script is stopped.
int GuardedMessageHandler(lua_State* L)
{
    if (LuaWorkSpent())
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int ReturnAll(lua_State* L, int, lua_KContext) { return lua_gettop(L); }

// "xpcall" (function, handler, arguments...): the standard one (upvalue 1)
// with the handler guarded. The call may yield.
int Xpcall(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, GuardedMessageHandler, 1);
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, ReturnAll);
    return ReturnAll(L, LUA_OK, 0);
}

// Calls upvalue 1 with the arguments, returning all it returns.
int CallFirstUpvalue(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// "coroutine.resume" (thread, arguments...): the standard one (upvalue 1),
// the resume charged.
int Resume(lua_State* L)
{
    ChargeLuaResume(L, lua_tothread(L, 1));
    return CallFirstUpvalue(L);
}

// The function that "coroutine.wrap" gives: the standard one (upvalue 1),
// each call a resume of its thread (upvalue 2), charged.
int WrappedResume(lua_State* L)
{
    ChargeLuaResume(L, lua_tothread(L, lua_upvalueindex(2)));
    return CallFirstUpvalue(L);
}

// "coroutine.wrap" (function): the standard one (upvalue 1), its function
// guarded.
int Wrap(lua_State* L)
{
    lua_settop(L, 1);
    CallFirstUpvalue(L);
    if (lua_getupvalue(L, 1, 1) && lua_type(L, -1) == LUA_TTHREAD) {
        lua_pushcclosure(L, WrappedResume, 2);
        return 1;
    }
    // Not as expected: no script gets a resume that is not charged.
    return luaL_error(L, "coroutine.wrap is not available");
}

// Replaces the library's function of that name, when there is one, with the
// guard, which gets the standard function as its upvalue.
void GuardFunction(lua_State* L, int library, const char* name, lua_CFunction guard)
{
    lua_getfield(L, library, name);
    if (lua_isfunction(L, -1)) {
        lua_pushcclosure(L, guard, 1);
        lua_setfield(L, library, name);
    } else {
        lua_pop(L, 1);
    }
}

// Open files take their methods from a table of their own, and their
// metatable answers no script: a finalizer put into it would run for every
// file.
void ProtectFileMetatable(lua_State* L)
{
    if (luaL_getmetatable(L, LUA_FILEHANDLE) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    const int meta = lua_gettop(L);
    lua_newtable(L);
    const int methods = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, meta) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_tostring(L, -2)[0] == '_') {
            lua_pop(L, 1); // metamethods stay in the metatable only
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, methods);
    }
    lua_setfield(L, meta, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, meta, "__metatable");
    lua_pop(L, 1);
}

} // namespace

void GuardLuaLibraries(lua_State* L)
{
    lua_pushcfunction(L, SetMetatable);
    lua_setglobal(L, "setmetatable");

    lua_pushglobaltable(L);
    GuardFunction(L, lua_gettop(L), "xpcall", Xpcall);
    lua_pop(L, 1);

    lua_getglobal(L, "coroutine");
    if (lua_istable(L, -1)) {
        GuardFunction(L, lua_gettop(L), "resume", Resume);
        GuardFunction(L, lua_gettop(L), "wrap", Wrap);
    }
    lua_pop(L, 1);

    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        for (const char* name : {"sethook", "setmetatable", "getmetatable", "getregistry"}) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);

    ProtectFileMetatable(L);
}
