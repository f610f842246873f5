/*
 * Turns a scene into the path of its XML file, or "(no scene)" when it is null, and passes path
 * and reason to LogBadData.
 */
#include "puzzles/kit/PuzzleLog.h"

#include "base/DataLog.h"
#include "scene/McfFile.h"

namespace Kite::PuzzleKit {

void LogFileProblem(const std::string& file, const std::string& reason) { LogBadData(file, reason); }

void LogSceneProblem(const McfFile* scene, const std::string& reason)
{
    LogFileProblem(scene ? "data/xml/" + scene->mName + ".xml" : std::string("(no scene)"), reason);
}

} // namespace Kite::PuzzleKit
