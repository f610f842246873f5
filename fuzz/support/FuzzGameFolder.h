#pragma once
// A temporary game folder for fuzz targets that load scenes (removed when
// the run ends): it becomes the working directory and holds "data/lua/common.lua" with the given text and
// any further files; the script state is made afterwards, with the engine's
// natives installed as the application installs them.
#include "natives/SceneBindings.h"
#include "script/LuaHost.h"
#include "script/ScriptBindings.h"
#include "support/FuzzTempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

inline void WriteFuzzFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

inline bool PrepareFuzzGameFolder(const char* name, const std::string& commonScript,
                                  std::initializer_list<std::pair<const char*, const char*>> files = {})
{
    std::filesystem::current_path(MakeFuzzTempFolder(name));
    std::filesystem::create_directories("data/xml");
    WriteFuzzFile("data/lua/common.lua", commonScript);
    for (const auto& [path, text] : files)
        WriteFuzzFile(path, text);
    Kite::ScriptBindings::Install(&Kite::SceneScriptBindings());
    InitLua();
    return true;
}
