#pragma once
#include "base/SdlHandles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kite {

// Pixel buffers hold one 32-bit word per pixel, 0xAARRGGBB, rows from the
// top. They come from AllocatePixels and go back through PixelBufferFree.
struct PixelBufferFree {
    void operator()(uint32_t* pixels) const;
};
using PixelBuffer = std::unique_ptr<uint32_t[], PixelBufferFree>;

// An image drawn by the drawing context. An image made by path costs nothing
// until it is first measured or drawn; then it is decoded from its file
// (with an optional alpha mask), committed to a texture and keeps a copy of
// its pixels for hit tests and pixel reads. Release() returns it to that
// unloaded state; the next use decodes it again.
class Image {
public:
    Image() = default;
    explicit Image(std::string path) : mPath(std::move(path)) {}
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The size; an image without texture is loaded first with its own path
    // and answers 0 when that fails.
    virtual int GetWidth();
    virtual int GetHeight();
    // Nothing for an image read from a file; a memory image uploads its pixels.
    virtual void CommitBits() {}

    // The pixel words. A file image loads first and answers null when it
    // cannot be loaded; a memory image gets a buffer of its size to fill.
    uint32_t* GetBits();
    void SetSize(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    // Drops the texture and both pixel buffers; path, id and size stay.
    void Release();
    void ReleaseTexture() { Release(); }

    bool IsLoaded() const { return mTexture != nullptr; }
    SDL_Texture* GetTexture() const { return mTexture.get(); }

    bool bScaleWithWindow = true;
    // Every pixel is opaque (known once the image is loaded from its file):
    // copying it is the same as blending it.
    bool bOpaque = false;
    TexturePtr mTexture;
    PixelBuffer mBits;
    std::string mPath;
    PixelBuffer mDecodedBits; // only in the temporary images of the file readers
    std::string mId;
    int mWidth = 0, mHeight = 0;
    int mPitch = 0;

protected:
    virtual bool IsMemoryImage() const { return false; }
};

// An image whose pixels its owner writes: SetSize, GetBits, write the
// pixels, CommitBits; again write and commit for every new frame.
class MemoryImage : public Image {
public:
    MemoryImage() = default;
    int GetWidth() override { return mWidth; }
    int GetHeight() override { return mHeight; }
    void CommitBits() override;
    // Uploads the pixels of one rectangle only (all of them while there is
    // no texture yet).
    void CommitRect(int x, int y, int width, int height);

protected:
    bool IsMemoryImage() const override { return true; }
};

// Largest side accepted by the readers and for memory images.
constexpr int kMaxImageSide = 16384;

// A new pixel buffer of width x height words, all zero (transparent black),
// or null when a side is 0, negative or above kMaxImageSide, or memory runs out.
// A buffer for width x height pixels, cleared to 0 unless the caller writes
// every pixel itself (cleared = false); null for a side of 0 or less or above
// kMaxImageSide, or when memory runs out. Large buffers are asked for in huge
// pages, and the last large buffer freed is kept for the next large picture
// (a decoded alpha mask is freed as soon as it is merged), so that a big
// picture does not spend its decoding time in page faults.
PixelBuffer AllocatePixels(int width, int height, bool cleared = true);

} // namespace Kite
