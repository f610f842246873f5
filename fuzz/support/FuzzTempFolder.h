#pragma once
// Temporary folders of a fuzz run: made once, removed when the run ends, so
// that no target leaves files behind. The log is kept quiet: every input
// names its bad data once, which would bury libFuzzer's own output.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::vector<std::string>& FuzzTempFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

inline void RemoveFuzzTempFolders()
{
    std::error_code ec;
    // The working directory may be one of them; leave it first.
    std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
    for (const std::string& folder : FuzzTempFolders())
        std::filesystem::remove_all(folder, ec);
}

inline void QuietFuzzLog()
{
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

// A new folder "kite-fuzz-<name>-XXXXXX" in the system's temporary folder.
inline std::string MakeFuzzTempFolder(const std::string& name)
{
    std::string templ = (std::filesystem::temp_directory_path() / ("kite-fuzz-" + name + "-XXXXXX")).string();
    if (!mkdtemp(templ.data()))
        std::abort();
    if (FuzzTempFolders().empty()) {
        std::atexit(RemoveFuzzTempFolders);
        QuietFuzzLog();
    }
    FuzzTempFolders().push_back(templ);
    return templ;
}
