// Feeds arbitrary bytes to the clip reader as an Ogg Theora file: headers,
// pictures, colour conversion and a rewind, as a playing clip does them.
#include "video/ClipDecoder.h"
#include "video/FrameConverter.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RWopsPtr stream(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!stream)
        return 0;
    Kite::Video::ClipDecoder decoder;
    if (!decoder.Open(std::move(stream)))
        return 0;
    const Kite::Video::PictureFormat format = decoder.Format();
    std::vector<uint8_t> rgb(static_cast<size_t>(format.width) * format.height * 3);
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 32; ++k) {
            if (decoder.DecodeNext() != Kite::Video::ClipDecoder::Result::Picture)
                break;
            if (k % 3 == 0 || !decoder.HasMorePackets())
                Kite::Video::ConvertToRgb(decoder.Picture(), format.chroma, format.width, format.height, rgb.data());
        }
        if (!decoder.Rewind())
            break;
    }
    return 0;
}
