#pragma once
#include "ClipWriter.h"
#include "Pictures.h"
#include "video/VideoLibrary.h"

#include <string>
#include <vector>

// Helpers of the clip tests: clips made at test time, and waiting for the
// decoding worker without timing anything.
namespace cliptest {

// A clip of the given pictures.
std::string MakeClip(const makeclip::ClipSettings& settings, const std::vector<makeclip::Picture>& pictures);
// A clip of solid pictures, one colour each.
std::string MakeSolidClip(int width, int height, int fps, const std::vector<makeclip::Rgb>& colours,
                          makeclip::ChromaFormat format = makeclip::ChromaFormat::k420, bool audio = false);

// Polls the clip (the clock standing still) until it hands out the picture
// with the given number; null after a generous deadline or when a later
// picture comes instead.
Kite::Video::VideoFrame* AwaitFrame(Kite::Video::VideoClip* clip, int number);
// Polls until the clip is done; false after a generous deadline.
bool AwaitDone(Kite::Video::VideoClip* clip, float step = 0.0f);

struct Pixel {
    int r, g, b;
};
Pixel PixelAt(const Kite::Video::VideoFrame& frame, int x, int y);

} // namespace cliptest
