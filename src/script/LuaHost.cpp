#include "script/LuaHost.h"

bool InitLua() { return false; }
void CloseLua() {}
bool IsLuaReady() { return false; }
bool GetLuaNumber(const char*, double& value) { value = 0; return false; }
void SetLuaNumber(const char*, double) {}
void SetLuaString(const char*, const std::string&) {}
bool CallLuaFunction(const char*) { return false; }
void UpdateLua(float) {}
