// The sample game's committed fonts, resource list and shared images load.
#include "GraphicsFixture.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/StartupFonts.h"

#include <filesystem>

using namespace Kite;

// The tests run with the sample game's source folder as the working directory, so relative paths
// such as properties/resources.xml reach the committed files.
class SampleAssetsTest : public GraphicsTest {
public:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The working directory belongs to the whole process, so TearDown has to put it back. It
        // is read after the base SetUp, so the base TearDown finds the directory its own SetUp
        // left.
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
        ASSERT_TRUE(mApp->LoadStrings("default.xml"));
        ASSERT_TRUE(mApp->LoadStrings(mApp->mLanguage + "/lang.xml"));
    }
    void TearDown() override
    {
        FreeStartupResources();
        std::filesystem::current_path(mPrevious);
        GraphicsTest::TearDown();
    }
    std::filesystem::path mPrevious;
};

TEST_F(SampleAssetsTest, StartUpFontsLoadAndDraw)
{
    ASSERT_TRUE(mApp->mResources->LoadXml("properties/resources.xml"));
    LoadInitFonts();
    for (ImageFont* font : {gSmallFont, gMedFont, gBigFont}) {
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsInitialized()) << font->mFontData->mSourceFile;
        EXPECT_GT(font->GetAscent(), 0);
        EXPECT_GT(font->StringWidth("Lantern Hollow"), font->StringWidth("Lantern"));
    }
    EXPECT_LT(gSmallFont->GetHeight(), gMedFont->GetHeight());
    // Without kerning both sides would be equal and the strict comparison would fail.
    EXPECT_LT(gSmallFont->StringWidth("AV"), gSmallFont->StringWidth("A") + gSmallFont->StringWidth("V"))
        << "kerning pairs are in use";

    mDc->SetColor(Color(255, 255, 255));
    mDc->WriteString("Lantern Hollow", 20, 40, 400, -1);
    EXPECT_GT(CountPixels(*this, 20, 20, 200, 40, 0xFFFFFF, 40), 100);
}

TEST_F(SampleAssetsTest, SharedImagesAndSplash)
{
    ASSERT_TRUE(mApp->mResources->LoadXml("properties/resources.xml"));
    // The resource list has to be loaded first, because the smoke image is found through its id in
    // that list and not by a file path.
    FetchEffectImages();
    for (Image* image : {gImageFireworks, gImageFlare, gImageLensFlare, gImageSmoke, gImageSmokeSmall}) {
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->GetWidth(), 0) << image->mPath;
        ASSERT_NE(image->GetBits(), nullptr);
    }
    // The test owns this image, and the unique_ptr deletes it before TearDown runs.
    std::unique_ptr<Image> splash(mApp->GetImage("Data/images/splash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetWidth(), 1366);
    EXPECT_EQ(splash->GetHeight(), 768);
}
