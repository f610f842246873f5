// Plays one catalogue class on a scene of arbitrary bytes. Input: one byte
// choosing the catalogue row, one byte of story flags (see FuzzPuzzleHost),
// a 16-bit little-endian length and that many bytes of scene file, then
// operations of five bytes each (kind, x and y as 16-bit little-endian
// signed numbers): moves, presses, releases, updates, frames, the skip
// button, save and load, instructions and flag changes. Seeds come from
// tools/make-puzzle-fuzz-seeds.py.
#include "base/ValueStore.h"
#include "effects/EventListener.h"
#include "puzzles/PuzzleCatalogue.h"
#include "scene/McfFile.h"
#include "support/FuzzPuzzleScreen.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

FuzzPuzzleScreen& Screen()
{
    static FuzzPuzzleScreen screen;
    static bool ready = (screen.Prepare("puzzles"), true);
    (void)ready;
    return screen;
}

int Signed16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

void DrawFrame(Kite::CEventListener& puzzle, Kite::McfFile& scene, DrawContext& dc)
{
    dc.SetClipRect(0, 0, 1366, 768);
    puzzle.DrawUnderPanel(&dc);
    scene.Draw(&dc, 0);
    puzzle.Draw(&dc);
    scene.Draw(&dc, 1);
    puzzle.DrawOverlay(&dc);
    dc.Flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzPuzzleScreen& screen = Screen();
    if (size < 4)
        return 0;
    const auto rows = Kite::PuzzleCatalogue();
    const Kite::PuzzleRow& row = rows[data[0] % rows.size()];
    FuzzPuzzleHost host;
    host.flags = data[1];
    const size_t length = static_cast<size_t>(data[2] | data[3] << 8);
    if (length > size - 4)
        return 0;
    if (std::FILE* f = std::fopen("data/xml/fuzz.xml", "wb")) {
        std::fwrite(data + 4, 1, length, f);
        std::fclose(f);
    }
    Kite::McfFile scene("fuzz", false);
    scene.LoadImages();
    scene.fOffsetX = 171;
    auto puzzle = Kite::MakeScreenPuzzle(row.name, &scene, host);
    if (!puzzle)
        return 0;
    for (size_t at = 4 + length; at + 5 <= size; at += 5) {
        const int x = Signed16(data + at + 1), y = Signed16(data + at + 3);
        switch (data[at] % 10) {
        case 0: puzzle->MouseMove(x, y); break;
        case 1: puzzle->MouseDown(x, y, 1); break;
        case 2: puzzle->MouseUp(x, y, 1); break;
        case 3:
            scene.Update(static_cast<float>((x & 3) + 1));
            puzzle->Update(static_cast<float>((x & 3) + 1));
            break;
        case 4: DrawFrame(*puzzle, scene, screen.dc); break;
        case 5:
            if (puzzle->CanSkip())
                puzzle->Skip();
            break;
        case 6: {
            ValueStore store;
            puzzle->Save(store);
            ValueStore read;
            read.Parse(store.Serialize());
            puzzle->Load(read);
            break;
        }
        case 7:
            puzzle->GetInstructions();
            puzzle->IsUnsolved();
            puzzle->GetPanelOffsetY();
            break;
        case 8: host.flags ^= 1u << (x & 15); break;
        default:
            // Several updates at once, as after a slow frame.
            for (int i = 0; i < (y & 7) + 1; ++i)
                puzzle->Update(3);
            break;
        }
    }
    return 0;
}
