#pragma once
#include <string>
#include <string_view>

// The script host: one Lua interpreter for every scene script and the shared
// script "data/lua/common.lua", the engine-state globals, the script context
// on which the native functions act, delayed scripts and "stdout.txt".
//
// Every operation does nothing (false, 0) while there is no state. Script
// errors never reach the engine: a script that fails to load or raises an
// error is abandoned and the engine carries on. So is a script that runs
// too long: every call into the interpreter is bounded (LuaWorkBudget.h).
//
// The host knows scenes and objects only by pointer; what it needs of them
// and of the application comes through ScriptBindings and ScriptSettings.

struct lua_State;
class DrawContext;
class ValueStore;
struct McfObject;
namespace Kite {
class McfFile;
}

// Host state, named as the rest of the engine knows it.
extern lua_State* gLuaState;
extern Kite::McfFile* gLuaScene;   // current scene of the native functions
extern McfObject* gLuaObject;      // current object of the native functions
extern DrawContext* gLuaGraphics;  // set only while a script draw runs
extern ValueStore* gCurrentStore;  // store of "read", "reads", "write", "writes"
extern int gLuaMouseX, gLuaMouseY, gLuaMouseButton;
extern float gLuaTime;             // running script time in seconds ("gt")
extern float gLuaStep;             // this frame's step in hundredths of a second

// State creation: standard libraries (without native module loading), the
// native functions of the installed bindings (ScriptBindings.h), "ALL" and
// "POS", the shared script, then the settings (ScriptSettings.h).
bool InitLua();
// Closes the state and drops every pending delayed script.
void CloseLua();
bool IsLuaReady();

// Runs a script file; a precompiled chunk at the path followed by "c" is
// preferred. Load and run errors are ignored.
void RunLuaFile(const std::string& path);
// Loads the text as a chunk (text only, never precompiled) and calls it.
// True when both succeed.
bool RunLuaString(std::string_view text, const char* chunkName = "=script");

// Compiles a handler body (text only) into the function
// <className>.<handlerName>, making the global table <className> when it is
// missing. False when the body does not compile or <className> is not a
// table. Names are used as table keys, never as script source.
bool CompileLuaHandler(const std::string& className, const std::string& handlerName, std::string_view body);

// Calls the global function of that name (with the context set and the
// optional text argument). True when the global is a function that a game
// script defined, also when the call raised an error; false otherwise (a
// standard library or native function of that name is not called).
bool CallLuaFunction(const char* name, Kite::McfFile* scene = nullptr, McfObject* object = nullptr,
                     const char* argument = nullptr);
// Asks the script function "CheckGlobal" (one a game script defined) (class name, handler name). True
// only when it returned a number whose integer part is not 0.
bool CallCheckGlobal(const std::string& className, const std::string& handlerName);

// Globals. A missing or non-numeric global reads as 0.
float GetLuaNumber(const char* name);
bool GetLuaNumber(const char* name, double& value); // false when not a number
void SetLuaNumber(const char* name, double value);
void SetLuaInteger(const char* name, long long value);
void SetLuaString(const char* name, const std::string& value);

void SetLuaContext(Kite::McfFile* scene, McfObject* object);
// Puts back a context saved before a script call that may run nested
// frames: a scene deleted meanwhile (or an object no longer in it) gives
// no scene (or no object).
void RestoreLuaContext(Kite::McfFile* scene, McfObject* object);
void SetLuaStore(ValueStore* store);
// Selects a store for the scripts' "read", "reads", "write" and "writes"
// while it lives, and puts the store selected before it back.
class LuaStoreScope {
public:
    explicit LuaStoreScope(ValueStore* store) : mPrevious(gCurrentStore) { SetLuaStore(store); }
    ~LuaStoreScope() { SetLuaStore(mPrevious); }
    LuaStoreScope(const LuaStoreScope&) = delete;
    LuaStoreScope& operator=(const LuaStoreScope&) = delete;

private:
    ValueStore* mPrevious;
};
void SetLuaGraphics(DrawContext* dc);
void SetLuaMouse(int x, int y, int button);
void SetLuaItemPosition(float x, float y);

// The per-frame step (time step in hundredths of a second): script time,
// engine globals, due delayed scripts, and the settings read back.
void UpdateLua(float step);

// Delayed scripts. The queue holds kMaxDelayedScripts at most: what a
// script queues beyond is dropped, and named in the log once.
constexpr size_t kMaxDelayedScripts = 1000;
void AddDelayedScript(float seconds, Kite::McfFile* scene, McfObject* object, std::string text);
size_t DelayedScriptCount();
// Drops the records of a scene that is going away and clears the script
// context when it points into that scene.
void ForgetLuaScene(Kite::McfFile* scene);

// Whether a modal dialog is open: the script time stands still meanwhile.
// The dialog code installs the query; without one no dialog is open.
using ModalDialogQuery = bool (*)();
void SetModalDialogQuery(ModalDialogQuery query);
// The installed query's answer; false while none is installed.
bool IsModalDialogOpen();

// The host's own script function "print": appends its text as a line to
// "stdout.txt" ("clear" appends nothing). Registered with the natives.
int LuaNative_print(lua_State* L);
