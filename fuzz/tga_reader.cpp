// Fuzz target: the TGA reader on arbitrary bytes.
#include "graphics/ImageReaders.h"
#include "support/TouchPixels.h"

#include <cstddef>
#include <cstdint>

// Images above this size only cost time and memory here.
constexpr size_t kMaxFuzzPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto image = Kite::DecodeTga(data, size, kMaxFuzzPixels);
    TouchPixels(image.get());
    return 0;
}
