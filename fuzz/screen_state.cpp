// Arbitrary bytes as a profile store, loaded into a game of three screens
// (two full screens and a close-up, one with a hidden-object list), then
// one frame: the screen manager's update and draw.
#include "base/ValueStore.h"
#include "game/Player.h"
#include "script/LuaHost.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// Builds the game all inputs share: res.xml lists the scripts, each screen has its own XML file,
// and main.xml holds the items. The names tie together, so NAV=CELLAR needs cellar both in the
// list and as a file.
bool PrepareScreens()
{
    // CheckGlobal returns 0 for a missing table or function instead of raising an error, and 1
    // after calling it. The rest removes Lua's own file loaders and makes print do nothing.
    const std::string common =
        "function CheckGlobal(c, h) local t = rawget(_G, c) "
        "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end "
        "dofile = nil loadfile = nil require = nil print = function() end";
    return PrepareFuzzGameFolder(
        "screens", common,
        {{"data/xml/res.xml", "<scripts><script name=\"room\"/><script name=\"room_zi_1\"/><script name=\"cellar\"/>"
                              "<script name=\"main\"/></scripts>"},
         {"data/xml/room.xml",
          "<resource><init script=\"\"><action name=\"ENTER\" script=\"SET=in\"/>"
          "<action name=\"LEAVE\" script=\"DELAY=1 SFX=x\"/><action name=\"HINT\" script=\"HINT=a\"/></init>"
          "<object><properties name=\"a\" x=\"10\" y=\"10\"><script script=\"CURSOR=hand\">"
          "<action name=\"click\" script=\"NAV=CELLAR\"/><action name=\"MOUSEIN\" script=\"SET=over\"/>"
          "</script></properties><frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object>"
          "<object><properties name=\"zi_1\" x=\"30\" y=\"10\"><script script=\"\">"
          "<action name=\"click\" script=\"NAV=ROOM_ZI_1\"/></script></properties>"
          "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object>"
          "<object><properties name=\"#camera\" x=\"20\" y=\"20\" sx=\"50\"/></object></resource>"},
         {"data/xml/room_zi_1.xml",
          "<resource><init script=\"PARENT=ROOM\"/><object><properties name=\"box\" x=\"10\" y=\"10\"/>"
          "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object><object><properties name=\"nav_back\">"
          "<script script=\"\"><action name=\"click\" script=\"NAV=PARENT\"/></script></properties></object>"
          "</resource>"},
         {"data/xml/cellar.xml",
          "<resource><init script=\"TRANSITION=1\"/><object><properties name=\"b\" x=\"5\" y=\"5\"/>"
          "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object></resource>"},
         {"data/xml/main.xml", "<items><item name=\"INIT\"/><item name=\"coin\"/></items>"}});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs on the first input only; later inputs reuse the same folder and Lua state.
    static bool ready = PrepareScreens();
    (void)ready;
    ValueStore store;
    store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        // The inner block ends the player's life before UpdateLua below.
        Kite::Player game(nullptr, nullptr);
        game.NewSession(true, false);
        Kite::ScreenSelect& screens = *game.mScreenSelect;
        // Set before Load, so the store is applied to a screen that already has a list. The index
        // needs at least three screens.
        screens.Screens[2].mHOSceneItems = {1, 2};
        screens.Load(store);
        // Whatever number the store holds, the active screen must be a valid index after Load.
        if (screens.ActiveScreenID < 0 || screens.ActiveScreenID >= screens.ScreenCount())
            __builtin_trap();
        // Object a in room and box in room_zi_1 both sit at 10, 10, so the pointer is aimed at an
        // object on either screen.
        game.MouseMove(10, 10);
        game.Update(2);
        game.Draw(nullptr);
        game.MouseDown(10, 10, 1);
        game.MouseUp(10, 10, 1);
        game.Command("hint", "");
        ValueStore again;
        screens.Save(again);
    }
    UpdateLua(1);
    return 0;
}
