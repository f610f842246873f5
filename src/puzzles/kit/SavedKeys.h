#pragma once
#include <string>

class ValueStore;

namespace Kite::PuzzleKit {

// Saved-key names of a puzzle: "%s_%d" of a prefix and an index, so a
// prefix ending in '_' gives a double underscore ("gear_name__3"). The
// store writes nothing for an empty string or a 0, and reads them back as
// empty and 0.
std::string SavedKey(const char* prefix, int index);
// A number of the store as a whole number: saturating, NaN as 0.
int ReadSavedInt(const ValueStore& store, const std::string& key);

} // namespace Kite::PuzzleKit
