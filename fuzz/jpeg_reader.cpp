// Fuzz target: the JPEG reader on arbitrary bytes through a memory stream.
#include "graphics/ImageReaders.h"
#include "support/FuzzTempFolder.h"
#include "support/TouchPixels.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (QuietFuzzLog(), true);
    (void)quiet;
    if (size > 1 << 20)
        return 0;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return 0;
    auto image = Kite::DecodeJpegStream(stream, "fuzz.jpg");
    SDL_RWclose(stream);
    TouchPixels(image.get());
    return 0;
}
