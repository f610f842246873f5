// The first image of a GIF file, with its own LZW decoder.
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "graphics/ImageReaders.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kStackSize = kMaxCodes + 1;

// Bytes of the file with a read position; reads past the end fail.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Byte(uint8_t& out)
    {
        if (mPos >= mSize)
            return false;
        out = mData[mPos++];
        return true;
    }
    bool Word(int& out)
    {
        if (mPos > mSize || mSize - mPos < 2)
            return false;
        out = mData[mPos] | (mData[mPos + 1] << 8);
        mPos += 2;
        return true;
    }
    // Copies up to count bytes; answers how many there were.
    size_t Bytes(uint8_t* out, size_t count)
    {
        size_t n = mPos < mSize ? std::min(count, mSize - mPos) : 0;
        for (size_t i = 0; i < n; ++i)
            out[i] = mData[mPos + i];
        mPos += n;
        return n;
    }
    void Skip(size_t count) { mPos = mSize - mPos < count ? mSize : mPos + count; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// A palette is always 256 entries; those the file does not fill stay
// opaque black, so no pixel index can reach beyond it.
using Palette = std::array<uint32_t, 256>;

void ReadColourTable(ByteReader& in, int entries, Palette& palette)
{
    palette.fill(0xFF000000u);
    for (int i = 0; i < entries; ++i) {
        uint8_t rgb[3];
        if (in.Bytes(rgb, 3) != 3)
            return;
        palette[static_cast<size_t>(i)] = 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
    }
}

// Reads the data sub-blocks of an extension up to the empty one. For a
// graphic control extension, a transparent index is taken from the last
// non-empty sub-block when it is long enough and its flag bit is set.
void ReadExtension(ByteReader& in, bool graphicControl, int& transparentIndex)
{
    uint8_t last[256];
    size_t lastSize = 0;
    for (;;) {
        uint8_t count;
        if (!in.Byte(count) || count == 0)
            break;
        uint8_t block[256];
        size_t got = in.Bytes(block, count);
        if (got > 0) {
            for (size_t i = 0; i < got; ++i)
                last[i] = block[i];
            lastSize = got;
        }
        if (got < count)
            break;
    }
    if (graphicControl && lastSize >= 4 && (last[0] & 1))
        transparentIndex = last[3];
}

// Yields the output rows in file order, or in the four passes of an
// interlaced image.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : mHeight(height), mInterlaced(interlaced) {}
    // The next row, or -1 when every row has been handed out.
    int Next()
    {
        if (!mInterlaced)
            return mRow < mHeight ? mRow++ : -1;
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        while (mPass < 4) {
            if (!mStarted) {
                mRow = kStart[mPass];
                mStarted = true;
            } else {
                mRow += kStep[mPass];
            }
            if (mRow < mHeight)
                return mRow;
            ++mPass;
            mStarted = false;
        }
        return -1;
    }

private:
    int mHeight;
    bool mInterlaced;
    int mRow = 0;
    int mPass = 0;
    bool mStarted = false;
};

// LZW decoding of the image data into width x height pixels. Decoding ends
// quietly at the end code, at the end of the data or at a code that cannot
// be valid; pixels not reached keep their value.
void DecodeLzw(ByteReader& in, int minCodeSize, const Palette& palette, int transparentIndex,
               uint32_t* pixels, int width, int height, bool interlaced)
{
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kStackSize> stack{};
    uint8_t block[256];

    const int clear = 1 << minCodeSize;
    const int endCode = clear + 1;
    int available = clear + 2;
    int old = -1;
    int codeSize = minCodeSize + 1;
    int codeMask = (1 << codeSize) - 1;
    for (int code = 0; code < clear; ++code) {
        prefix[static_cast<size_t>(code)] = 0;
        suffix[static_cast<size_t>(code)] = static_cast<uint8_t>(code);
    }
    uint32_t bits = 0;
    int bitCount = 0;
    size_t blockLeft = 0, blockPos = 0;
    int first = 0;
    int top = 0; // pixel stack depth

    // Every pixel word, with the transparent index turned to transparent black.
    std::array<uint32_t, 256> colours = palette;
    if (transparentIndex >= 0 && transparentIndex < 256)
        colours[static_cast<size_t>(transparentIndex)] = 0;

    RowOrder rows(height, interlaced);
    for (int row = rows.Next(); row >= 0; row = rows.Next()) {
        uint32_t* out = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            while (top == 0) {
                while (bitCount < codeSize) {
                    if (blockLeft == 0) {
                        uint8_t count = 0;
                        in.Byte(count); // a failed read counts as 0
                        if (count == 0)
                            return;
                        blockLeft = in.Bytes(block, count);
                        blockPos = 0;
                        if (blockLeft == 0)
                            return;
                    }
                    bits |= uint32_t(block[blockPos++]) << bitCount;
                    --blockLeft;
                    bitCount += 8;
                }
                int code = static_cast<int>(bits & static_cast<uint32_t>(codeMask));
                bits >>= codeSize;
                bitCount -= codeSize;

                if (code > available || code == endCode)
                    return;
                if (code == clear) {
                    codeSize = minCodeSize + 1;
                    codeMask = (1 << codeSize) - 1;
                    available = clear + 2;
                    old = -1;
                    continue;
                }
                if (old < 0) {
                    // The first code after a clear must be a plain index; any
                    // other would refer to a table entry that does not exist.
                    if (code >= clear)
                        return;
                    stack[static_cast<size_t>(top++)] = suffix[static_cast<size_t>(code)];
                    old = code;
                    first = code;
                    continue;
                }
                const int incoming = code;
                if (code >= available) {
                    stack[static_cast<size_t>(top++)] = static_cast<uint8_t>(first);
                    code = old;
                }
                while (code >= clear) {
                    if (top >= kStackSize - 1)
                        return;
                    stack[static_cast<size_t>(top++)] = suffix[static_cast<size_t>(code)];
                    code = prefix[static_cast<size_t>(code)];
                }
                first = suffix[static_cast<size_t>(code)];
                stack[static_cast<size_t>(top++)] = static_cast<uint8_t>(first);
                // A full table keeps decoding with the entries it has.
                if (available < kMaxCodes) {
                    prefix[static_cast<size_t>(available)] = static_cast<uint16_t>(old);
                    suffix[static_cast<size_t>(available)] = static_cast<uint8_t>(first);
                    ++available;
                    if ((available & codeMask) == 0 && available < kMaxCodes) {
                        ++codeSize;
                        codeMask += available;
                    }
                }
                old = incoming;
            }
            out[x] = colours[stack[static_cast<size_t>(--top)]];
        }
    }
}

} // namespace

namespace Kite {

std::unique_ptr<Image> DecodeGif(const uint8_t* data, size_t size, size_t maxPixels)
{
    if (!data)
        return nullptr;
    ByteReader in(data, size);
    uint8_t signature[6];
    if (in.Bytes(signature, 6) != 6 || signature[0] != 'G' || signature[1] != 'I' || signature[2] != 'F' ||
        signature[3] != '8' || (signature[4] != '7' && signature[4] != '9'))
        return nullptr;

    int screenWidth = 0, screenHeight = 0;
    uint8_t screenFlags = 0, background = 0, aspect = 0;
    if (!in.Word(screenWidth) || !in.Word(screenHeight) || !in.Byte(screenFlags) || !in.Byte(background) ||
        !in.Byte(aspect))
        return nullptr;
    Palette globalPalette;
    globalPalette.fill(0xFF000000u);
    if (screenFlags & 0x80)
        ReadColourTable(in, 2 << (screenFlags & 7), globalPalette);

    int transparentIndex = -1;
    for (;;) {
        uint8_t introducer;
        if (!in.Byte(introducer) || introducer == ';')
            return nullptr;
        if (introducer == '!') {
            uint8_t label;
            if (!in.Byte(label))
                return nullptr;
            ReadExtension(in, label == 0xF9, transparentIndex);
        } else if (introducer == ',') {
            break;
        }
    }

    int left = 0, top = 0, width = 0, height = 0;
    uint8_t flags = 0;
    if (!in.Word(left) || !in.Word(top) || !in.Word(width) || !in.Word(height) || !in.Byte(flags))
        return nullptr;
    Palette localPalette;
    const Palette* palette = &globalPalette;
    if (flags & 0x80) {
        ReadColourTable(in, 2 << (flags & 7), localPalette);
        palette = &localPalette;
    }
    if (static_cast<size_t>(width) * static_cast<size_t>(height) > maxPixels)
        return nullptr;
    PixelBuffer pixels = AllocatePixels(width, height);
    if (!pixels)
        return nullptr;
    uint8_t minCodeSize = 0;
    if (!in.Byte(minCodeSize) || minCodeSize < 1 || minCodeSize > 8)
        return nullptr;
    DecodeLzw(in, minCodeSize, *palette, transparentIndex, pixels.get(), width, height, (flags & 0x40) != 0);

    auto image = std::make_unique<Image>();
    image->mDecodedBits = std::move(pixels);
    image->mWidth = width;
    image->mHeight = height;
    return image;
}

std::unique_ptr<Image> ReadGifImage(const std::string& fileName)
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        return nullptr;
    auto image = DecodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!image)
        LogBadData(fileName, "not a readable GIF image (damaged, or a side of 0 or above the largest allowed)");
    return image;
}

} // namespace Kite
