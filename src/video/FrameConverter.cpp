/*
 * Turns planar Y'CbCr pictures into packed RGB through libyuv, with one conversion routine per
 * chroma layout; ChromaHeight gives the matching number of chroma rows.
 */
#include "video/FrameConverter.h"

#include <libyuv.h>

namespace Kite::Video {

void ConvertToRgb(const th_ycbcr_buffer& p, th_pixel_fmt chroma, int width, int height, uint8_t* rgb)
{
    // "RAW" is the byte order red, green, blue in memory.
    const int stride = width * 3;
    switch (chroma) {
    case TH_PF_444:
        libyuv::I444ToRAW(p[0].data, p[0].stride, p[1].data, p[1].stride, p[2].data, p[2].stride, rgb, stride,
                          width, height);
        break;
    case TH_PF_422:
        libyuv::I422ToRAW(p[0].data, p[0].stride, p[1].data, p[1].stride, p[2].data, p[2].stride, rgb, stride,
                          width, height);
        break;
    // 4:2:0 arrives here, the one layout left of the three that ClipDecoder accepts.
    default:
        libyuv::I420ToRAW(p[0].data, p[0].stride, p[1].data, p[1].stride, p[2].data, p[2].stride, rgb, stride,
                          width, height);
        break;
    }
}

// Rounds up for 4:2:0, so 481 rows need 241 chroma rows.
int ChromaHeight(th_pixel_fmt chroma, int height) { return chroma == TH_PF_420 ? (height + 1) / 2 : height; }

} // namespace Kite::Video
