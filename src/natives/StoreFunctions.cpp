/*
 * Moves keyed values between Lua scripts and two places, the current store and the application's
 * strings. Each function checks what it needs first and returns 0, the number of Lua results, when
 * a check fails, so the script gets no value. gCurrentStore is read afresh in each call, so the
 * store functions follow a change of store.
 */
#include "natives/ArgDefaults.h"
#include "natives/LuaNatives.h"

#include "base/StringSource.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"
#include "script/LuaHost.h"

#include <cmath>
#include <string>

// Script functions for the current store ("read", "reads", "write",
// "writes") and the application's strings ("getstring", "setstring").
// Writes are queued; the store's owner decides when they are saved.

int LuaNative_read(lua_State* L)
{
    ValueStore* store = gCurrentStore;
    std::string key;
    if (!store || !NameArg(L, 1, key))
        return 0;
    const double value = store->ReadNumber(key.c_str());
    // NaN and infinities read as 0; other values pass through TruncToInt, so a script gets no
    // fractions here.
    lua_pushnumber(L, std::isfinite(value) ? static_cast<lua_Number>(TruncToInt(value)) : 0.0);
    return 1;
}

int LuaNative_reads(lua_State* L)
{
    ValueStore* store = gCurrentStore;
    std::string key;
    if (!store || !NameArg(L, 1, key))
        return 0;
    const std::string& value = store->ReadString(key.c_str());
    // Passing the length keeps zero bytes inside the value, where a plain C string would end.
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int LuaNative_write(lua_State* L)
{
    ValueStore* store = gCurrentStore;
    std::string key;
    if (!store || !NameArg(L, 1, key))
        return 0;
    store->WriteInt(key.c_str(), TruncToInt(NumberOr(L, 2, 0)));
    return 0;
}

int LuaNative_writes(lua_State* L)
{
    ValueStore* store = gCurrentStore;
    std::string key, value;
    if (!store || !NameArg(L, 1, key) || !NameArg(L, 2, value))
        return 0;
    store->WriteString(key.c_str(), value.c_str());
    return 0;
}

int LuaNative_getstring(lua_State* L)
{
    std::string key;
    if (!TextArg(L, 1, key))
        return 0;
    const std::string value = Kite::GetAppString(key);
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int LuaNative_setstring(lua_State* L)
{
    Kite::StringSource* strings = Kite::StringSource::Installed();
    std::string key, value;
    if (!strings || !TextArg(L, 1, key))
        return 0;
    // A failed second argument does not stop the call: value starts out empty and is stored as it
    // stands.
    TextArg(L, 2, value);
    strings->SetString(key, value);
    return 0;
}
