#pragma once
#include <string>

// The script host (placeholder until the script subsystem lands).
bool InitLua();
void CloseLua();
bool IsLuaReady();
bool GetLuaNumber(const char* name, double& value);
void SetLuaNumber(const char* name, double value);
void SetLuaString(const char* name, const std::string& value);
bool CallLuaFunction(const char* name);
void UpdateLua(float step);
