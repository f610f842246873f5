/*
 * Tests fonts made from a descriptor and a glyph image: first measuring and drawing through the
 * font itself, then justified and wrapped text through the drawing context. Each test writes a GIF
 * of plain white glyphs and a descriptor into the temporary game folder, loads the font from
 * there, and compares widths or the pixels that were drawn. A shared base descriptor supplies the
 * numbers behind the expected values, and tests append further commands to it.
 */
#include "GraphicsFixture.h"
#include "graphics/ImageFont.h"
#include "graphics/StartupFonts.h"

using namespace Kite;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// The glyphs are 8 by 10 pixels, but the advances are 10, 12 and 14, so gaps show between letters.
// Blank, a and b have a width and no image. The ascent equals the glyph height, so a glyph's top
// lies 10 above the baseline.
const char* const kFontText =
    "SetDefaultPointSize 20;\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'glyphs';\n"
    "LayerSetImageMap Main ('A' 'B' 'V') ((0 0 8 10) (8 0 8 10) (16 0 8 10));\n"
    "LayerSetCharWidths Main ('A' 'B' 'V' ' ' 'a' 'b') (10 12 14 6 10 10);\n"
    "LayerSetKerningPairs Main ('AV') (-3);\n"
    "LayerSetAscent Main 10;\n";
} // namespace

// Writes the 24 by 10 glyph image before each test, as the descriptor refers to it by name. The
// renderer's environment must be open first, because it creates the folder.
class ImageFontTest : public GraphicsTest {
public:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        GifSpec spec;
        spec.width = 24;
        spec.height = 10;
        spec.palette = {0xFFFFFF, 0};
        spec.indices.assign(240, 0);
        mDir->Write("data/fonts/glyphs.gif", MakeGif(spec));
    }
    // Loads the base descriptor plus extra commands. Each call overwrites the same file, and the
    // path is given in another case than the file on disk to show that case does not matter.
    std::unique_ptr<ImageFont> Font(const std::string& extra = {})
    {
        mDir->Write("data/fonts/test.txt", std::string(kFontText) + extra);
        auto font = std::make_unique<ImageFont>(mApp.get(), "Data/Fonts/Test.txt");
        EXPECT_TRUE(font->IsInitialized());
        return font;
    }
    // Returns the box around all matching pixels in the top left maxX by maxY area. x1 stays -1
    // when nothing matches, and the result is then an empty rectangle.
    SDL_Rect Find(uint32_t rgb, int maxX = 400, int maxY = 200, int tolerance = 8)
    {
        int x0 = maxX, y0 = maxY, x1 = -1, y1 = -1;
        for (int y = 0; y < maxY; ++y)
            for (int x = 0; x < maxX; ++x)
                if (NearColor(Pixel(x, y), rgb, tolerance)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

TEST_F(ImageFontTest, MetricsFromTheLayers)
{
    auto font = Font();
    EXPECT_EQ(font->GetPointSize(), 20);
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->GetHeight(), 12); // image height 10 + 10 / 4
    // Height 12 less ascent 10.
    EXPECT_EQ(font->GetDescent(), 2);
    EXPECT_EQ(font->GetLineSpacing(), 12);
}

TEST_F(ImageFontTest, WidthsWithKerning)
{
    auto font = Font();
    EXPECT_EQ(font->StringWidth("AV"), 10 + 14 - 3);
    // The pair is ordered: AV is kerned by -3, VA is the plain 14 + 10.
    EXPECT_EQ(font->StringWidth("VA"), 24);
    EXPECT_EQ(font->StringWidth(""), 0);
    int width = -1;
    font->DrawStringEx(mDc.get(), 0, 50, "AV", Color(), nullptr, nullptr, &width);
    EXPECT_EQ(width, 21);
    // The second argument is the character before: V after A is 14 - 3 = 11.
    EXPECT_EQ(font->CharWidthKern('V', 'A'), 11);
}

TEST_F(ImageFontTest, CharactersAbove127IndexAsUnsignedBytes)
{
    auto font = Font("LayerSetCharWidths Main ('\xE9') (7);\nSetCharMap ('\xC9') ('A');\n");
    // As a signed char 0xE9 would be a negative index. 0xC9 has no width of its own but is mapped
    // to A, hence 10, and unknown bytes count as 0.
    EXPECT_EQ(font->StringWidth("\xE9"), 7);
    EXPECT_EQ(font->StringWidth("\xC9"), 10);
    EXPECT_EQ(font->StringWidth("\xFF\x80"), 0);
}

TEST_F(ImageFontTest, TheWiderLayerSetsTheAdvance)
{
    auto font = Font("CreateLayer Wide; LayerSetCharWidths Wide ('A') (15);");
    // Layers lie on top of each other, so the advance is the larger of 10 and 15, not the sum. B
    // has a width only in Main.
    EXPECT_EQ(font->StringWidth("A"), 15);
    EXPECT_EQ(font->StringWidth("B"), 12);
}

TEST_F(ImageFontTest, TextPastTheGlyphPoolIsCutAfterTheLastRecordedLayer)
{
    // Three layers: 1365 characters take 4095 records, the 1366th gets one
    // layer recorded and still advances; nothing after it is measured.
    auto font = Font("CreateLayerFrom Second Main;\nCreateLayerFrom Third Main;\n");
    struct Case {
        size_t length;
        int width;
    } cases[] = {{1365, 13650}, {1366, 13660}, {2000, 13660}};
    // 4095 + 1 records fill the pool, and 1366 characters of 10 make 13660. The 2000 character
    // text stops at the same place.
    for (const Case& c : cases) {
        int width = -1;
        font->DrawStringEx(mDc.get(), 0, 50, std::string(c.length, 'A'), Color(), nullptr, nullptr, &width);
        EXPECT_EQ(width, c.width) << c.length;
    }
}

TEST_F(ImageFontTest, PointSizeLayersAndScale)
{
    auto font = Font("CreateLayer Big; LayerPointRange Big 25 30; LayerSetCharWidths Big ('A') (20);"
                     "LayerSetPointSize Main 20;");
    EXPECT_EQ(font->StringWidth("A"), 10);
    font->SetPointSize(25);
    // Main scales by 25 / 20; the Big layer joins.
    EXPECT_EQ(font->StringWidth("A"), 20);
    EXPECT_EQ(font->StringWidth("B"), 15);
    font->SetPointSize(40);
    // 40 is outside the 25 to 30 of Big, so the 20 now comes from Main: 10 * 40 / 20.
    EXPECT_EQ(font->StringWidth("A"), 20);

    font->SetPointSize(20);
    font->SetScale(2.0);
    // The kerning is scaled too: (10 + 14 - 3) * 2.
    EXPECT_EQ(font->StringWidth("AV"), 42);
    Clear();
    font->DrawString(mDc.get(), 10, 50, "AB", Color(), IntRect{});
    EXPECT_EQ(Find(kWhite).w, 0) << "scaled layers draw nothing";
}

TEST_F(ImageFontTest, Tags)
{
    // The tag swaps one layer for the other: Bold is used only with it, Main only without it.
    auto font = Font("CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetCharWidths Bold ('A') (30);"
                     "LayerExcludeTags Main ('bold');");
    EXPECT_EQ(font->StringWidth("A"), 10);
    EXPECT_TRUE(font->AddTag("bold"));
    // Tags ignore case, so Bold is already there and nothing is added.
    EXPECT_FALSE(font->AddTag("Bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_EQ(font->StringWidth("A"), 30);
    EXPECT_EQ(font->StringWidth("B"), 0) << "the main layer is excluded";
    EXPECT_TRUE(font->RemoveTag("BOLD"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(font->StringWidth("A"), 10);
}

TEST_F(ImageFontTest, DuplicateSharesTheData)
{
    auto font = Font("Define Greeting ('hi' 3);");
    std::unique_ptr<Kite::Font> copy(font->Duplicate());
    // The copy shares the font data and holds one reference, which it gives back when it is
    // destroyed below.
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_EQ(copy->StringWidth("AV"), 21);
    // The quotes around 'hi' are gone in the text GetDefine returns.
    EXPECT_EQ(font->GetDefine("greeting"), "(hi, 3)");
    EXPECT_EQ(font->GetDefine("missing"), "");
    copy.reset();
    EXPECT_EQ(font->mFontData->mRefCount, 1);
}

TEST_F(ImageFontTest, FaultyDescriptorMeasuresAndDrawsNothing)
{
    ImageFont missing(mApp.get(), "data/fonts/none.txt");
    EXPECT_FALSE(missing.IsInitialized());
    EXPECT_EQ(missing.StringWidth("AB"), 0);
    // Every command before Bogus is valid, yet the failed load makes the whole font measure 0
    // instead of using the layers read so far.
    mDir->Write("data/fonts/bad.txt", std::string(kFontText) + "Bogus;");
    ImageFont bad(mApp.get(), "data/fonts/bad.txt");
    EXPECT_FALSE(bad.IsInitialized());
    // Starts at 5 to show that the width is written even when nothing is drawn.
    int width = 5;
    bad.DrawStringEx(mDc.get(), 0, 50, "AB", Color(), nullptr, nullptr, &width);
    EXPECT_EQ(width, 0);
}

TEST_F(ImageFontTest, DrawsGlyphsAtTheBaselineAndRestoresTheContext)
{
    auto font = Font();
    // These values differ from what is expected afterwards: drawing leaves mode 0 and image
    // colouring off, while the colour comes back as it was set.
    mDc->SetDrawMode(1);
    mDc->SetColorizeImages(true);
    mDc->SetColor(Color(1, 2, 3, 4));
    std::vector<IntRect> rects;
    font->DrawStringEx(mDc.get(), 100, 50, "AB", Color(), nullptr, &rects, nullptr);
    SDL_Rect r = Find(kWhite);
    EXPECT_EQ(r.x, 100);
    // The given y is the baseline, so the top is 50 - 10.
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.w, 18); // A at 100..107, B at 110..117
    EXPECT_EQ(r.h, 10);
    EXPECT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1], (IntRect{110, 40, 8, 10}));
    EXPECT_EQ(mDc->GetDrawMode(), 0);
    EXPECT_FALSE(mDc->GetColorizeImages());
    EXPECT_EQ(mDc->GetColor(), Color(1, 2, 3, 4));
}

TEST_F(ImageFontTest, LayerColoursAndOrder)
{
    // A black shadow one pixel right and down, under a red fill whose addend
    // pushes green past 255 (clamped).
    auto font = Font("CreateLayerFrom Shadow Main; LayerSetImage Shadow 'glyphs';"
                     "LayerSetImageMap Shadow ('A') ((0 0 8 10));"
                     "LayerSetColorMult Shadow (0 0 0 1); LayerSetOffset Shadow (1 1); LayerSetBaseOrder Shadow -1;"
                     "LayerSetColorMult Main (1 0 0 1); LayerSetColorAdd Main (0 0.2 0 0);");
    Clear(0, 0, 255);
    font->DrawString(mDc.get(), 100, 50, "A", Color(255, 255, 255), IntRect{});
    // Red is 255 * 1, green is 255 * 0 plus 0.2 * 255 = 51 (0x33), and blue is 0.
    EXPECT_TRUE(NearColor(Pixel(100, 40), 0xFF3300)) << std::hex << Pixel(100, 40);
    // The fill covers 100 to 107 by 40 to 49 and the shadow 101 to 108 by 41 to 50, so this corner
    // belongs to the shadow alone, while (107, 49) lies in both.
    EXPECT_TRUE(NearColor(Pixel(108, 50), 0x000000)) << "the shadow shows beside the fill";
    EXPECT_TRUE(NearColor(Pixel(107, 49), 0xFF3300)) << "the fill is drawn over the shadow";
}

TEST_F(ImageFontTest, MetricsFollowTheWindowHeight)
{
    mApp->mWindowHeight = 384;
    auto font = Font();
    // 10 * 768 / 384: metrics grow by the ratio of logical to window height.
    EXPECT_EQ(font->GetAscent(), 20);
    // A height of 0 cannot serve as a divisor, so the metrics stay unscaled.
    mApp->mWindowHeight = 0;
    auto unscaled = Font();
    EXPECT_EQ(unscaled->GetAscent(), 10);
}

// Sets the base font on the drawing context for each test. The font is a member, so it is still
// alive when TearDown destroys the context that was given a plain pointer to it.
class TextLayoutTest : public ImageFontTest {
public:
    void SetUp() override
    {
        ImageFontTest::SetUp();
        mFont = Font();
        mDc->SetFont(mFont.get());
    }
    std::unique_ptr<ImageFont> mFont;
};

TEST_F(TextLayoutTest, WriteStringJustification)
{
    // AB is 22 wide in a box of 200: -1 is left, 0 centres at 100 + 89, 1 ends at the right edge,
    // and any other value such as 5 acts as left.
    struct Case {
        int justification;
        int expectedX;
    } cases[] = {{-1, 100}, {0, 100 + (200 - 22) / 2}, {1, 100 + 200 - 22}, {5, 100}};
    for (const Case& c : cases) {
        Clear();
        EXPECT_EQ(mDc->WriteString("AB", 100, 50, 200, c.justification), 22);
        SDL_Rect r = Find(kWhite);
        EXPECT_EQ(r.x, c.expectedX) << c.justification;
        EXPECT_EQ(r.y, 45) << "moved 5 pixels down";
    }
    // The last two arguments select part of the text. From index 1, length 1 is B with 12, and
    // length 99 stops at the end of the string, leaving BV with 12 + 14.
    EXPECT_EQ(mDc->WriteString("ABV", 0, 0, 0, -1, false, 1, 1), 12);
    EXPECT_EQ(mDc->WriteString("ABV", 0, 0, 0, -1, false, 1, 99), 26);
}

TEST_F(TextLayoutTest, WordWrapBreaksAtBlanksAndBars)
{
    int maxWidth = 0;
    // "AB AB" is 50 wide and fits; the next blank overflows.
    int height = mDc->WriteWordWrapped(IntRect{10, 20, 50, 0}, "AB AB AB", -1, -1, &maxWidth);
    // y offset: ascent 10 + two lines of 12; result + descent 2 - spacing 12.
    EXPECT_EQ(height, 10 + 24 + 2 - 12);
    // The blank that overflows still counts in the reported width: 50 + 6.
    EXPECT_EQ(maxWidth, 56);
    SDL_Rect r = Find(kWhite, 200, 100);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20 + 10 + 5 - 10);
    EXPECT_EQ(r.h, 12 + 10);
    EXPECT_EQ(mDc->GetWordWrappedHeight(50, "AB AB AB", -1), height);

    Clear();
    // The box is far wider than the text, so only the bar can break the line.
    height = mDc->WriteWordWrapped(IntRect{10, 20, 1000, 0}, "AAA|BBB");
    EXPECT_EQ(height, 24);
    EXPECT_EQ(CountPixels(*this, 10, 25, 40, 10, kWhite), 3 * 8 * 10) << "first line: AAA";
    EXPECT_EQ(CountPixels(*this, 10, 37, 40, 10, kWhite), 3 * 8 * 10) << "second line: BBB";
}

TEST_F(TextLayoutTest, WordWrapWithoutBlanksCutsAtTheWidth)
{
    int maxWidth = 0;
    int height = mDc->WriteWordWrapped(IntRect{0, 0, 25, 0}, "ABAB", -1, -1, &maxWidth, -1, nullptr);
    // A third letter would make 22 + 10 = 32, more than 25, so each line holds AB and there are
    // two lines.
    EXPECT_EQ(height, 10 + 24 + 2 - 12);
    EXPECT_EQ(maxWidth, 22);
    // A is wider than 5, but a line must take at least one character or the text would never
    // advance; three lines give 36.
    EXPECT_EQ(mDc->GetWordWrappedHeight(5, "AAA", -1), 10 + 36 + 2 - 12) << "one character per line at least";
}
