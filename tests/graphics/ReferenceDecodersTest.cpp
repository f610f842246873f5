// Compares the image readers pixel for pixel with independent decoders.
// tests/graphics/reference/compare.sh prepares a folder of real image files
// with reference outputs beside them and runs this test with
// KITE_REFERENCE_DIR set; without it the test is skipped.
#include "graphics/ImageReaders.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace Kite;

namespace {

// Reference pixels as 0xAARRGGBB.
struct Reference {
    // Valid only after a reader has returned true: ReadPnm and ReadPam may set the size and then
    // fail, leaving pixels empty.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// PNM (P5 grey, P6 RGB) as written by the JPEG decoder's tool.
bool ReadPnm(const std::string& path, Reference& out)
{
    // Empty data leaves magic empty and gives false, which the caller takes as having no reference
    // to compare with.
    std::string data = ReadTestFile(path);
    std::istringstream in(data);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general could swallow pixel bytes that happen to have the same values.
    in.get();
    // A maximum of 255 means one byte per sample, which the size check and the loop below depend
    // on.
    if ((magic != "P5" && magic != "P6") || maxValue != 255)
        return false;
    const int channels = magic == "P5" ? 1 : 3;
    // The stream position is now the start of the pixels: after the header "P6 2 1 255", with one
    // separator following each item, it is 11. Two RGB pixels then need at least 17 bytes in
    // total.
    size_t offset = static_cast<size_t>(in.tellg());
    size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    if (data.size() < offset + count * static_cast<size_t>(channels))
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(data.data() + offset);
    out.pixels.resize(count);
    // Multiplying by 0x010101 copies a grey level into all three channels, so 0x80 becomes
    // 0x808080. PNM has no alpha, so it is set to opaque.
    for (size_t i = 0; i < count; ++i, p += channels)
        out.pixels[i] = channels == 1 ? 0xFF000000u | p[0] * 0x010101u
                                      : 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return true;
}

// PAM with RGB_ALPHA tuples, as the image tool writes them.
bool ReadPam(const std::string& path, Reference& out)
{
    std::string data = ReadTestFile(path);
    size_t end = data.find("ENDHDR\n");
    // Both markers are required, since the header text is cut out between them.
    if (data.compare(0, 3, "P7\n") != 0 || end == std::string::npos)
        return false;
    // Only the text between "P7" and "ENDHDR" is parsed, so binary pixels cannot be mistaken for
    // keys.
    std::istringstream header(data.substr(3, end - 3));
    std::string key;
    int depth = 0, maxValue = 0;
    // Keys may come in any order. One that is not needed, such as TUPLTYPE, is dropped together
    // with the rest of its line.
    while (header >> key) {
        if (key == "WIDTH")
            header >> out.width;
        else if (key == "HEIGHT")
            header >> out.height;
        else if (key == "DEPTH")
            header >> depth;
        else if (key == "MAXVAL")
            header >> maxValue;
        else
            header.ignore(1000, '\n');
    }
    if (depth != 4 || maxValue != 255)
        return false;
    size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // The 7 is the length of "ENDHDR" with its newline; the pixels follow directly.
    const auto* p = reinterpret_cast<const uint8_t*>(data.data() + end + 7);
    if (data.size() < end + 7 + count * 4)
        return false;
    out.pixels.resize(count);
    // The file stores red, green, blue, alpha: the bytes 10 20 30 80 in hex become 0x80102030.
    for (size_t i = 0; i < count; ++i, p += 4)
        out.pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return true;
}

// Raw RGB of the GIF tool at the given size.
bool ReadRgb(const std::string& path, int width, int height, Reference& out)
{
    std::string data = ReadTestFile(path);
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // There is no header to check, so the length must match exactly: a 2 x 2 picture needs 12
    // bytes. The size itself comes from the caller.
    if (data.size() != count * 3)
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(count);
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    for (size_t i = 0; i < count; ++i, p += 3)
        out.pixels[i] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return true;
}

// The channels become signed before the subtraction, because an unsigned 0x10 - 0x20 would wrap
// round instead of giving a difference of 16.
int ChannelDiff(uint32_t a, uint32_t b, int shift)
{
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

// Holds the largest difference found and not an average, so a single wrong pixel is enough to
// show.
struct Comparison {
    int maxColour = 0;
    int maxAlpha = 0;
    // Pixels whose colour was compared; those skipped as transparent are not counted.
    size_t compared = 0;
};

// Walks the pixels of ours and reads ref at the same index without a bounds check, so ref must
// hold at least as many. Despite its name, colourOnlyWhereOpaque leaves out only pixels whose
// alpha in ours is 0; partly transparent ones are compared.
Comparison Compare(const Image& ours, const Reference& ref, bool colourOnlyWhereOpaque, bool compareAlpha)
{
    Comparison c;
    size_t count = static_cast<size_t>(ours.mWidth) * static_cast<size_t>(ours.mHeight);
    for (size_t i = 0; i < count; ++i) {
        uint32_t a = ours.mDecodedBits[i], b = ref.pixels[i];
        // Alpha comes before the skip below, so a pixel that is wrongly transparent in ours still
        // counts as an alpha difference.
        if (compareAlpha)
            c.maxAlpha = std::max(c.maxAlpha, ChannelDiff(a, b, 24));
        if (colourOnlyWhereOpaque && (a >> 24) == 0)
            continue;
        for (int shift : {0, 8, 16})
            c.maxColour = std::max(c.maxColour, ChannelDiff(a, b, shift));
        ++c.compared;
    }
    return c;
}

} // namespace

TEST(ReferenceDecoders, MatchIndependentDecoders)
{
    const char* dir = std::getenv("KITE_REFERENCE_DIR");
    if (!dir)
        GTEST_SKIP() << "KITE_REFERENCE_DIR is not set (see tests/graphics/reference/compare.sh)";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string path = entry.path().string();
        const std::string ext = entry.path().extension().string();
        // Passes over the reference files in the same folder: "a.jpg.pnm" has the extension
        // ".pnm".
        if (ext != ".jpg" && ext != ".gif")
            continue;
        std::string bytes = ReadTestFile(path);
        std::unique_ptr<Image> ours;
        if (ext == ".jpg") {
            // The stream reads from bytes without copying, so bytes has to live until the stream
            // is closed.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            ours = DecodeJpegStream(rw);
            SDL_RWclose(rw);
        } else {
            ours = DecodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        const std::string name = entry.path().filename().string();
        ASSERT_NE(ours, nullptr) << name;
        ++files;

        Reference ref;
        // The references of a JPEG are optional: those that can be read are compared, here with no
        // difference allowed at all.
        if (ext == ".jpg" && ReadPnm(path + ".pnm", ref)) {
            ASSERT_EQ(ref.width, ours->mWidth) << name;
            ASSERT_EQ(ref.height, ours->mHeight) << name;
            Comparison c = Compare(*ours, ref, false, true);
            EXPECT_EQ(c.maxColour, 0) << name << " against the JPEG tool";
            EXPECT_EQ(c.maxAlpha, 0) << name;
            std::printf("%-32s %4dx%-4d JPEG tool: max channel difference %d\n", name.c_str(), ours->mWidth,
                        ours->mHeight, c.maxColour);
        }
        if (ext == ".jpg" && ReadPam(path + ".pam", ref)) {
            // CMYK files: the image tool converts with its own rounding.
            ASSERT_EQ(ref.width, ours->mWidth) << name;
            Comparison c = Compare(*ours, ref, false, true);
            EXPECT_LE(c.maxColour, 3) << name << " against the image tool";
            std::printf("%-32s %4dx%-4d image tool (CMYK): max channel difference %d\n", name.c_str(), ours->mWidth,
                        ours->mHeight, c.maxColour);
        }
        if (ext == ".gif") {
            // A GIF needs both references: the PAM carries transparency, while the raw RGB checks
            // the colours against a second decoder.
            Reference rgba, rgb;
            ASSERT_TRUE(ReadPam(path + ".pam", rgba)) << name;
            // Here the reference has the size of the whole screen and ours that of the frame, so
            // the pixels would not line up. Such a file still counts as decoded.
            if (rgba.width != ours->mWidth || rgba.height != ours->mHeight) {
                std::printf("%-32s frame smaller than the screen: skipped\n", name.c_str());
                continue;
            }
            // Our transparent pixels are zero words, while the tool may keep a colour under alpha
            // 0, so colours are compared only where ours is visible.
            Comparison alpha = Compare(*ours, rgba, true, true);
            EXPECT_EQ(alpha.maxAlpha, 0) << name << " transparency against the image tool";
            EXPECT_EQ(alpha.maxColour, 0) << name << " colours against the image tool";
            ASSERT_TRUE(ReadRgb(path + ".rgb", ours->mWidth, ours->mHeight, rgb)) << name;
            // ReadRgb marks all pixels opaque, so comparing alpha would report each transparent
            // pixel as a difference.
            Comparison colour = Compare(*ours, rgb, true, false);
            EXPECT_EQ(colour.maxColour, 0) << name << " against the GIF tool";
            std::printf("%-32s %4dx%-4d GIF tool: max difference %d over %zu opaque pixels; alpha matches: %s\n",
                        name.c_str(), ours->mWidth, ours->mHeight, colour.maxColour, colour.compared,
                        alpha.maxAlpha == 0 ? "yes" : "no");
        }
    }
    // Keeps the test from passing on a folder without any JPEG or GIF file.
    EXPECT_GT(files, 0);
}
