// A store file of arbitrary bytes read into the gear train of a complete
// gears scene, as a saved game is loaded (scene state first, then the
// puzzle's keys); then a few frames and a save.
#include "base/ValueStore.h"
#include "effects/EventListener.h"
#include "puzzles/PuzzleCatalogue.h"
#include "scene/McfFile.h"
#include "support/FuzzPuzzleScreen.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string GearsScene()
{
    std::string xml = "<resource>";
    auto add = [&](const std::string& name, int x, int y) {
        xml += "<object><properties name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\"/><frame x=\"0\" y=\"0\" w=\"40\" h=\"40\"/></object>";
    };
    for (int n = 1; n <= 17; ++n)
        if (n != 13)
            add("ROD_" + std::to_string(n), 40 * n, 200 + (n % 3) * 40);
    for (const char* gear : {"GEAR_RED", "GEAR_GREEN", "GEAR_BIG_1", "GEAR_BIG_2", "GEAR_BIG_3", "GEAR_SMALL_1",
                             "GEAR_SMALL_2", "GEAR_SMALL_3", "GEAR_SMALL_4"})
        add(gear, 100, 100);
    for (const char* part : {"STATIC", "PANEL", "MESSAGE_PART"})
        add(part, 300, 300);
    return xml + "</resource>";
}

FuzzPuzzleScreen& Screen()
{
    static FuzzPuzzleScreen screen;
    static bool ready = (screen.Prepare("gears"), WriteFuzzFile("data/xml/fuzz.xml", GearsScene()), true);
    (void)ready;
    return screen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzPuzzleScreen& screen = Screen();
    ValueStore store;
    store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    Kite::McfFile scene("fuzz", false);
    scene.LoadImages();
    scene.LoadState(store, 0);
    FuzzPuzzleHost host;
    auto puzzle = Kite::MakeScreenPuzzle("gears", &scene, host);
    puzzle->Load(store);
    for (int i = 0; i < 3; ++i) {
        puzzle->Update(3);
        puzzle->Draw(&screen.dc);
    }
    screen.dc.Flush();
    ValueStore saved;
    puzzle->Save(saved);
    return 0;
}
