/*
 * Starts child processes with posix_spawn, and on top of them runs an X server and drives a
 * program's window through command-line tools. Desktop::Start has to succeed first, then
 * FindWindow, which stores the window's place and size that ToScreen uses to turn logical points
 * into screen points. Pointer and key calls go through Tool, which runs one short program by way
 * of RunAndRead. Screenshots come back as a dump file that ParseDump turns into pixels, and
 * PointAt compares two of them to learn that the game has drawn its cursor.
 */
#include "EndToEndDesktop.h"
#include "support/Digest.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tries the folders in their order on PATH, and the first one with an executable of that name
// wins. Empty entries are skipped, not taken as the current folder.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        const fs::path candidate = fs::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra)
{
    // A variable the caller gives replaces the one of this process.
    auto given = [&](const std::string& v) {
        // The "=" stays part of the name, so "PATH=" given by the caller does not also replace
        // "PATH_INFO=".
        const std::string name = v.substr(0, v.find('=') + 1);
        for (const std::string& x : extra)
            if (x.rfind(name, 0) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // The filter applies to inherited variables alone; an SDL_ or XDG_DATA_HOME setting in
        // extra is added below and reaches the child.
        if (v.rfind("SDL_", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 && !given(v))
            env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

Child::~Child()
{
    if (mPid > 0)
        Stop(SIGKILL, 5s);
}

// The first argument must be a path to the program, as FindProgram gives it: posix_spawn does not
// search PATH.
bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
                  int keepFd, const std::string& workDir)
{
    // posix_spawn takes pointers to non-const characters, so they point into these copies, which
    // must stay unchanged until the call returns. Both pointer lists end with a null.
    std::vector<std::string> args = argv, vars = env;
    std::vector<char*> argp, envp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added. Descriptor 1 must be open
    // before 2 is made a duplicate of it, which lets output and errors share one append position
    // in the log.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = logPath.empty() ? std::string("/dev/null") : logPath;
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A duplicate does not inherit the close-on-exec flag, so descriptor 3 survives into the
    // program even when keepFd itself is closed there.
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    // Coming after the log is opened, the change of folder leaves a relative logPath resolved
    // against this process's folder.
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const int rc = posix_spawn(&mPid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // A failed spawn may leave the id unspecified; 0 marks that there is no child to signal or
        // wait for.
        mPid = 0;
        return false;
    }
    return true;
}

// Asking also reaps: once the child has ended, its status is kept in mStatus and mPid becomes 0,
// so the id is never used again after the system may have reassigned it. Pid() is 0 from then on.
bool Child::Running()
{
    if (mPid <= 0)
        return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mStatus = status;
        mPid = 0;
        return false;
    }
    return true;
}

// A child that ended by itself gets no signal and its own status is returned. One that never
// started gives -1, and so does one that had to be killed after the time ran out.
int Child::Stop(int signal, std::chrono::milliseconds within)
{
    if (!Running())
        return mStatus;
    kill(mPid, signal);
    if (!WaitUntil([this] { return !Running(); }, within, 20ms)) {
        kill(mPid, SIGKILL);
        int status = 0;
        // This wait may block, since SIGKILL can be neither caught nor ignored.
        waitpid(mPid, &status, 0);
        mPid = 0;
        mStatus = -1;
    }
    return mStatus;
}

// The output goes through a temporary file, not a pipe, so a child that writes a lot cannot stall
// on a full buffer while it is polled. Its error output lands in the same text.
std::string RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool* ok)
{
    char name[] = "/tmp/kite-e2e-out-XXXXXX";
    const int fd = mkstemp(name);
    // mkstemp is needed for the unique name; the child opens the file again by that name.
    if (fd >= 0)
        close(fd);
    int status = -1;
    {
        Child child;
        if (fd >= 0 && child.Start(argv, env, name)) {
            WaitUntil([&] { return !child.Running(); }, 20s, 5ms);
            // For a child that has finished, this just fetches the stored status. One still
            // running after 20 s is killed, and the signal status it leaves makes ok false below.
            status = child.Stop(SIGKILL, 1s);
        }
    }
    std::ifstream in(name, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(name);
    if (ok)
        *ok = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// The check runs at least once, even with no time given, and once more after the last sleep. The
// call can therefore outlast the limit by one step and the length of a check.
bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds within, std::chrono::milliseconds step)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (true) {
        if (check())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(step);
    }
}

// Points off the screen read as 0, the same as black, so CursorPatch can sample past an edge.
uint32_t Screenshot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

namespace {

// The bytes go through uint8_t because char may be signed, and 0xFF would otherwise spread ones
// over the higher bits. The caller must make sure that four bytes are there.
uint32_t Big32(const std::string& b, size_t at)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint8_t>(b[at + 3]);
}

// Counts the zero bits below the mask: 0xFF00 gives 8. An empty mask gives 0, where the loop would
// otherwise never end.
int Shift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// A window dump of the whole screen in its Z format, 24 or 32 bits a
// pixel, as the display server writes it.
bool ParseDump(const std::string& b, Screenshot& shot)
{
    // The header words read below all lie within the first 80 bytes, so this check has to come
    // before them.
    if (b.size() < 100)
        return false;
    const uint32_t headerSize = Big32(b, 0), format = Big32(b, 8), width = Big32(b, 16), height = Big32(b, 20),
                   byteOrder = Big32(b, 28), bitsPerPixel = Big32(b, 44), bytesPerLine = Big32(b, 48),
                   redMask = Big32(b, 56), greenMask = Big32(b, 60), blueMask = Big32(b, 64),
                   colours = Big32(b, 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0 || width > 8192 ||
        height > 8192 || colours > 65536)
        return false;
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 107 bytes
    // and 256 colours put them at 107 + 3072 = 3179.
    const size_t data = static_cast<size_t>(headerSize) + static_cast<size_t>(colours) * 12;
    if (b.size() < data + static_cast<size_t>(bytesPerLine) * height)
        return false;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.assign(static_cast<size_t>(width) * height, 0);
    const size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, not by width times bytes, because a row may end in
            // padding.
            const size_t at = data + static_cast<size_t>(y) * bytesPerLine + x * bytes;
            uint32_t v = 0;
            for (size_t k = 0; k < bytes; ++k) {
                const uint32_t byte = static_cast<uint8_t>(b[at + k]);
                // Order 0 has the lowest byte first: the bytes 33 22 11 (hex) make 0x112233. In
                // the other order the first byte is the highest.
                v |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (bytes - 1 - k));
            }
            const uint32_t r = (v & redMask) >> Shift(redMask), g = (v & greenMask) >> Shift(greenMask),
                           bl = (v & blueMask) >> Shift(blueMask);
            shot.rgb[static_cast<size_t>(y) * width + x] = (r & 0xFF) << 16 | (g & 0xFF) << 8 | (bl & 0xFF);
        }
    return true;
}

} // namespace

Desktop::Desktop(std::string workDir) : mWorkDir(std::move(workDir)) {}

Desktop::~Desktop() { mServer.Stop(SIGTERM, 5s); }

std::string Desktop::MissingTools()
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (FindProgram(tool).empty())
            return std::string(tool) + " is not installed (tools/install-deps.sh installs it)";
    return "";
}

// The server picks a free display number and writes it to the pipe as text ending in a newline.
// Success means that the number arrived, the server still runs and a tool could connect to it.
bool Desktop::Start()
{
    // The server writes the display it chose to the descriptor it is given.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const bool started = mServer.Start({FindProgram("Xvfb"), "-displayfd", "3", "-screen", "0", "1366x768x24",
                                        "-nolisten", "tcp", "-noreset"},
                                       ChildEnvironment({}), mWorkDir + "/xserver.log", fds[1]);
    close(fds[1]);
    std::string number;
    if (started) {
        // Without this a read would block until the server writes, and neither the time limit nor
        // the server's death would be noticed.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        WaitUntil(
            [&] {
                char c = 0;
                while (read(fds[0], &c, 1) == 1) {
                    if (c == '\n')
                        return true;
                    number += c;
                }
                // Gives up early when the server has exited; the test after the loop tells this
                // apart from success.
                return !mServer.Running();
            },
            20s, 20ms);
    }
    close(fds[0]);
    if (number.empty() || !mServer.Running())
        return false;
    mDisplay = ":" + number;
    // Ready once a tool can reach it.
    return WaitUntil([this] { return Tool({FindProgram("xdotool"), "getmouselocation"}); }, 10s);
}

std::vector<std::string> Desktop::Environment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> vars = extra;
    vars.push_back("DISPLAY=" + mDisplay);
    return ChildEnvironment(vars);
}

// The output is handed over even when the tool fails, so callers must go by the result. A tool
// that hangs holds the caller up for about 20 s.
bool Desktop::Tool(const std::vector<std::string>& argv, std::string* out)
{
    bool ok = false;
    const std::string text = RunAndRead(argv, Environment({}), &ok);
    if (out)
        *out = text;
    return ok;
}

// Takes the first visible window the search lists, then reads its geometry from lines such as
// "WIDTH=1366". A window without a positive size counts as not found, so callers can poll this
// until the program has opened one.
bool Desktop::FindWindow(pid_t pid)
{
    std::string found;
    if (!Tool({FindProgram("xdotool"), "search", "--onlyvisible", "--pid", std::to_string(pid)}, &found))
        return false;
    std::stringstream lines(found);
    std::string window;
    if (!std::getline(lines, window) || window.empty())
        return false;
    std::string geometry;
    if (!Tool({FindProgram("xdotool"), "getwindowgeometry", "--shell", window}, &geometry))
        return false;
    std::stringstream values(geometry);
    std::string line;
    int w = 0, h = 0;
    while (std::getline(values, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            mWindowX = v;
        else if (key == "Y")
            mWindowY = v;
        else if (key == "WIDTH")
            w = v;
        else if (key == "HEIGHT")
            h = v;
    }
    if (w <= 0 || h <= 0)
        return false;
    mWindow = window;
    mPointerSeen = false; // a new window has drawn no cursor yet
    mWindowW = w;
    mWindowH = h;
    return true;
}

void Desktop::ToScreen(int logicalX, int logicalY, int& x, int& y) const
{
    // The program maps a window point to mLogical * point / window size;
    // the middle of the window pixels that map onto the logical point.
    const long long w = mWindowW > 0 ? mWindowW : mLogicalWidth, h = mWindowH > 0 ? mWindowH : mLogicalHeight;
    // With a window 683 wide and a logical width of 1366, logical 100 gives 201 * 683 / 2732 = 50,
    // and the program maps 50 back to 100. Before FindWindow has succeeded the sizes are taken as
    // equal.
    x = mWindowX + static_cast<int>((2LL * logicalX + 1) * w / (2LL * mLogicalWidth));
    y = mWindowY + static_cast<int>((2LL * logicalY + 1) * h / (2LL * mLogicalHeight));
}

bool Desktop::MoveTo(int logicalX, int logicalY)
{
    int x = 0, y = 0;
    ToScreen(logicalX, logicalY, x, y);
    // Cleared before the move, so that a failed one does not leave an old sighting in force.
    mPointerSeen = false;
    if (!Tool({FindProgram("xdotool"), "mousemove", std::to_string(x), std::to_string(y)}))
        return false;
    mPointerX = x;
    mPointerY = y;
    return true;
}

namespace {

// A digest of the pixels about a screen point where every cursor of the
// game draws (its hot spot lies on the point).
uint64_t CursorPatch(const Screenshot& shot, int x, int y)
{
    Digest digest;
    // An 11 by 11 grid, every second pixel from 4 before the point to 16 past it.
    for (int dy = -4; dy <= 16; dy += 2)
        for (int dx = -4; dx <= 16; dx += 2)
            digest.Add(shot.At(x + dx, y + dy));
    return digest.Value();
}

} // namespace

bool Desktop::PointAt(int logicalX, int logicalY)
{
    int x = 0, y = 0;
    ToScreen(logicalX, logicalY, x, y);
    // A pointer the game has already drawn its cursor at stays there: no
    // move, and no frame to wait for (its cursor would not change).
    if (mPointerSeen && x == mPointerX && y == mPointerY)
        return true;
    Screenshot before;
    // This picture has to be taken before the move, as the cursor is recognised by the change
    // against it. If it fails, the pointer still moves but nothing is waited for.
    const bool grabbed = Grab(before);
    if (!MoveTo(logicalX, logicalY))
        return false;
    // The game finds what lies under the pointer as it draws a frame, and
    // draws its cursor there in the same frame: the press waits until the
    // cursor shows at the point, however slow the machine (at most a few
    // seconds, for a screen that shows no cursor there).
    if (grabbed)
        mPointerSeen = WaitUntil(
            [&] {
                Screenshot now;
                return Grab(now) && CursorPatch(now, x, y) != CursorPatch(before, x, y);
            },
            5s, 50ms);
    // A cursor that never showed is not a failure here; mPointerSeen stays false, so the next call
    // for the same point moves and waits again.
    return true;
}

// No button is pressed when the pointer could not be placed. A second click on the same point goes
// out at once, if the cursor was seen there.
bool Desktop::Click(int logicalX, int logicalY)
{
    return PointAt(logicalX, logicalY) && Tool({FindProgram("xdotool"), "click", "1"});
}

// A path of one point presses and releases in place; an empty one is refused before anything is
// pressed.
bool Desktop::Drag(const std::vector<std::pair<int, int>>& path)
{
    if (path.empty() || !PointAt(path.front().first, path.front().second) ||
        !Tool({FindProgram("xdotool"), "mousedown", "1"}))
        return false;
    bool moved = true;
    for (size_t i = 1; i < path.size() && moved; ++i)
        moved = PointAt(path[i].first, path[i].second);
    // The button goes up even after a failed move: no press is left held.
    const bool released = Tool({FindProgram("xdotool"), "mouseup", "1"});
    return moved && released;
}

// The "--" ends the tool's options, so a text that begins with a dash is typed as it is.
bool Desktop::Type(const std::string& text)
{
    // The sample's dialogs read one typed character a frame: the letters go
    // slowly enough for a frame between each even on a busy machine, and
    // the next key waits as long.
    const bool ok = Tool({FindProgram("xdotool"), "type", "--delay", "250", "--", text});
    std::this_thread::sleep_for(400ms);
    return ok;
}

bool Desktop::Key(const std::string& keyName) { return Tool({FindProgram("xdotool"), "key", keyName}); }

// Every call overwrites the same file in the work folder. If the tool fails, shot keeps what it
// held before.
bool Desktop::Grab(Screenshot& shot)
{
    const std::string path = mWorkDir + "/screen.xwd";
    if (!Tool({FindProgram("xwd"), "-root", "-silent", "-out", path}))
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseDump(bytes, shot);
}

// Each call takes a whole screenshot, so for several pixels of one moment use a single Grab with
// ToScreen. A result of 0 can also be a black pixel or a point off the screen.
uint32_t Desktop::PixelAt(int logicalX, int logicalY)
{
    Screenshot shot;
    if (!Grab(shot))
        return 0;
    int x = 0, y = 0;
    ToScreen(logicalX, logicalY, x, y);
    return shot.At(x, y);
}

} // namespace e2e
