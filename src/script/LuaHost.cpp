#include "script/LuaHost.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/Random.h"
#include "script/LuaArgs.h"
#include "script/LuaLibraryGuards.h"
#include "script/LuaWorkBudget.h"
#include "script/ScriptBindings.h"
#include "script/ScriptSettings.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <list>
#include <vector>

lua_State* gLuaState = nullptr;
Kite::McfFile* gLuaScene = nullptr;
McfObject* gLuaObject = nullptr;
DrawContext* gLuaGraphics = nullptr;
ValueStore* gCurrentStore = nullptr;
int gLuaMouseX = 0, gLuaMouseY = 0, gLuaMouseButton = 0;
float gLuaTime = 0;
float gLuaStep = 0;

namespace {

// A script text that runs once its time is up, with the context it was
// made in.
struct DelayedScript {
    uint64_t id = 0;
    float seconds = 0;
    Kite::McfFile* scene = nullptr;
    McfObject* object = nullptr;
    std::string text;
};

std::list<DelayedScript> gDelayedScripts;
uint64_t gNextDelayedId = 1;
ModalDialogQuery gModalQuery = nullptr;

// The scene whose globals "offsetx", "offsety" and "scene" were published
// last; published again only when the context changes scene.
Kite::McfFile* gPublishedScene = nullptr;

// A chunk name as the log gives it: without the mark of a file ('@') or of
// a name given as is ('=').
std::string_view ChunkSourceName(std::string_view chunkName)
{
    if (!chunkName.empty() && (chunkName.front() == '@' || chunkName.front() == '='))
        chunkName.remove_prefix(1);
    return chunkName;
}

// Names a script that did not load or raised an error in the log: the
// source (a file, a handler or a function), what failed and Lua's message,
// which carries the chunk name and line.
void ReportScriptError(lua_State* L, std::string_view source, const char* what)
{
    const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
    LogBadData(ChunkSourceName(source), std::string(what) + ": " + msg);
}

// An error that a script raised while running. The stop of a script that
// spent its work is not one: the stop has named it in the log already.
void ReportRunError(lua_State* L, std::string_view source)
{
    if (!LuaWorkSpent())
        ReportScriptError(L, source, "script error");
}

// Globals are reached without metamethods, so a script that guards its
// global table cannot turn an engine query into an error.
void PushGlobal(lua_State* L, const char* name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// Pushes the global of that name and tells whether it is a function that a
// game script defined. The engine calls hooks by name ("save", "load",
// "CheckGlobal", command words): a standard library function or a native
// function of the same name ("load", "print", "dofile") is never one of them.
bool PushScriptFunction(lua_State* L, const char* name)
{
    PushGlobal(L, name);
    return lua_isfunction(L, -1) && !lua_iscfunction(L, -1);
}

// Pops the value on top of the stack into the global of that name.
void PopToGlobal(lua_State* L, const char* name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_insert(L, -2);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Loads and runs a buffer; the mode is "t" for texts or "bt" for files that
// may hold a precompiled chunk. Returns 0 on success, 1 when it did not
// load, 2 when it raised an error.
int LoadAndRun(lua_State* L, const char* data, size_t size, const char* chunkName, const char* mode)
{
    int top = lua_gettop(L);
    if (luaL_loadbufferx(L, data, size, chunkName, mode) != LUA_OK) {
        ReportScriptError(L, chunkName, "script does not load");
        lua_settop(L, top);
        return 1;
    }
    LuaCall call(ChunkSourceName(chunkName));
    int rc = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (rc != LUA_OK)
        ReportRunError(L, chunkName);
    lua_settop(L, top);
    return rc == LUA_OK ? 0 : 2;
}

// math.random and math.randomseed on the one game generator.
int MathRandom(lua_State* L)
{
    double r = static_cast<double>(Kite::Rand()) * (1.0 / (static_cast<double>(Kite::kRandMax) + 1.0));
    lua_Integer low, up;
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, static_cast<lua_Number>(r));
        return 1;
    case 1:
        low = 1;
        up = luaL_checkinteger(L, 1);
        break;
    case 2:
        low = luaL_checkinteger(L, 1);
        up = luaL_checkinteger(L, 2);
        break;
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    luaL_argcheck(L, low <= up, 1, "interval is empty");
    luaL_argcheck(L, low >= 0 || up <= LUA_MAXINTEGER + low, 1, "interval too large");
    r *= static_cast<double>(up - low) + 1.0;
    lua_pushinteger(L, static_cast<lua_Integer>(r) + low);
    return 1;
}

int MathRandomSeed(lua_State* L)
{
    double seed = static_cast<double>(luaL_checknumber(L, 1));
    long long whole = 0;
    if (std::isfinite(seed) && seed > -9.2e18 && seed < 9.2e18)
        whole = static_cast<long long>(seed);
    Kite::SRand(static_cast<uint32_t>(whole));
    (void)Kite::Rand();
    return 0;
}

// Runs in protected mode: native module loading off, the game's generator
// in, and nothing that slips past the work bound.
int PrepareLibraries(lua_State* L)
{
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "loadlib");
        lua_pushstring(L, "");
        lua_setfield(L, -2, "cpath");
        lua_getfield(L, -1, "searchers");
        if (lua_istable(L, -1)) {
            // Keep the preload and Lua-file searchers, drop the native ones.
            lua_pushnil(L);
            lua_rawseti(L, -2, 4);
            lua_pushnil(L);
            lua_rawseti(L, -2, 3);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    lua_getglobal(L, "math");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, MathRandom);
        lua_setfield(L, -2, "random");
        lua_pushcfunction(L, MathRandomSeed);
        lua_setfield(L, -2, "randomseed");
    }
    lua_pop(L, 1);

    GuardLuaLibraries(L);
    if (Kite::ScriptBindings* bindings = Kite::ScriptBindings::Installed())
        bindings->RegisterNatives(L);
    lua_pushinteger(L, -1000);
    lua_setglobal(L, "ALL");
    lua_pushinteger(L, -2000);
    lua_setglobal(L, "POS");
    return 0;
}


void PublishSettings()
{
    if (Kite::ScriptSettings* settings = Kite::ScriptSettings::Installed())
        settings->PublishSettings();
}

void PublishFrameGlobals(float seconds)
{
    SetLuaNumber("dt", seconds);
    if (Kite::ScriptSettings* settings = Kite::ScriptSettings::Installed())
        settings->PublishFrameGlobals();
}

void ReadBackSettings()
{
    if (Kite::ScriptSettings* settings = Kite::ScriptSettings::Installed())
        settings->ReadBackSettings();
}

void RunDueDelayedScripts(float seconds)
{
    // Only the records present when the pass starts count down and run;
    // records added by a running script wait for the next frame.
    std::vector<uint64_t> due;
    for (DelayedScript& record : gDelayedScripts) {
        record.seconds -= seconds;
        if (record.seconds <= 0) {
            record.seconds = 0;
            due.push_back(record.id);
        }
    }
    for (uint64_t id : due) {
        // A record is taken off the list before it runs: a script that opens
        // a modal dialog runs nested frames, which must not run it again.
        // Records of scenes deleted meanwhile are already gone.
        auto it = gDelayedScripts.begin();
        while (it != gDelayedScripts.end() && it->id != id)
            ++it;
        if (it == gDelayedScripts.end())
            continue;
        DelayedScript record = std::move(*it);
        gDelayedScripts.erase(it);
        if (!gLuaState)
            return;
        SetLuaContext(record.scene, record.object);
        RunLuaString(record.text, "=delay");
    }
}

} // namespace

bool InitLua()
{
    if (gLuaState)
        CloseLua();
    lua_State* L = luaL_newstate();
    if (!L)
        return false;
    gLuaState = L;
    InstallLuaWorkBudget(L);
    luaL_openlibs(L);
    {
        LuaCall call("script libraries");
        lua_pushcfunction(L, PrepareLibraries);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            ReportScriptError(L, "script libraries", "set-up failed");
            lua_settop(L, 0);
        }
    }
    gPublishedScene = nullptr;
    gLuaScene = nullptr;
    gLuaObject = nullptr;

    RunLuaFile("data/lua/common.lua");

    PublishSettings();
    gLuaMouseX = gLuaMouseY = 0;
    SetLuaInteger("mx", 0);
    SetLuaInteger("my", 0);
    return true;
}

void CloseLua()
{
    gDelayedScripts.clear();
    if (gLuaState)
        lua_close(gLuaState);
    gLuaState = nullptr;
    gLuaScene = nullptr;
    gLuaObject = nullptr;
    gPublishedScene = nullptr;
    gLuaGraphics = nullptr;
    gCurrentStore = nullptr;
}

bool IsLuaReady() { return gLuaState != nullptr; }

void RunLuaFile(const std::string& path)
{
    lua_State* L = gLuaState;
    if (!L)
        return;
    std::string data;
    if (ReadWholeFile(path + "c", data)) {
        // A precompiled chunk that does not load falls back to the text
        // file; one that loads but fails while running does not.
        if (LoadAndRun(L, data.data(), data.size(), ("@" + path + "c").c_str(), "bt") != 1)
            return;
    }
    if (!ReadWholeFile(path, data))
        return;
    // The text ends at its first zero byte.
    size_t end = data.find('\0');
    if (end != std::string::npos)
        data.resize(end);
    LoadAndRun(L, data.data(), data.size(), ("@" + path).c_str(), "t");
}

bool RunLuaString(std::string_view text, const char* chunkName)
{
    lua_State* L = gLuaState;
    if (!L)
        return false;
    return LoadAndRun(L, text.data(), text.size(), chunkName, "t") == 0;
}

bool CompileLuaHandler(const std::string& className, const std::string& handlerName, std::string_view body)
{
    lua_State* L = gLuaState;
    if (!L)
        return false;
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L, className.data(), className.size());
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlstring(L, className.data(), className.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return false;
    }
    std::string chunkName = "=" + className + "." + handlerName;
    if (luaL_loadbufferx(L, body.data(), body.size(), chunkName.c_str(), "t") != LUA_OK) {
        ReportScriptError(L, chunkName, "handler does not load");
        lua_settop(L, top);
        return false;
    }
    lua_pushlstring(L, handlerName.data(), handlerName.size());
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_settop(L, top);
    return true;
}

bool CallLuaFunction(const char* name, Kite::McfFile* scene, McfObject* object, const char* argument)
{
    lua_State* L = gLuaState;
    if (!L || !name)
        return false;
    int top = lua_gettop(L);
    if (!PushScriptFunction(L, name)) {
        lua_settop(L, top);
        return false;
    }
    // The context globals are set with the function on the stack.
    SetLuaContext(scene, object);
    int args = 0;
    if (argument) {
        lua_pushstring(L, argument);
        args = 1;
    }
    {
        LuaCall call(name);
        if (lua_pcall(L, args, 0, 0) != LUA_OK)
            ReportRunError(L, name);
    }
    lua_settop(L, top);
    return true;
}

bool CallCheckGlobal(const std::string& className, const std::string& handlerName)
{
    lua_State* L = gLuaState;
    if (!L)
        return false;
    int top = lua_gettop(L);
    if (!PushScriptFunction(L, "CheckGlobal")) {
        lua_settop(L, top);
        return false;
    }
    lua_pushlstring(L, className.data(), className.size());
    lua_pushlstring(L, handlerName.data(), handlerName.size());
    bool handled = false;
    LuaCall call(className, handlerName);
    if (lua_pcall(L, 2, 1, 0) == LUA_OK) {
        if (lua_type(L, -1) == LUA_TNUMBER) {
            double v = static_cast<double>(lua_tonumber(L, -1));
            handled = !std::isnan(v) && std::trunc(v) != 0;
        }
    } else {
        ReportRunError(L, "CheckGlobal");
    }
    lua_settop(L, top);
    return handled;
}

bool GetLuaNumber(const char* name, double& value)
{
    value = 0;
    lua_State* L = gLuaState;
    if (!L || !name)
        return false;
    PushGlobal(L, name);
    int isNumber = 0;
    lua_Number v = lua_tonumberx(L, -1, &isNumber);
    lua_pop(L, 1);
    if (!isNumber)
        return false;
    value = static_cast<double>(v);
    return true;
}

float GetLuaNumber(const char* name)
{
    double v = 0;
    GetLuaNumber(name, v);
    return static_cast<float>(v);
}

void SetLuaNumber(const char* name, double value)
{
    lua_State* L = gLuaState;
    if (!L || !name)
        return;
    lua_pushnumber(L, static_cast<lua_Number>(value));
    PopToGlobal(L, name);
}

void SetLuaInteger(const char* name, long long value)
{
    lua_State* L = gLuaState;
    if (!L || !name)
        return;
    lua_pushinteger(L, static_cast<lua_Integer>(value));
    PopToGlobal(L, name);
}

void SetLuaString(const char* name, const std::string& value)
{
    lua_State* L = gLuaState;
    if (!L || !name)
        return;
    lua_pushlstring(L, value.data(), value.size());
    PopToGlobal(L, name);
}

void SetLuaContext(Kite::McfFile* scene, McfObject* object)
{
    gLuaScene = scene;
    gLuaObject = object;
    lua_State* L = gLuaState;
    if (!L)
        return;
    const Kite::ScriptBindings* bindings = Kite::ScriptBindings::Installed();
    if (scene != gPublishedScene) {
        gPublishedScene = scene;
        const bool known = scene && bindings;
        SetLuaInteger("offsetx", known ? bindings->SceneOffsetX(*scene) : 0);
        SetLuaInteger("offsety", known ? bindings->SceneOffsetY(*scene) : 0);
        SetLuaString("scene", known ? bindings->SceneName(*scene) : std::string());
    }
    if (object && bindings)
        lua_pushinteger(L, bindings->ObjectIndex(*object));
    else
        lua_pushnil(L);
    PopToGlobal(L, "this");
}

void RestoreLuaContext(Kite::McfFile* scene, McfObject* object)
{
    const Kite::ScriptBindings* bindings = Kite::ScriptBindings::Installed();
    if (!bindings || !bindings->IsLiveScene(scene)) {
        scene = nullptr;
        object = nullptr;
    } else if (object && !bindings->SceneHoldsObject(*scene, object)) {
        object = nullptr;
    }
    gLuaScene = scene;
    gLuaObject = object;
}

void SetLuaStore(ValueStore* store) { gCurrentStore = store; }

void SetLuaGraphics(DrawContext* dc) { gLuaGraphics = dc; }

void SetLuaMouse(int x, int y, int button)
{
    gLuaMouseX = x;
    gLuaMouseY = y;
    SetLuaInteger("mx", x);
    SetLuaInteger("my", y);
    if (button != 0) {
        gLuaMouseButton = button;
        SetLuaInteger("mbtn", button);
    }
}

void SetLuaItemPosition(float x, float y)
{
    SetLuaNumber("ITEM_X", x);
    SetLuaNumber("ITEM_Y", y);
}

void UpdateLua(float step)
{
    if (!gLuaState)
        return;
    gLuaStep = step;
    float seconds = step * 0.01f;
    if (!IsModalDialogOpen()) {
        gLuaTime += seconds;
        SetLuaNumber("gt", gLuaTime);
    }
    PublishFrameGlobals(seconds);
    RunDueDelayedScripts(seconds);
    if (!gLuaState)
        return;
    ReadBackSettings();
}

void AddDelayedScript(float seconds, Kite::McfFile* scene, McfObject* object, std::string text)
{
    if (gDelayedScripts.size() >= kMaxDelayedScripts) {
        LogBadData(RunningLuaScriptName(),
                   FormatString("the queue of delayed scripts holds %zu; further delays are dropped", kMaxDelayedScripts));
        return;
    }
    DelayedScript record;
    record.id = gNextDelayedId++;
    record.seconds = seconds;
    record.scene = scene;
    record.object = object;
    record.text = std::move(text);
    gDelayedScripts.push_back(std::move(record));
}

size_t DelayedScriptCount() { return gDelayedScripts.size(); }

void ForgetLuaScene(Kite::McfFile* scene)
{
    if (!scene)
        return;
    gDelayedScripts.remove_if([scene](const DelayedScript& r) { return r.scene == scene; });
    if (gLuaScene == scene) {
        gLuaScene = nullptr;
        gLuaObject = nullptr;
    }
    if (gPublishedScene == scene)
        gPublishedScene = nullptr;
}

void SetModalDialogQuery(ModalDialogQuery query) { gModalQuery = query; }

bool IsModalDialogOpen() { return gModalQuery && gModalQuery(); }

// --- The host's own script function ------------------------------------------

int LuaNative_print(lua_State* L)
{
    const char* text = nullptr;
    size_t length = 0;
    if (!LuaArgText(L, 1, text, length))
        return 0;
    if (CompareNoCase(std::string_view(text, length), "clear") == 0)
        return 0;
    std::FILE* f = std::fopen("stdout.txt", "a");
    if (!f)
        return 0;
    std::fwrite(text, 1, length, f);
    std::fputc('\n', f);
    std::fclose(f);
    return 0;
}
