/*
 * Tests video clips from file lookup to decoded pixels, on clips encoded during the test plus one
 * shipped with the game. A test opens a clip through a manager, moves its clock with Update, waits
 * for the worker to deliver the picture due, compares pixels and pops it. Pictures carry
 * recognisable colours, so the content as well as the frame number shows which one arrived. The
 * clock is driven by hand, so real time matters only for giving the worker a chance to decode.
 */
#include "ClipFixtures.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace cliptest;
using Kite::Video::Manager;
using Kite::Video::VideoClip;
using Kite::Video::VideoFrame;
using makeclip::ChromaFormat;
using makeclip::Rgb;

namespace {

// Lossy coding and colour conversion shift the values a little. The limit stays below 12, the
// distance between neighbouring greys in GreySteps, so the exact grey of the next picture would
// not pass.
constexpr int kTolerance = 10;

::testing::AssertionResult Near(Pixel got, Rgb want, int tolerance = kTolerance)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The wanted channels are bytes, which a stream would print as characters without the casts.
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

Rgb Grey(int v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)};
}

// Members are destroyed in reverse order, so the manager with its one worker is gone before the
// folder that its clips were read from is removed.
class VideoClipTest : public ::testing::Test {
protected:
    TempGameDir dir;
    Manager manager{1};

    // The file on disk and the name asked for are separate, because the lookup may add to the
    // name. The caller owns the check for null.
    VideoClip* Open(const std::string& file, const std::string& bytes, const std::string& name)
    {
        dir.Write(file, bytes);
        return manager.CreateVideoClip(name);
    }
};

const Rgb kColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {40, 200, 120}};

struct FormatCase {
    ChromaFormat format;
    const char* label;
};

class SolidColours : public VideoClipTest, public ::testing::WithParamInterface<FormatCase> {};

// At 10 pictures a second, picture k is due at k * 0.1 s. The first needs no step, and each later
// one gets exactly one.
TEST_P(SolidColours, DecodeToTheirColours)
{
    std::vector<Rgb> colours(std::begin(kColours), std::end(kColours));
    VideoClip* clip = Open("video/solid.ogv", MakeSolidClip(48, 32, 10, colours, GetParam().format), "video/solid");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), 48);
    EXPECT_EQ(clip->GetHeight(), 32);
    for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
        if (k > 0)
            clip->Update(0.1f);
        VideoFrame* f = AwaitFrame(clip, k);
        ASSERT_NE(f, nullptr) << "picture " << k;
        ASSERT_EQ(f->GetWidth(), 48);
        ASSERT_EQ(f->GetHeight(), 32);
        // The four corners and the centre; columns and rows end at 47 and 31, where a wrong row
        // length or chroma size would show.
        for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {24, 16}, {0, 31}, {47, 31}})
            EXPECT_TRUE(Near(PixelAt(*f, x, y), colours[k])) << "picture " << k << " at " << x << "," << y;
        clip->PopFrame();
    }
    manager.DestroyVideoClip(clip);
}

// The prefix makes the test names end in I420, I422 and I444.
INSTANTIATE_TEST_SUITE_P(Formats, SolidColours,
                         ::testing::Values(FormatCase{ChromaFormat::k420, "420"}, FormatCase{ChromaFormat::k422, "422"},
                                           FormatCase{ChromaFormat::k444, "444"}),
                         [](const auto& info) { return std::string("I") + info.param.label; });

// Picture k is a grey of 10 + 12k, so its content shows which one arrived.
std::vector<Rgb> GreySteps(int count)
{
    // Grey keeps eight bits, so at most 21 steps fit: k = 20 gives 250, and the next would wrap
    // round.
    std::vector<Rgb> v;
    for (int k = 0; k < count; ++k)
        v.push_back(Grey(10 + 12 * k));
    return v;
}

TEST_F(VideoClipTest, PictureKIsDueAtKOverFpsAndLatePicturesAreSkipped)
{
    VideoClip* clip = Open("video/steps.ogv", MakeSolidClip(32, 32, 10, GreySteps(20)), "video/steps");
    ASSERT_NE(clip, nullptr);

    VideoFrame* f = AwaitFrame(clip, 0); // the first picture is due at once
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Near(PixelAt(*f, 5, 5), Grey(10)));
    clip->PopFrame();

    clip->Update(0.05f); // half way to picture 1: nothing new is due
    // Fifty polls a millisecond apart give the worker time to deliver picture 1 too early, if it
    // were going to.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(clip->GetNextFrame(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    clip->Update(0.05f);
    f = AwaitFrame(clip, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Near(PixelAt(*f, 5, 5), Grey(22)));
    clip->PopFrame();

    // Late: at 0.65 s pictures 2 to 5 are overtaken; only newer ones come,
    // ending with 6, the newest due one.
    clip->Update(0.55f);
    int last = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Neither Update nor PopFrame is called here, so passing over the overtaken pictures is left
    // to GetNextFrame. How many of them show up depends on how far the worker has got.
    while (last != 6 && std::chrono::steady_clock::now() < end) {
        if ((f = clip->GetNextFrame())) {
            // Numbers may repeat but not fall, and pictures 0 and 1 are already behind.
            EXPECT_GE(f->GetFrameNumber(), std::max(last, 2));
            last = f->GetFrameNumber();
        }
    }
    ASSERT_EQ(last, 6);
    EXPECT_TRUE(Near(PixelAt(*f, 5, 5), Grey(10 + 12 * 6)));
    clip->PopFrame();
    // The clock stands at 0.65 s and picture 7 is due at 0.7 s.
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.65f);
}

TEST_F(VideoClipTest, NothingAdvancesWhilePaused)
{
    VideoClip* clip = Open("video/steps.ogv", MakeSolidClip(32, 32, 10, GreySteps(10)), "video/steps");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(AwaitFrame(clip, 0), nullptr);
    clip->PopFrame();
    clip->Update(0.1f);
    ASSERT_NE(AwaitFrame(clip, 1), nullptr);
    clip->PopFrame();

    clip->Pause();
    EXPECT_TRUE(clip->IsPaused());
    // The paused clip must drop this step completely. If it were added later, the clock would
    // stand at 0.7 s after the next step and picture 7 would be due instead of 2.
    clip->Update(0.5f);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.1f);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(clip->GetNextFrame(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    clip->Play();
    EXPECT_FALSE(clip->IsPaused());
    clip->Update(0.1f);
    EXPECT_NE(AwaitFrame(clip, 2), nullptr);
}

// Four pictures at 10 a second make a pass of 0.4 s, so step 4 has to show picture 0 again and
// step 9 picture 1.
TEST_F(VideoClipTest, LoopingRewindsTheTimePositionAndShowsThePicturesAgain)
{
    VideoClip* clip = Open("video/loop.ogv", MakeSolidClip(32, 32, 10, GreySteps(4)), "video/loop");
    ASSERT_NE(clip, nullptr);
    clip->SetAutoRestart(true);
    EXPECT_TRUE(clip->GetAutoRestart());
    float before = 0.0f;
    bool wrapped = false;
    for (int step = 0; step < 10; ++step) {
        if (step > 0)
            clip->Update(0.1f);
        VideoFrame* f = AwaitFrame(clip, step % 4);
        ASSERT_NE(f, nullptr) << "step " << step;
        // The position is read after the wait, since the wrap may happen in one of AwaitFrame's
        // zero steps, once the worker has reached the end of the file.
        if (clip->GetTimePosition() < before)
            wrapped = true;
        before = clip->GetTimePosition();
        EXPECT_TRUE(Near(PixelAt(*f, 3, 3), Grey(10 + 12 * (step % 4))));
        clip->PopFrame();
        EXPECT_FALSE(clip->IsDone());
        if (step == 4) { // the wrap: 0.4 s is the clip's length
            EXPECT_TRUE(wrapped);
        }
    }
    // Nine steps of 0.1 s less two passes of 0.4 s leave 0.1 s; the margin covers the rounding of
    // the float sums.
    EXPECT_NEAR(clip->GetTimePosition(), 0.1f, 1e-4);
}

TEST_F(VideoClipTest, ALoopingClipWrapsOverAStepOfManyPasses)
{
    VideoClip* clip = Open("video/loop.ogv", MakeSolidClip(32, 32, 10, GreySteps(4)), "video/loop");
    ASSERT_NE(clip, nullptr);
    clip->SetAutoRestart(true);
    ASSERT_NE(AwaitFrame(clip, 0), nullptr);
    clip->PopFrame();
    clip->Update(0.1f);
    // The clock goes to 10.25 s, which is 25 * 0.4 + 0.25, so picture 2 (due at 0.2 s) is the one
    // to show after the wrap.
    clip->Update(10.15f); // 25 passes of 0.4 s and a quarter second
    // Steps of 0 wrap as soon as the worker has found the clip's end; the
    // pictures of passes left behind may come first.
    VideoFrame* f = nullptr;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        clip->Update(0.0f);
        f = clip->GetNextFrame();
        // The number alone is not enough, as the first pass has a picture 2 as well; the position
        // below 0.4 s shows that the clock has wrapped.
        if (f && f->GetFrameNumber() == 2 && clip->GetTimePosition() < 0.4f)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetFrameNumber(), 2);
    EXPECT_TRUE(Near(PixelAt(*f, 3, 3), Grey(10 + 12 * 2)));
    EXPECT_NEAR(clip->GetTimePosition(), 0.25f, 1e-3);
    EXPECT_FALSE(clip->IsDone());
}

TEST_F(VideoClipTest, DoneOnceTheLastPictureIsShown)
{
    VideoClip* clip = Open("video/three.ogv", MakeSolidClip(32, 32, 10, GreySteps(3)), "video/three");
    ASSERT_NE(clip, nullptr);
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            clip->Update(0.1f);
        ASSERT_NE(AwaitFrame(clip, k), nullptr);
        // A last picture that is waiting but not yet popped keeps the clip from being done.
        EXPECT_FALSE(clip->IsDone());
        clip->PopFrame();
    }
    // The wait uses steps of 0, so the clip must be done at 0.2 s, without its last picture's
    // display time having to run out.
    EXPECT_TRUE(AwaitDone(clip));
    clip->Update(1.0f); // the time goes on, it never goes back
    EXPECT_GT(clip->GetTimePosition(), 0.2f);
}

TEST_F(VideoClipTest, StopGoesBackToTheStartAndPauses)
{
    VideoClip* clip = Open("video/steps.ogv", MakeSolidClip(32, 32, 10, GreySteps(6)), "video/steps");
    ASSERT_NE(clip, nullptr);
    clip->Update(0.3f);
    // Picture 3 is left unpopped on purpose. If it survived the stop, AwaitFrame would meet a
    // number above 0 and return null.
    ASSERT_NE(AwaitFrame(clip, 3), nullptr);
    clip->Stop();
    EXPECT_TRUE(clip->IsPaused());
    EXPECT_EQ(clip->GetTimePosition(), 0.0f);
    clip->Play();
    VideoFrame* f = AwaitFrame(clip, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Near(PixelAt(*f, 3, 3), Grey(10)));
}

// The size of the visible picture and its offset inside the coded frame.
struct CropCase {
    int width, height, offsetX, offsetY;
};

class OddSizes : public VideoClipTest, public ::testing::WithParamInterface<CropCase> {};

// The picture has a different colour in each quadrant: red and green above, blue and white below.
// Reading its four corners therefore checks the position and the size of the crop together.
TEST_P(OddSizes, CropToThePicture)
{
    const CropCase c = GetParam();
    makeclip::ClipSettings s;
    s.width = c.width;
    s.height = c.height;
    s.pictureX = c.offsetX;
    s.pictureY = c.offsetY;
    s.fpsNumerator = 10;
    s.quality = 63;
    VideoClip* clip = Open("video/odd.ogv", MakeClip(s, {makeclip::QuadrantPicture(c.width, c.height)}), "video/odd");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), c.width);
    EXPECT_EQ(clip->GetHeight(), c.height);
    VideoFrame* f = AwaitFrame(clip, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetWidth(), c.width);
    ASSERT_EQ(f->GetHeight(), c.height);
    // The corners of the picture: a crop off by even one pixel row or
    // column would show another quadrant or the coded frame's padding. The
    // coding loses a little more at the picture's edges than inside.
    const int r = c.width - 1, b = c.height - 1, loss = 24;
    EXPECT_TRUE(Near(PixelAt(*f, 0, 0), {255, 0, 0}, loss));
    EXPECT_TRUE(Near(PixelAt(*f, r, 0), {0, 255, 0}, loss));
    EXPECT_TRUE(Near(PixelAt(*f, 0, b), {0, 0, 255}, loss));
    EXPECT_TRUE(Near(PixelAt(*f, r, b), {255, 255, 255}, loss));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddSizes,
                         ::testing::Values(CropCase{33, 17, 0, 0}, CropCase{33, 17, 6, 10}, CropCase{21, 39, 2, 0},
                                           CropCase{50, 30, 8, 4}));

TEST_F(VideoClipTest, AnInterleavedSoundStreamIsIgnored)
{
    std::vector<Rgb> colours = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    std::string bytes = MakeSolidClip(32, 32, 10, colours, ChromaFormat::k420, true);
    // Makes sure the file really contains sound; without it the test would pass and prove nothing.
    ASSERT_NE(bytes.find("vorbis"), std::string::npos);
    VideoClip* clip = Open("video/talk.ogv", bytes, "video/talk");
    ASSERT_NE(clip, nullptr);
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            clip->Update(0.1f);
        VideoFrame* f = AwaitFrame(clip, k);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(Near(PixelAt(*f, 16, 16), colours[k]));
        clip->PopFrame();
    }
    EXPECT_TRUE(AwaitDone(clip));
}

// The damage is either a cut that loses the end of the file or a stretch of wrong bytes in its
// middle.
struct DamageCase {
    const char* label;
    bool truncate;
};

class DamagedClips : public VideoClipTest, public ::testing::WithParamInterface<DamageCase> {};

// Both kinds of damage leave the beginning of the file alone, so the clip must still open. What is
// tested is that playing it comes to an end, or goes on looping, without waiting for pictures that
// cannot be decoded.
TEST_P(DamagedClips, EndInsteadOfHanging)
{
    makeclip::ClipSettings s;
    s.width = 96;
    s.height = 64;
    s.fpsNumerator = 25;
    s.keyframeInterval = 8;
    std::vector<makeclip::Picture> pictures;
    // Noise compresses badly, which keeps the file large enough for the damage to fall among the
    // picture data.
    for (int k = 0; k < 30; ++k)
        pictures.push_back(makeclip::NoisePicture(s.width, s.height, k));
    std::string bytes = MakeClip(s, pictures);
    if (GetParam().truncate) {
        bytes.resize(bytes.size() * 3 / 5);
    } else {
        // Overwrites 400 bytes from the middle on with a fixed pattern, so that each run damages
        // the file in the same way.
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 400; ++i)
            bytes[i] = static_cast<char>(i * 77);
    }
    for (bool loop : {false, true}) {
        VideoClip* clip = Open("video/broken.ogv", bytes, "video/broken");
        ASSERT_NE(clip, nullptr);
        clip->SetAutoRestart(loop);
        // The overwritten clip is expected to finish even with looping switched on; the truncated
        // one finishes only when it plays once.
        if (!loop || !GetParam().truncate) {
            EXPECT_TRUE(AwaitDone(clip, 0.04f)) << (loop ? "looping" : "once");
        } else {
            // A truncated looping clip plays what it has, again and again.
            for (int i = 0; i < 200; ++i) {
                clip->Update(0.04f);
                if (clip->GetNextFrame())
                    clip->PopFrame();
            }
            EXPECT_FALSE(clip->IsDone());
        }
        manager.DestroyVideoClip(clip);
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedClips,
                         ::testing::Values(DamageCase{"Truncated", true}, DamageCase{"Overwritten", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Four ways to have no video: no file, a file of another kind, a clip cut off after 40 bytes, and
// an empty file. Each must give null at creation, not a clip that fails later.
TEST_F(VideoClipTest, NoClipForAMissingFileOrAFileWithoutVideo)
{
    EXPECT_EQ(manager.CreateVideoClip("video/nothing"), nullptr);
    dir.Write("video/text.ogv", "just some text, no pages at all");
    EXPECT_EQ(manager.CreateVideoClip("video/text"), nullptr);
    std::string clip = MakeSolidClip(16, 16, 10, {{1, 2, 3}});
    dir.Write("video/headless.ogv", clip.substr(0, 40));
    EXPECT_EQ(manager.CreateVideoClip("video/headless"), nullptr);
    dir.Write("video/empty.ogv", "");
    EXPECT_EQ(manager.CreateVideoClip("video/empty"), nullptr);
}

TEST_F(VideoClipTest, NamesAreFoundWithTheirExtensionCaseFreeAndInTheAlphaLayout)
{
    dir.Write("video/plain.ogv", MakeSolidClip(16, 16, 10, {{9, 9, 9}}));
    VideoClip* a = manager.CreateVideoClip("Video/PLAIN");
    ASSERT_NE(a, nullptr);
    // The name keeps the spelling that was asked for and gains the extension; it does not take the
    // spelling on disk.
    EXPECT_EQ(a->GetName(), "Video/PLAIN.ogv");
    VideoClip* b = manager.CreateVideoClip("video/plain.ogv");
    EXPECT_NE(b, nullptr);
    manager.DestroyVideoClip(a);
    manager.DestroyVideoClip(b);
}

// The picture has its colour in the upper half and a grey ramp in the lower half. The file name
// ends in an underscore, and the clip must be found both by the name without it and by the full
// file name.
TEST_F(VideoClipTest, AlphaLayoutLowerHalfReadsBackAsItsGreyRamp)
{
    makeclip::ClipSettings s;
    s.width = 64;
    s.height = 64;
    s.fpsNumerator = 10;
    const Rgb colour{200, 60, 30};
    std::string bytes = MakeClip(s, {makeclip::AlphaLayoutPicture(64, 64, colour)});
    for (const char* name : {"video/glow", "video/glow_.ogv"}) {
        VideoClip* clip = Open("video/glow_.ogv", bytes, name);
        ASSERT_NE(clip, nullptr) << name;
        VideoFrame* f = AwaitFrame(clip, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(Near(PixelAt(*f, 10, 10), colour));
        // Row 48 lies in the lower half of the 64 rows. Steps of 7 run from column 0 to 63, so
        // both ends of the ramp are included.
        for (int x = 0; x < 64; x += 7) {
            const int g = makeclip::AlphaRampAt(x, 64);
            EXPECT_TRUE(Near(PixelAt(*f, x, 48), Grey(g))) << "column " << x;
        }
        manager.DestroyVideoClip(clip);
    }
}

// None of the three clips is destroyed by the test. It passes when resetting the manager returns,
// with two workers that may still be decoding.
TEST_F(VideoClipTest, ClipsLeftOpenAreFreedWithTheManager)
{
    auto own = std::make_unique<Manager>(2);
    EXPECT_EQ(own->GetWorkerThreadCount(), 2);
    dir.Write("video/a.ogv", MakeSolidClip(16, 16, 10, GreySteps(12)));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(own->CreateVideoClip("video/a"), nullptr);
    own.reset();
}

// One worker serves both clips. They differ in shape, rate and colours, so a picture delivered to
// the wrong clip would show.
TEST_F(VideoClipTest, ClipsPlayingTogetherEachGetTheirPictures)
{
    const std::vector<Rgb> warmColours = {{250, 120, 20}, {200, 60, 10}, {150, 30, 0}};
    const std::vector<Rgb> coldColours = {{20, 120, 250}, {10, 60, 200}, {0, 30, 150}};
    dir.Write("video/warm.ogv", MakeSolidClip(40, 24, 10, warmColours));
    dir.Write("video/cold.ogv", MakeSolidClip(24, 40, 5, coldColours));
    VideoClip* warm = manager.CreateVideoClip("video/warm");
    VideoClip* cold = manager.CreateVideoClip("video/cold");
    ASSERT_NE(warm, nullptr);
    ASSERT_NE(cold, nullptr);
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // One picture further for each clip: 0.1 s at 10 a second and 0.2 s at 5 a second.
            warm->Update(0.1f);
            cold->Update(0.2f);
        }
        VideoFrame* w = AwaitFrame(warm, k);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(Near(PixelAt(*w, 20, 12), warmColours[k]));
        warm->PopFrame();
        VideoFrame* c = AwaitFrame(cold, k);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(Near(PixelAt(*c, 12, 20), coldColours[k]));
        cold->PopFrame();
    }
    EXPECT_TRUE(AwaitDone(warm));
    EXPECT_TRUE(AwaitDone(cold));
}

// There is nothing to compare here; the test passes when no round crashes or hangs. Large noisy
// pictures and looping keep the worker occupied when the clip is taken away.
TEST_F(VideoClipTest, DestroyingAClipWhileItsPicturesAreDecoded)
{
    makeclip::ClipSettings s;
    s.width = 320;
    s.height = 180;
    std::vector<makeclip::Picture> pictures;
    for (int k = 0; k < 12; ++k)
        pictures.push_back(makeclip::NoisePicture(s.width, s.height, k));
    dir.Write("video/busy.ogv", MakeClip(s, pictures));
    for (int i = 0; i < 20; ++i) {
        VideoClip* clip = manager.CreateVideoClip("video/busy");
        ASSERT_NE(clip, nullptr);
        clip->SetAutoRestart(true);
        // Even rounds destroy the clip at once, odd ones after 1 to 19 ms, so the destruction
        // meets the worker at different points of its work.
        if (i % 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(i));
        manager.DestroyVideoClip(clip);
    }
}

TEST(VideoLibrary, StartsOnceAndShutsDown)
{
    // The library is global to the process, so the test first brings it to a known state.
    ShutdownVideoLibrary();
    EXPECT_EQ(Kite::Video::GetManager(), nullptr);
    StartVideoLibrary(1);
    Manager* m = Kite::Video::GetManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetWorkerThreadCount(), 1);
    StartVideoLibrary(1);
    // A second start must keep the running manager, since clips made from it would otherwise lose
    // their owner.
    EXPECT_EQ(Kite::Video::GetManager(), m);
    ShutdownVideoLibrary();
    EXPECT_EQ(Kite::Video::GetManager(), nullptr);
}


} // namespace

// Plays a clip from the game's own data, so it needs no temporary folder and names the file by its
// full path without the extension.
TEST(GameClips, TheOpeningCutSceneDecodesToItsEnd)
{
    Manager manager(1);
    VideoClip* clip = manager.CreateVideoClip(KITE_GAME_SOURCE_DIR "/video/preintro");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), 640);
    EXPECT_EQ(clip->GetHeight(), 360);
    int shown = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!clip->IsDone() && std::chrono::steady_clock::now() < end) {
        if (clip->GetNextFrame()) {
            ++shown;
            clip->PopFrame();
            // The clock moves by one picture only after a picture has been taken. However slow the
            // decoding, none is overtaken, and the count must come to all 120.
            clip->Update(1.0f / clip->GetFps());
        }
    }
    EXPECT_TRUE(clip->IsDone());
    EXPECT_EQ(shown, 120);
}
