// Fuzz target: the JPEG reader on arbitrary bytes through a memory stream.
#include "graphics/ImageReaders.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return 0;
    auto image = Kite::DecodeJpegStream(stream);
    SDL_RWclose(stream);
    if (image && image->mDecodedBits) {
        volatile uint32_t sum = 0;
        size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
        for (size_t i = 0; i < count; ++i)
            sum = sum + image->mDecodedBits[i];
    }
    return 0;
}
