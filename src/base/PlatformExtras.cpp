/*
 * Hands a file beside the executable to the desktop's opener, and shows system cursors chosen by
 * name. An open request passes the name check, then the file check and, for a shortcut, the
 * address reader; only then is a child process spawned, with a detached thread waiting for it.
 * Cursors are created on first use in a table indexed by SDL's cursor id, which the shutdown
 * function empties again.
 */
#include "base/PlatformExtras.h"
#include "base/DataLog.h"
#include "base/FileUtil.h"

#include <SDL.h>

#include <array>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

bool IsPlainFileName(const std::string& name)
{
    // The empty test comes first because name[0] is read next; the leading '.' rules out hidden
    // files as well as "." and "..".
    if (name.empty() || name[0] == '-' || name[0] == '.')
        return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    // The bytes are taken as unsigned so that those of UTF-8 names, 0x80 and up, are not negative
    // and mistaken for control characters.
    for (unsigned char c : name)
        if (c < 0x20)
            return false;
    return true;
}

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    std::string_view suf(suffix);
    // The length test must come first: with a shorter name the subtraction would wrap and substr
    // would throw.
    return s.size() >= suf.size() && CompareNoCase(s.substr(s.size() - suf.size()), suf) == 0;
}

// The address of a shortcut file's "URL=" line, when it is http or https.
bool ReadShortcutUrl(const std::string& path, std::string& url)
{
    RWopsPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw)
        return false;
    std::string text(4096, '\0');
    // Only the first 4096 bytes are looked at. After a failed read the text is empty, so the loop
    // does not run and the result is false.
    text.resize(SDL_RWread(rw.get(), text.data(), 1, text.size()));
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // The first line starting with exactly "URL=" decides, and later ones are not tried. The
        // address is already stored in url when the result is false, so callers must go by the
        // result.
        if (line.rfind("URL=", 0) == 0) {
            url = line.substr(4);
            std::string lower = StringToLower(url);
            bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
            for (unsigned char c : url)
                if (c <= 0x20 || c == 0x7F)
                    web = false;
            return web;
        }
        pos = end + 1;
    }
    return false;
}

std::string ExecutableFolder()
{
    char* base = SDL_GetBasePath();
    if (!base)
        return "./";
    std::string folder(base);
    // SDL allocates the base path for the caller, so it is freed once copied.
    SDL_free(base);
    return folder;
}

} // namespace

bool ResolveShellTarget(const std::string& folder, const std::string& fileName, std::string& target)
{
    if (!IsPlainFileName(fileName))
        return false;
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (EndsWithNoCase(fileName, ".url")) {
        if (ReadShortcutUrl(path, target))
            return true;
        LogBadData(path, "the shortcut holds no plain http or https address; nothing is opened");
        return false;
    }
    target = path;
    return true;
}

void OpenWithShell(const std::string& fileName)
{
    std::string target;
    if (!ResolveShellTarget(ExecutableFolder(), fileName, target))
        return;
    std::string opener = "xdg-open";
    // The target is one argument of its own, so blanks in a path do not split it; the list must
    // end with null.
    std::array<char*, 3> argv{opener.data(), target.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0)
        return;
    // Reap the opener when it ends, without making the game wait for it.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
}

int SystemCursorForName(const std::string& name)
{
    static const char* const kUp[] = {"up", "left", "right", "rightup", "leftup", "rightdown", "leftdown"};
    for (const char* n : kUp)
        if (CompareNoCase(name, n) == 0)
            return SDL_SYSTEM_CURSOR_SIZENS; // closest to an up arrow
    if (CompareNoCase(name, "down") == 0)
        return SDL_SYSTEM_CURSOR_SIZEALL;
    if (CompareNoCase(name, "hand") == 0 || CompareNoCase(name, "finger") == 0)
        return SDL_SYSTEM_CURSOR_HAND;
    if (CompareNoCase(name, "magnify") == 0 || CompareNoCase(name, "talk") == 0)
        return SDL_SYSTEM_CURSOR_CROSSHAIR; // no question-mark arrow here
    return SDL_SYSTEM_CURSOR_ARROW;
}

namespace {
std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> gSystemCursors{};
}

void SetNamedSystemCursor(const std::string& name)
{
    int id = SystemCursorForName(name);
    // A cursor that could not be created stays null, so the next request tries again and the
    // current cursor remains meanwhile.
    if (!gSystemCursors[id])
        gSystemCursors[id] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(id));
    if (gSystemCursors[id])
        SDL_SetCursor(gSystemCursors[id]);
}

void ShutdownSystemCursors()
{
    for (SDL_Cursor*& c : gSystemCursors) {
        if (c)
            SDL_FreeCursor(c);
        // Clearing the slot keeps a second shutdown from freeing twice and lets a later request
        // create the cursor anew.
        c = nullptr;
    }
}

void SetDesktopWallpaper(const std::string&) {}
