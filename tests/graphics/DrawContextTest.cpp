#include "GraphicsFixture.h"
#include "base/Globals.h"
#include "graphics/Image.h"

using namespace Kite;

namespace {
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// Two triangles covering the logical rectangle, whole texture, white vertices.
std::vector<TriVertex> Quad(float x, float y, float w, float h, uint32_t color = 0xFFFFFFFF)
{
    TriVertex a{x, y, 0, color, 0, 0}, b{x + w, y, 0, color, 1, 0}, c{x + w, y + h, 0, color, 1, 1},
        d{x, y + h, 0, color, 0, 1};
    return {a, b, c, a, c, d};
}
} // namespace

class DrawContextTest : public GraphicsTest {
public:
    // A loaded image of one colour.
    std::unique_ptr<Image> Solid(const std::string& name, uint32_t argb, int w = 10, int h = 10)
    {
        mDir->Write(name + ".tga", MakeTga(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb)));
        auto image = std::make_unique<Image>(name);
        EXPECT_EQ(image->GetWidth(), w);
        return image;
    }
    // The bounding box of pixels of a colour in the window.
    SDL_Rect Find(uint32_t rgb, int maxX = 300, int maxY = 200)
    {
        int x0 = maxX, y0 = maxY, x1 = -1, y1 = -1;
        std::vector<uint32_t> pixels(static_cast<size_t>(maxX * maxY));
        SDL_Rect r{0, 0, maxX, maxY};
        SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), maxX * 4);
        for (int y = 0; y < maxY; ++y)
            for (int x = 0; x < maxX; ++x)
                if (NearColor(pixels[static_cast<size_t>(y * maxX + x)], rgb, 8)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0)
            return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

static void ExpectRect(const SDL_Rect& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST_F(DrawContextTest, OneToOneImageAndFillOneRowTaller)
{
    auto image = Solid("red", 0xFFFF0000);
    mDc->DrawImage(image.get(), 100, 50);
    ExpectRect(Find(kRed), 100, 50, 10, 10);

    Clear();
    mDc->SetColor(Color(0, 0, 255));
    mDc->FillRect(100, 50, 10, 10);
    ExpectRect(Find(kBlue), 100, 50, 10, 11);
}

TEST_F(DrawContextTest, ScaledWindowMapsByWindowPlusOne)
{
    Close();
    Open(683, 384, 1366, 768);
    auto image = Solid("red", 0xFFFF0000, 40, 20);
    // sx = 684 / 1366, sy = 385 / 768
    mDc->DrawImage(image.get(), 100, 50);
    ExpectRect(Find(kRed), 50, 25, 20, 10);
    Clear();
    // Fills use the window size itself: 683 / 1366 = 0.5.
    mDc->SetColor(Color(0, 0, 255));
    mDc->FillRect(101, 51, 40, 20);
    ExpectRect(Find(kBlue), 50, 25, 20, 11);
}

TEST_F(DrawContextTest, ImageScaleIsWhereAnUnzoomedImageLands)
{
    struct Case {
        int windowWidth, windowHeight;
    } cases[] = {{1366, 768}, {683, 384}, {1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        Close();
        Open(c.windowWidth, c.windowHeight, 1366, 768);
        auto image = Solid("red", 0xFFFF0000, 40, 20);
        gZoomEnabled = true; // without effect at scale 1 and no pan
        float sx = 0, sy = 0;
        mDc->GetImageScale(sx, sy);
        EXPECT_FLOAT_EQ(sx, static_cast<float>(c.windowWidth + 1) / 1366);
        EXPECT_FLOAT_EQ(sy, static_cast<float>(c.windowHeight + 1) / 768);
        mDc->DrawImage(image.get(), 90, 40);
        const SDL_Rect r = Find(kRed, 400, 200);
        EXPECT_EQ(r.x, static_cast<int>(90 * sx));
        EXPECT_EQ(r.y, static_cast<int>(40 * sy));
    }
}

// A picture with nothing to see through is copied (the same as blended, and
// faster); one with a see-through pixel, or drawn see-through, is blended.
TEST_F(DrawContextTest, OpaquePicturesAreCopiedTheOthersBlended)
{
    struct Case {
        const char* what;
        uint32_t second; // the picture's second pixel (the first is opaque red)
        int alpha;       // the colour's alpha while colorizing, or -1
        SDL_BlendMode mode;
        uint32_t atSecond; // the screen there, over green
    };
    const Case cases[] = {
        {"opaque", 0xFF0000FFu, -1, SDL_BLENDMODE_NONE, 0x0000FF},
        {"opaque, tinted", 0xFF0000FFu, 255, SDL_BLENDMODE_NONE, 0x0000FF},
        {"opaque, drawn half see-through", 0xFF0000FFu, 128, SDL_BLENDMODE_BLEND, 0x007F80},
        {"one pixel see-through", 0x000000FFu, -1, SDL_BLENDMODE_BLEND, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDir->Write("pair.tga", MakeTga(2, 1, {0xFFFF0000u, c.second}));
        Image image("pair");
        Clear(0, 255, 0);
        mDc->SetColorizeImages(c.alpha >= 0);
        mDc->SetColor(Color(255, 255, 255, c.alpha >= 0 ? c.alpha : 255));
        mDc->DrawImageRect(&image, IntRect{10, 10, 20, 20}, IntRect{0, 0, 2, 1});
        mDc->SetColorizeImages(false);
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(image.GetTexture(), &mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_TRUE(NearColor(Pixel(25, 15), c.atSecond, 2)) << std::hex << Pixel(25, 15);
        EXPECT_TRUE(NearColor(Pixel(40, 15), kGreen, 0));
    }
}

TEST_F(DrawContextTest, ZoomAndPanApplyToImagesNotFills)
{
    auto image = Solid("red", 0xFFFF0000);
    gZoomEnabled = true;
    gZoomScale = 2.0f;
    gZoomOffsetX = -100;
    gZoomOffsetY = -20;
    mDc->DrawImage(image.get(), 150, 50);
    ExpectRect(Find(kRed), 100, 60, 20, 20);
    mDc->SetColor(Color(0, 0, 255));
    mDc->FillRect(10, 10, 5, 5);
    ExpectRect(Find(kBlue), 10, 10, 5, 6);
}

TEST_F(DrawContextTest, SubImageRectAndColorize)
{
    mDir->Write("two.tga", MakeTga(2, 1, {0xFFFF0000, 0xFF00FF00}));
    Image image("two");
    mDc->DrawImageSub(&image, 10, 10, IntRect{1, 0, 1, 1});
    EXPECT_TRUE(NearColor(Pixel(10, 10), kGreen));
    mDc->DrawImageRect(&image, IntRect{20, 20, 8, 8}, IntRect{0, 0, 1, 1});
    EXPECT_EQ(CountPixels(*this, 20, 20, 8, 8, kRed), 64);
    mDc->DrawImageRotated(&image, 40, 40, 1.5f, nullptr); // the angle is ignored
    EXPECT_TRUE(NearColor(Pixel(40, 40), kRed));
    EXPECT_TRUE(NearColor(Pixel(41, 40), kGreen));

    auto white = Solid("white", 0xFFFFFFFF);
    mDc->SetColor(Color(0, 0, 255));
    mDc->SetColorizeImages(true);
    mDc->DrawImage(white.get(), 60, 60);
    EXPECT_TRUE(NearColor(Pixel(65, 65), kBlue));
    mDc->SetColorizeImages(false);
    mDc->DrawImage(white.get(), 80, 60);
    EXPECT_TRUE(NearColor(Pixel(85, 65), kWhite));
}

TEST_F(DrawContextTest, AdditiveMode)
{
    auto image = Solid("half", 0xFF404040);
    Clear(0x40, 0, 0);
    mDc->SetDrawMode(1);
    mDc->DrawImage(image.get(), 0, 0);
    EXPECT_TRUE(NearColor(Pixel(5, 5), 0x804040, 3));
}

TEST_F(DrawContextTest, BatchColorizesThroughVertexColours)
{
    auto white = Solid("white", 0xFFFFFFFF);
    mDc->SetColorizeImages(true);
    struct Case {
        Color tint;
        uint32_t expected;
    } cases[] = {{Color(255, 0, 0), kRed}, {Color(128, 128, 128), 0x808080}, {Color(0, 255, 0, 128), 0x008000}};
    for (const Case& c : cases) {
        Clear();
        mDc->SetColor(c.tint);
        auto quad = Quad(10, 10, 20, 20);
        mDc->DrawTriangles(white.get(), quad.data(), 2);
        mDc->Flush();
        EXPECT_TRUE(NearColor(Pixel(20, 20), c.expected, 4)) << std::hex << Pixel(20, 20);
    }
}

TEST_F(DrawContextTest, BatchTintIsReadAtFlush)
{
    auto white = Solid("white", 0xFFFFFFFF);
    mDc->SetColorizeImages(true);
    mDc->SetColor(Color(255, 0, 0));
    auto left = Quad(10, 10, 20, 20), right = Quad(40, 10, 20, 20);
    mDc->DrawTriangles(white.get(), left.data(), 2);
    mDc->SetColor(Color(0, 255, 0));
    mDc->DrawTriangles(white.get(), right.data(), 2);
    mDc->Flush();
    EXPECT_TRUE(NearColor(Pixel(20, 20), kGreen));
    EXPECT_TRUE(NearColor(Pixel(50, 20), kGreen));
}

TEST_F(DrawContextTest, TrianglesBuiltInPlaceJoinTheBatch)
{
    auto white = Solid("white", 0xFFFFFFFF);
    mDc->SetColorizeImages(true);
    mDc->SetColor(Color(255, 0, 0));
    auto left = Quad(10, 10, 20, 20);
    mDc->DrawTriangles(white.get(), left.data(), 2);
    // The same quad 30 pixels to the right, written in place in window pixels.
    const DrawContext::Mapping m = mDc->ImageMapping();
    SDL_Vertex* room = mDc->AppendTriangles(white.get(), 2);
    ASSERT_NE(room, nullptr);
    for (const TriVertex& v : Quad(40, 10, 20, 20))
        *room++ = SDL_Vertex{{(v.x + m.ox) * m.sx, (v.y + m.oy) * m.sy}, {255, 255, 255, 255}, {v.u, v.v}};
    EXPECT_EQ(mDc->GetBatchCount(), 4); // one batch
    mDc->SetColor(Color(0, 0, 255));
    mDc->Flush();
    EXPECT_TRUE(NearColor(Pixel(20, 20), kBlue)); // tinted when drawn, like the rest
    EXPECT_TRUE(NearColor(Pixel(50, 20), kBlue));

    Image missing("missing");
    DrawContext unattached;
    EXPECT_EQ(mDc->AppendTriangles(white.get(), 0), nullptr);
    EXPECT_EQ(mDc->AppendTriangles(white.get(), DrawContext::kMaxBatchTriangles + 1), nullptr);
    EXPECT_EQ(mDc->AppendTriangles(&missing, 2), nullptr);
    EXPECT_EQ(unattached.AppendTriangles(white.get(), 2), nullptr);
    EXPECT_EQ(mDc->GetBatchCount(), 0);
}

TEST_F(DrawContextTest, PendingTrianglesCoverALineButNotAFill)
{
    auto white = Solid("white", 0xFFFFFFFF);
    auto quad = Quad(10, 10, 20, 20);
    mDc->DrawTriangles(white.get(), quad.data(), 2);
    mDc->SetColor(Color(255, 0, 0));
    mDc->DrawLine(0, 20, 100, 20); // not flushed first: drawn under the triangles
    mDc->DrawTriangles(white.get(), quad.data(), 2);
    mDc->FillRect(15, 15, 4, 4); // flushes: the fill is on top
    mDc->Flush();
    EXPECT_TRUE(NearColor(Pixel(20, 20), kWhite));
    EXPECT_TRUE(NearColor(Pixel(3, 20), kRed));
    EXPECT_TRUE(NearColor(Pixel(16, 16), kRed));
}

TEST_F(DrawContextTest, BatchOf2999TrianglesFlushesBeforeMore)
{
    // Pixel P is covered by the first call's triangles. A line is drawn
    // through P after the second call: when the second call flushed the
    // first batch, the line is on top; otherwise the batch covers it.
    auto white = Solid("white", 0xFFFFFFFF);
    struct Case {
        int first, second;
        bool flushedBefore;
    } cases[] = {{2998, 1, false}, {2999, 1, true}, {2999, 2, true}, {1, 2998, false}, {1, 2999, true}};
    for (const Case& c : cases) {
        Clear();
        std::vector<TriVertex> first;
        for (int i = 0; i < c.first; ++i) {
            auto q = Quad(10, 10, 20, 20);
            first.insert(first.end(), q.begin(), q.begin() + 3);
        }
        std::vector<TriVertex> second;
        for (int i = 0; i < c.second; ++i) {
            auto q = Quad(100, 100, 5, 5);
            second.insert(second.end(), q.begin(), q.begin() + 3);
        }
        mDc->DrawTriangles(white.get(), first.data(), c.first);
        mDc->DrawTriangles(white.get(), second.data(), c.second);
        mDc->SetColor(Color(255, 0, 0));
        mDc->DrawLine(0, 20, 100, 20);
        mDc->Flush();
        uint32_t p = Pixel(25, 20);
        EXPECT_TRUE(NearColor(p, c.flushedBefore ? kRed : kWhite))
            << c.first << " + " << c.second << ": " << std::hex << p;
        EXPECT_EQ(mDc->GetBatchCount(), 0);
    }
}

TEST_F(DrawContextTest, OnlyTheFirst3000TrianglesOfOneCallAreKept)
{
    auto white = Solid("white", 0xFFFFFFFF);
    std::vector<TriVertex> many;
    for (int i = 0; i < 3001; ++i) {
        auto q = Quad(static_cast<float>(i == 3000 ? 200 : 10), 10, 20, 20);
        many.insert(many.end(), q.begin(), q.begin() + 3);
    }
    mDc->DrawTriangles(white.get(), many.data(), 3001);
    EXPECT_EQ(mDc->GetBatchCount(), 3000);
    mDc->Flush();
    EXPECT_TRUE(NearColor(Pixel(12, 12), kWhite));
    EXPECT_TRUE(NearColor(Pixel(202, 12), kBlack));
}

TEST_F(DrawContextTest, ReleasingTheBatchImageDrawsThePendingTrianglesFirst)
{
    auto white = Solid("white", 0xFFFFFFFF);
    auto quad = Quad(10, 10, 20, 20);
    mDc->DrawTriangles(white.get(), quad.data(), 2);
    white->Release();
    EXPECT_EQ(mDc->GetBatchImage(), nullptr);
    mDc->Flush();
    EXPECT_TRUE(NearColor(Pixel(20, 20), kWhite));

    Clear();
    auto doomed = Solid("white2", 0xFFFFFFFF);
    mDc->DrawTriangles(doomed.get(), quad.data(), 2);
    doomed.reset(); // deleting it must not leave the batch pointing at it
    mDc->Flush();
    EXPECT_EQ(mDc->GetBatchImage(), nullptr);
}

TEST_F(DrawContextTest, ClipRectangleLimitsDrawing)
{
    auto image = Solid("red", 0xFFFF0000, 40, 40);
    mDc->SetClipRect(10, 10, 10, 10);
    mDc->DrawImage(image.get(), 0, 0);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    ExpectRect(Find(kRed), 10, 10, 10, 11);
}

TEST_F(DrawContextTest, NothingHappensWithoutARendererOrImage)
{
    DrawContext dc;
    mDir->Write("w.tga", MakeTga(1, 1, {0xFFFFFFFF}));
    Image image("w");
    auto quad = Quad(0, 0, 10, 10);
    dc.DrawImage(&image, 0, 0);
    dc.DrawTriangles(&image, quad.data(), 2);
    dc.FillRect(0, 0, 10, 10);
    EXPECT_EQ(dc.GetBatchCount(), 0);
    Image missing("missing");
    mDc->DrawImage(&missing, 0, 0);
    mDc->DrawImage(nullptr, 0, 0);
    mDc->DrawTriangles(&missing, quad.data(), 2);
    EXPECT_EQ(mDc->GetBatchCount(), 0);
    EXPECT_EQ(Find(kWhite).w, 0);
}

TEST(ValueTypes, ColorAndIntRect)
{
    EXPECT_EQ(Color(255, 128, 0, 64).Packed(), (64u << 24) | (0u << 16) | (128u << 8) | 255u);
    EXPECT_EQ(Color().Packed(), 0xFFFFFFFFu);
    IntRect r{10, 10, 5, 5};
    EXPECT_TRUE(r.Contains(15, 15));
    EXPECT_TRUE(r.Contains(10, 10));
    EXPECT_FALSE(r.Contains(16, 10));
}
