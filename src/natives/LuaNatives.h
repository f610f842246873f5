#pragma once
#include "script/LuaArgs.h"

#include <lua.hpp>

// The native functions offered to the scripts, registered as globals in the
// order of the table in LuaNatives.cpp when the host makes a state (through
// the scene bindings, see SceneBindings.h).

// Registers every native function as a global of the state.
void RegisterLuaNatives(lua_State* L);

// Host functions ("print" is the host's own, declared in script/LuaHost.h).
int LuaNative_delay(lua_State* L);

// Scenes and objects.
int LuaNative_getobject(lua_State* L);
int LuaNative_setobject(lua_State* L);
int LuaNative_addaction(lua_State* L);
int LuaNative_getrect(lua_State* L);
int LuaNative_setrect(lua_State* L);
int LuaNative_getrectuv(lua_State* L);
int LuaNative_setrectuv(lua_State* L);
int LuaNative_findobject(lua_State* L);
int LuaNative_setmcf(lua_State* L);
int LuaNative_makemcf(lua_State* L);
int LuaNative_findobjectat(lua_State* L);
int LuaNative_getobjectalpha(lua_State* L);
int LuaNative_action(lua_State* L);

// Drawing, game, data and files.
int LuaNative_write(lua_State* L);
int LuaNative_read(lua_State* L);
int LuaNative_writes(lua_State* L);
int LuaNative_reads(lua_State* L);
int LuaNative_getitem(lua_State* L);
int LuaNative_getparam(lua_State* L);
int LuaNative_xmlopen(lua_State* L);
int LuaNative_xmlclose(lua_State* L);
int LuaNative_xmlfirst(lua_State* L);
int LuaNative_xmlvalue(lua_State* L);
int LuaNative_xmlnext(lua_State* L);
int LuaNative_xmlattribute(lua_State* L);
int LuaNative_cursor(lua_State* L);
int LuaNative_domodal(lua_State* L);
int LuaNative_endmodal(lua_State* L);
int LuaNative_draw(lua_State* L);
int LuaNative_drawimage(lua_State* L);
int LuaNative_drawimagef(lua_State* L);
int LuaNative_getimagedata(lua_State* L);
int LuaNative_getimagesize(lua_State* L);
int LuaNative_batchdraw(lua_State* L);
int LuaNative_update(lua_State* L);
int LuaNative_stringwidth(lua_State* L);
int LuaNative_cmd(lua_State* L);
int LuaNative_executecmd(lua_State* L);
int LuaNative_console(lua_State* L);
int LuaNative_copyfile(lua_State* L);
int LuaNative_setstring(lua_State* L);
int LuaNative_getstring(lua_State* L);
