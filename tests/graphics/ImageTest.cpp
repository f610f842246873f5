/*
 * Follows images from path lookup through decoding to the screen. GetImage picks a base path by
 * probing for files, and the first request for a size or for bits decodes the picture, with alpha
 * taken from a mask file whose name ends in an underscore. Releasing drops the pixels, and the
 * next request decodes again. Memory images go another way: SetSize, pixels written through
 * GetBits, then CommitBits or CommitRect, after which they are drawn through mDc and read back
 * with Pixel. The last test checks the pixel allocator alone.
 */
#include "GraphicsFixture.h"
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"

#include <algorithm>
#include <filesystem>

using namespace Kite;

namespace {
// All indices are 0, so rgb fills the picture and the second palette entry goes unused.
std::string SolidGif(uint32_t rgb, int width = 2, int height = 2)
{
    GifSpec spec;
    spec.width = width;
    spec.height = height;
    spec.palette = {rgb, 0x000000};
    spec.indices.assign(static_cast<size_t>(width * height), 0);
    return MakeGif(spec);
}

// One component per pixel, with the grey level in the low byte of each word.
std::string GreyJpeg(int level, int width = 2, int height = 2)
{
    return MakeJpeg(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), static_cast<uint32_t>(level)), 1);
}
} // namespace

class ImageLookup : public GraphicsTest {};

TEST_F(ImageLookup, ProbesLanguageJpegThenCommonJpegThenGif)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* expectedBase; // null: no image
    } cases[] = {
        {"localised jpeg wins", {"en/data/images/splash.jpg", "data/images/splash.jpg"}, "en/data/images/splash"},
        {"common jpeg", {"data/images/splash.jpg", "data/images/splash.gif"}, "data/images/splash"},
        {"gif", {"data/images/splash.gif"}, "data/images/splash"},
        {"localised gif is never found", {"en/data/images/splash.gif"}, nullptr},
        {"tga alone is not probed", {"data/images/splash.tga"}, nullptr},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that files of an earlier case cannot satisfy a later
        // probe.
        TempGameDir dir;
        for (const std::string& f : c.files)
            dir.Write(f, "x");
        // The content "x" is no picture, yet lookup succeeds: it goes by which files exist and
        // leaves decoding for later. The caller owns the result. Backslashes and capitals come
        // back as a lower-case path with forward slashes and no extension.
        std::unique_ptr<Image> image(mApp->GetImage("Data\\Images\\Splash"));
        if (!c.expectedBase) {
            EXPECT_EQ(image, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->mPath, c.expectedBase) << c.what;
        EXPECT_FALSE(image->IsLoaded()) << c.what;
        // The count is 1 in each successful case because the previous image was deleted at the end
        // of its iteration.
        EXPECT_EQ(mApp->mImages.size(), 1u) << c.what;
    }
    EXPECT_TRUE(mApp->mImages.empty()); // images leave the list when deleted
}

TEST_F(ImageLookup, EmptyPathProbesNothing)
{
    // These files are what an empty base path plus an extension would find, so a null result shows
    // that no probe took place.
    mDir->Write(".jpg", "x");
    mDir->Write("en/.jpg", "x");
    EXPECT_EQ(mApp->GetImage(""), nullptr);
    Image image("");
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetBits(), nullptr);
}

class ImageLoading : public GraphicsTest {};

TEST_F(ImageLoading, DecodesJpegThenTgaThenGif)
{
    // The GIF is 2 x 2 and the TGA 1 x 1, so the width tells which of them was decoded.
    mDir->Write("a.gif", SolidGif(0x00FF00));
    mDir->Write("a.tga", MakeTga(1, 1, {0x80FF0000}));
    Image image("a");
    EXPECT_EQ(image.GetWidth(), 1) << "the tga wins over the gif";
    EXPECT_EQ(image.GetBits()[0], 0x80FF0000u);

    mDir->Write("b.gif", SolidGif(0x00FF00, 3, 1));
    Image gif("b");
    EXPECT_EQ(gif.GetWidth(), 3);
    EXPECT_EQ(gif.GetBits()[0], 0xFF00FF00u);
}

TEST_F(ImageLoading, MaskAlphaFromJpegBeforeGif)
{
    mDir->Write("m.gif", SolidGif(0xFF0000));
    // The two masks disagree: the JPEG gives alpha 0 and the GIF would give 0xFF. The red colour
    // stays in place under alpha 0.
    mDir->Write("m_.jpg", GreyJpeg(0));
    mDir->Write("m_.gif", SolidGif(0xFFFFFF));
    Image image("m");
    ASSERT_NE(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetBits()[0], 0x00FF0000u) << "grey level 0 is fully transparent";

    mDir->Write("n.gif", SolidGif(0xFF0000));
    // Only blue is set, so taking alpha from red or green would give 0 instead of 0x80.
    mDir->Write("n_.gif", SolidGif(0x000080));
    Image gifMask("n");
    ASSERT_NE(gifMask.GetBits(), nullptr);
    EXPECT_EQ(gifMask.GetBits()[0], 0x80FF0000u) << "the mask's blue channel becomes alpha";
}

TEST_F(ImageLoading, MaskOfAnotherSizeAppliesWhereTheyOverlap)
{
    mDir->Write("s.tga", MakeTga(3, 2, std::vector<uint32_t>(6, 0xFF112233)));
    // The mask covers pixels 0 and 1 of the upper row. Pixel 2 lies to its right and pixel 3
    // starts the row below, so both keep alpha 0xFF.
    mDir->Write("s_.gif", SolidGif(0x000040, 2, 1));
    Image image("s");
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0x40112233u);
    EXPECT_EQ(bits[1], 0x40112233u);
    EXPECT_EQ(bits[2], 0xFF112233u);
    EXPECT_EQ(bits[3], 0xFF112233u);

    mDir->Write("t.tga", MakeTga(1, 1, {0xFF445566}));
    // The opposite case: of a 5 x 5 mask only the top left pixel applies, and the rest must not be
    // written past the single image pixel.
    mDir->Write("t_.gif", SolidGif(0x000010, 5, 5));
    Image small("t");
    ASSERT_NE(small.GetBits(), nullptr);
    EXPECT_EQ(small.GetBits()[0], 0x10445566u);
}

TEST_F(ImageLoading, ReleaseAndReload)
{
    mDir->Write("r.gif", SolidGif(0xFFFFFF, 4, 3));
    std::unique_ptr<Image> image(mApp->GetImage("r"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    EXPECT_TRUE(image->IsLoaded());
    mApp->ReleaseTextures();
    EXPECT_FALSE(image->IsLoaded());
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mWidth, 4) << "the size stays";
    EXPECT_EQ(image->GetHeight(), 3) << "and the image decodes again";
    EXPECT_TRUE(image->IsLoaded());

    // Releasing first forces another decode. With the file gone that fails, and the width becomes
    // 0 instead of keeping the old 4.
    image->Release();
    std::filesystem::remove("r.gif");
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_EQ(image->GetBits(), nullptr) << "callers must check";
}

TEST_F(ImageLoading, DamagedFileLoadsNothing)
{
    // Both files begin with the right signature bytes, so the failure comes from the decoders and
    // not from the lookup.
    mDir->Write("d.gif", "GIF89a garbage");
    mDir->Write("d.jpg", "\xFF\xD8 garbage");
    Image image("d");
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_FALSE(image.IsLoaded());
}

TEST_F(ImageLoading, MemoryImage)
{
    MemoryImage image;
    image.CommitBits(); // no pixels yet: nothing happens
    EXPECT_FALSE(image.IsLoaded());
    image.SetSize(2, 2);
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    for (int i = 0; i < 4; ++i)
        bits[i] = 0xFF00FF00;
    image.CommitBits();
    ASSERT_TRUE(image.IsLoaded());
    // Each image pixel covers 25 x 25 on screen, so (20, 20) lies within the top left one.
    mDc->DrawImageScaled(&image, 0, 0, 50, 50);
    EXPECT_TRUE(NearColor(Pixel(20, 20), 0x00FF00));

    MemoryImage huge;
    // That is 10,000,000,000 pixels, more than a 32-bit product can hold. The request has to end
    // in null bits, not in a small buffer from a wrapped size.
    huge.SetSize(100000, 100000);
    EXPECT_EQ(huge.GetBits(), nullptr);
}

TEST_F(ImageLoading, MemoryImageCommitsOneRectangle)
{
    MemoryImage image;
    image.SetSize(4, 4);
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    std::fill(bits, bits + 16, 0xFFFF0000u);
    image.CommitRect(1, 1, 2, 2); // no texture yet: all of it goes up
    ASSERT_TRUE(image.IsLoaded());
    // The whole buffer turns blue, but the texture may change only where a rectangle is committed.
    // Red elsewhere proves that.
    std::fill(bits, bits + 16, 0xFF0000FFu);
    image.CommitRect(2, 1, 5, 1); // cut to the image: pixels (2, 1) and (3, 1)
    // Columns -3 and -2 end left of the image, although row 3 is inside it.
    image.CommitRect(-3, 3, 2, 9); // outside: nothing
    mDc->DrawImageScaled(&image, 0, 0, 40, 40);
    // Each image pixel is drawn 10 x 10, and the offset of 5 samples its middle, away from edges
    // where neighbours could blend.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(NearColor(Pixel(x * 10 + 5, y * 10 + 5), y == 1 && x >= 2 ? 0x0000FF : 0xFF0000))
                << x << ", " << y;
}

TEST(PixelBuffers, ClearedBuffersAreZeroAlsoWhenALargeOneIsReused)
{
    struct Case {
        int width, height;
    } cases[] = {{1, 1}, {300, 200}, {1024, 1024}, {1000, 1100}, {2048, 2048}};
    for (const Case& c : cases) {
        const size_t count = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
        {
            // Left dirty on purpose: a large one is kept for the next picture.
            Kite::PixelBuffer dirty = Kite::AllocatePixels(c.width, c.height, false);
            ASSERT_NE(dirty, nullptr);
            std::fill_n(dirty.get(), count, 0xDEADBEEFu);
        }
        // Leaving out the third argument asks for zeroed pixels. The dirty buffer of the same size
        // was freed at the end of the block above, so its memory may come straight back.
        Kite::PixelBuffer clean = Kite::AllocatePixels(c.width, c.height);
        ASSERT_NE(clean, nullptr);
        EXPECT_EQ(std::count(clean.get(), clean.get() + count, 0u), static_cast<std::ptrdiff_t>(count)) << c.width;
    }
    EXPECT_EQ(Kite::AllocatePixels(0, 10), nullptr);
    // One side beyond the limit is enough for a refusal, however small the other is.
    EXPECT_EQ(Kite::AllocatePixels(10, Kite::kMaxImageSide + 1), nullptr);
}
