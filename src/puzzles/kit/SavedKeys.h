#pragma once
// Saved numbers are read with ReadSavedInt (base/SavedReads.h): saturating,
// NaN as 0, corrections logged with the store's file.
#include "base/SavedReads.h"

#include <string>

namespace Kite::PuzzleKit {

// Saved-key names of a puzzle: "%s_%d" of a prefix and an index, so a
// prefix ending in '_' gives a double underscore ("gear_name__3"). The
// store writes nothing for an empty string or a 0, and reads them back as
// empty and 0.
std::string SavedKey(const char* prefix, int index);

} // namespace Kite::PuzzleKit
