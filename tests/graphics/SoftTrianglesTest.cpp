// Triangles drawn on the CPU against the software renderer drawing the same
// triangles over black: the premultiplied picture must hold exactly the
// colours the renderer leaves on the screen.
#include "GraphicsFixture.h"
#include "graphics/SoftTriangles.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {



constexpr int kTexW = 37, kTexH = 29;

class SoftTrianglesTest : public GraphicsTest {
protected:
    void SetUp() override
    {
        Open(kW, kH, kW, kH);
        std::mt19937 random(5);
        texels.resize(kTexW * kTexH);
        for (uint32_t& t : texels) {
            const uint32_t alpha = random() % 3 == 0 ? (random() % 2) * 255 : random() % 256;
            t = alpha << 24 | (random() & 0xFFFFFF);
        }
        texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
        ASSERT_NE(texture, nullptr) << SDL_GetError();
        SDL_UpdateTexture(texture, nullptr, texels.data(), kTexW * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override
    {
        SDL_DestroyTexture(texture);
        GraphicsTest::TearDown();
    }

    // The triangles drawn by the renderer over black, read back.
    std::vector<uint32_t> ByRenderer(const std::vector<TriVertex>& vertices)
    {
        Clear();
        std::vector<SDL_Vertex> bare;
        for (const TriVertex& v : vertices)
            bare.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y},
                                      SDL_Color{static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                                                static_cast<Uint8>(v.color), static_cast<Uint8>(v.color >> 24)},
                                      SDL_FPoint{v.u, v.v}});
        SDL_RenderGeometry(mRenderer, texture, bare.data(), static_cast<int>(bare.size()), nullptr, 0);
        std::vector<uint32_t> pixels(kW * kH);
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4);
        return pixels;
    }

    // The same triangles blended into a cleared picture of the area.
    std::vector<uint32_t> ByCpu(const std::vector<TriVertex>& vertices, const IntRect& area)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(area.width * area.height), 0);
        Kite::BlendSoftTriangles(vertices.data(), static_cast<int>(vertices.size() / 3),
                                 Kite::Texels{texels.data(), kTexW, kTexH},
                                 Kite::PremultipliedPixels{pixels.data(), area.width, area});
        return pixels;
    }

    // Pixels of the area whose colour differs (the first few are listed).
    int Mismatches(const std::vector<TriVertex>& vertices, const IntRect& area = {0, 0, kW, kH})
    {
        const std::vector<uint32_t> screen = ByRenderer(vertices);
        const std::vector<uint32_t> cpu = ByCpu(vertices, area);
        int wrong = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const uint32_t want = screen[static_cast<size_t>((area.y + y) * kW + area.x + x)] & 0xFFFFFF;
                const uint32_t got = cpu[static_cast<size_t>(y * area.width + x)] & 0xFFFFFF;
                if (want != got && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << area.x + x << ", " << area.y + y << ": renderer " << std::hex
                                  << want << ", cpu " << got;
            }
        return wrong;
    }

    static TriVertex Corner(float x, float y, float u, float v, uint32_t color) { return {x, y, 0, color, u, v}; }

    // A w x h quad of the whole texture turned by the angle about (cx, cy),
    // as the scene's turned drawing hands it over.
    static void AddQuad(std::vector<TriVertex>& out, float cx, float cy, float w, float h, float degrees,
                        uint32_t color)
    {
        const float a = degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), s = std::sin(a);
        const float px[4] = {-w / 2, w / 2, w / 2, -w / 2}, py[4] = {-h / 2, -h / 2, h / 2, h / 2};
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int k : {0, 1, 2, 0, 2, 3})
            out.push_back(Corner(px[k] * c + py[k] * s + cx, py[k] * c - px[k] * s + cy, u[k], v[k], color));
    }

    static constexpr int kW = 320, kH = 240;
    std::vector<uint32_t> texels;
    SDL_Texture* texture = nullptr;
};

TEST_F(SoftTrianglesTest, RandomTrianglesMatchTheRenderer)
{
    struct Case {
        const char* what;
        float reach; // how far the corners lie from a point
        int count;
    };
    const Case cases[] = {{"small ones, many overlapping", 50, 300}, {"large ones (wide texel steps)", 400, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> along(-60, kW + 60), down(-60, kH + 60), size(-c.reach, c.reach),
            tex(0, 1);
        const uint32_t colors[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF40C0FFu, 0x27FF8010u, 0x00FFFFFFu};
        std::vector<TriVertex> vertices;
        for (int t = 0; t < c.count; ++t) {
            const float x = along(random), y = down(random);
            const uint32_t color = colors[random() % 5];
            for (int k = 0; k < 3; ++k)
                vertices.push_back(Corner(x + size(random), y + size(random), tex(random), tex(random), color));
        }
        EXPECT_EQ(Mismatches(vertices), 0);
    }
}

// (Not straight ones: the renderer draws a pair of triangles that makes an
// upright rectangle as a copy of the picture, which samples its texels
// otherwise.)
TEST_F(SoftTrianglesTest, TurnedQuadsOverlapAsTheRendererDrawsThem)
{
    struct Case {
        const char* what;
        float x, y, w, h, step;
    };
    const Case cases[] = {
        {"puffs on whole pixels", 40, 40, 40, 40, 7.5f},
        {"puffs between pixels", 40.37f, 39.81f, 40, 40, 11.3f},
        {"oblong puffs scaled a little", 30.5f, 50.25f, 64.006f, 48.005f, 3.1f},
        {"half off the top left", -5.6f, -8.2f, 36, 30, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TriVertex> vertices;
        for (int n = 0; n < 40; ++n)
            AddQuad(vertices, c.x + static_cast<float>(n % 8) * 33.3f, c.y + static_cast<float>(n / 8) * 37.7f, c.w,
                    c.h, 1.3f + static_cast<float>(n) * c.step, n % 3 ? 0x64FFFFFFu : 0xC8E0F0FFu);
        EXPECT_EQ(Mismatches(vertices), 0);
    }
}

TEST_F(SoftTrianglesTest, APictureOfPartOfTheWindowHoldsThatPart)
{
    std::vector<TriVertex> vertices;
    for (int n = 0; n < 12; ++n)
        AddQuad(vertices, 60.0f + static_cast<float>(n) * 17, 70.0f + static_cast<float>(n % 4) * 21, 50, 40,
                3.0f + static_cast<float>(n) * 29, 0xB0FFFFFFu);
    EXPECT_EQ(Mismatches(vertices, {71, 53, 90, 64}), 0);
    EXPECT_EQ(Mismatches(vertices, {0, 0, 1, 1}), 0);
}

TEST_F(SoftTrianglesTest, FlatAndFarTrianglesDrawNothing)
{
    const std::vector<TriVertex> vertices = {
        Corner(10, 10, 0, 0, 0xFFFFFFFFu), Corner(50, 10, 1, 0, 0xFFFFFFFFu), Corner(90, 10, 1, 1, 0xFFFFFFFFu),
        Corner(1e9f, 1e9f, 0, 0, 0xFFFFFFFFu), Corner(2e9f, 1e9f, 1, 0, 0xFFFFFFFFu),
        Corner(1e9f, 2e9f, 1, 1, 0xFFFFFFFFu), Corner(NAN, 5, 0, 0, 0xFFFFFFFFu), Corner(5, NAN, 1, 0, 0xFFFFFFFFu),
        Corner(5, 5, NAN, NAN, 0xFFFFFFFFu)};
    const std::vector<uint32_t> cpu = ByCpu(vertices, {0, 0, kW, kH});
    for (uint32_t word : cpu)
        ASSERT_EQ(word, 0u);
}

TEST(UnpremultiplyPixelsTest, ColourDividedByAlphaRoundedUp)
{
    struct Case {
        uint32_t premultiplied, plain;
    };
    const Case cases[] = {
        {0x00000000u, 0x00000000u}, {0x00102030u, 0x00000000u}, {0xFF102030u, 0xFF102030u},
        {0x80404040u, 0x80808080u}, {0x40404040u, 0x40FFFFFFu}, {0x01010000u, 0x01FF0000u},
        {0x64283C50u, 0x64679ACDu}, {0x10FF0000u, 0x10FF0000u}, // colour above its alpha
    };
    std::vector<uint32_t> words;
    for (const Case& c : cases)
        words.push_back(c.premultiplied);
    const int n = static_cast<int>(words.size());
    Kite::UnpremultiplyPixels(Kite::PremultipliedPixels{words.data(), n, IntRect{0, 0, n, 1}}, IntRect{0, 0, n, 1});
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(words[static_cast<size_t>(i)], cases[i].plain) << std::hex << cases[i].premultiplied;
}

// Every alpha and colour, one word alone and two side by side (which may
// take another way through the code): the plain colour laid over black by
// the software renderer's blending, (plain x alpha) >> 8, gives the
// premultiplied colour back (an opaque one is copied as it is), unless
// that would need more than 255.
TEST(UnpremultiplyPixelsTest, EveryAlphaAndColourComesBackThroughTheBlend)
{
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) {
            const uint32_t word = a << 24 | c << 16 | (a - c) << 8 | c / 2;
            uint32_t alone = word, pair[2] = {word, word};
            Kite::UnpremultiplyPixels(Kite::PremultipliedPixels{&alone, 1, IntRect{0, 0, 1, 1}}, IntRect{0, 0, 1, 1});
            Kite::UnpremultiplyPixels(Kite::PremultipliedPixels{pair, 2, IntRect{0, 0, 2, 1}}, IntRect{0, 0, 2, 1});
            ASSERT_EQ(pair[0], alone) << std::hex << word;
            ASSERT_EQ(pair[1], alone) << std::hex << word;
            ASSERT_EQ(alone >> 24, a);
            for (int shift : {0, 8, 16}) {
                const uint32_t plain = (alone >> shift) & 0xFF, premultiplied = (word >> shift) & 0xFF;
                if (a == 0)
                    ASSERT_EQ(plain, 0u);
                else if (a == 255) // drawn as it is
                    ASSERT_EQ(plain, premultiplied);
                else if (plain < 255)
                    ASSERT_EQ(plain * a >> 8, premultiplied) << std::hex << word << " " << shift;
                else
                    ASSERT_GE(255 * a >> 8, premultiplied - 1) << std::hex << word << " " << shift;
            }
        }
}

} // namespace
