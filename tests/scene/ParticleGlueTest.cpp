/*
 * Follows particle quads from the manager through a shared batch and the drawing context to pixels
 * on a hidden renderer. DrawSprite queues a quad, FlushParticleBatch hands the queue to the
 * context as triangles, and the context's own Flush must run before pixels are read back. The
 * batch is global state that refers to the shapes it was given, so changing or deleting a shape
 * affects what is queued. Other tests count quads and triangles instead of reading pixels, and the
 * last one runs a sample effect through the whole chain.
 */
#include "app/AppBase.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "particles/ParticleTestSupport.h"
#include "scene/McfEffectsLibrary.h"
#include "scene/McfImage.h"
#include "scene/McfParticleManager.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"
#include "support/TgaFiles.h"

#include <SDL.h>

using Kite::FlushParticleBatch;
using Kite::McfImage;
using Kite::McfParticleManager;
using Kite::ParticleBatchSize;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Compares the three colour channels and leaves the top byte out. With the default tolerance
// 0xF70000 still passes for 0xFF0000, a difference of 8, while 0xF60000 does not.
bool Near(uint32_t a, uint32_t b, int tolerance = 8)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

} // namespace

// A hidden window with a software renderer, an application base and the
// drawing context the particle batch draws into.
class ParticleGlueTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("test", 1366, 768, mWindow, mRenderer));
        mApp = std::make_unique<Kite::AppBase>();
        mApp->mWidth = mApp->mWindowWidth = 1366;
        mApp->mHeight = mApp->mWindowHeight = 768;
        mApp->mRenderer = mRenderer;
        mDc = StartDrawing(mRenderer, 1366, 768);
        gZoomEnabled = false;
        // The batch draws into whichever context was set last, so it has to be given this one
        // before a test flushes.
        Kite::SetParticleBatchContext(mDc.get());
        Clear();

        // Four 32 x 32 frames on a 64 x 64 image: red, green / blue, white.
        std::vector<uint32_t> pixels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[static_cast<size_t>(y * 64 + x)] =
                    0xFF000000u | (y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite));
        dir.Write("data/particles/quads.tga", MakeTga(64, 64, pixels));
        // The picture is named without its extension. The frame size set next is what divides it:
        // 64 / 32 gives two frames to a row, so four frames fill two rows.
        mShape.SetImage(new Kite::Image("data/particles/quads"));
        mShape.fWidth = mShape.fHeight = 32;
        mShape.mFrames = 4;
    }

    void TearDown() override
    {
        // The queue is emptied while the shape, the context and the renderer still exist. After
        // that the batch lets go of the context, and whatever was made on the renderer is released
        // before the renderer and the window.
        FlushParticleBatch();
        Kite::SetParticleBatchContext(nullptr);
        mShape.SetImage(nullptr);
        gDrawContext = nullptr;
        mDc.reset();
        mApp.reset();
        SDL_DestroyRenderer(mRenderer);
        SDL_DestroyWindow(mWindow);
        gRenderer = nullptr;
        gWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ParticleTest::TearDown();
    }

    uint32_t Pixel(int x, int y)
    {
        return ReadPixel(mRenderer, x, y);
    }
    void Clear()
    {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
    }
    // One opaque white-tinted quad of the test shape at (x, y).
    void Quad(McfParticleManager& m, Pfx::AnimImage* shape, float x, float y, float frame, float alpha = 1.0f,
              bool additive = false, float rotation = 0.0f)
    {
        // The two zeros after the frame put the top left corner of the quad at (x, y), which is
        // also the point it rotates around. The two ones are the scales across and down.
        m.DrawSprite(shape, x, y, frame, 0, 0, rotation, 1, 1, 255, 255, 255, alpha, additive);
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<Kite::AppBase> mApp;
    std::unique_ptr<DrawContext> mDc;
    McfImage mShape;
};

TEST_F(ParticleGlueTest, FramesAreCutInRowsAcrossTheImage)
{
    // Frame 2 is in column 2 % 2 = 0 of row 2 / 2 = 1, the blue quarter. The quads start at x =
    // 100, 140, 180 and 220, and each is read in its middle, 16 pixels in.
    McfParticleManager manager(10, 1);
    uint32_t expected[] = {kRed, kGreen, kBlue, kWhite};
    for (int frame = 0; frame < 4; ++frame)
        Quad(manager, &mShape, 100.0f + 40.0f * static_cast<float>(frame), 100, static_cast<float>(frame));
    FlushParticleBatch();
    mDc->Flush();
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(Near(Pixel(116 + 40 * frame, 116), expected[frame])) << frame << ": " << std::hex
                                                                         << Pixel(116 + 40 * frame, 116);
    EXPECT_TRUE(Near(Pixel(90, 116), 0)); // nothing outside the quads
}

TEST_F(ParticleGlueTest, RotationTurnsTheQuadAroundItsPoint)
{
    McfParticleManager manager(10, 1);
    // Frame 0 (red) turned by 90 degrees around (200, 200) lies left of it.
    Quad(manager, &mShape, 200, 200, 0, 1.0f, false, 90.0f);
    FlushParticleBatch();
    mDc->Flush();
    // The middle of the unturned quad is (16, 16) from the pivot. A quarter turn clockwise on the
    // screen takes it to (-16, 16), which is (184, 216). The second point is where the quad would
    // be without rotation.
    EXPECT_TRUE(Near(Pixel(184, 216), kRed)) << std::hex << Pixel(184, 216);
    EXPECT_TRUE(Near(Pixel(216, 216), 0));
}

TEST_F(ParticleGlueTest, InvisibleParticlesAreNotQueued)
{
    McfParticleManager manager(10, 1);
    // Half of one 255th is less than the smallest visible alpha step, so the quad is dropped
    // before it takes a place in the queue. Two 255ths are enough.
    Quad(manager, &mShape, 10, 10, 0, 0.5f / 255.0f);
    EXPECT_EQ(ParticleBatchSize(), 0);
    // A scale of zero in either direction leaves no area to draw, so each is tried on its own.
    manager.DrawSprite(&mShape, 10, 10, 0, 0, 0, 0, 0, 1, 255, 255, 255, 1, false);
    manager.DrawSprite(&mShape, 10, 10, 0, 0, 0, 0, 1, 0, 255, 255, 255, 1, false);
    EXPECT_EQ(ParticleBatchSize(), 0);
    Quad(manager, &mShape, 10, 10, 0, 2.0f / 255.0f);
    EXPECT_EQ(ParticleBatchSize(), 1);
}

TEST_F(ParticleGlueTest, AThousandQuadsMakeOneCall)
{
    McfParticleManager manager(10, 1);
    for (int i = 0; i < 1001; ++i)
        Quad(manager, &mShape, 10, 10, 0);
    EXPECT_EQ(ParticleBatchSize(), 1);
    // The context counts two triangles for each quad, so 1000 quads make 2000. The last quad waits
    // in the particle batch until the explicit flush adds its two.
    EXPECT_EQ(mDc->GetBatchCount(), 2000); // the first thousand, as one call
    FlushParticleBatch();
    EXPECT_EQ(ParticleBatchSize(), 0);
    EXPECT_EQ(mDc->GetBatchCount(), 2002);
}

TEST_F(ParticleGlueTest, ChangingShapeOrBlendModeFlushes)
{
    McfParticleManager manager(10, 1);
    McfImage other;
    other.SetImage(new Kite::Image("data/particles/quads"));
    other.fWidth = other.fHeight = 64;
    for (int i = 0; i < 4; ++i) {
        // The shape alternates, so each new quad sends off the one before it and the queue stays
        // at one. Both shapes use the same picture file, which shows that the shape object counts,
        // not the file.
        Quad(manager, i % 2 ? &other : &mShape, 10, 10, 0);
        EXPECT_EQ(ParticleBatchSize(), 1);
    }
    // The shape is the same as in the last round of the loop, so only the blend mode can cause
    // this flush.
    Quad(manager, &other, 10, 10, 0, 1.0f, true);
    EXPECT_EQ(ParticleBatchSize(), 1);
    FlushParticleBatch();
    // A flush has to leave the context in its normal drawing state, or whatever is drawn next
    // would turn out additive or tinted.
    EXPECT_EQ(mDc->GetDrawMode(), 0);
    EXPECT_FALSE(mDc->GetColorizeImages());
}

TEST_F(ParticleGlueTest, ShapesWithoutAPictureDrawNothing)
{
    McfParticleManager manager(10, 1);
    McfImage missing;
    missing.fWidth = missing.fHeight = 32;
    // Load reports success even when no picture is found, so callers can't take true to mean that
    // there is an image.
    ASSERT_TRUE(missing.Load("img/nothing-here.png"));
    EXPECT_EQ(missing.GetImage(), nullptr);
    McfImage empty; // a picture whose file cannot be read: size 0
    empty.SetImage(new Kite::Image("data/particles/absent"));
    empty.fWidth = empty.fHeight = 32;
    for (McfImage* shape : {&missing, &empty}) {
        Quad(manager, shape, 10, 10, 0);
        Quad(manager, shape, 20, 10, 0);
        // Quads without a usable picture are queued like others and only discarded at the flush.
        // Code that counts the queue can't tell them apart.
        EXPECT_EQ(ParticleBatchSize(), 2);
        FlushParticleBatch();
        EXPECT_EQ(ParticleBatchSize(), 0);
        EXPECT_EQ(mDc->GetBatchCount(), 0);
    }
}

TEST_F(ParticleGlueTest, ADeletedShapeTakesItsQueuedQuadsAlong)
{
    McfParticleManager manager(10, 1);
    auto shape = std::make_unique<McfImage>();
    shape->SetImage(new Kite::Image("data/particles/quads"));
    shape->fWidth = shape->fHeight = 32;
    Quad(manager, shape.get(), 10, 10, 0);
    EXPECT_EQ(ParticleBatchSize(), 1);
    // Deleting the shape removes its quads without drawing them. The triangle count of 0 at the
    // end tells this apart from a flush during deletion.
    shape.reset();
    EXPECT_EQ(ParticleBatchSize(), 0);
    FlushParticleBatch(); // nothing left that points at the shape
    EXPECT_EQ(mDc->GetBatchCount(), 0);
}

TEST_F(ParticleGlueTest, FramesWiderThanTheImageUseTheWholeImage)
{
    McfParticleManager manager(10, 1);
    McfImage wide;
    wide.SetImage(new Kite::Image("data/particles/quads"));
    wide.fWidth = 128;
    wide.fHeight = 64;
    wide.mFrames = 2;
    // The picture is 64 wide and the frame 128, so not even one frame fits in a row. The whole
    // picture is stretched over the 128 x 64 quad: (10, 10) reads picture point (5, 5), which is
    // red, and (120, 50) reads (60, 50), which is white.
    Quad(manager, &wide, 0, 0, 1);
    FlushParticleBatch();
    mDc->Flush();
    EXPECT_TRUE(Near(Pixel(10, 10), kRed)) << std::hex << Pixel(10, 10);
    EXPECT_TRUE(Near(Pixel(120, 50), kWhite)) << std::hex << Pixel(120, 50);
}

TEST_F(ParticleGlueTest, WithoutAContextTheBatchStaysBounded)
{
    Kite::SetParticleBatchContext(nullptr);
    McfParticleManager manager(10, 1);
    for (int i = 0; i < 1005; ++i)
        Quad(manager, &mShape, 10, 10, 0);
    // Without a context a full queue can't be flushed, so it stays at 1000 and the five quads
    // beyond that don't enlarge it.
    EXPECT_EQ(ParticleBatchSize(), 1000);
    Kite::SetParticleBatchContext(mDc.get());
    FlushParticleBatch();
    EXPECT_EQ(ParticleBatchSize(), 0);
}

TEST_F(ParticleGlueTest, ShapePicturesComeFromTheParticleFolder)
{
    // The folder is cut off at the last slash of either kind, then the name at its first dot, so
    // Spark.v2.png becomes Spark. The order matters for dir.x/spark, where cutting at the dot
    // first would leave only dir.
    struct Case { const char* url, *path; } cases[] = {
        {"a/b/spark.png", "data/particles/spark"},
        {"a\\b\\Spark.v2.png", "data/particles/Spark"},
        {"spark", "data/particles/spark"},
        {"dir.x/spark", "data/particles/spark"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Kite::ParticleImagePath(k.url), k.path) << k.url;
    std::string jpg = ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/particles/spark.jpg");
    dir.Write("data/particles/spark.jpg", jpg);
    McfImage shape;
    // The file on disk is spark.jpg, so the lookup has to ignore both the case and the extension
    // of the requested name.
    ASSERT_TRUE(shape.Load("particles/Spark.png"));
    ASSERT_NE(shape.GetImage(), nullptr);
    EXPECT_EQ(shape.GetImage()->GetWidth(), 64);
}

TEST_F(ParticleGlueTest, SampleFireDrawsOnTheScreen)
{
    for (const char* name : {"data.xml", "spark.jpg", "spark_.jpg", "smoke.jpg", "smoke_.jpg", "flame.jpg", "flame_.jpg"})
        dir.Write(std::string("data/particles/") + name,
                  ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/particles/" + name));
    Kite::McfEffectsLibrary library;
    ASSERT_TRUE(library.Load("data/particles/data.xml"));
    ASSERT_EQ(library.Shapes().size(), 3u);
    // The cast is unchecked and relies on this library creating its shapes as McfImage.
    for (const auto& shape : library.Shapes())
        EXPECT_NE(static_cast<McfImage*>(shape.get())->GetImage(), nullptr) << shape->GetName();
    Pfx::SetUpdateFrequency(80);
    McfParticleManager manager(1000, 1);
    manager.SetScreenSize(1366, 768);
    manager.AddEffect(new Pfx::Effect(*library.GetEffect("common/fire"), &manager), 0);
    // Eighty updates at a frequency of 80 simulate one second, time for the fire to build up.
    for (int i = 0; i < 80; ++i)
        manager.Update();
    manager.DrawParticles(1.0f, -1);
    FlushParticleBatch();
    mDc->Flush();
    int lit = 0;
    // Every second pixel is sampled in both directions, 50 x 45 = 2250 points. The check asks only
    // for more than 50 lit ones, so it doesn't depend on the exact shape of the flames.
    for (int y = 300; y < 400; y += 2)
        for (int x = 640; x < 730; x += 2)
            lit += Pixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 50);
}
