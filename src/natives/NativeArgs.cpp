/*
 * Turns script arguments into C++ values and scene objects, and writes results back into Lua
 * tables. The readers build on the LuaArg functions and report a mismatch by false, a fallback or
 * null. The object lookups rest on the shared globals gLuaScene and gLuaObject.
 */
#include "natives/NativeArgs.h"

#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "script/LuaHost.h"

bool NativeText(lua_State* L, int index, std::string& out)
{
    const char* text = nullptr;
    size_t length = 0;
    // Cleared before the check, so a failed read leaves no earlier text behind.
    out.clear();
    if (!LuaArgText(L, index, text, length))
        return false;
    out.assign(text, length);
    return true;
}

std::string NativeTextOrEmpty(lua_State* L, int index)
{
    std::string out;
    NativeText(L, index, out);
    return out;
}

double NativeNumberOr(lua_State* L, int index, double fallback)
{
    double value = 0;
    return LuaArgNumber(L, index, value) ? value : fallback;
}

McfObject* NativeIndexedObject(lua_State* L, int index)
{
    long long value = 0;
    if (!gLuaScene || !LuaArgInteger(L, index, value))
        return nullptr;
    // Checked while still 64 bits wide; after the cast to int, 4294967296 would pass as index 0.
    if (value < 0 || value >= gLuaScene->ObjectCount())
        return nullptr;
    return gLuaScene->GetObject(static_cast<int>(value));
}

McfObject* NativeObjectOrCurrent(lua_State* L, int index)
{
    if (McfObject* object = NativeIndexedObject(L, index))
        return object;
    return gLuaObject;
}

bool NativeObjectAlive(Kite::McfFile* scene, const McfObject* object)
{
    // The scene pointer may be stale, so its liveness is settled before its list is read; the
    // object pointer is only compared.
    if (!scene || !Kite::IsLiveScene(scene))
        return false;
    for (const auto& o : scene->mObjects)
        if (o.get() == object)
            return true;
    return false;
}

void NativeRawField(lua_State* L, int tableIndex, const char* key)
{
    // Made absolute first, because pushing the key would shift a negative index. The field's value
    // stays on the stack for the caller to pop.
    const int table = lua_absindex(L, tableIndex);
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

void NativeSetNumberField(lua_State* L, const char* key, double value)
{
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_setfield(L, -2, key);
}

void NativeSetIntegerField(lua_State* L, const char* key, long long value)
{
    lua_pushinteger(L, static_cast<lua_Integer>(value));
    lua_setfield(L, -2, key);
}

void NativeSetTextField(lua_State* L, const char* key, const std::string& value)
{
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, key);
}
