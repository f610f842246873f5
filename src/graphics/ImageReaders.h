#pragma once
#include "graphics/Image.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Kite {

// The image file readers. Each opens the named file through the file layer
// and answers a temporary image whose mWidth, mHeight and mDecodedBits hold
// the pixels (0xAARRGGBB, rows from the top), or null when the file does not
// open, is not of the reader's kind, is damaged beyond use, or has a side of
// 0 or above kMaxImageSide.
std::unique_ptr<Image> ReadJpegImage(const std::string& fileName);
std::unique_ptr<Image> ReadTgaImage(const std::string& fileName);
std::unique_ptr<Image> ReadGifImage(const std::string& fileName);

// A file that opens but does not decode is named in the log with the reason.
//
// The same decoders over an open stream or bytes in memory. The GIF and TGA
// decoders also refuse images of more than maxPixels pixels (the fuzz
// targets keep their inputs small this way). The JPEG decoder names the
// stream in the log as name (nothing is logged for a null name).
std::unique_ptr<Image> DecodeJpegStream(SDL_RWops* stream, const char* name = nullptr);
std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size, size_t maxPixels = SIZE_MAX);
std::unique_ptr<Image> DecodeGif(const uint8_t* data, size_t size, size_t maxPixels = SIZE_MAX);

} // namespace Kite
