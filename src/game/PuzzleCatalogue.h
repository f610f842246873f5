#pragma once
#include <memory>
#include <string>

namespace Kite {

class CEventListener;
class McfFile;

// The puzzle of that catalogue name (case ignored) for a screen's scene;
// null for a name outside the catalogue. The catalogue holds only "empty"
// (a bare listener of kind 0) until the puzzles fill it.
std::unique_ptr<CEventListener> MakePuzzle(const std::string& name, McfFile* scene);

} // namespace Kite
