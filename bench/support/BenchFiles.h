#pragma once
// Files of the benchmarks' temporary game folders.
#include <cstdint>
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

// An uncompressed TGA picture of width x height, rows from the top, each
// pixel the word 0xAARRGGBB that pixel(x, y) gives.
template <typename Pixel>
std::string Tga(int width, int height, Pixel pixel)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(width & 0xFF);
    tga[13] = static_cast<char>(width >> 8);
    tga[14] = static_cast<char>(height & 0xFF);
    tga[15] = static_cast<char>(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28;
    tga.reserve(tga.size() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                tga += static_cast<char>((argb >> shift) & 0xFF);
        }
    return tga;
}

// A picture of the scene's own (data/<scene>/<scene>), as a TGA found
// through a placeholder ".gif".
inline void WriteScenePicture(const std::string& scene, const std::string& tga)
{
    WriteFile("data/" + scene + "/" + scene + ".tga", tga);
    WriteFile("data/" + scene + "/" + scene + ".gif", "placeholder");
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
