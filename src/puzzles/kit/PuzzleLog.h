#pragma once
#include <string>

namespace Kite {
class McfFile;
}

namespace Kite::PuzzleKit {

// Bad content met by a puzzle (a missing object, a name that fits no
// pattern, a saved entry out of range): one warning on SDL's log naming the
// scene file and the reason, once per file and reason (LogBadData).
void LogSceneProblem(const McfFile* scene, const std::string& reason);
// The same for a file of another kind (a store, a picture).
void LogFileProblem(const std::string& file, const std::string& reason);

} // namespace Kite::PuzzleKit
