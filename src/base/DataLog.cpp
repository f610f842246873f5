#include "base/DataLog.h"

#include <SDL.h>

#include <set>
#include <string>
#include <utility>

namespace {
std::set<std::pair<std::string, std::string>>& Logged()
{
    static std::set<std::pair<std::string, std::string>> logged;
    return logged;
}
} // namespace

void ForgetLoggedBadData() { Logged().clear(); }

void LogBadData(std::string_view file, std::string_view reason)
{
    if (!Logged().emplace(std::string(file), std::string(reason)).second)
        return;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%.*s: %.*s", static_cast<int>(file.size()), file.data(),
                static_cast<int>(reason.size()), reason.data());
}
