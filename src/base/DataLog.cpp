/*
 * Logs each pair of bad file and reason once, by remembering the reported pairs in a set behind a
 * mutex.
 */
#include "base/DataLog.h"

#include <SDL.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {
// Readers may run on worker threads.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::pair<std::string, std::string>>& Logged()
{
    static std::set<std::pair<std::string, std::string>> logged;
    return logged;
}
} // namespace

void ForgetLoggedBadData()
{
    std::lock_guard lock(LogMutex());
    Logged().clear();
}

void LogBadData(std::string_view file, std::string_view reason)
{
    {
        std::lock_guard lock(LogMutex());
        // A pair already in the set makes emplace report false. The lock ends with this block, so
        // SDL is called without holding it.
        if (!Logged().emplace(std::string(file), std::string(reason)).second)
            return;
    }
    // A string_view need not end in a zero byte, so the lengths are passed as precisions.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%.*s: %.*s", static_cast<int>(file.size()), file.data(),
                static_cast<int>(reason.size()), reason.data());
}
