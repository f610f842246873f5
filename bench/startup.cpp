// Start-up time of the game: from starting the process to the title scene's
// "_enter" (goal: 0.1 s). The game runs from a copy of the sample game
// folder whose entries link to the real ones, except that the splash images
// are left out (the splash sequence keeps its timing in the game) and the
// title scene's script also prints a line into "stdout.txt" when "_enter"
// has run, which this program watches for. The game is started with
// posix_spawn (no shell) and stopped once the line is there. Runs on the
// display when there is one (the accelerated renderer, as the game picks
// it), else on SDL's dummy video driver. Figures are medians of the runs.
//
// Beside it, in the same rounds: this program started again as bare SDL
// (video and audio started, the game's centred 1366 x 768 window, the
// renderer the game asks for (the first SDL offers, accelerated where there
// is one), one textured quad presented, then exit), the
// floor that any SDL program pays on this machine before it shows a picture;
// and once more with the window then switched to full screen desktop, the
// request the game makes with its default settings, whose wait for the
// window manager belongs to the floor too (a virtual display without a
// window manager never answers, so SDL waits its whole tenth of a second).
// That full-screen start is the baseline printed beside the goal and the
// ratio; the windowed one is shown as "bare_sdl_windowed_seconds".
#include "BenchRenderer.h"
#include "support/TempGameDir.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Links every entry of `from` into `to`, except the names that skip says to
// leave out (nothing is made for them) or to make as folders of their own.
void LinkEntries(const fs::path& from, const fs::path& to, const std::vector<std::string>& own,
                 bool (*leaveOut)(const std::string&))
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (leaveOut && leaveOut(name))
            continue;
        if (std::find(own.begin(), own.end(), name) != own.end())
            continue;
        fs::create_symlink(entry.path(), to / name);
    }
}

bool IsSplash(const std::string& name) { return name.rfind("splash", 0) == 0; }

struct GameCopy {
    fs::path dir;
    GameCopy()
    {
        char pattern[] = "/tmp/kite-startup-XXXXXX";
        dir = mkdtemp(pattern);
        const fs::path game = KITE_GAME_SOURCE_DIR;
        LinkEntries(game, dir, {"data"}, nullptr);
        LinkEntries(game / "data", dir / "data", {"images", "lua"}, nullptr);
        LinkEntries(game / "data" / "images", dir / "data" / "images", {}, IsSplash);
        LinkEntries(game / "data" / "lua", dir / "data" / "lua", {"mainmenu.lua"}, nullptr);
        WriteTestFile((dir / "data" / "lua" / "mainmenu.lua").string(),
                      ReadTestFile((game / "data" / "lua" / "mainmenu.lua").string()) +
                          "\nlocal benchEnter = class_mainmenu._enter\n"
                          "function class_mainmenu._enter()\n  benchEnter()\n  print(\"entered\")\nend\n");
        fs::copy_file(KITE_GAME_BINARY, dir / "kite");
        fs::create_directories(dir / "user");
    }
    ~GameCopy()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

bool Entered(const fs::path& log)
{
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find("entered") != std::string::npos)
            return true;
    return false;
}

// One start: seconds to "_enter", or a negative value when the game ended or
// took longer than ten seconds.
double StartOnce(const GameCopy& copy)
{
    const fs::path log = copy.dir / "stdout.txt";
    std::error_code ec;
    fs::remove(log, ec);
    std::string program = (copy.dir / "kite").string();
    std::vector<char*> argv{program.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_RENDER_DRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("XDG_DATA_HOME=" + (copy.dir / "user").string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (!std::getenv("DISPLAY"))
        env.push_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = bench::Now();
    pid_t pid;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    double result = -1;
    while (bench::Now() - start < 10.0) {
        if (fs::exists(log) && Entered(log)) {
            result = bench::Now() - start;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return result;
}

std::string gSelf; // this program, for the bare-SDL start

// This program as bare SDL: seconds from its start to its exit. With
// fullscreen, the window is also switched to full screen after its first
// picture, as the game does with its default settings (on X11 SDL then waits
// for the window manager's answer, up to a tenth of a second without one).
double BareSdlOnce(bool fullscreen)
{
    std::string flag = fullscreen ? "--bare-sdl-start-fullscreen" : "--bare-sdl-start";
    std::vector<char*> argv{gSelf.data(), flag.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_AUDIODRIVER=", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
            v.rfind("SDL_RENDER_DRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (!std::getenv("DISPLAY"))
        env.push_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    const double start = bench::Now();
    pid_t pid;
    if (posix_spawn(&pid, gSelf.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? bench::Now() - start : -1;
}

// The bare-SDL start itself (in the child).
int BareSdlStart(bool fullscreen)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0)
        return 1;
    SDL_Rect bounds;
    SDL_GetDisplayBounds(0, &bounds);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1366, 768, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr; // as the game asks
    if (!renderer)
        return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    std::vector<uint32_t> pixels(64 * 64, 0xFF808080u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (fullscreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    _exit(0); // no tear-down: the game's figure stops at the title, too
}

void StartToTitleEnter(benchmark::State& state)
{
    GameCopy copy;
    std::vector<double> times, bare, bareFullscreen;
    for (auto _ : state) {
        const double t = StartOnce(copy);
        if (t < 0) {
            state.SkipWithError("the game did not reach the title scene's _enter within ten seconds");
            return;
        }
        const double b = BareSdlOnce(false);
        const double bf = BareSdlOnce(true);
        if (b < 0 || bf < 0) {
            state.SkipWithError("the bare SDL start failed");
            return;
        }
        times.push_back(t);
        bare.push_back(b);
        bareFullscreen.push_back(bf);
        state.SetIterationTime(t);
    }
    const double median = bench::Median(times);
    state.counters["bare_sdl_windowed_seconds"] = bench::Median(bare);
    state.counters["vs_bare_sdl_windowed"] = median / bench::Median(bare);
    bench::ReportUpperGoalWithBaseline(
        state,
        std::string(std::getenv("DISPLAY") ? "on the display" : "dummy video") +
            ", process start to the title's _enter (medians)",
        median, 0.1, "s", "bare SDL starting, drawing a picture and going full screen as the game does",
        bench::Median(bareFullscreen));
}
BENCHMARK(StartToTitleEnter)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare-sdl-start")
        return BareSdlStart(false);
    if (argc > 1 && std::string(argv[1]) == "--bare-sdl-start-fullscreen")
        return BareSdlStart(true);
    gSelf = fs::canonical("/proc/self/exe").string();
    return bench::RunBenchmarks(argc, argv);
}
