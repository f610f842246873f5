// The game started as a player would, headless, with the disk audio driver:
// the title's opening video plays (its first frame starts the sound
// "preintro") and ends, after which the title's music plays. The game folder
// is the sample game with its own short opening video, sounds of known
// levels and no splash images; the program is copied into it, since it
// reads its data beside itself.
#include "ClipWriter.h"
#include "Pictures.h"
#include "ToneWriter.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Levels of the two sounds in the output (full scale 32767): the opening
// sound at 0.1 (sounds are panned to the centre, which halves each side),
// the music at 0.5.
constexpr int kPreintroPeak = 1640;
constexpr int kMusicPeak = 16380;

bool Near(int peak, int level) { return peak > level * 7 / 10 && peak < level * 13 / 10; }

// Links every entry of a folder of the sample game, except those skipped.
void LinkEntries(const fs::path& from, const fs::path& to, bool (*skip)(const std::string&))
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (!skip(name))
            fs::create_symlink(entry.path(), to / name);
    }
}

// The loudest sample of each tenth of a second of 16-bit stereo output.
std::vector<int> Peaks(const std::string& raw)
{
    std::vector<int> peaks;
    const size_t window = 4410 * 4;
    for (size_t at = 0; at + window <= raw.size(); at += window) {
        int peak = 0;
        for (size_t i = at; i < at + window; i += 2) {
            const auto v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        peaks.push_back(peak);
    }
    return peaks;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OpeningVideoEndToEnd, ThePreintroPlaysAndEndsThenTheTitleMusicPlays)
{
    TempGameDir dir;
    const fs::path game(dir.Path());
    const fs::path source(KITE_GAME_SOURCE_DIR);
    for (const char* entry : {"default.xml", "en", "properties"})
        fs::create_symlink(source / entry, game / entry);
    LinkEntries(source / "data", game / "data", [](const std::string& n) { return n == "images"; });
    LinkEntries(source / "data" / "images", game / "data" / "images",
                [](const std::string& n) { return n.rfind("splash", 0) == 0; });

    makeclip::ClipSettings clip;
    clip.width = 64;
    clip.height = 36;
    clip.fpsNumerator = 15;
    makeclip::ClipWriter writer(clip);
    for (int k = 0; k < 15; ++k) {
        makeclip::Picture p = makeclip::LanternScene(64, 36, k, 15);
        writer.AddFrame(p.data(), 64 * 3);
    }
    dir.Write("video/preintro.ogv", writer.Finish());
    makeclip::ToneSettings tone;
    tone.seconds = 0.5;
    tone.amplitude = 0.1;
    dir.Write("sounds/preintro.ogg", makeclip::MakeOggTone(tone));
    tone.seconds = 20;
    tone.amplitude = 0.5;
    tone.frequency = 880;
    dir.Write("sounds/music/menu.ogg", makeclip::MakeOggTone(tone));
    fs::copy_file(KITE_EXECUTABLE, game / "kite");
    fs::create_directories(game / "user");

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0)
            env.push_back(v);
    }
    const fs::path output = game / "output.raw";
    for (const char* v : {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=disk"})
        env.push_back(v);
    env.push_back("SDL_DISKAUDIOFILE=" + output.string());
    env.push_back("XDG_DATA_HOME=" + (game / "user").string());
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = (game / "kite").string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // Until the music is heard, or a generous deadline.
    std::vector<int> peaks;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < end) {
        peaks = Peaks(ReadAll(output));
        if (std::any_of(peaks.begin(), peaks.end(), [](int p) { return Near(p, kMusicPeak); }))
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (pid) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_FALSE(peaks.empty()) << "no audio output";
    const auto opening = std::find_if(peaks.begin(), peaks.end(), [](int p) { return Near(p, kPreintroPeak); });
    const auto music = std::find_if(peaks.begin(), peaks.end(), [](int p) { return Near(p, kMusicPeak); });
    ASSERT_NE(opening, peaks.end()) << "the opening video's first frame sound was not heard";
    ASSERT_NE(music, peaks.end()) << "the title's music was not heard";
    EXPECT_LT(opening, music);
    // While the video plays the music is silent.
    EXPECT_TRUE(std::all_of(peaks.begin(), opening, [](int p) { return p < kPreintroPeak / 2; }));
}

} // namespace
