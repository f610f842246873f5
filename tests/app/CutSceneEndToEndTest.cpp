// The sample game's videos and music through the built program under a
// virtual display, its sound written by the disk audio driver: the title's
// opening video plays and ends, a new game's opening cut-scene shows its
// subtitle and speaks its voice-over, its skip button is offered and
// clicked, and the hall's own music is heard once the hall is entered.
// Every sound of the sample is made silent here except a few steady tones
// of known levels.
#include "ClipWriter.h"
#include "Pictures.h"
#include "SampleTitleRun.h"
#include "ToneWriter.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace e2e::sample;

// Levels in the output (full scale 32767): music plays at its own level,
// sounds are panned to the middle, which halves each side.
constexpr double kMenuAmplitude = 0.3, kHallAmplitude = 0.6, kVoiceAmplitude = 0.4;
constexpr int kMenuPeak = static_cast<int>(kMenuAmplitude * 32767);
constexpr int kHallPeak = static_cast<int>(kHallAmplitude * 32767);
constexpr int kVoicePeak = static_cast<int>(kVoiceAmplitude * 32767 / 2);

bool NearLevel(int peak, int level) { return peak > level * 7 / 10 && peak < level * 13 / 10; }

// White letters on the line where the cut-scene's subtitles stand.
int SubtitleInk(const e2e::Screenshot& shot)
{
    int ink = 0;
    for (int y = 615; y < 655; ++y)
        for (int x = 383; x < 983; ++x) {
            const uint32_t p = shot.At(x, y);
            ink += Red(p) > 230 && Green(p) > 230 && Blue(p) > 230;
        }
    return ink;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The loudest sample of each tenth of a second of 16-bit stereo output at
// 44.1 kHz, from a byte offset on.
std::vector<int> Peaks(const std::string& raw, size_t from = 0)
{
    std::vector<int> peaks;
    const size_t window = 4410 * 4;
    from -= from % 4;
    for (size_t at = from; at + window <= raw.size(); at += window) {
        int peak = 0;
        for (size_t i = at; i < at + window; i += 2) {
            const auto v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        peaks.push_back(peak);
    }
    return peaks;
}

bool Heard(const std::vector<int>& peaks, int level)
{
    return std::any_of(peaks.begin(), peaks.end(), [level](int p) { return NearLevel(p, level); });
}

class CutSceneEndToEnd : public SampleRun {
protected:
    void SetUp() override
    {
        SampleRun::SetUp();
        if (!Ready())
            return;
        Silence(game->Path() / "sounds");
        Tone("sounds/music/menu.ogg", kMenuAmplitude, 20, 660);
        Tone("sounds/music/hall.ogg", kHallAmplitude, 20, 880);
        Tone("sounds/voiceovers/welcome.ogg", kVoiceAmplitude, 3, 440);
        LongIntro();
        output = fs::path(dir.Path()) / "output.raw";
    }

    // The opening cut-scene made a minute long: the hall can then only come
    // through the skip button within the wait below.
    void LongIntro()
    {
        makeclip::ClipSettings clip;
        clip.width = 64;
        clip.height = 36;
        clip.fpsNumerator = 2;
        makeclip::ClipWriter writer(clip);
        for (int k = 0; k < 120; ++k) {
            makeclip::Picture p = makeclip::DawnScene(64, 36, k, 120);
            writer.AddFrame(p.data(), 64 * 3);
        }
        std::ofstream(game->Path() / "video/intro.ogv", std::ios::binary | std::ios::trunc) << writer.Finish();
    }

    // Every Ogg sound of the sample made a short silence.
    void Silence(const fs::path& folder)
    {
        makeclip::ToneSettings silent;
        silent.seconds = 0.5;
        silent.amplitude = 0;
        const std::string bytes = makeclip::MakeOggTone(silent);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".ogg")
                std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    void Tone(const std::string& relative, double amplitude, double seconds, double frequency)
    {
        makeclip::ToneSettings tone;
        tone.amplitude = amplitude;
        tone.seconds = seconds;
        tone.frequency = frequency;
        std::ofstream(game->Path() / relative, std::ios::binary | std::ios::trunc) << makeclip::MakeOggTone(tone);
    }

    fs::path output;
};

TEST_F(CutSceneEndToEnd, TheOpeningVideoTheCutSceneAndTheHallsMusic)
{
    ASSERT_TRUE(program.Start(game->Command(),
                              game->Environment(*desktop, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output.string()}),
                              dir.Path() + "/game.log", -1, game->Path().string()));
    ASSERT_TRUE(e2e::WaitUntil([&] { return desktop->FindWindow(program.Pid()) || !program.Running(); }, 20s));
    ASSERT_TRUE(program.Running()) << "the game ended by itself";

    // The opening video shows before the title, then ends by itself; the
    // title's music is silent until then.
    bool videoSeen = false;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            e2e::Screenshot shot;
            if (!desktop->Grab(shot))
                return false;
            if (TitleShown(shot.At(kMoon.x, kMoon.y)))
                return true;
            for (int y = 100; y < 700 && !videoSeen; y += 50)
                for (int x = 100; x < 1300 && !videoSeen; x += 50)
                    videoSeen = Red(shot.At(x, y)) + Green(shot.At(x, y)) + Blue(shot.At(x, y)) > 60;
            return false;
        },
        40s, 200ms))
        << "the title did not show";
    EXPECT_TRUE(videoSeen) << "no frame of the opening video was seen";
    ASSERT_TRUE(e2e::WaitUntil([&] { return Heard(Peaks(ReadAll(output)), kMenuPeak); }, 15s))
        << "the title's music was not heard";

    // A new player, and a new game: its opening cut-scene speaks and shows
    // its first subtitle; the skip button is offered.
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Bea", game->UserFile("0.profile")));
    const size_t beforePlay = ReadAll(output).size();
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(Await(kSkip, SkipShown, 30s)) << "no skip button";
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            e2e::Screenshot shot;
            return desktop->Grab(shot) && SubtitleInk(shot) > 200;
        },
        10s, 200ms))
        << "no subtitle";
    ASSERT_TRUE(e2e::WaitUntil([&] { return Heard(Peaks(ReadAll(output), beforePlay), kVoicePeak); }, 15s))
        << "the voice-over was not heard";
    const std::vector<int> duringCutScene = Peaks(ReadAll(output), beforePlay);
    EXPECT_FALSE(Heard(duringCutScene, kHallPeak)) << "the cut-scene mutes the music";
    // The click on the skip button; the hall shows once the cut-scene has
    // gone, long before the minute-long clip would end.
    ASSERT_TRUE(desktop->Click(kSkip.x, kSkip.y));
    ASSERT_TRUE(Await(kHallWall, HallShown, 20s)) << "the hall did not show: the skip was lost";

    // The hall's entry in the scheme: its music.
    const size_t inHall = ReadAll(output).size();
    EXPECT_TRUE(e2e::WaitUntil([&] { return Heard(Peaks(ReadAll(output), inHall), kHallPeak); }, 20s))
        << "the hall's music was not heard";

    Terminate();
}

} // namespace
