// Arbitrary bytes as a player profile: the menu lists it and loads it into
// a running game of two screens, which then plays a few frames and saves
// itself again.
#include "base/ValueStore.h"
#include "menu/MainMenu.h"
#include "script/LuaHost.h"
#include "support/FuzzGame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

Kite::MainMenu* PrepareMenu()
{
    // Profiles go to a per-user folder of the fuzz run's own.
    std::string home = MakeFuzzTempFolder("profiles");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    PrepareFuzzGame("profile");
    return new Kite::MainMenu(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kite::MainMenu* menu = PrepareMenu();
    WriteFuzzFile(ValueStore::StorePath("0.profile"), std::string(reinterpret_cast<const char*>(data), size));
    menu->ListProfiles();
    menu->mPlayer = std::make_unique<Kite::Player>(nullptr, menu);
    menu->mPlayer->NewSession(true, false);
    const std::string name = menu->mProfiles.empty() ? std::string() : menu->mProfiles.front().mName;
    menu->LoadGame(name);
    for (int frame = 0; frame < 3; ++frame) {
        menu->Update(1);
        menu->Draw(nullptr);
    }
    if (menu->mPlayer) {
        ValueStore again;
        menu->mPlayer->Save(again);
    }
    menu->mPlayer.reset();
    UpdateLua(1);
    return 0;
}
