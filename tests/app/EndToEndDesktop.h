#pragma once
// A virtual X display for the end-to-end runs of the built program: the
// display server, the program started in a game folder of its own, and the
// pointer, keyboard and screen reached through the desktop tools, every
// child started from an argument list (no shell). Every wait is a bounded
// poll on something that can be seen: a window, a file, a pixel.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

// The full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

// The environment of this process without the variables the runs set
// themselves (SDL's, the per-user folder, the display), with the given ones
// added.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra);

// A child process, ended (SIGKILL) and reaped if still running when the
// object goes.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts the program with its standard output and error appended to
    // logPath (or dropped when empty); keepFd, when not -1, stays open in
    // the child as descriptor 3.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
               int keepFd = -1, const std::string& workDir = "");
    bool Running();
    // Sends the signal and waits for the end, at most the given time (then
    // SIGKILL). The exit status as waitpid gives it, or -1.
    int Stop(int signal, std::chrono::milliseconds within);
    pid_t Pid() const { return mPid; }

private:
    pid_t mPid = 0;
    int mStatus = -1;
};

// Runs a short program to its end (at most 20 s) and answers its standard
// output; ok tells whether it exited with 0.
std::string RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool* ok = nullptr);

// Polls until the check answers true or the time runs out.
bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds within,
               std::chrono::milliseconds step = std::chrono::milliseconds(100));

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, row by row
    uint32_t At(int x, int y) const;
};

// Pixel words as the tests compare them.
inline int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
inline int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
inline int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// The display server on a display it picks itself, 1366 x 768, and the
// desktop tools that drive it.
class Desktop {
public:
    explicit Desktop(std::string workDir);
    ~Desktop();

    // The reason the runs cannot happen here (a missing tool), or "".
    static std::string MissingTools();

    bool Start();
    const std::string& Display() const { return mDisplay; }
    std::vector<std::string> Environment(const std::vector<std::string>& extra) const;

    // The program's window (found by its process), and its place on the
    // screen; false while there is none.
    bool FindWindow(pid_t pid);
    // The point of the screen at a point of the game's logical layout.
    void ToScreen(int logicalX, int logicalY, int& x, int& y) const;

    bool MoveTo(int logicalX, int logicalY);
    bool Click(int logicalX, int logicalY);
    // Presses the left button at the first point of the logical layout,
    // moves through the others with it held, each once the game has drawn
    // its cursor there, and lets go at the last. The game reads a press or
    // a release where its pointer is as it takes it: a press that reaches
    // it in one frame with the first move is taken at the second point, and
    // a pointer moved on before the game has taken the release drags on.
    bool Drag(const std::vector<std::pair<int, int>>& path);
    bool Type(const std::string& text);
    bool Key(const std::string& keyName);
    bool Grab(Screenshot& shot);
    // The pixel of the screen at a point of the logical layout (0 when the
    // screen cannot be read).
    uint32_t PixelAt(int logicalX, int logicalY);

    int mLogicalWidth = 1366;
    int mLogicalHeight = 768;

private:
    bool Tool(const std::vector<std::string>& argv, std::string* out = nullptr);
    // Moves the pointer and waits for a frame that has seen it there (no
    // wait when the game has seen it there already).
    bool PointAt(int logicalX, int logicalY);

    std::string mWorkDir;
    std::string mDisplay;
    Child mServer;
    std::string mWindow;
    int mWindowX = 0, mWindowY = 0, mWindowW = 0, mWindowH = 0;
    // Where the pointer was last moved, on the screen, and whether the game
    // has drawn its cursor there since.
    int mPointerX = -1, mPointerY = -1;
    bool mPointerSeen = false;
};

} // namespace e2e
