/*
 * Renders small scenes made of coloured stripes and reads pixels back to check how scenes,
 * objects, labels and emitters draw. A typical test writes the scene's XML, loads it with a
 * striped image, changes object fields by hand, calls Draw with pass 0 (main) or 1 (overlay) and
 * compares colours. Quads wait in a batch inside the draw context, so the target is complete only
 * after a flush, and a clear between draws keeps old pixels from misleading a check. Counting
 * versions of an effect and of the image source show which hooks and lookups drawing causes.
 */
#include "scene/ObjectDraw.h"
#include "scene/SimpleEmitter.h"
#include "SceneDrawFixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

TEST_F(SceneDrawTest, MainPassDrawsObjectsAndOverlayPassDrawsOverlays)
{
    WriteScene("passes", StripeObject("name=\"a\" x=\"100\" y=\"100\"", 0) +
                             StripeObject("name=\"b\" x=\"200\" y=\"100\" overlay=\"1\"", 1));
    Kite::McfFile* scene = SceneWithStripes("passes", {kRed, kGreen});
    scene->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(100, 100), kRed);
    EXPECT_EQ(Pixel(200, 100), 0u);
    Clear();
    scene->Draw(dc.get(), 1);
    EXPECT_EQ(Pixel(100, 100), 0u);
    EXPECT_PRED2(NearRgb, Pixel(200, 100), kGreen);
}

TEST_F(SceneDrawTest, SceneOffsetAlphaAndTintApply)
{
    WriteScene("offset", StripeObject("name=\"a\" x=\"100\" y=\"100\"", 0));
    Kite::McfFile* scene = SceneWithStripes("offset", {0xFFFFFF});
    // The offset moves the whole scene: x 100 + 171 = 271, so the old place has to stay black.
    scene->fOffsetX = 171;
    McfObject* a = scene->FindObject("a");
    a->mGreen = a->mBlue = 0;
    scene->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(271, 100), kRed);
    EXPECT_EQ(Pixel(100, 100), 0u);
    Clear();
    scene->mAlpha = 0;
    scene->Draw(dc.get(), 0);
    EXPECT_EQ(Pixel(271, 100), 0u);
}

TEST_F(SceneDrawTest, SmallScalesDrawPlainAndLargerOnesAsQuads)
{
    WriteScene("scale", StripeObject("name=\"a\" x=\"100\" y=\"100\"", 0));
    Kite::McfFile* scene = SceneWithStripes("scale", {kBlue});
    McfObject* a = scene->FindObject("a");
    struct Case {
        // Scales 95 and 105 lie within 10 of 100 and draw plain, 115 needs a quad, and an angle of
        // 30 needs one even at scale 100.
        float scale;
        float angle;
        bool quad;
    } cases[] = {{100, 0, false}, {105, 0, false}, {95, 0, false}, {115, 0, true}, {100, 30, true}};
    for (const Case& c : cases) {
        a->fScaleX = a->fScaleY = c.scale;
        a->fAngle = c.angle;
        EXPECT_EQ(DrawsAsQuad(*a, *scene), c.quad) << c.scale << " " << c.angle;
        // Empties the batch so that the count below belongs to this case alone; the 2 left by the
        // 115 case would otherwise still be there for the next one.
        dc->Flush();
        a->Draw(dc.get(), nullptr, scene);
        // A quad waits in the triangle batch, an image is drawn at once.
        EXPECT_EQ(dc->GetBatchCount(), c.quad ? 2 : 0) << c.scale;
    }
    // A scale within 10 of 100 counts under a camera zoom.
    gZoomEnabled = true;
    gZoomScale = 1.5f;
    a->fScaleX = 105;
    a->fAngle = 0;
    EXPECT_TRUE(DrawsAsQuad(*a, *scene));
    // The zoom is a global that outlives the test, so leaving it on would affect later ones.
    // EXPECT does not return early, so this line is reached even when the check above fails.
    gZoomEnabled = false;
}

TEST_F(SceneDrawTest, QuadCoversTheScaledFrame)
{
    WriteScene("quad", StripeObject("name=\"a\" x=\"300\" y=\"300\" sx=\"200\"", 0));
    Kite::McfFile* scene = SceneWithStripes("quad", {kGreen});
    scene->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(300, 300), kGreen);
    EXPECT_PRED2(NearRgb, Pixel(292, 292), kGreen); // 20 x 20 about the centre
    EXPECT_PRED2(NearRgb, Pixel(307, 307), kGreen);
    EXPECT_EQ(Pixel(312, 300), 0u);
}

TEST_F(SceneDrawTest, OddSizesDrawWhereTheyAreHit)
{
    // 5 x 5 frames at x 100 (plain) and x 200 (scaled by 105%, still 5
    // pixels): both cover 98..102 about their centres.
    const std::string frame = "<frame x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
    WriteScene("odd", Obj("name=\"plain\" x=\"100\" y=\"100\"", "", frame) +
                          Obj("name=\"scaled\" x=\"200\" y=\"100\" sx=\"105\"", "", frame));
    Kite::McfFile* scene = SceneWithStripes("odd", {kGreen});
    scene->Draw(dc.get(), 0);
    for (int cx : {100, 200}) {
        // Half of 5 rounds down to 2, so for cx 100 the frame covers 98 to 102, and 97 and 103
        // have to be black. A draw shifted by one pixel fails on one side.
        EXPECT_EQ(Pixel(cx - 3, 100), 0u) << cx;
        EXPECT_PRED2(NearRgb, Pixel(cx - 2, 100), kGreen) << cx;
        EXPECT_PRED2(NearRgb, Pixel(cx + 2, 100), kGreen) << cx;
        EXPECT_EQ(Pixel(cx + 3, 100), 0u) << cx;
        EXPECT_EQ(Pixel(cx, 97), 0u) << cx;
        EXPECT_PRED2(NearRgb, Pixel(cx, 98), kGreen) << cx;
        EXPECT_PRED2(NearRgb, Pixel(cx, 102), kGreen) << cx;
        EXPECT_EQ(Pixel(cx, 103), 0u) << cx;
    }
    // The unscaled object is hit on exactly the pixels it covers.
    EXPECT_EQ(scene->FindObjectAt(97, 100), -1);
    // The answer is the object's index in the scene, or -1 for none; "plain" was written first and
    // so is 0.
    EXPECT_EQ(scene->FindObjectAt(98, 98), 0);
    EXPECT_EQ(scene->FindObjectAt(102, 102), 0);
    EXPECT_EQ(scene->FindObjectAt(103, 100), -1);
    EXPECT_EQ(scene->FindObjectAt(100, 103), -1);
}

TEST_F(SceneDrawTest, NestedScenesThatLoopAreDrawnOnce)
{
    WriteScene("outer", StripeObject("name=\"a\" x=\"100\" y=\"100\"", 0));
    WriteScene("inner", StripeObject("name=\"b\" x=\"5\" y=\"5\"", 0) +
                            StripeObject("name=\"c\" x=\"20\" y=\"20\"", 1));
    // The green stripe is used only by c, at 20, 20 in the inner scene. Nested in object a at 100,
    // 100 it lands on 100 + 20 = 120, so green there shows that a's position was added.
    Kite::McfFile* outer = SceneWithStripes("outer", {kRed, kGreen});
    Kite::McfFile* inner = SceneWithStripes("inner", {kRed, kGreen});
    // outer -> inner -> outer, as a script might link them.
    outer->FindObject("a")->mNested = inner;
    // Closes the loop. Drawing has to stop when it comes back to a scene already being drawn, or
    // the two would call each other until the stack runs out.
    inner->FindObject("b")->mNested = outer;
    outer->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(120, 120), kGreen) << "the inner scene is drawn within the outer one";
    // Drawn from the inner end the loop stops as well (at the offset the
    // outer draw gave it).
    Clear();
    inner->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(120, 120), kGreen);
}

TEST_F(SceneDrawTest, OpaqueObjectsInOpaqueScenesStayOpaque)
{
    WriteScene("opaque", StripeObject("name=\"a\" x=\"300\" y=\"300\" sx=\"200\"", 0));
    Kite::McfFile* scene = SceneWithStripes("opaque", {0x80C040});
    McfObject* a = scene->FindObject("a");
    // Two full alphas have to give 255; the plain product 255 x 255 >> 8 is only 254, which would
    // leave an opaque object slightly see-through.
    EXPECT_EQ(ObjectAlphaByte(*a, *scene), 255);
    // Over a white target a quad at alpha 254 would let the white through.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    scene->Draw(dc.get(), 0);
    // Compared exactly, not with NearRgb: at alpha 254 the blue 0x40 would become about 64 x 254 /
    // 255 + 1 = 64.75, a change that a tolerance would hide.
    EXPECT_EQ(Pixel(300, 300), 0x80C040u);

    // Every other alpha stays within 1 of a x m / 256.
    for (int objectAlpha = 0; objectAlpha <= 255; ++objectAlpha)
        for (int sceneAlpha = 0; sceneAlpha <= 255; ++sceneAlpha) {
            a->fAlpha = static_cast<float>(objectAlpha);
            scene->mAlpha = sceneAlpha;
            const int byte = ObjectAlphaByte(*a, *scene);
            const int old = objectAlpha * sceneAlpha >> 8;
            ASSERT_TRUE(byte == old || byte == old + 1) << objectAlpha << " " << sceneAlpha;
        }
    // Out of range: clamped, no overflow.
    struct Case {
        // 3e9 does not fit a 32-bit int, so it has to be limited before it is converted. The 510
        // case shows that the object alpha is not cut to 255 first: 510 x 100 / 255 = 200, while
        // 255 x 100 / 255 would be 100.
        float objectAlpha;
        int sceneAlpha;
        int byte;
    } cases[] = {{3e9f, 255, 255}, {-40, 255, 0}, {510, 100, 200}, {255, 0, 0}};
    for (const Case& c : cases) {
        a->fAlpha = c.objectAlpha;
        scene->mAlpha = c.sceneAlpha;
        EXPECT_EQ(ObjectAlphaByte(*a, *scene), c.byte) << c.objectAlpha;
    }
}

TEST_F(SceneDrawTest, HiddenObjectsGetNoDrawEventInvisibleOnesDo)
{
    const std::string counter = "<script><action name=\"_draw\" script=\"draws_%s = (draws_%s or 0) + 1\"/></script>";
    // Puts the name in both "%s" places, so "hid" counts in the global draws_hid. The search
    // restarts at the front after each replacement, so a name that held "%s" itself would keep it
    // going for ever.
    auto withCounter = [&](const std::string& name) {
        std::string s = counter;
        for (size_t p; (p = s.find("%s")) != std::string::npos;)
            s.replace(p, 2, name);
        return s;
    };
    WriteScene("events", StripeObject("name=\"hid\" x=\"100\" y=\"100\"", 0, 10, withCounter("hid")) +
                             StripeObject("name=\"inv\" x=\"200\" y=\"100\"", 0, 10, withCounter("inv")));
    Kite::McfFile* scene = SceneWithStripes("events", {kRed});
    scene->FindObject("hid")->bHidden = true;
    scene->FindObject("inv")->bInvisible = true;
    scene->Draw(dc.get(), 0);
    scene->Draw(dc.get(), 0);
    // The hidden object's counter never ran, so its global does not exist and reads as "<nil>".
    // The invisible one got one event from each of the two draws, though its pixel stays black.
    EXPECT_EQ(GlobalText("draws_hid"), "<nil>");
    EXPECT_EQ(GlobalText("draws_inv"), "2");
    EXPECT_EQ(Pixel(200, 100), 0u);
}

TEST_F(SceneDrawTest, GridSendsOneEventPerCell)
{
    WriteScene("grid", StripeObject("name=\"g\" x=\"300\" y=\"300\"", 0, 10,
                                    "<script><action name=\"_grid\" script=\"cells = (cells or 0) + 1\"/></script>"));
    Kite::McfFile* scene = SceneWithStripes("grid", {kRed});
    McfObject* g = scene->FindObject("g");
    g->mColumns = 3;
    g->mRows = 2;
    // At 300 percent the 10-pixel frame grows to 30, about 285 to 315. The points 287 and 312 lie
    // inside that but outside the unscaled frame, so they show that the outer cells of the 3 x 2
    // grid were drawn.
    g->fScaleX = 300;
    scene->Draw(dc.get(), 0);
    EXPECT_EQ(GlobalText("cells"), "6");
    EXPECT_PRED2(NearRgb, Pixel(300, 300), kRed);
    EXPECT_PRED2(NearRgb, Pixel(287, 287), kRed);
    EXPECT_PRED2(NearRgb, Pixel(312, 312), kRed);
}

TEST_F(SceneDrawTest, LargeGridsAreSafeAndCapped)
{
    // 200 x 200 pixels: every cell of a 100 x 100 grid covers whole texels.
    WriteScene("biggrid", Obj("name=\"g\" x=\"400\" y=\"400\"", "", "<frame x=\"0\" y=\"0\" w=\"200\" h=\"200\"/>"));
    Kite::McfFile* scene = SceneWithStripes("biggrid", std::vector<uint32_t>(20, kBlue), 200);
    McfObject* g = scene->FindObject("g");
    g->bQuad = true;
    g->mColumns = 100;
    g->mRows = 100;
    scene->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(400, 400), kBlue);
    EXPECT_PRED2(NearRgb, Pixel(305, 305), kBlue);
    EXPECT_PRED2(NearRgb, Pixel(495, 495), kBlue);
    // Far more cells than the cap: only the first rows appear.
    g->mColumns = 200;
    // Now 40000 cells of one pixel instead of 10000 of 2 x 2. Rows fill from the top, so y 301 is
    // covered and y 495 stays black; the first draw lit that place, hence the clear.
    g->mRows = 200;
    Clear();
    scene->Draw(dc.get(), 0);
    EXPECT_PRED2(NearRgb, Pixel(400, 301), kBlue);
    EXPECT_EQ(Pixel(400, 495), 0u);
}

TEST_F(SceneDrawTest, LabelShowsItsStringTableText)
{
    // The name "#2hello" finds the entry HELLO, so neither the digit nor the case takes part in
    // the key. "#nothing" has no entry and must show no text, not even its own name.
    dir.Write("default.xml", "<variables><string name=\"SMALL_FONT\" val=\"small\"/>"
                             "<string name=\"MED_FONT\" val=\"medium\"/>"
                             "<string name=\"HELLO\" val=\"Hello\"/></variables>");
    WriteScene("label", StripeObject("name=\"#2hello\" x=\"300\" y=\"300\"", 0, 40) +
                            StripeObject("name=\"#nothing\" x=\"300\" y=\"500\"", 0, 40));
    Kite::McfFile* scene = SceneWithStripes("label", {kRed}, 40);
    LoadFonts();
    ASSERT_NE(gMedFont, nullptr);
    scene->Draw(dc.get(), 0);
    EXPECT_GT(Lit(250, 260, 100, 60), 20);
    EXPECT_EQ(Lit(250, 460, 100, 60), 0);
    // A label draws text only, never its frame.
    EXPECT_NE(Pixel(300, 340), kRed);
}

TEST(LabelTextTest, PercentSignsNeverReachAFormatter)
{
    // The text is read once from left to right, and only "%s" and "%%" mean something: "%%s" gives
    // "%" and then a plain "s", not the name. "%d", "%x" and "%n" come out as written, because a
    // printf would fetch arguments for them that do not exist.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"Hi %s!", "Hi Ann!"}, {"100%%", "100%"}, {"%d %x %n", "%d %x %n"},
                 {"50%", "50%"},        {"%s%s", "AnnAnn"},  {"%%s", "%s"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatLabelText(c.text, "Ann"), c.expected) << c.text;
}

TEST_F(SceneDrawTest, EmitterDrawsOnlyItsLayerAndFadesWithLife)
{
    StartDrawingApp();
    std::unique_ptr<Kite::Image> dot(MakeStripes({0xFFFFFF}, 10));
    // The sixth argument is the particle life and the tenth switches fading on; the strip test
    // below passes false there, and its particle has full colour at age 0, where this one is dark.
    SimpleEmitter emitter(0, 0, 0, 0, 0, 50, 0, false, 0, true, 255, 0, 0);
    SimpleParticle p;
    p.x = 100;
    p.y = 100;
    p.layer = 2;
    emitter.AddParticle(p);
    emitter.Draw(dc.get(), nullptr, dot.get(), nullptr, 0);
    EXPECT_EQ(Pixel(100, 100), 0u);
    struct Case {
        // Age is a fraction of the life, 0 at birth and 1 at the end. With fading the particle is
        // dark at both ends and bright at 0.5.
        float age;
        bool lit;
    } cases[] = {{0.0f, false}, {0.5f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        Clear();
        emitter.mParticles[0].age = c.age;
        emitter.Draw(dc.get(), nullptr, dot.get(), nullptr, 2);
        const uint32_t v = Pixel(100, 100);
        if (c.lit)
            EXPECT_PRED2(NearRgb, v, 0xFFFFFFu) << c.age;
        else
            EXPECT_LT(v & 0xFF, 8u) << c.age;
    }
}

TEST_F(SceneDrawTest, EmitterWithLifeZeroDrawsNothing)
{
    StartDrawingApp();
    std::unique_ptr<Kite::Image> dot(MakeStripes({0xFFFFFF}, 10));
    // Apart from the life of 0 these are the arguments of the strip test, which does draw on layer
    // 0, so the layer is not what keeps the pixel black.
    SimpleEmitter emitter(0, 0, 0, 0, 0, 0, 0, false, 0, false, 255, 0, 0);
    SimpleParticle p;
    p.x = 100;
    p.y = 100;
    emitter.AddParticle(p);
    emitter.Draw(dc.get(), nullptr, dot.get(), nullptr, 0);
    EXPECT_EQ(Pixel(100, 100), 0u);
}

TEST_F(SceneDrawTest, StripParticleShowsItsFrame)
{
    StartDrawingApp();
    // 80 x 20: four frames of 20 x 20, each 10-pixel stripe a colour.
    std::unique_ptr<Kite::Image> strip(
        MakeStripes({kRed, kRed, kGreen, kGreen, kBlue, kBlue, 0xFFFFFF, 0xFFFFFF}, 20));
    SimpleEmitter emitter(0, 0, 0, 0, 0, 500, 0, false, 0, false, 255, 0, 0);
    SimpleParticle p;
    p.x = 200;
    p.y = 200;
    p.wobble = 1;
    emitter.AddParticle(p);
    struct Case {
        // The frame advances with each 0.05 of age here and wraps after four: 0.06 is step 1,
        // green, and 0.21 is step 4, red again. In reverse the order runs from the last frame, so
        // step 1 shows frame 3 - 1 = 2, blue.
        float age;
        bool reverse;
        uint32_t colour;
    } cases[] = {{0.0f, false, kRed},      {0.06f, false, kGreen}, {0.11f, false, kBlue},
                 {0.16f, false, 0xFFFFFF}, {0.21f, false, kRed},   {0.06f, true, kBlue}};
    for (const Case& c : cases) {
        Clear();
        emitter.mParticles[0].age = c.age;
        emitter.mParticles[0].reverse = c.reverse;
        emitter.Draw(dc.get(), nullptr, strip.get(), nullptr, 0);
        EXPECT_PRED2(NearRgb, Pixel(200, 200), c.colour) << c.age << " " << c.reverse;
    }
}

TEST_F(SceneDrawTest, ObjectsWithoutFramesGetNoSparklesAndNoDivisionByZero)
{
    WriteScene("empty", "<object><properties name=\"ghost\" x=\"100\" y=\"100\" dummy=\"1\"/></object>" +
                            StripeObject("name=\"tiny\" x=\"200\" y=\"100\"", 0) +
                            StripeObject("name=\"shown\" x=\"300\" y=\"100\"", 0));
    Kite::McfFile* scene = SceneWithStripes("empty", {kRed});
    WriteImage("data/images/blink", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    McfObject* ghost = scene->FindObject("ghost");
    McfObject* tiny = scene->FindObject("tiny");
    McfObject* shown = scene->FindObject("shown");
    // The search for a pixel to sparkle on has no area to pick from on ghost and tiny and must
    // give up without dividing by a size of 0, while shown proves that sparkles work at all.
    ghost->bBlink = ghost->bSparkle = true;
    tiny->bBlink = tiny->bSparkle = true;
    shown->bBlink = true;
    // Invisible: 10 x 10 scaled by 0.2 is 2 x 2; 4 x 4 pixels give 0 x 0.
    tiny->bInvisible = true;
    tiny->fScaleX = tiny->fScaleY = 40;
    SetLuaNumber("PARAM_2", 1);
    int sparkled = 0;
    for (int i = 0; i < 40; ++i) {
        scene->Update(0.25f);
        Clear();
        scene->Draw(dc.get(), 0);
        scene->Draw(dc.get(), 1);
        // Records no pixel was found for are not drawn at the corner.
        ASSERT_EQ(Lit(0, 0, 12, 12), 0) << "frame " << i;
        // The bands cover x 280 to 293 and 306 to 319, either side of the object's own frame at
        // about 295 to 304, so what is lit there comes from the blink image.
        sparkled += Lit(280, 80, 14, 40) + Lit(306, 80, 14, 40);
    }
    EXPECT_GT(sparkled, 0) << "the blink image is drawn where pixels were found";
    ASSERT_TRUE(ghost->mBlinkPoints);
    for (const McfBlinkPoint& point : *ghost->mBlinkPoints)
        EXPECT_FALSE(point.placed);
}

} // namespace

#include "scene/McfFx.h"

namespace {

// Counts the hooks the scene calls.
struct CountingFx : Kite::McfFx {
    using McfFx::McfFx;
    void DrawBehind(DrawContext*) override { ++behind; }
    void DrawExtra(DrawContext*) override { ++extra; }
    void Draw(DrawContext*) override { ++draw; }
    void Update(float dt) override { updated += dt; }
    int behind = 0, extra = 0, draw = 0;
    float updated = 0;
};

TEST_F(SceneDrawTest, ObjectEffectsGetTheirHooks)
{
    WriteScene("fxhooks", StripeObject("name=\"a\" x=\"100\" y=\"100\"", 0));
    Kite::McfFile* scene = SceneWithStripes("fxhooks", {kRed});
    McfObject* a = scene->FindObject("a");
    auto* fx = new CountingFx(a);
    Kite::SetObjectEffect(*a, fx);
    scene->Update(3);
    EXPECT_FLOAT_EQ(fx->updated, 3.0f);
    scene->Draw(dc.get(), 0);
    // The main pass calls DrawBehind and Draw once each and leaves DrawExtra to the overlay pass,
    // which in turn must not repeat Draw.
    EXPECT_EQ(fx->behind, 1);
    EXPECT_EQ(fx->draw, 1);
    EXPECT_EQ(fx->extra, 0);
    // The overlay pass reaches every object's extra drawing, overlay or not.
    scene->Draw(dc.get(), 1);
    EXPECT_EQ(fx->extra, 1);
    EXPECT_EQ(fx->draw, 1);
}

} // namespace

namespace {

// Red, green and blue summed over a rectangle of the target.
uint64_t Brightness(SDL_Renderer* renderer, DrawContext& dc, const SDL_Rect& r)
{
    dc.Flush();
    std::vector<uint32_t> pixels(static_cast<size_t>(r.w * r.h));
    // The pitch is 4 bytes for each ARGB pixel. The buffer starts at zero, so a failed read gives
    // a sum of 0, which the caller's check that the fire shows would catch.
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4);
    uint64_t sum = 0;
    for (uint32_t p : pixels)
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum;
}

TEST_F(SceneDrawTest, ParticlesKeepTheirColourWhateverTheNextObjectIs)
{
    namespace fs = std::filesystem;
    // The scene is loaded from a temporary game folder, so the particle files that "common/fire"
    // needs are copied in first.
    fs::copy(fs::path(KITE_GAME_SOURCE_DIR) / "data" / "particles", fs::path(dir.Path()) / "data" / "particles",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    WriteScene("glue", "<object><properties name=\"fire\" x=\"300\" y=\"400\" dummy=\"1\" effect=\"common/fire\"/>"
                       "</object>" +
                           StripeObject("name=\"next\" x=\"1000\" y=\"400\"", 0));
    Kite::McfFile* scene = SceneWithStripes("glue", {0xFFFFFF});
    // 80 time units let the fire build up. No Update follows, so the particles stand still and the
    // sums of later draws can be compared exactly.
    for (int i = 0; i < 40; ++i)
        scene->Update(2);
    McfObject* fire = scene->FindObject("fire");
    ASSERT_NE(fire->mEffect, nullptr);
    const SDL_Rect around{100, 100, 400, 400};

    McfObject* next = scene->FindObject("next");
    scene->Draw(dc.get(), 0);
    const uint64_t alone = Brightness(renderer, *dc, around);
    ASSERT_GT(alone, 0u) << "the fire shows";
    EXPECT_PRED2(NearRgb, Pixel(1000, 400), 0xFFFFFF);

    struct Case {
        // Only the object drawn after the fire changes. Its own pixel shows that the change took
        // effect, as white at alpha 64 over black gives 0x40 in each channel, while the fire's sum
        // must not move, as it would if waiting particles took on the next object's colour.
        int red, green, blue;
        float alpha;
        uint32_t nextPixel;
    } cases[] = {{0, 0, 255, 255, kBlue}, {255, 255, 255, 64, 0x404040}, {255, 0, 0, 128, 0x800000}};
    for (const Case& c : cases) {
        next->mRed = c.red;
        next->mGreen = c.green;
        next->mBlue = c.blue;
        next->fAlpha = c.alpha;
        Clear();
        scene->Draw(dc.get(), 0);
        EXPECT_EQ(Brightness(renderer, *dc, around), alone) << c.red << " " << c.alpha;
        EXPECT_PRED2(NearRgb, Pixel(1000, 400), c.nextPixel) << c.red << " " << c.alpha;
    }
}

} // namespace

#include "graphics/ImageSource.h"

#include <map>

namespace {

// Counts the images asked for by path and passes the asks on.
struct CountingImageSource : Kite::ImageSource {
    explicit CountingImageSource(Kite::ImageSource* inner) : inner(inner) {}
    Kite::Image* GetImage(const std::string& path) override
    {
        ++asked[path];
        return inner->GetImage(path);
    }
    ResourceRegistry* GetResources() override { return inner->GetResources(); }
    SDL_Renderer* GetImageRenderer() const override { return inner->GetImageRenderer(); }
    void ForgetImage(const Kite::Image* image) override { inner->ForgetImage(image); }
    Kite::ImageSource* inner;
    std::map<std::string, int> asked;
};

TEST_F(SceneDrawTest, AMissingOwnImageIsLookedUpOnce)
{
    WriteScene("own", StripeObject("name=\"lamp\" x=\"100\" y=\"100\"", 0) +
                          StripeObject("name=\"gone\" x=\"200\" y=\"100\"", 0));
    StartDrawingApp();
    WriteImage("data/own/lamp", 10, 10, std::vector<uint32_t>(100, 0xFF00FF00));
    // Built directly instead of through SceneWithStripes, so there is no atlas and the objects use
    // image files of their own, "data/own/" plus the object's name. Only lamp has one.
    scenes.push_back(std::make_unique<Kite::McfFile>("own", false));
    Kite::McfFile* scene = scenes.back().get();
    scene->bImagesPending = false;
    ASSERT_FALSE(scene->mAtlas);
    CountingImageSource counting(Kite::ImageSource::Installed());
    Kite::ImageSource::Install(&counting);
    for (int i = 0; i < 5; ++i) {
        // Drawing and hit testing could both ask for the image in each of the five rounds. A count
        // of 1 means that they share one kept result, even when that result is "not found".
        scene->Draw(dc.get(), 0);
        scene->FindObjectAt(200, 100);
        scene->FindObjectAt(100, 100);
    }
    EXPECT_EQ(counting.asked["data/own/gone"], 1);
    EXPECT_EQ(counting.asked["data/own/lamp"], 1);
    EXPECT_PRED2(NearRgb, Pixel(100, 100), kGreen);
    // Released with the screen's memory, it is looked up again.
    McfObject* gone = scene->FindObject("gone");
    gone->ReleaseOwnImage();
    scene->Draw(dc.get(), 0);
    EXPECT_EQ(counting.asked["data/own/gone"], 2);
    // The counting source is a local variable, so leaving it installed would leave a dangling
    // pointer behind. The checks since it was installed are EXPECTs, which do not return early, so
    // this line is reached.
    Kite::ImageSource::Install(counting.inner);
}

} // namespace
