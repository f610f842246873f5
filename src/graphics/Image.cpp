#include "graphics/Image.h"

#include "graphics/DrawContext.h"
#include "graphics/ImageSource.h"
#include "graphics/ResourceRegistry.h"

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
        mTexture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, mWidth, mHeight));
        if (!mTexture)
            return;
        SDL_SetTextureBlendMode(mTexture.get(), SDL_BLENDMODE_BLEND);
        mPitch = mWidth * 4;
    }
    SDL_UpdateTexture(mTexture.get(), nullptr, mBits.get(), mPitch);
}

} // namespace Kite
