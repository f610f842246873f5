/*
 * Turns a base path without extension into a loaded image: the picture is decoded, merged with an
 * optional alpha mask and uploaded to a texture, then texture, size and pixels are handed over.
 * Apart from dropping mDecodedBits at the start, the target image is changed only after the upload
 * has succeeded, so a failed load leaves its other fields as they were.
 */
#include "base/FileUtil.h"
#include "base/Globals.h"
#include "graphics/Image.h"
#include "graphics/ImageReaders.h"
#include "graphics/ResourceRegistry.h"

#include <algorithm>

using Kite::Image;

namespace {

// The order matters when several files share a base: .jpg wins over .tga, and .tga over .gif. A
// null answer moves on to the next format.
std::unique_ptr<Image> DecodeFirstOf(const std::string& base)
{
    if (auto image = Kite::ReadJpegImage(base + ".jpg"))
        return image;
    if (auto image = Kite::ReadTgaImage(base + ".tga"))
        return image;
    return Kite::ReadGifImage(base + ".gif");
}

// The mask is named like the picture with an underscore added; null means that the picture keeps
// its own alpha.
std::unique_ptr<Image> DecodeMask(const std::string& base)
{
    std::string maskBase = NormalizePath(base);
    if (auto mask = Kite::ReadJpegImage(maskBase + "_.jpg"))
        return mask;
    return Kite::ReadGifImage(maskBase + "_.gif");
}

// The mask's lowest byte (blue; the grey level of a grey mask) becomes the
// alpha of each pixel. A mask of another size counts only where the two
// overlap; elsewhere the pixel keeps its own alpha.
void ApplyMask(uint32_t* pixels, int width, int height, const Image& mask)
{
    int w = std::min(width, mask.mWidth);
    int h = std::min(height, mask.mHeight);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint32_t* maskRow = mask.mDecodedBits.get() + static_cast<size_t>(y) * static_cast<size_t>(mask.mWidth);
        // A mask word of 0xFF808080 turns the pixel 0xFF102030 into 0x80102030.
        for (int x = 0; x < w; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | ((maskRow[x] & 0xFFu) << 24);
    }
}

// A single pixel with alpha 0x7F clears the top bit of the running AND for good, so the final
// comparison fails.
bool AllOpaque(const uint32_t* pixels, size_t count)
{
    uint32_t alpha = 0xFF000000u;
    for (size_t i = 0; i < count; ++i)
        alpha &= pixels[i];
    return alpha == 0xFF000000u;
}

} // namespace

bool ResourceRegistry::LoadImageFile(Image* image, const std::string& base)
{
    if (!image)
        return false;
    image->mDecodedBits.reset();
    if (base.empty())
        return false; // nothing to probe
    std::unique_ptr<Image> decoded = DecodeFirstOf(base);
    if (!decoded || !decoded->mDecodedBits)
        return false;
    int width = decoded->mWidth;
    int height = decoded->mHeight;
    uint32_t* pixels = decoded->mDecodedBits.get();

    if (std::unique_ptr<Image> mask = DecodeMask(base); mask && mask->mDecodedBits)
        ApplyMask(pixels, width, height, *mask);

    if (!gRenderer)
        return false;
    TexturePtr texture(SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture)
        return false;
    if (SDL_UpdateTexture(texture.get(), nullptr, pixels, width * 4) != 0)
        return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);

    image->mTexture = std::move(texture);
    image->mWidth = width;
    image->mHeight = height;
    // Tested after the mask has been merged, so transparency that comes from the mask counts.
    image->bOpaque = AllOpaque(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
    image->mBits = std::move(decoded->mDecodedBits);
    return true;
}
