/*
 * Feeds hand-built TGA, GIF and JPEG byte strings to the decoders and checks the pixels, the alpha
 * and the refusals that come back. Small helpers turn a byte string into a decoder call, and At
 * reads one pixel of the result from mDecodedBits. GIF tests describe a picture through GifSpec
 * and MakeGif, or, where they need an unusual code stream, join GifHeader, a hand-written image
 * descriptor and PackGifCodes. A null image stands for a refusal, whereas pixel data that stops
 * early still yields an image of full size. The last test reaches the same formats by file name.
 */
#include "GraphicsFixture.h"
#include "graphics/ImageReaders.h"

#include <gtest/gtest.h>

using namespace Kite;

namespace {

std::unique_ptr<Image> Tga(const std::string& bytes)
{
    return DecodeTga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Leaves out the third argument of DecodeGif, the pixel limit, which RefusesWhatIsNoImage passes
// explicitly.
std::unique_ptr<Image> Gif(const std::string& bytes)
{
    return DecodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The stream reads straight from the string's memory, so bytes must outlive it. DecodeJpegStream
// does not close the stream, which is why it is closed here.
std::unique_ptr<Image> Jpeg(const std::string& bytes)
{
    // SDL returns null for a size of 0, so an empty string passes a null stream to the decoder and
    // the close below has to be guarded.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    auto image = DecodeJpegStream(rw);
    if (rw)
        SDL_RWclose(rw);
    return image;
}

// Pixels lie row by row from the top: in an image 2 wide, (1, 1) is element 1 * 2 + 1 = 3. There
// is no bounds check and the image must not be null, hence the ASSERT_NE before it in the tests.
uint32_t At(const Image& image, int x, int y)
{
    return image.mDecodedBits[static_cast<size_t>(y) * static_cast<size_t>(image.mWidth) + static_cast<size_t>(x)];
}

// Words are 0xAARRGGBB. The third pixel has alpha 0 but full blue, so a reader that cleared or
// premultiplied the colour of transparent pixels would be noticed.
const std::vector<uint32_t> kFourPixels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF};

} // namespace

// --- TGA ---------------------------------------------------------------------

TEST(TgaReader, ReadsTopDown32BitPixelsAsWords)
{
    auto image = Tga(MakeTga(2, 2, kFourPixels));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 2);
    EXPECT_EQ(image->mHeight, 2);
    // Pixel 2 is expected at (0, 1), so rows read in the wrong order would fail.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(*image, i % 2, i / 2), kFourPixels[static_cast<size_t>(i)]);
}

// The accepted combination is descriptor 0x28, depth 32 and type 2. Bit 0x20 of the descriptor
// marks top-down rows, so 0x08 is the same file stored bottom-up.
TEST(TgaReader, RefusesWhatIsNotUncompressedTopDown32Bit)
{
    struct Case {
        const char* what;
        uint8_t descriptor, depth, type;
    } cases[] = {
        {"24-bit", 0x28, 24, 2},
        {"bottom-up", 0x08, 32, 2},
        {"run-length encoded", 0x28, 32, 10},
        {"colour-mapped", 0x28, 32, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tga(MakeTga(2, 2, kFourPixels, c.descriptor, c.depth, c.type)), nullptr) << c.what;
}

// Both fields lie between the header and the pixels. Skipping the wrong number of bytes would
// shift the pixels, which the checks of the first and last one detect.
TEST(TgaReader, SkipsTheIdFieldAndColourMap)
{
    auto image = Tga(MakeTga(2, 2, kFourPixels, 0x28, 32, 2, "an id field", 4));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(At(*image, 0, 0), kFourPixels[0]);
    EXPECT_EQ(At(*image, 1, 1), kFourPixels[3]);
}

TEST(TgaReader, ShortFileLeavesTheRestTransparentBlack)
{
    std::string bytes = MakeTga(2, 2, kFourPixels);
    // Of the 16 pixel bytes 10 remain: two whole pixels and two bytes of the third. That pixel
    // must stay 0 and not take on the blue byte that is still there.
    bytes.resize(bytes.size() - 6); // one and a half pixels missing
    auto image = Tga(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(At(*image, 0, 0), kFourPixels[0]);
    EXPECT_EQ(At(*image, 1, 0), kFourPixels[1]);
    EXPECT_EQ(At(*image, 0, 1), 0u);
    EXPECT_EQ(At(*image, 1, 1), 0u);
}

TEST(TgaReader, RefusesTruncatedHeaderAndEmptyOrHugeSizes)
{
    // A TGA header is 18 bytes long, so this is one byte short.
    EXPECT_EQ(Tga(MakeTga(2, 2, kFourPixels).substr(0, 17)), nullptr);
    EXPECT_EQ(Tga(MakeTga(0, 2, {})), nullptr);
    EXPECT_EQ(Tga(MakeTga(2, 0, {})), nullptr);
    // The width alone has to cause this refusal, because missing pixel data does not make the
    // reader return null.
    EXPECT_EQ(Tga(MakeTga(20000, 1, {})), nullptr);
}

// --- GIF ---------------------------------------------------------------------

TEST(GifReader, DecodesPaletteIndicesToOpaqueWords)
{
    GifSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    spec.indices = {0, 1, 2, 3, 2, 1};
    auto image = Gif(MakeGif(spec));
    ASSERT_NE(image, nullptr);
    // Palette entries are 0xRRGGBB and the reader adds alpha 0xFF. Entry 4 is pixel (1, 1), from
    // index 2, blue.
    const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFF0000FF, 0xFF00FF00};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(At(*image, i % 3, i / 3), expected[i]) << i;
}

TEST(GifReader, LongRunsAcrossManyClearCodes)
{
    GifSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00};
    // The i / 40 term shifts the pattern by one index per row. Without it all rows would be equal,
    // as 40 is a multiple of the period 4, and a slip by a whole row would go unseen.
    for (int i = 0; i < 1200; ++i)
        spec.indices.push_back(static_cast<uint8_t>((i * 7 + i / 40) % 4));
    auto image = Gif(MakeGif(spec));
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(At(*image, i % 40, i / 40), 0xFF000000u | spec.palette[spec.indices[static_cast<size_t>(i)]]) << i;
}

TEST(GifReader, TransparentIndexGivesTransparentBlack)
{
    GifSpec spec;
    spec.width = 2;
    spec.palette = {0xFF0000, 0x00FF00};
    spec.indices = {0, 1};
    spec.transparentIndex = 1;
    auto image = Gif(MakeGif(spec));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(At(*image, 0, 0), 0xFFFF0000u);
    // The whole word is zero: the green of the palette entry is dropped, not kept under alpha 0.
    EXPECT_EQ(At(*image, 1, 0), 0u);
}

namespace {
// A 2 x 1 image of indices 0, 1 after the given extension blocks.
std::string GifWithExtensions(const std::string& extensions)
{
    std::string s = GifHeader(2, 1, {0xFF0000, 0x00FF00});
    s += extensions;
    // Image descriptor: left and top 0, width 2 and height 1 in little-endian order, then no
    // flags. The length 10 is spelled out because the literal contains zero bytes, at which a
    // plain conversion would stop.
    s += std::string(",\0\0\0\0\x02\0\x01\0\0", 10);
    s.push_back(2);
    // A minimum code size of 2 makes 4 the clear code and 5 the end code, with codes starting at 3
    // bits. The stream is therefore clear, index 0, index 1, end.
    s += PackGifCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}});
    return s + ";";
}
} // namespace

TEST(GifReader, GraphicControlBlocks)
{
    // After the length byte 4 come the flags, a two-byte delay and the transparent index. Bit 0 of
    // the flags says whether that index counts.
    const std::string setsIndex1("\x21\xF9\x04\x01\x00\x00\x01\x00", 8);
    const std::string noFlag("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    const std::string tooShort("\x21\xF9\x02\x01\x01\x00", 6);
    // The text is a separate literal because a, b and c are hex digits and would be read as part
    // of the \x03 escape.
    const std::string comment(std::string("\x21\xFE\x03", 3) + "abc" + std::string(1, 0));
    struct Case {
        const char* what;
        std::string extensions;
        uint32_t second;
    } cases[] = {
        {"flag set", setsIndex1, 0u},
        {"a later block without the flag keeps the first", setsIndex1 + noFlag, 0u},
        {"a block shorter than 4 bytes sets nothing", tooShort, 0xFF00FF00u},
        {"comments are skipped", comment + setsIndex1, 0u},
    };
    for (const Case& c : cases) {
        auto image = Gif(GifWithExtensions(c.extensions));
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(At(*image, 0, 0), 0xFFFF0000u) << c.what;
        EXPECT_EQ(At(*image, 1, 0), c.second) << c.what;
    }
}

// The passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. Five rows is the smallest
// height at which all four contribute. Each palette entry carries its row number, so a misplaced
// row shows in its colour.
TEST(GifReader, InterlacedRowsComeInFourPasses)
{
    GifSpec spec;
    spec.width = 1;
    spec.height = 5;
    spec.palette = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444};
    // File order of the rows: 0, 4, 2, 1, 3.
    spec.indices = {0, 4, 2, 1, 3};
    spec.interlaced = true;
    auto image = Gif(MakeGif(spec));
    ASSERT_NE(image, nullptr);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(At(*image, 0, row), 0xFF000000u | spec.palette[static_cast<size_t>(row)]) << row;
}

TEST(GifReader, RefusesWhatIsNoImage)
{
    GifSpec spec;
    spec.indices = {1};
    // Base for the damaged variants. One changes nothing but the version in the signature; another
    // stops after 10 bytes, inside the 13 bytes of signature and screen descriptor.
    std::string good = MakeGif(spec);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"trailer first", GifHeader(1, 1, {0, 0xFFFFFF}) + ";"},
        {"no signature", "GIF88a" + good.substr(6)},
        {"empty file", ""},
        {"header only", good.substr(0, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gif(c.bytes), nullptr) << c.what;
    spec.width = 0;
    EXPECT_EQ(Gif(MakeGif(spec)), nullptr) << "zero width";
    spec.width = 17000;
    EXPECT_EQ(Gif(MakeGif(spec)), nullptr) << "oversized";
    spec.width = 10;
    spec.height = 10;
    std::string hundred = MakeGif(spec);
    // The picture has 10 * 10 = 100 pixels, so a limit of 99 refuses it while exactly 100 is still
    // accepted.
    EXPECT_EQ(DecodeGif(reinterpret_cast<const uint8_t*>(hundred.data()), hundred.size(), 99), nullptr)
        << "over the pixel budget";
    EXPECT_NE(DecodeGif(reinterpret_cast<const uint8_t*>(hundred.data()), hundred.size(), 100), nullptr);
}

TEST(GifReader, MinimumCodeSizeOutside1To8GivesNull)
{
    // 0 and 9 are the nearest values outside the range. 8 is accepted, as
    // IndexBeyondTheFileTableIsOpaqueBlack shows.
    for (int size : {0, 9, 12, 255}) {
        std::string s = GifHeader(1, 1, {0, 0xFFFFFF}) + std::string(",\0\0\0\0\x01\0\x01\0\0", 10);
        s.push_back(static_cast<char>(size));
        // One data block of a single zero byte and its terminator, so that the code size is what
        // causes the refusal.
        s += std::string("\x01\x00\x00", 3);
        EXPECT_EQ(Gif(s), nullptr) << size;
    }
}

TEST(GifReader, FirstCodeAfterClearThatIsNoIndexEndsDecoding)
{
    // Clear, then a code naming the next free entry (which would point to
    // itself), then more codes: decoding stops at once, pixels stay blank.
    std::string s = GifHeader(4, 1, {0xFF0000, 0x00FF00});
    s += std::string(",\0\0\0\0\x04\0\x01\0\0", 10);
    s.push_back(2);
    // Code 4 is clear and 5 is end, which makes 6 the first free entry. The literal 1 near the end
    // would paint a pixel if decoding went on after the bad code.
    s += PackGifCodes({{4, 3}, {6, 3}, {6, 3}, {6, 3}, {1, 3}, {5, 3}});
    s += ";";
    auto image = Gif(s);
    ASSERT_NE(image, nullptr);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(*image, x, 0), 0u);
}

TEST(GifReader, IndexBeyondTheFileTableIsOpaqueBlack)
{
    // A two-entry table and 8-bit codes naming index 200.
    std::string s = GifHeader(2, 1, {0xFF0000, 0x00FF00});
    s += std::string(",\0\0\0\0\x02\0\x01\0\0", 10);
    s.push_back(8);
    // With a minimum code size of 8, clear is 256, end is 257 and codes take 9 bits. Index 1 after
    // the bad index shows that decoding carries on.
    s += PackGifCodes({{256, 9}, {200, 9}, {1, 9}, {257, 9}});
    s += ";";
    auto image = Gif(s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(At(*image, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(*image, 1, 0), 0xFF00FF00u);
}

TEST(GifReader, FullCodeTableKeepsDecoding)
{
    // Fill the table with no clear code (growing the code width as a
    // decoder does), then keep sending literal codes at 12 bits.
    const int clear = 4;
    std::vector<std::pair<int, int>> codes = {{clear, 3}};
    // Next free table entry: 4 is clear and 5 is end, so the first one is 6.
    int available = clear + 2, width = 3;
    std::vector<uint8_t> expected;
    bool firstCode = true;
    int i = 0;
    // The first code adds no entry and the next 4090 fill entries 6 to 4095. That leaves 909 of
    // the 5000 codes to be sent with a full table.
    while (available < 4096 || i < 5000) {
        int index = i++ % 2;
        codes.push_back({index, width});
        expected.push_back(static_cast<uint8_t>(index));
        // The first code after a clear has no predecessor to extend, so it creates no entry.
        // Counting one here would widen the codes one step too early.
        if (firstCode) {
            firstCode = false;
            continue;
        }
        if (available < 4096) {
            ++available;
            // The width grows when the next free entry no longer fits: at 8 it goes from 3 to 4
            // bits. At 4096 it must stay at 12, the longest code GIF allows.
            if ((available & ((1 << width) - 1)) == 0 && available < 4096)
                ++width;
        }
    }
    const int count = static_cast<int>(expected.size());
    std::string s = GifHeader(count, 1, {0xFF0000, 0x00FF00});
    s += ",";
    s += std::string("\0\0\0\0", 4);
    // The width is little-endian: 5000 is 0x1388, written as 0x88 then 0x13.
    s.push_back(static_cast<char>(count & 0xFF));
    s.push_back(static_cast<char>(count >> 8));
    s += std::string("\x01\0\0", 3);
    s.push_back(2);
    s += PackGifCodes(codes);
    s += ";";
    auto image = Gif(s);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mWidth, count);
    for (int x = 0; x < count; ++x)
        ASSERT_EQ(At(*image, x, 0), x % 2 ? 0xFF00FF00u : 0xFFFF0000u) << x;
}

TEST(GifReader, TruncatedDataKeepsWhatWasDecoded)
{
    GifSpec spec;
    spec.width = 10;
    spec.height = 10;
    spec.indices.assign(100, 1);
    std::string bytes = MakeGif(spec);
    // Tries every proper prefix, from no bytes to all but the last. The result is ignored, since
    // null and a partly filled image are both acceptable here.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        Gif(bytes.substr(0, cut)); // must not crash
    auto image = Gif(bytes.substr(0, bytes.size() - 20));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(At(*image, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, 9, 9), 0u);
}

// --- JPEG --------------------------------------------------------------------

TEST(JpegReader, DecodesColourAsOpaquePixels)
{
    std::vector<uint32_t> pixels(16 * 16, 0xFF3366CC);
    auto image = Jpeg(MakeJpeg(16, 16, pixels));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 16);
    EXPECT_EQ(image->mHeight, 16);
    // JPEG is lossy, so the colour gets a tolerance. Alpha is not stored in the file and must be
    // exactly 0xFF.
    EXPECT_TRUE(NearColor(At(*image, 5, 5), 0x3366CC, 3));
    EXPECT_EQ(At(*image, 5, 5) >> 24, 0xFFu);
}

TEST(JpegReader, GreyscaleGivesOpaqueGrey)
{
    std::vector<uint32_t> pixels(8 * 8, 0x80);
    auto image = Jpeg(MakeJpeg(8, 8, pixels, 1));
    ASSERT_NE(image, nullptr);
    uint32_t p = At(*image, 3, 3);
    EXPECT_EQ(p >> 24, 0xFFu);
    // The three channels must agree exactly, even though the grey level itself may be off by 2.
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x80, 2);
}

TEST(JpegReader, AdobeCmykIsConvertedNotSheared)
{
    // Cyan ink only: no red, full green and blue.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 16 * 8; ++i)
        cmyk.insert(cmyk.end(), {255, 0, 0, 0});
    auto image = Jpeg(MakeCmykJpeg(16, 8, cmyk));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 16);
    // Several columns are checked because reading the four-byte samples as three-byte ones would
    // change the colour from pixel to pixel along the row.
    for (int x : {0, 7, 15})
        EXPECT_TRUE(NearColor(At(*image, x, 4), 0x00FFFF, 4)) << std::hex << At(*image, x, 4);
}

TEST(JpegReader, EmptyAndDamagedFilesGiveNull)
{
    EXPECT_EQ(Jpeg(""), nullptr);
    EXPECT_EQ(Jpeg("not a jpeg at all"), nullptr);
    std::string good = MakeJpeg(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    // Twenty bytes end before the compressed picture data, unlike the half file in the next test.
    EXPECT_EQ(Jpeg(good.substr(0, 20)), nullptr);
}

TEST(JpegReader, TruncatedDataStillGivesTheWholeSize)
{
    std::vector<uint32_t> pixels(64 * 64);
    // The multiplication scatters the colours like noise, which compresses badly. Picture data
    // then makes up the bulk of the file, and cutting it in half lands there, not in the tables
    // before it.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    std::string good = MakeJpeg(64, 64, pixels, 3, 90);
    auto image = Jpeg(good.substr(0, good.size() / 2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 64);
    EXPECT_EQ(image->mHeight, 64);
}

TEST(Readers, FileNamesGoThroughTheFileLayer)
{
    TempGameDir dir;
    dir.Write("data/a.tga", MakeTga(2, 2, kFourPixels));
    GifSpec spec;
    spec.indices = {1};
    dir.Write("data/a.gif", MakeGif(spec));
    dir.Write("data/a.jpg", MakeJpeg(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF)));
    // The names differ in case from the files written above, so the lookup has to ignore case even
    // where the file system does not.
    EXPECT_NE(ReadTgaImage("Data/A.tga"), nullptr);
    EXPECT_NE(ReadGifImage("DATA/a.GIF"), nullptr);
    EXPECT_NE(ReadJpegImage("data/A.jpg"), nullptr);
    EXPECT_EQ(ReadJpegImage("data/missing.jpg"), nullptr);
}
