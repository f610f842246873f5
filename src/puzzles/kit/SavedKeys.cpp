#include "puzzles/kit/SavedKeys.h"

#include "base/StoreKey.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"

namespace Kite::PuzzleKit {

std::string SavedKey(const char* prefix, int index) { return IndexedKey(prefix, index); }

int ReadSavedInt(const ValueStore& store, const std::string& key) { return TruncToInt(store.ReadNumber(key)); }

} // namespace Kite::PuzzleKit
