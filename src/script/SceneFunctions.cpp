#include "script/LuaNatives.h"

// Script functions that act on scenes and their objects. Each answers
// nothing until its behaviour is built.

int LuaNative_getobject(lua_State*) { return 0; }
int LuaNative_setobject(lua_State*) { return 0; }
int LuaNative_addaction(lua_State*) { return 0; }
int LuaNative_getrect(lua_State*) { return 0; }
int LuaNative_setrect(lua_State*) { return 0; }
int LuaNative_getrectuv(lua_State*) { return 0; }
int LuaNative_setrectuv(lua_State*) { return 0; }
int LuaNative_findobject(lua_State*) { return 0; }
int LuaNative_setmcf(lua_State*) { return 0; }
int LuaNative_makemcf(lua_State*) { return 0; }
int LuaNative_findobjectat(lua_State*) { return 0; }
int LuaNative_getobjectalpha(lua_State*) { return 0; }
int LuaNative_action(lua_State*) { return 0; }
