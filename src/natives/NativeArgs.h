#pragma once
#include "script/LuaArgs.h"

#include <string>

struct McfObject;
namespace Kite {
class McfFile;
}

// Argument and result helpers shared by the script functions of this
// folder, on top of the host's argument rules (script/LuaArgs.h).

// A text argument (texts, and numbers as the interpreter writes them);
// false and an empty text for anything else.
bool NativeText(lua_State* L, int index, std::string& out);
// A text argument, the empty text when absent.
std::string NativeTextOrEmpty(lua_State* L, int index);
// A number argument (integers, floats, numeric texts), or the fallback.
double NativeNumberOr(lua_State* L, int index, double fallback);

// The object of an integer index of the current scene, or null.
McfObject* NativeIndexedObject(lua_State* L, int index);
// "The object": an integer index in range of the current scene selects
// that object, anything else the current object (which may be null).
McfObject* NativeObjectOrCurrent(lua_State* L, int index);

// Whether the scene still exists and still holds the object (a script call
// may have deleted either).
bool NativeObjectAlive(Kite::McfFile* scene, const McfObject* object);

// Reads a field of the table at tableIndex without metamethods.
void NativeRawField(lua_State* L, int tableIndex, const char* key);

// Sets table fields of the table on top of the stack.
void NativeSetNumberField(lua_State* L, const char* key, double value);
void NativeSetIntegerField(lua_State* L, const char* key, long long value);
void NativeSetTextField(lua_State* L, const char* key, const std::string& value);
