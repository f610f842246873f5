/*
 * Redirects SDL's log output into a list for as long as the object lives, then gives it back to
 * the function that had it before.
 */
#pragma once
#include "base/DataLog.h"

#include <SDL.h>

#include <string>
#include <vector>

// Collects the lines that reach SDL's log while it exists.
class NativeLog {
public:
    NativeLog()
    {
        ForgetLoggedBadData();
        // Fetched before the replacement, because the destructor needs the old function and its
        // data.
        SDL_LogGetOutputFunction(&mPrevious, &mPreviousData);
        SDL_LogSetOutputFunction(&NativeLog::Record, this);
    }
    ~NativeLog() { SDL_LogSetOutputFunction(mPrevious, mPreviousData); }
    // SDL keeps this object's address, and a copy's destructor would end the recording early.
    NativeLog(const NativeLog&) = delete;
    NativeLog& operator=(const NativeLog&) = delete;

    // Lines that hold the text.
    int Count(const std::string& text) const
    {
        int n = 0;
        // A line counts once, however often it holds the text.
        for (const std::string& line : mLines)
            n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> mLines;

private:
    static void Record(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<NativeLog*>(self)->mLines.push_back(message);
    }
    SDL_LogOutputFunction mPrevious = nullptr;
    void* mPreviousData = nullptr;
};
