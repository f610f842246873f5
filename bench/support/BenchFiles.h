#pragma once
// Files of the benchmarks' temporary game folders.
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// Writes the text as the whole file, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace bench
