/*
 * Fixed answers for a group of script calls: each function ignores its state argument and returns
 * 0, which under Lua's C function convention means no results were pushed. A script that writes
 * local w = stringwidth("a") therefore gets nil in w, with no error raised here. No state is
 * touched, so the calls can come in any order.
 */
#include "natives/LuaNatives.h"

// Script functions for drawing, the running game, texts, stores, XML and
// files. Each answers nothing until its behaviour is built.

int LuaNative_write(lua_State*) { return 0; }
int LuaNative_read(lua_State*) { return 0; }
int LuaNative_writes(lua_State*) { return 0; }
int LuaNative_reads(lua_State*) { return 0; }
int LuaNative_xmlopen(lua_State*) { return 0; }
int LuaNative_xmlclose(lua_State*) { return 0; }
int LuaNative_xmlfirst(lua_State*) { return 0; }
int LuaNative_xmlvalue(lua_State*) { return 0; }
int LuaNative_xmlnext(lua_State*) { return 0; }
int LuaNative_xmlattribute(lua_State*) { return 0; }
int LuaNative_draw(lua_State*) { return 0; }
int LuaNative_drawimage(lua_State*) { return 0; }
int LuaNative_drawimagef(lua_State*) { return 0; }
int LuaNative_getimagedata(lua_State*) { return 0; }
int LuaNative_getimagesize(lua_State*) { return 0; }
int LuaNative_batchdraw(lua_State*) { return 0; }
int LuaNative_update(lua_State*) { return 0; }
int LuaNative_stringwidth(lua_State*) { return 0; }
int LuaNative_copyfile(lua_State*) { return 0; }
int LuaNative_setstring(lua_State*) { return 0; }
int LuaNative_getstring(lua_State*) { return 0; }
