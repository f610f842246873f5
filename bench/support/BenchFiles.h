#pragma once
// Files of the benchmarks' temporary game folders.
#include "support/TempGameDir.h"
#include "support/TgaFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// Writes the text as the whole file, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    WriteTestFile(path.string(), text);
}

// An uncompressed TGA picture of width x height, rows from the top, each
// pixel the word 0xAARRGGBB that pixel(x, y) gives.
template <typename Pixel>
std::string Tga(int width, int height, Pixel pixel)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixel(x, y));
    return MakeTga(width, height, pixels);
}

// A picture of the scene's own (data/<scene>/<scene>), as a TGA found
// through a placeholder ".gif".
inline void WriteScenePicture(const std::string& scene, const std::string& tga)
{
    WriteFile("data/" + scene + "/" + scene + ".tga", tga);
    WriteFile("data/" + scene + "/" + scene + ".gif", "placeholder");
}

// A new temporary folder (the pattern's "XXXXXX" made unique), removed
// with everything in it when the object goes; the working directory stays.
class TempFolder {
public:
    explicit TempFolder(std::string pattern)
    {
        if (!mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// A new temporary game folder made the working directory for the life of
// the object, with a shared script whose scene classes handle nothing and
// the folder for the scripts' saved state; removed afterwards.
class GameFolder : public TempGameDir {
public:
    GameFolder()
    {
        Write("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
        std::filesystem::create_directories(Path() + "/data/lua_auto");
    }
};

} // namespace bench
