/*
 * Runs the drawing, batching, updating and measuring script functions as Lua text, then checks the
 * pixels, globals and counters they leave behind. The calls work on shared state that the tests
 * set from C++: the graphics context, the current scene with its object, and the global triangle
 * batch. A test makes its images or scenes first, selects a scene where the call needs one, and
 * runs the script. Tests that draw repeatedly clear the picture in between, so that a lit pixel
 * belongs to the latest call.
 */
#include "natives/LuaBatch.h"
#include "scene/McfObject.h"
#include "scene/SceneDrawFixture.h"

#include <string>
#include <vector>

// The drawing script functions on the software renderer, checked by reading
// pixels back.

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

class DrawFunctionsTest : public SceneDrawTest {
protected:
    // The batch is a global that outlives a test, so its count is zeroed here and again in
    // TearDown; triangles left by one test would otherwise be counted in the next.
    void SetUp() override
    {
        SceneDrawTest::SetUp();
        StartDrawingApp();
        SetLuaGraphics(dc.get());
        gLuaBatch.count = 0;
    }
    // The script globals hold plain pointers, so they are cleared before the base fixture takes
    // its own things down.
    void TearDown() override
    {
        SetLuaGraphics(nullptr);
        SetLuaContext(nullptr, nullptr);
        gLuaBatch.count = 0;
        SceneDrawTest::TearDown();
    }

    // Window pixel of a logical point (the window is one pixel narrower
    // than the mapping's span).
    uint32_t At(int x, int y)
    {
        // The product comes before the integer division: 120 gives 164040 / 1366 = 120. Points in
        // 0..1365 map to themselves, and the far edge 1366 becomes 1367.
        return Pixel(x * 1367 / 1366, y * 769 / 768);
    }
    // ASSERT_TRUE leaves only this helper, so the test goes on after a failed script; the printed
    // text tells which call it was.
    void Run(const std::string& text) { ASSERT_TRUE(RunLuaString(text)) << text; }
};

} // namespace

TEST_F(DrawFunctionsTest, DrawImageTintsAndLeavesTheColourSet)
{
    WriteImage("data/img/white", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    Run("drawimage('data/img/white', 100, 100, 40, 20, 255, 128, 0)");
    // The picture covers x 100..140 and y 100..120, so this is its middle and (102, 102) lies just
    // inside a corner. White times the tint (255, 128, 0) gives 0xFF8000.
    EXPECT_TRUE(NearRgb(At(120, 110), 0xFF8000)) << std::hex << At(120, 110);
    EXPECT_TRUE(NearRgb(At(102, 102), 0xFF8000));
    EXPECT_EQ(At(145, 110), 0u); // stretched to 40 x 20, no further
    EXPECT_EQ(At(120, 125), 0u);
    // The tint remains the context's colour, with alpha 255 because the call names none.
    EXPECT_EQ(dc->GetColor(), Color(255, 128, 0, 255));
    EXPECT_FALSE(dc->GetColorizeImages());

    // Numbers are truncated, texts read as numbers; the size defaults to the image's.
    Clear();
    Run("drawimage('data/img/white', '200.9', 200.7)");
    // '200.9' and 200.7 both become 200, so the 8 x 8 image ends at 208 and x 210 stays dark. The
    // pixel is white although the earlier tint was left in the context: omitted colours mean
    // white.
    EXPECT_TRUE(NearRgb(At(203, 203), 0xFFFFFF));
    EXPECT_EQ(At(210, 203), 0u);
    // Without a drawing context nothing is drawn.
    Clear();
    SetLuaGraphics(nullptr);
    Run("drawimage('data/img/white', 300, 300)");
    EXPECT_EQ(At(303, 303), 0u);
}

TEST_F(DrawFunctionsTest, DrawImageFTurnsAboutTheCentre)
{
    // 40 x 20: the left half red, the right half green.
    std::vector<uint32_t> half;
    // Pixels are listed row by row, so y has to be the outer loop.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            half.push_back(x < 20 ? 0xFFFF0000 : 0xFF00FF00);
    WriteImage("data/img/half", 40, 20, half);
    // An unusual colour is set first to show that drawimagef, unlike drawimage, leaves the
    // context's colour as it was.
    dc->SetColor(Color(1, 2, 3, 4));
    Run("drawimagef('data/img/half', 100, 100, 100, 90)");
    EXPECT_EQ(dc->GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(dc->GetColorizeImages());
    // Turned counter-clockwise: the top-left corner at (90, 120), the
    // top-right one at (90, 80); the image spans x 90..110, y 80..120.
    EXPECT_TRUE(NearRgb(At(92, 118), kRed)) << std::hex << At(92, 118);
    EXPECT_TRUE(NearRgb(At(92, 82), kGreen)) << std::hex << At(92, 82);
    EXPECT_TRUE(NearRgb(At(108, 110), kRed));
    EXPECT_TRUE(NearRgb(At(108, 90), kGreen));
    // These four points lie 4 beyond the turned image. Unturned it would span x 80..120, and (86,
    // 100) and (114, 100) would be lit.
    EXPECT_EQ(At(86, 100), 0u);
    EXPECT_EQ(At(114, 100), 0u);
    EXPECT_EQ(At(100, 124), 0u);
    EXPECT_EQ(At(100, 76), 0u);

    // Scale 50 with yscale 200: 20 x 40 around (300, 300), tinted blue by the vertex colour.
    Clear();
    Run("drawimagef('data/img/half', 300, 300, 50, 0, 0, 0, 255, 255, 200)");
    EXPECT_TRUE(NearRgb(At(292, 285), 0x000000)); // red times blue
    EXPECT_EQ(At(314, 300), 0u);
    EXPECT_EQ(At(300, 324), 0u);
    Clear();
    Run("drawimagef('data/img/half', 300, 300, 50, 0, 255, 255, 255, 255, 200)");
    // With a white tint the image's own halves show: x 294 is 6 left of the centre, in the red
    // half, and 306 is 6 right, in the green one. The 16 up or down fits only because yscale makes
    // the half height 20.
    EXPECT_TRUE(NearRgb(At(294, 316), kRed));
    EXPECT_TRUE(NearRgb(At(306, 284), kGreen));
    EXPECT_EQ(At(314, 300), 0u);
    EXPECT_EQ(At(300, 324), 0u);
}

TEST_F(DrawFunctionsTest, BatchDrawKeepsAllItsTriangles)
{
    // 2050 red sprites of 10 x 10 in rows of 100.
    std::string objects;
    // Centres are 12 apart and sprites 10 wide, so neighbours leave a gap of 2. Object 1499 sits
    // at (1194, 174) and object 1500 starts the next row at (6, 186).
    for (int k = 0; k < 2050; ++k)
        objects += StripeObject("name=\"o" + std::to_string(k) + "\" x=\"" + std::to_string(k % 100 * 12 + 6) +
                                    "\" y=\"" + std::to_string(k / 100 * 12 + 6) + "\"",
                                0);
    WriteScene("many", objects);
    Kite::McfFile* scene = SceneWithStripes("many", {kRed});
    ASSERT_EQ(scene->ObjectCount(), 2050);
    SetLuaContext(scene, nullptr);
    Run("for i = 0, 2049 do batchdraw(i) end");
    // An object adds two triangles, so objects 0 to 2047 fill the batch to 4096. The calls for
    // 2048 and 2049 succeed but add nothing, which is why their places stay dark below.
    EXPECT_EQ(gLuaBatch.count, 4096);
    EXPECT_EQ(Lit(0, 0, 1366, 300), 0); // collecting draws nothing
    Run("batchdraw()");
    EXPECT_EQ(gLuaBatch.count, 0);
    for (int k : {0, 1499, 1500, 2047}) {
        const uint32_t p = At(k % 100 * 12 + 6, k / 100 * 12 + 6);
        EXPECT_TRUE(NearRgb(p, kRed)) << "object " << k << " " << std::hex << p;
    }
    for (int k : {2048, 2049})
        EXPECT_EQ(At(k % 100 * 12 + 6, k / 100 * 12 + 6), 0u) << "object " << k;
    EXPECT_EQ(dc->GetColor(), Color(255, 255, 255, 255));

    // A float is no index: it draws, here an empty batch, which does nothing.
    Run("batchdraw(3.0)");
    EXPECT_EQ(gLuaBatch.count, 0);
    // Out of range selects the current object; without one nothing is collected.
    Run("batchdraw(5000)");
    EXPECT_EQ(gLuaBatch.count, 0);
    SetLuaContext(scene, scene->GetObject(7));
    Run("batchdraw(5000)");
    // With object 7 current, the same out-of-range call now collects that object's two triangles.
    EXPECT_EQ(gLuaBatch.count, 2);
    // Without a drawing context nothing is collected or drawn.
    SetLuaGraphics(nullptr);
    Run("batchdraw(1) batchdraw()");
    // The two triangles from before remain: batchdraw(1) added none and batchdraw() did not empty
    // the batch.
    EXPECT_EQ(gLuaBatch.count, 2);
}

TEST_F(DrawFunctionsTest, DrawOneObjectOrTheWholeScene)
{
    WriteScene("pair", StripeObject("name=\"left\" x=\"50\" y=\"50\"", 0) +
                           StripeObject("name=\"right\" x=\"80\" y=\"50\"", 1));
    Kite::McfFile* scene = SceneWithStripes("pair", {kRed, kGreen});
    SetLuaContext(scene, scene->FindObject("left"));
    // "left" is the current object, so only "right" lighting up shows that a valid index goes
    // before the current object.
    Run("draw(1)");
    EXPECT_EQ(At(50, 50), 0u);
    EXPECT_TRUE(NearRgb(At(80, 50), kGreen));
    Clear();
    Run("draw(99)"); // out of range: the current object
    EXPECT_TRUE(NearRgb(At(50, 50), kRed));
    EXPECT_EQ(At(80, 50), 0u);
    Clear();
    Run("draw(1.0)"); // a float is no index: the whole scene
    EXPECT_TRUE(NearRgb(At(50, 50), kRed));
    EXPECT_TRUE(NearRgb(At(80, 50), kGreen));
    Clear();
    SetLuaContext(nullptr, nullptr);
    Run("draw() draw(0)");
    EXPECT_EQ(Lit(40, 40, 50, 20), 0);
}

TEST_F(DrawFunctionsTest, UpdateStepsTheSceneAndLeavesItForTheFrame)
{
    WriteScene("upd", Obj("name=\"a\""),
               "<init><action name=\"_update\" script=\"updates = (updates or 0) + 1\"/></init>");
    Kite::McfFile* scene = SceneWithStripes("upd", {kRed});
    SetLuaContext(scene, nullptr);
    SetLuaGraphics(nullptr); // update needs no drawing context
    Run("update() update()");
    EXPECT_EQ(GlobalText("updates"), "2");
    // Two updates by script do not mark the scene as updated, so the frame's own update is not
    // taken as done.
    EXPECT_FALSE(scene->bUpdated);
}

TEST_F(DrawFunctionsTest, ImageDataAndSizeWithoutDrawing)
{
    // Pixels are written as alpha, red, green, blue: 0x80112233 at (1, 0) reads back as 128 17 34
    // 51.
    WriteImage("data/img/four", 2, 2, {0xFFFF0000, 0x80112233, 0x00000000, 0xFF0000FF});
    // px and size turn a nil answer into text, so that found and missing pixels can be compared
    // through one global.
    ASSERT_TRUE(RunLuaString("function px(...) local t = getimagedata(...) if not t then return 'none' end"
                             " return string.format('%s %s %s %s %d %d %d %d', math.type(t.a), math.type(t.r),"
                             " math.type(t.g), math.type(t.b), t.a, t.r, t.g, t.b) end"
                             " function size(...) local w, h = getimagesize(...)"
                             " return tostring(w) .. ' ' .. tostring(h) .. ' ' .. tostring(math.type(w)) end"));
    struct Case {
        const char* call;
        const char* expected;
    };
    // Omitted coordinates mean (0, 0), and 1.9 with '1' reads (1, 1). In a 2 x 2 image index 2 is
    // already outside, and NaN and infinity find no pixel either.
    const Case cases[] = {
        {"px('data/img/four')", "integer integer integer integer 255 255 0 0"},
        {"px('data/img/four', 1, 0)", "integer integer integer integer 128 17 34 51"},
        {"px('data/img/four', 1.9, '1')", "integer integer integer integer 255 0 0 255"},
        {"px('data/img/four', 2, 0)", "none"},
        {"px('data/img/four', 0, 2)", "none"},
        {"px('data/img/four', -1, 0)", "none"},
        {"px('data/img/four', 0/0, 1/0)", "none"},
        {"px('data/img/missing')", "none"},
        {"px()", "none"},
        {"size('data/img/four')", "2 2 integer"},
        {"size('data/img/missing')", "nil nil nil"},
        {"size({})", "nil nil nil"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RunLuaString(std::string("r = ") + c.call)) << c.call;
        EXPECT_EQ(GlobalText("r"), c.expected) << c.call;
    }
}

TEST_F(DrawFunctionsTest, StringWidthInTheContextFont)
{
    app->SetString("SMALL_FONT", "small");
    LoadFonts();
    ASSERT_NE(gSmallFont, nullptr);
    Run("w1 = stringwidth('Hello') t1 = math.type(w1) w2 = stringwidth(12) w3 = stringwidth()");
    EXPECT_EQ(GlobalText("t1"), "float");
    // The width is a whole number here but a float in Lua, whose text ends in ".0".
    EXPECT_EQ(GlobalText("w1"), std::to_string(dc->StringWidth("Hello")) + ".0");
    EXPECT_NE(GlobalText("w1"), "0.0");
    EXPECT_EQ(GlobalText("w2"), std::to_string(dc->StringWidth("12")) + ".0");
    EXPECT_EQ(GlobalText("w3"), "<nil>");
    SetLuaGraphics(nullptr);
    Run("w4 = stringwidth('Hello')");
    EXPECT_EQ(GlobalText("w4"), "<nil>");
}

TEST_F(DrawFunctionsTest, DrawOrUpdateFromTheScenesOwnHandlerStopsAtTheNestingLimit)
{
    struct Case {
        const char* scene;
        const char* event;
        const char* call;
    };
    for (const Case& c : {Case{"loopdraw", "_draw", "draw()"}, Case{"loopupdate", "_update", "update()"}}) {
        // The handler makes the very call that triggered it, so one level of nesting adds one to
        // depth.
        WriteScene(c.scene, Obj("name=\"a\""),
                   std::string("<init><action name=\"") + c.event + "\" script=\"depth = (depth or 0) + 1 " + c.call +
                       "\"/></init>");
        Kite::McfFile* scene = SceneWithStripes(c.scene, {kRed});
        SetLuaContext(scene, nullptr);
        // Both cases count in the same global, so it starts from 0 again for the second one.
        SetLuaNumber("depth", 0);
        RunLuaString(c.call);
        const double depth = GetLuaNumber("depth");
        // The bounds are loose on purpose: more than 10 shows that nesting works, and less than
        // 1000 that it is stopped.
        EXPECT_GT(depth, 10) << c.call;
        EXPECT_LT(depth, 1000) << c.call;
    }
}

TEST_F(DrawFunctionsTest, BatchWithoutAnAtlasWaits)
{
    WriteScene("bare", Obj("name=\"a\""));
    std::unique_ptr<Kite::McfFile> bare = Load("bare");
    SetLuaContext(bare.get(), nullptr);
    Run("batchdraw(0) batchdraw()");
    EXPECT_EQ(bare->mAtlas, nullptr);
    EXPECT_EQ(gLuaBatch.count, 2); // kept until a scene with an atlas draws it
    Kite::McfFile* scene = SceneWithStripes("pair", {kRed});
    SetLuaContext(scene, nullptr);
    Run("batchdraw()");
    EXPECT_EQ(gLuaBatch.count, 0);
    SetLuaContext(nullptr, nullptr);
}
