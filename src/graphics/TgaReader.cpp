// Uncompressed 32-bit true-colour TGA files with rows stored from the top.
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "graphics/ImageReaders.h"


namespace {

constexpr size_t kTgaHeaderSize = 18;
constexpr uint8_t kTgaUncompressedTrueColour = 2;
constexpr uint8_t kTgaTopDownEightAlphaBits = 0x28;

// Low byte first, whatever the machine's byte order: the bytes 0x2C 0x01 give 300.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

namespace Kite {

std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size, size_t maxPixels)
{
    // The length check covers every fixed header read below, the last being data[17].
    if (!data || size < kTgaHeaderSize)
        return nullptr;
    const uint8_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    const uint8_t imageType = data[2];
    const uint16_t colourMapLength = Read16(data + 5);
    const uint8_t colourMapEntryBits = data[7];
    const int width = Read16(data + 12);
    const int height = Read16(data + 14);
    const uint8_t depth = data[16];
    const uint8_t descriptor = data[17];

    if (imageType != kTgaUncompressedTrueColour || depth != 32 || descriptor != kTgaTopDownEightAlphaBits)
        return nullptr;

    // The ID field and any colour map lie between the header and the pixels.
    size_t offset = kTgaHeaderSize + idLength;
    // Entry sizes round up to whole bytes: 256 entries of 15 bits take 2 bytes each, so 512 bytes
    // are skipped.
    if (colourMapType != 0)
        offset += static_cast<size_t>(colourMapLength) * ((colourMapEntryBits + 7u) / 8u);

    // Checked before anything is allocated; the sides are 16-bit values, so the product is at most
    // 65535 * 65535.
    if (static_cast<size_t>(width) * static_cast<size_t>(height) > maxPixels)
        return nullptr;
    PixelBuffer pixels = AllocatePixels(width, height);
    if (!pixels)
        return nullptr;
    // The file's bytes (blue, green, red, alpha) are the pixel words; a short
    // file leaves the rest transparent black.
    const size_t wanted = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The ID and colour map lengths come from the file and may point past its end. Without this
    // test the unsigned subtraction below would wrap to a huge count.
    if (offset < size) {
        size_t available = size - offset;
        // Only whole pixels are copied: with 10 bytes left, 8 are used and two pixels filled.
        // Bytes beyond the wanted amount are ignored.
        size_t bytes = available < wanted ? available - available % 4 : wanted;
        for (size_t i = 0; i < bytes / 4; ++i) {
            const uint8_t* p = data + offset + i * 4;
            pixels[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
    }
    auto image = std::make_unique<Image>();
    image->mDecodedBits = std::move(pixels);
    image->mWidth = width;
    image->mHeight = height;
    return image;
}

std::unique_ptr<Image> ReadTgaImage(const std::string& fileName)
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        return nullptr;
    auto image = DecodeTga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Only a decoding failure is logged here; a file that could not be read has already returned
    // null above.
    if (!image)
        LogBadData(fileName, "not a readable TGA image (damaged, or a side of 0 or above the largest allowed)");
    return image;
}

} // namespace Kite
