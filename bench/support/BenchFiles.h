#pragma once
// Files of the benchmarks' temporary game folders.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

// Writes the text as the whole file, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A new temporary game folder made the working directory, with a shared
// script whose scene classes handle nothing and the folder for the
// scripts' saved state. The pattern ends in "XXXXXX".
inline std::filesystem::path EnterNewGameFolder(std::string pattern)
{
    const std::filesystem::path dir = mkdtemp(pattern.data());
    std::filesystem::current_path(dir);
    WriteFile("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
    std::filesystem::create_directories("data/lua_auto");
    return dir;
}

} // namespace bench
