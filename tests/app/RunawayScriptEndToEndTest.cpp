// The built program, headless, in a small game whose first screen starts
// scripts that run themselves over and over (one twice per run in every
// frame, one queued again twice per frame), or whose screen's update
// handler never ends: the limits are named in the log, and SIGTERM (a quit
// request like a window close) still ends the program with its usual exit.
#include "EndToEndDesktop.h"

#include "script/LuaWorkBudget.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The title starts a new game at once; the sample's shared script enters
// the first screen when loading is complete. The screen's actions and its
// script are given.
void WriteRunawayGame(const fs::path& game, const std::string& roomActions, const std::string& roomScript)
{
    auto write = [&game](const std::string& name, const std::string& text) {
        WriteTestFile((game / name).string(), text);
    };
    write("default.xml", "<variables><string name=\"LOCALE\" val=\"en\"/>"
                         "<string name=\"DEFAULT_PLAYER\" val=\"Player\"/></variables>");
    write("en/lang.xml", "<variables/>");
    write("data/lua/common.lua", ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/lua/common.lua"));
    write("data/lua/mainmenu.lua", "class_mainmenu = {}\n"
                                   "function class_mainmenu._enter() cmd('canplay') end\n"
                                   "function class_mainmenu._startgame() cmd('playgame') end\n");
    // The runaway's start is seen as a file the game writes.
    write("data/lua/room.lua", "function started(v) copyfile('default.xml', 'started.xml') end\n" + roomScript);
    write("data/xml/res.xml", "<scripts><script name=\"room\"/></scripts>");
    write("data/xml/room.xml", "<resource><init script=\"\">" + roomActions + "</init></resource>");
    fs::copy_file(KITE_EXECUTABLE, game / "kite");
}

// Starts the game and waits until its first screen has started.
void StartRunawayGame(const TempGameDir& dir, e2e::Child& child, const std::string& output)
{
    const fs::path game = fs::path(dir.Path()) / "game";
    ASSERT_TRUE(child.Start({(game / "kite").string()},
                            e2e::ChildEnvironment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                                   "SDL_RENDER_DRIVER=software", "XDG_DATA_HOME=" + dir.Path() + "/user"}),
                            output));
    ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(game / "started.xml"); }, 180s)) << ReadTestFile(output);
}

TEST(RunawayScriptEndToEnd, TheLimitsAreLoggedAndSigtermEndsTheProgram)
{
    TempGameDir dir;
    const fs::path game = fs::path(dir.Path()) / "game";
    // fill queues itself twice for the next frame; tick runs rec, which
    // runs itself twice, once a frame.
    WriteRunawayGame(game,
                     "<action name=\"ENTER\" script=\"started=1 ACTION=fill ACTION=tick\"/>"
                     "<action name=\"fill\" script=\"DELAY=0 ACTION=fill DELAY=0 ACTION=fill\"/>"
                     "<action name=\"tick\" script=\"DELAY=0 ACTION=tick ACTION=rec\"/>"
                     "<action name=\"rec\" script=\"ACTION=rec ACTION=rec\"/>",
                     "");
    const std::string output = dir.Path() + "/output.txt";
    e2e::Child child;
    ASSERT_NO_FATAL_FAILURE(StartRunawayGame(dir, child, output));
    auto logged = [&output](const char* text) { return ReadTestFile(output).find(text) != std::string::npos; };
    EXPECT_TRUE(e2e::WaitUntil(
        [&] { return logged("screen ROOM: action \"rec\" ran 100000 commands") && logged("screen ROOM: the delay queue"); },
        60s))
        << ReadTestFile(output);
    ASSERT_TRUE(child.Running()) << ReadTestFile(output);
    const int status = child.Stop(SIGTERM, 60s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << ReadTestFile(output);
}

// The screen's update handler never ends: it is stopped in every frame, so
// the frames go on and SIGTERM ends the program.
TEST(RunawayScriptEndToEnd, AnUpdateHandlerThatNeverEndsIsStoppedAndSigtermEndsTheProgram)
{
    TempGameDir dir;
    const fs::path game = fs::path(dir.Path()) / "game";
    WriteRunawayGame(game, "<action name=\"ENTER\" script=\"started=1\"/>",
                     "class_room = {} function class_room._update() while true do end end\n");
    const std::string output = dir.Path() + "/output.txt";
    e2e::Child child;
    ASSERT_NO_FATAL_FAILURE(StartRunawayGame(dir, child, output));
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            return ReadTestFile(output).find("class_room._update: ran " + std::to_string(kLuaInstructionBudget) +
                                             " Lua instructions") != std::string::npos;
        },
        180s))
        << ReadTestFile(output);
    ASSERT_TRUE(child.Running()) << ReadTestFile(output);
    const int status = child.Stop(SIGTERM, 60s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << ReadTestFile(output);
}

} // namespace
