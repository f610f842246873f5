#pragma once
#include "base/DataLog.h"

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// In a namespace of its own, so that no test folder's name can clash with it.
namespace testsupport {

struct LoggedLine {
    int category;
    SDL_LogPriority priority;
    std::string message;
};

// Collects what reaches SDL's log while it exists.
class LogCapture {
public:
    // The bad-data log writes each file and reason once per process; a
    // capture that forgets what was written shows a line again even when an
    // earlier test wrote it.
    enum class Written { Kept, Forgotten };

    explicit LogCapture(Written written = Written::Kept)
    {
        if (written == Written::Forgotten)
            ForgetLoggedBadData();
        SDL_LogGetOutputFunction(&mPrevious, &mPreviousData);
        SDL_LogSetOutputFunction(&LogCapture::Record, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(mPrevious, mPreviousData); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The number of lines holding every one of the given texts.
    int Count(std::initializer_list<std::string_view> texts) const
    {
        int n = 0;
        for (const LoggedLine& line : mLines) {
            bool all = true;
            for (std::string_view t : texts)
                all = all && line.message.find(t) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    bool Contains(std::string_view text) const { return Count({text}) > 0; }
    std::string All() const
    {
        std::string out;
        for (const LoggedLine& line : mLines)
            out += line.message + "\n";
        return out;
    }

    std::vector<LoggedLine> mLines;

private:
    static void Record(void* self, int category, SDL_LogPriority priority, const char* message)
    {
        static_cast<LogCapture*>(self)->mLines.push_back({category, priority, message ? message : ""});
    }

    SDL_LogOutputFunction mPrevious = nullptr;
    void* mPreviousData = nullptr;
};

} // namespace testsupport

using testsupport::LogCapture;
using testsupport::LoggedLine;
