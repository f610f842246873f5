// Arbitrary bytes as command text, run on a fixture game by a screen item in
// init mode and by a global item in normal mode, then the delay queue is
// counted down and flushed.
#include "game/Player.h"
#include "script/LuaHost.h"
#include "support/FuzzGame.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = PrepareFuzzGame("commands");
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Kite::Player game(nullptr, nullptr);
        game.NewSession(true, false);
        Kite::CommandList list;
        Kite::Player::ParseCommands(text, list);
        game.BindCommandTargets(list, 0);
        Kite::ScreenSelect& screens = *game.mScreenSelect;
        Kite::ScriptItem* screenItem =
            screens.ScreenCount() > 0 && !screens.Screens[0].mScreenItems.empty() ? &screens.Screens[0].mScreenItems.back() : nullptr;
        game.RunCommands(list, screenItem, true);
        game.RunCommands(list, game.mItems.empty() ? nullptr : &game.mItems.front(), false);
        game.RunCommands(list, nullptr, false);
        for (int i = 0; i < 3; ++i)
            game.UpdateDelayedCommands(100);
        game.FlushDelayedCommands();
        game.FlushDelayedCommands();
    }
    UpdateLua(1);
    return 0;
}
