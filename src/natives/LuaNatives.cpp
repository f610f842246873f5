/*
 * Binds script-visible names to native functions in one Lua state. A constant table pairs each
 * name with a LuaSafeNative instantiation, and RegisterLuaNatives walks it from top to bottom,
 * storing each function as a global. Nothing is remembered between calls, so each new state needs
 * its own registration before its scripts can use these names.
 */
#include "natives/LuaNatives.h"

#include "script/LuaHost.h"

namespace {

// One row of the table. The name is the exact, case-sensitive global that scripts call, and it
// must be a zero-terminated text because Lua reads it as a C string.
struct NativeEntry {
    const char* name;
    // A plain function pointer: the wrapped native is a template argument, so no upvalue has to
    // carry it.
    lua_CFunction function;
};

// Registration order matters only for readers of the table; "cmd" appears
// twice with the same function.
const NativeEntry kNatives[] = {
    {"write", LuaSafeNative<LuaNative_write>},
    {"read", LuaSafeNative<LuaNative_read>},
    {"writes", LuaSafeNative<LuaNative_writes>},
    {"reads", LuaSafeNative<LuaNative_reads>},
    {"getitem", LuaSafeNative<LuaNative_getitem>},
    {"getparam", LuaSafeNative<LuaNative_getparam>},
    {"getobject", LuaSafeNative<LuaNative_getobject>},
    {"setobject", LuaSafeNative<LuaNative_setobject>},
    {"addaction", LuaSafeNative<LuaNative_addaction>},
    {"getrect", LuaSafeNative<LuaNative_getrect>},
    {"setrect", LuaSafeNative<LuaNative_setrect>},
    {"getrectuv", LuaSafeNative<LuaNative_getrectuv>},
    {"setrectuv", LuaSafeNative<LuaNative_setrectuv>},
    {"findobject", LuaSafeNative<LuaNative_findobject>},
    {"xmlopen", LuaSafeNative<LuaNative_xmlopen>},
    {"xmlclose", LuaSafeNative<LuaNative_xmlclose>},
    {"xmlfirst", LuaSafeNative<LuaNative_xmlfirst>},
    {"xmlvalue", LuaSafeNative<LuaNative_xmlvalue>},
    {"xmlnext", LuaSafeNative<LuaNative_xmlnext>},
    {"xmlattribute", LuaSafeNative<LuaNative_xmlattribute>},
    {"setmcf", LuaSafeNative<LuaNative_setmcf>},
    {"makemcf", LuaSafeNative<LuaNative_makemcf>},
    {"cursor", LuaSafeNative<LuaNative_cursor>},
    {"domodal", LuaSafeNative<LuaNative_domodal>},
    {"endmodal", LuaSafeNative<LuaNative_endmodal>},
    {"findobjectat", LuaSafeNative<LuaNative_findobjectat>},
    {"getobjectalpha", LuaSafeNative<LuaNative_getobjectalpha>},
    {"draw", LuaSafeNative<LuaNative_draw>},
    {"drawimage", LuaSafeNative<LuaNative_drawimage>},
    {"drawimagef", LuaSafeNative<LuaNative_drawimagef>},
    {"getimagedata", LuaSafeNative<LuaNative_getimagedata>},
    {"getimagesize", LuaSafeNative<LuaNative_getimagesize>},
    {"batchdraw", LuaSafeNative<LuaNative_batchdraw>},
    {"update", LuaSafeNative<LuaNative_update>},
    {"stringwidth", LuaSafeNative<LuaNative_stringwidth>},
    {"cmd", LuaSafeNative<LuaNative_cmd>},
    {"executecmd", LuaSafeNative<LuaNative_executecmd>},
    {"action", LuaSafeNative<LuaNative_action>},
    {"console", LuaSafeNative<LuaNative_console>},
    {"delay", LuaSafeNative<LuaNative_delay>},
    {"cmd", LuaSafeNative<LuaNative_cmd>},
    {"print", LuaSafeNative<LuaNative_print>},
    {"copyfile", LuaSafeNative<LuaNative_copyfile>},
    {"setstring", LuaSafeNative<LuaNative_setstring>},
    {"getstring", LuaSafeNative<LuaNative_getstring>},
};

} // namespace

void RegisterLuaNatives(lua_State* L)
{
    // An existing global of the same name is replaced. This includes the "print" of Lua's base
    // library, so that library has to be opened before this runs, or its own "print" would win.
    for (const NativeEntry& entry : kNatives) {
        lua_pushcfunction(L, entry.function);
        // Pops the function just pushed, so the stack is as high after each row as before it.
        lua_setglobal(L, entry.name);
    }
}
