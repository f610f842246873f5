#include "puzzles/kit/PuzzleLog.h"

#include "scene/McfFile.h"

#include <SDL.h>

#include <set>
#include <utility>

namespace Kite::PuzzleKit {

void LogFileProblem(const std::string& file, const std::string& reason)
{
    static std::set<std::pair<std::string, std::string>> logged;
    if (!logged.emplace(file, reason).second)
        return;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", file.c_str(), reason.c_str());
}

void LogSceneProblem(const McfFile* scene, const std::string& reason)
{
    LogFileProblem(scene ? "data/xml/" + scene->mName + ".xml" : std::string("(no scene)"), reason);
}

} // namespace Kite::PuzzleKit
