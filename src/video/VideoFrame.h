#pragma once
#include <cstdint>
#include <vector>

namespace Kite::Video {

// What a clip hands out: tightly packed RGB, three bytes per pixel, red
// first, rows top to bottom.
enum class OutputMode { Rgb };

// One decoded picture of a clip.
class VideoFrame {
public:
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    unsigned char* GetBuffer() { return mPixels.data(); }
    const unsigned char* GetBuffer() const { return mPixels.data(); }
    // Position in display order within one pass of the clip (0 is the first
    // picture; a looping clip starts again at 0).
    int GetFrameNumber() const { return mNumber; }

private:
    friend class VideoClip;
    std::vector<unsigned char> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    int mNumber = 0;
    int mPass = 0;
};

} // namespace Kite::Video
