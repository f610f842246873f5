/*
 * Gives an image its size and pixels on demand, and uploads pixels that the program writes itself.
 * The getters of a file image go through ResourceRegistry::LoadImageFile, which fills texture,
 * size and mBits together; a memory image allocates mBits in GetBits and gets its texture at its
 * first successful commit. Release() drops both, so a pointer from GetBits is valid only until
 * then.
 */
#include "graphics/Image.h"

#include "graphics/DrawContext.h"
#include "graphics/ImageSource.h"
#include "graphics/ResourceRegistry.h"

#include <algorithm>
#include <new>

namespace Kite {

Image::~Image()
{
    Release();
    if (ImageSource* source = ImageSource::Installed())
        source->ForgetImage(this);
}

int Image::GetWidth()
{
    // The texture, not mWidth, tells whether the image is loaded, because Release() keeps the
    // size. A failed load is tried again at the next call.
    if (!mTexture && !ResourceRegistry::LoadImageFile(this, mPath))
        return 0;
    return mWidth;
}

int Image::GetHeight()
{
    if (!mTexture && !ResourceRegistry::LoadImageFile(this, mPath))
        return 0;
    return mHeight;
}

uint32_t* Image::GetBits()
{
    if (mBits)
        return mBits.get();
    // For a file image these calls load it and fill mBits, hence the second test below.
    int width = GetWidth();
    int height = GetHeight();
    if (mBits)
        return mBits.get();
    if (!IsMemoryImage())
        return nullptr; // a file image that cannot be loaded has no pixels
    mBits = AllocatePixels(width, height);
    return mBits.get();
}

void Image::Release()
{
    if (gDrawContext)
        gDrawContext->ForgetImage(this);
    mTexture.reset();
    mBits.reset();
    mDecodedBits.reset();
}

void MemoryImage::CommitBits()
{
    if (!mBits || mWidth <= 0 || mHeight <= 0)
        return;
    if (!mTexture) {
        const ImageSource* source = ImageSource::Installed();
        SDL_Renderer* renderer = source ? source->GetImageRenderer() : nullptr;
        if (!renderer)
            return;
        // Texture size and mPitch are fixed here, so a changed size needs Release() before the
        // next GetBits and commit.
        mTexture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, mWidth, mHeight));
        if (!mTexture)
            return;
        SDL_SetTextureBlendMode(mTexture.get(), SDL_BLENDMODE_BLEND);
        mPitch = mWidth * 4;
    }
    SDL_UpdateTexture(mTexture.get(), nullptr, mBits.get(), mPitch);
}

void MemoryImage::CommitRect(int x, int y, int width, int height)
{
    if (!mTexture) {
        CommitBits();
        return;
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // On a wide enough image, x = -5 with width 20 gives x0 = 0 and x1 = 15, so 15 columns are
    // uploaded.
    const int x1 = std::min(x + width, mWidth), y1 = std::min(y + height, mHeight);
    if (!mBits || x0 >= x1 || y0 >= y1)
        return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateTexture(mTexture.get(), &rect, mBits.get() + static_cast<size_t>(y0) * static_cast<size_t>(mWidth) + x0,
                      mWidth * 4);
}

} // namespace Kite
