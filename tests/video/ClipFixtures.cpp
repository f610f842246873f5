/*
 * Makes clips in memory and polls a playing clip for its pictures. Decoding runs on worker
 * threads, so a test cannot expect a picture right after moving the clock; the waiting functions
 * repeat update and fetch with short sleeps until the wanted state is there or the deadline
 * passes.
 */
#include "ClipFixtures.h"

#include <chrono>
#include <thread>

namespace cliptest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// Reached only when something fails, since a wait returns as soon as its condition holds.
constexpr auto kDeadline = 20s;

std::string MakeClip(const makeclip::ClipSettings& settings, const std::vector<makeclip::Picture>& pictures)
{
    makeclip::ClipWriter writer(settings);
    for (const auto& p : pictures)
        writer.AddFrame(p.data(), settings.width * 3);
    return writer.Finish();
}

std::string MakeSolidClip(int width, int height, int fps, const std::vector<makeclip::Rgb>& colours,
                          makeclip::ChromaFormat format, bool audio)
{
    makeclip::ClipSettings s;
    s.width = width;
    s.height = height;
    s.fpsNumerator = fps;
    s.format = format;
    s.withAudio = audio;
    std::vector<makeclip::Picture> pictures;
    for (const auto& c : colours)
        pictures.push_back(makeclip::SolidPicture(width, height, c));
    return MakeClip(s, pictures);
}

Kite::Video::VideoFrame* AwaitFrame(Kite::Video::VideoClip* clip, int number)
{
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
        clip->Update(0.0f); // a looping clip wraps once its end is found
        Kite::Video::VideoFrame* f = clip->GetNextFrame();
        // The picture is handed out but not popped; that is left to the caller.
        if (f && f->GetFrameNumber() == number)
            return f;
        if (f && f->GetFrameNumber() > number)
            return nullptr;
        std::this_thread::sleep_for(1ms);
    }
    return nullptr;
}

bool AwaitDone(Kite::Video::VideoClip* clip, float step)
{
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
        clip->Update(step);
        // Pictures are taken as they come, because a clip is not done while its last one is still
        // waiting. With a step of 0 the clock stands still, so pictures due later would not
        // arrive.
        if (clip->GetNextFrame())
            clip->PopFrame();
        if (clip->IsDone())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

Pixel PixelAt(const Kite::Video::VideoFrame& frame, int x, int y)
{
    // Rows are packed at three bytes a pixel: (24, 16) in a picture 48 wide starts at byte (16 *
    // 48 + 24) * 3 = 2376. The position must lie inside the picture, as nothing checks it.
    const unsigned char* p = frame.GetBuffer() + (static_cast<size_t>(y) * frame.GetWidth() + x) * 3;
    return {p[0], p[1], p[2]};
}

} // namespace cliptest
