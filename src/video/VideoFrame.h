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
    friend class Manager;
    std::vector<unsigned char> mPixels;
    // The decoded Y'CbCr planes, copied off the decoder so that the
    // conversion worker can turn them into mPixels while the decoder goes on.
    std::vector<unsigned char> mPlanes[3];
    int mPlaneStride[3] = {0, 0, 0};
    bool mConverted = false; // mPixels holds the picture
    bool mConverting = false; // queued for or in the conversion worker
    int mWidth = 0;
    int mHeight = 0;
    int mNumber = 0;
    int mPass = 0;
};

} // namespace Kite::Video
