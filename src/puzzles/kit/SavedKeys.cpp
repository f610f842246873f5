/*
 * Forwards prefix and index unchanged to IndexedKey, which builds the name.
 */
#include "puzzles/kit/SavedKeys.h"

#include "base/StoreKey.h"

namespace Kite::PuzzleKit {

std::string SavedKey(const char* prefix, int index) { return IndexedKey(prefix, index); }

} // namespace Kite::PuzzleKit
