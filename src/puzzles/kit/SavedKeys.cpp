#include "puzzles/kit/SavedKeys.h"

#include "base/FileUtil.h"

namespace Kite::PuzzleKit {

std::string SavedKey(const char* prefix, int index) { return FormatString("%s_%d", prefix, index); }

} // namespace Kite::PuzzleKit
