#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Kite {

class CEventListener;
class McfFile;
class PuzzleHost;

// Builds one catalogue class for a scene; variant is the row's extra
// argument (only the lock rows use it).
using PuzzleFactory = std::unique_ptr<CEventListener> (*)(McfFile* scene, PuzzleHost& host, int variant);

// One row of the puzzle catalogue. A row whose class is not built yet has
// no factory: its name makes nothing (logged once).
struct PuzzleRow {
    const char* name;
    const char* className;
    int kind;
    int variant;
    PuzzleFactory make;
};

// The 68 rows in their order; names are matched ignoring case, whole name
// against whole name, the first match wins.
std::span<const PuzzleRow> PuzzleCatalogue();
const PuzzleRow* FindPuzzleRow(std::string_view name);

// Makes the class of the first row that matches, for the scene, with its
// kind code set. "empty" makes a bare listener of kind 0. Other names, rows
// not built yet and a null scene make nothing.
std::unique_ptr<CEventListener> CreatePuzzle(std::string_view name, McfFile* scene, PuzzleHost& host);

// The construction step of the PUZZLE command: one number r is drawn from
// the game generator, the generator is seeded with 101, the puzzle is made
// and gets the name as written, and the generator is seeded with r. So a
// puzzle always starts from the same layout, and the numbers drawn after it
// do not depend on how many the construction drew.
std::unique_ptr<CEventListener> MakeScreenPuzzle(const std::string& name, McfFile* scene, PuzzleHost& host);

} // namespace Kite
