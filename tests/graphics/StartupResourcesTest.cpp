/*
 * Checks how a resource list in XML becomes images found by id, which descriptor files the
 * start-up fonts are made from, and how the shared effect images are found. The tests write small
 * XML, GIF and JPEG files through mDir and then load them by relative path. The fonts and effect
 * images are globals that outlive a test, so the tests that make them have to end with
 * FreeStartupResources.
 */
#include "GraphicsFixture.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/StartupFonts.h"

using namespace Kite;

class ResourceListTest : public GraphicsTest {};

TEST_F(ResourceListTest, ImagesById)
{
    // Three of these five entries become images: both SMOKE ones and the one without an id. The
    // lower-case tag and the string are passed over.
    mDir->Write("properties/resources.xml",
                "<?xml version=\"1.0\"?>\n<variables>\n"
                "  <Image id=\"SMOKE\" path=\"fx/smoke\"/>\n"
                "  <Image id=\"SMOKE\" path=\"fx/other\"/>\n"
                "  <image id=\"LOWER\" path=\"fx/lower\"/>\n"
                "  <Image path=\"fx/noid\"/>\n"
                "  <string name=\"x\" val=\"y\"/>\n"
                "</variables>\n");
    ResourceRegistry list;
    ASSERT_TRUE(list.LoadXml("properties/resources.xml"));
    ASSERT_EQ(list.mImages.size(), 3u);
    // The id is looked up with IMAGE_ in front, and of two entries with the same id the first one
    // answers, so the path is fx/smoke and not fx/other.
    Image* smoke = list.GetImage("IMAGE_SMOKE");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->mPath, "data/images/fx/smoke");
    EXPECT_FALSE(smoke->IsLoaded());
    EXPECT_EQ(list.mImages[2]->mId, "IMAGE_");
    EXPECT_EQ(list.GetImage("image_smoke"), nullptr) << "ids compare exactly; no file of that path";
    EXPECT_EQ(list.GetImage("IMAGE_LOWER"), nullptr);
    EXPECT_TRUE(mApp->mImages.empty()) << "listed images are not released with the textures";

    // The file is written only now, after the list was loaded: asking for the width is what loads
    // the picture, and the .gif ending is found although the path has none.
    mDir->Write("data/images/fx/smoke.gif", MakeGif(GifSpec{2, 2, {0xFFFFFF, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(smoke->GetWidth(), 2);
}

TEST_F(ResourceListTest, MissingFileOrRoot)
{
    ResourceRegistry list;
    EXPECT_FALSE(list.LoadXml("properties/resources.xml"));
    mDir->Write("properties/resources.xml", "<other><Image id=\"A\" path=\"a\"/></other>");
    EXPECT_TRUE(list.LoadXml("properties/resources.xml")) << "no root: an empty list";
    EXPECT_TRUE(list.mImages.empty());
    mDir->Write("properties/broken.xml", "<variables><Image");
    EXPECT_FALSE(list.Load("properties/broken.xml"));
}

TEST_F(ResourceListTest, FontsAreTheSmallFont)
{
    ResourceRegistry list;
    EXPECT_EQ(list.GetFont("anything"), nullptr) << "before the fonts are made";
    LoadInitFonts(&list);
    EXPECT_EQ(list.GetFont("anything"), gSmallFont);
    // ResourceListTest has no TearDown that frees the fonts, so this test does it itself.
    FreeStartupResources();
}

// Freeing in TearDown also covers a test that a failed ASSERT leaves early.
class StartupFontsTest : public GraphicsTest {
public:
    void TearDown() override
    {
        FreeStartupResources();
        GraphicsTest::TearDown();
    }
    // A null font gives "(none)", so a font that was not made shows up as a wrong path and not as
    // a crash.
    static std::string PathOf(ImageFont* font) { return font ? font->mFontData->mSourceFile : "(none)"; }
};

TEST_F(StartupFontsTest, DescriptorPaths)
{
    // Each row gives a language, the font names set as strings and the paths expected from them. A
    // name that is not set falls back to its philosopher file. With BIG_FONT set, en and ru use
    // the medium font as the big one, while ru1 loads b.txt and puts ru/ before its paths.
    struct Case {
        const char* language;
        std::vector<std::pair<std::string, std::string>> keys;
        const char *small, *medium, *big;
        bool bigIsMedium;
    } cases[] = {
        {"en", {}, "data/fonts/philosopher20bold.txt", "data/fonts/philosopher25bold.txt",
         "data/fonts/philosopher30bold.txt", false},
        {"en", {{"SMALL_FONT", "s"}, {"MED_FONT", "m"}, {"BIG_FONT", "b"}}, "data/fonts/s.txt", "data/fonts/m.txt",
         "data/fonts/m.txt", true},
        {"ru1", {{"SMALL_FONT", "s"}, {"BIG_FONT", "b"}}, "ru/data/fonts/s.txt", "ru/data/fonts/philosopher25bold.txt",
         "ru/data/fonts/b.txt", false},
        {"ru", {{"BIG_FONT", "b"}}, "data/fonts/philosopher20bold.txt", "data/fonts/philosopher25bold.txt",
         "data/fonts/philosopher25bold.txt", true},
    };
    for (const Case& c : cases) {
        mApp->mLanguage = c.language;
        // Names from the row before would otherwise stay: MED_FONT "m" of the second row would
        // spoil the default medium font expected in the third.
        mApp->mStrings.clear();
        for (const auto& [key, value] : c.keys)
            mApp->SetString(key, value);
        EXPECT_TRUE(LoadInitFonts());
        EXPECT_EQ(PathOf(gSmallFont), c.small) << c.language;
        EXPECT_EQ(PathOf(gMedFont), c.medium) << c.language;
        EXPECT_EQ(PathOf(gBigFont), c.big) << c.language;
        EXPECT_EQ(gBigFont == gMedFont, c.bigIsMedium) << c.language;
        EXPECT_FALSE(gSmallFont->IsInitialized()) << "missing descriptors still make fonts";
        // TearDown calls this again after the last row, so it has to bear two calls in a row.
        FreeStartupResources();
    }
}

TEST_F(StartupFontsTest, SharedImages)
{
    GifSpec spec{1, 1, {0xFFFFFF, 0}, {0}};
    mDir->Write("data/images/flare.gif", MakeGif(spec));
    mDir->Write("data/images/splash.jpg", MakeJpeg(1, 1, {0xFFFFFFFF}));
    // Succeeds although only the flare has a file; an image that is not found leaves its pointer
    // null.
    EXPECT_TRUE(FetchEffectImages());
    EXPECT_EQ(gImageFireworks, nullptr);
    ASSERT_NE(gImageFlare, nullptr);
    EXPECT_EQ(gImageFlare->mPath, "data/images/flare");
    EXPECT_EQ(gImageSmoke, nullptr) << "no resource list and no file named IMAGE_SMOKE";

    mDir->Write("properties/resources.xml", "<variables><Image id=\"SMOKE\" path=\"fx/smoke\"/></variables>");
    ASSERT_TRUE(mApp->mResources->LoadXml("properties/resources.xml"));
    // Fetching again picks up the entry listed since. No fx/smoke file exists, so being listed is
    // enough to get an image.
    EXPECT_TRUE(FetchEffectImages());
    ASSERT_NE(gImageSmoke, nullptr);
    EXPECT_EQ(gImageSmoke->mId, "IMAGE_SMOKE");
    EXPECT_TRUE(FetchSplashImage());
}
