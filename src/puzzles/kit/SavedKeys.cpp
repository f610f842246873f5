#include "puzzles/kit/SavedKeys.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"

namespace Kite::PuzzleKit {

std::string SavedKey(const char* prefix, int index) { return FormatString("%s_%d", prefix, index); }

int ReadSavedInt(const ValueStore& store, const std::string& key) { return TruncToInt(store.ReadNumber(key.c_str())); }

} // namespace Kite::PuzzleKit
