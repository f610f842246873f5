#include "base/DataLog.h"

#include <SDL.h>

#include <set>
#include <string>
#include <utility>

void LogBadData(std::string_view file, std::string_view reason)
{
    static std::set<std::pair<std::string, std::string>> logged;
    if (!logged.emplace(std::string(file), std::string(reason)).second)
        return;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%.*s: %.*s", static_cast<int>(file.size()), file.data(),
                static_cast<int>(reason.size()), reason.data());
}
