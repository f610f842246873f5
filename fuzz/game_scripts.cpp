// Arbitrary bytes as the game's script list and global item file: the input
// is split at its first zero byte into data/xml/res.xml and
// data/xml/main.xml, and a new game loads everything they list.
#include "game/Player.h"
#include "script/LuaHost.h"
#include "support/FuzzGame.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
void WriteBytes(const char* path, const std::string& bytes)
{
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = PrepareFuzzGame("scripts");
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    WriteBytes("data/xml/res.xml", input.substr(0, split));
    WriteBytes("data/xml/main.xml", split == std::string::npos ? std::string() : input.substr(split + 1));
    {
        Kite::Player game(nullptr, nullptr);
        game.NewSession(true, false);
        game.UpdateDelayedCommands(100);
        game.FlushDelayedCommands();
    }
    UpdateLua(1);
    return 0;
}
