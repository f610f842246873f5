// Fuzz target: the GIF reader on arbitrary bytes.
#include "graphics/ImageReaders.h"

#include <cstddef>
#include <cstdint>

// Images above this size only cost time and memory here.
constexpr size_t kMaxFuzzPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto image = Kite::DecodeGif(data, size, kMaxFuzzPixels);
    if (image && image->mDecodedBits) {
        // Touch every pixel so that a wrong size shows.
        volatile uint32_t sum = 0;
        size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
        for (size_t i = 0; i < count; ++i)
            sum = sum + image->mDecodedBits[i];
    }
    return 0;
}
