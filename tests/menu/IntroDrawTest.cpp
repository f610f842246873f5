// What a player draws and where: pixel words, the alpha layout, full-screen,
// in-scene and border places, the skip scene, and VIDEO_ objects of scenes.
#include "IntroFixture.h"

#include "script/LuaHost.h"
#include "sound/SoundTestSupport.h"

namespace {

FakeScreens* gScreens = nullptr;
Kite::VideoScreens* TheScreens() { return gScreens; }

class IntroDraw : public IntroTest {
protected:
    void TearDown() override
    {
        IntroTest::TearDown();
        gScreens = nullptr;
    }
    void RunGame()
    {
        gScreens = &screens;
        Kite::SetVideoScreensQuery(&TheScreens);
    }
    // A player that has faded in and shows its first frame.
    Kite::Intro* Showing(Kite::Intro* intro)
    {
        intro->Update(100);
        EXPECT_TRUE(DrawNextFrame(intro));
        Clear();
        intro->Draw(dc.get(), screens.active);
        return intro;
    }
    FakeScreens screens;
};

TEST_F(IntroDraw, TheAlphaLayoutTakesAlphaFromTheRedOfTheLowerHalf)
{
    const makeclip::Rgb yellow{255, 255, 0};
    makeclip::ClipSettings s;
    s.width = 64;
    s.height = 64;
    const std::string clip = cliptest::MakeClip(s, {makeclip::AlphaLayoutPicture(64, 64, yellow)});
    dir.Write("video/glass_.ogv", clip);
    Kite::Intro* intro = Overlay("glass");
    ASSERT_TRUE(intro->bAlphaBelow);
    intro->Update(100);
    ASSERT_TRUE(DrawNextFrame(intro));
    ASSERT_NE(intro->mImage, nullptr);
    ASSERT_EQ(intro->mImage->mWidth, 64);
    ASSERT_EQ(intro->mImage->mHeight, 32);
    const uint32_t* row = intro->mImage->mBits.get() + 8 * 64;
    for (int x : {0, 16, 40, 63}) {
        const int alpha = static_cast<int>(row[x] >> 24);
        EXPECT_NEAR(alpha, makeclip::AlphaRampAt(x, 64), 16) << x;
        EXPECT_TRUE(Near(row[x] & 0xFFFFFF, 0xFFFF00)) << std::hex << row[x];
    }
    // Drawn over white: the left shows the background, the right the colour.
    Clear(255, 255, 255);
    intro->SetBox(100, 100, 0, 0);
    intro->Draw(dc.get(), nullptr);
    EXPECT_TRUE(Near(Pixel(101, 108), 0xFFFFFF, 24)) << std::hex << Pixel(101, 108);
    EXPECT_TRUE(Near(Pixel(162, 108), 0xFFFF00, 24)) << std::hex << Pixel(162, 108);
}

TEST_F(IntroDraw, OpaqueFramesAreFullAlphaWordsAndANewSizeMakesANewImage)
{
    WriteClip("small.ogv", std::vector<makeclip::Rgb>(3, {10, 200, 60}), 16, 16);
    WriteClip("wide.ogv", std::vector<makeclip::Rgb>(3, kBlue), 48, 24);
    // An alpha layout of odd height: the image takes the whole upper rows.
    dir.Write("video/odd_.ogv", cliptest::MakeSolidClip(16, 17, 10, {kRed}));
    Kite::Intro* intro = Overlay("small");
    intro->Update(100);
    ASSERT_TRUE(DrawNextFrame(intro));
    const uint32_t word = intro->mImage->mBits[5 * 16 + 5];
    EXPECT_EQ(word >> 24, 0xFFu);
    EXPECT_TRUE(Near(word & 0xFFFFFF, 0x0AC83C)) << std::hex << word;
    ASSERT_TRUE(intro->Open("wide"));
    ASSERT_TRUE(DrawNextFrame(intro));
    EXPECT_EQ(intro->mImage->mWidth, 48);
    EXPECT_EQ(intro->mImage->mHeight, 24);
    EXPECT_EQ(intro->mPrevImage->mWidth, 16);
    ASSERT_TRUE(intro->Open("odd"));
    ASSERT_TRUE(DrawNextFrame(intro));
    EXPECT_EQ(intro->mImage->mHeight, 8);
}

TEST_F(IntroDraw, ANarrowFullScreenVideoFillsTheScreen)
{
    WriteClip("narrow.ogv", std::vector<makeclip::Rgb>(3, kRed), 64, 36);
    Showing(FullScreen("narrow"));
    for (auto [x, y] : {std::pair{0, 0}, {683, 384}, {1365, 767}})
        EXPECT_TRUE(Near(Pixel(x, y), 0xFF0000)) << x << "," << y;
}

TEST_F(IntroDraw, TheBorderPutsBlackBarsAboveAndBelow)
{
    WriteClip("framed.ogv", std::vector<makeclip::Rgb>(3, kRed), 64, 36);
    WriteSettings("framed", R"(<settings><int name="BORDER" val="100"/></settings>)");
    Showing(FullScreen("framed"));
    EXPECT_EQ(Pixel(683, 50), 0u);
    EXPECT_TRUE(Near(Pixel(683, 110), 0xFF0000));
    EXPECT_TRUE(Near(Pixel(683, 650), 0xFF0000));
    EXPECT_EQ(Pixel(683, 720), 0u);
}

TEST_F(IntroDraw, AWideFullScreenVideoIsCentredOrPlacedAtTheActiveScene)
{
    WriteClip("panorama.ogv", std::vector<makeclip::Rgb>(3, kGreen), 1400, 16);
    Showing(FullScreen("panorama"));
    // At (683 - 700, 384 - 8), its own size.
    EXPECT_TRUE(Near(Pixel(683, 380), 0x00FF00)) << std::hex << Pixel(683, 380);
    EXPECT_EQ(Pixel(683, 370), 0u);
    EXPECT_EQ(Pixel(683, 395), 0u);

    dir.Write("data/xml/hall.xml", "<resource/>");
    screens.active = Scene("hall");
    screens.active->fOffsetX = 0;
    screens.active->fOffsetY = 50;
    RunGame();
    Showing(FullScreen("panorama"));
    EXPECT_TRUE(Near(Pixel(683, 55), 0x00FF00)) << std::hex << Pixel(683, 55);
    EXPECT_EQ(Pixel(683, 380), 0u);
}

TEST_F(IntroDraw, InSceneThePlaceIsTheBoxShiftedByTheSettings)
{
    WriteClip("inset.ogv", std::vector<makeclip::Rgb>(3, kRed));
    WriteSettings("inset", R"(<settings><int name="DX" val="10"/><int name="DY" val="20"/>
                            <int name="BORDER" val="5"/></settings>)");
    Kite::Intro* intro = Overlay("inset");
    intro->Update(100);
    ASSERT_TRUE(DrawNextFrame(intro));
    Clear();
    intro->SetBox(100, 50, 500, 500); // the box's size counts only with SCALE
    intro->Draw(dc.get(), nullptr);
    // (100 + 10, 50 + 20 + 5), 33 x 33.
    EXPECT_TRUE(Near(Pixel(111, 76), 0xFF0000));
    EXPECT_TRUE(Near(Pixel(142, 107), 0xFF0000));
    EXPECT_EQ(Pixel(108, 80), 0u);
    EXPECT_EQ(Pixel(115, 73), 0u);
    EXPECT_EQ(Pixel(146, 90), 0u);

    WriteClip("scaled.ogv", std::vector<makeclip::Rgb>(3, kRed));
    WriteSettings("scaled", R"(<settings><int name="DX" val="10"/><int name="BORDER" val="5"/>
                             <int name="SCALE" val="50"/></settings>)");
    Kite::Intro* scaled = Overlay("scaled");
    scaled->Update(100);
    ASSERT_TRUE(DrawNextFrame(scaled));
    Clear();
    scaled->mX = 100;
    scaled->mY = 50;
    scaled->Draw(dc.get(), nullptr);
    // (110, 50), 16 x 16 from the scale; no border shift.
    EXPECT_TRUE(Near(Pixel(111, 51), 0xFF0000));
    EXPECT_TRUE(Near(Pixel(124, 64), 0xFF0000));
    EXPECT_EQ(Pixel(128, 55), 0u);
}

TEST_F(IntroDraw, AnObjectOfTheActiveSceneIsDrawnOverTheVideo)
{
    WriteImage("data/hall/hall", 20, 20, std::vector<uint32_t>(400, 0xFF0000FF));
    WriteScene("hall", Obj(R"(name="spark" x="300" y="300")", "", R"(<frame x="0" y="0" w="20" h="20"/>)"));
    screens.active = Scene("hall");
    screens.active->LoadImages();
    RunGame();
    WriteClip("lit.ogv", std::vector<makeclip::Rgb>(3, kRed), 64, 36);
    WriteSettings("lit", R"(<settings><string name="FX" val="spark"/></settings>)");
    Kite::Intro* intro = Showing(FullScreen("lit"));
    EXPECT_EQ(screens.active->FindObject("spark")->fAlpha, 255.0f * intro->fFade);
    EXPECT_TRUE(Near(Pixel(300, 300), 0x0000FF)) << std::hex << Pixel(300, 300);
    EXPECT_TRUE(Near(Pixel(200, 200), 0xFF0000));
}

TEST_F(IntroDraw, TheSkipSceneIsShownAndTakesTheMouseOnlyOnceOffered)
{
    WriteImage("data/introgui/introgui", 20, 20, std::vector<uint32_t>(400, 0xFFFFFFFF));
    WriteScene("introgui", Obj(R"(name="skip" x="50" y="50")", "", R"(<frame x="0" y="0" w="20" h="20"/>)"));
    dir.Write("data/lua/introgui.lua", "class_introgui = {} clicks = 0\n"
                                       "function class_introgui._mousedown() clicks = clicks + 1 end");
    WriteClip("skippable.ogv", std::vector<makeclip::Rgb>(40, kRed), 64, 36);
    WriteSettings("skippable", R"(<settings><int name="CANSKIP" val="1"/><int name="SKIP" val="6"/></settings>)");
    Kite::Intro* intro = Showing(FullScreen("skippable"));
    EXPECT_FALSE(intro->IsSkipOffered());
    intro->MouseDown(50, 50, 1);
    EXPECT_EQ(GetLuaNumber("clicks"), 0);
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF0000));
    EXPECT_EQ(app->GetString("VIDEO"), "");

    intro->Update(100); // 6 - 2 x 100 x 0.03: offered
    EXPECT_TRUE(intro->IsSkipOffered());
    intro->MouseDown(50, 50, 1);
    EXPECT_EQ(GetLuaNumber("clicks"), 1);
    Clear();
    intro->Draw(dc.get(), nullptr);
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFFFFFF)) << std::hex << Pixel(50, 50);
    EXPECT_EQ(app->GetString("VIDEO"), "skippable");
    EXPECT_EQ(app->GetString("VIDEOFRAME"), std::to_string(intro->mFrameCount));
}

// A scene with a VIDEO_ object: a green 40 x 30 frame at (200, 150) and the
// red clip "fire".
class CutSceneDraw : public IntroDraw {
protected:
    void SetUp() override
    {
        IntroDraw::SetUp();
        WriteImage("data/room/room", 40, 30, std::vector<uint32_t>(1200, 0xFF00FF00));
        WriteScene("room", Obj(R"(name="VIDEO_fire" x="200" y="150")", "", R"(<frame x="0" y="0" w="40" h="30"/>)"));
        WriteClip("fire.ogv", std::vector<makeclip::Rgb>(30, kRed), 40, 30);
        room = Scene("room");
        room->LoadImages();
        object = room->FindObject("video_fire");
        ASSERT_NE(object, nullptr);
    }
    void Frame()
    {
        room->Update(1);
        Clear();
        room->Draw(dc.get(), 0);
    }
    // Frames until the object's video shows a picture.
    bool FramesUntilShown()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            if (object->mVideo && object->mVideo->HasShownFrame())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    Kite::McfFile* room = nullptr;
    McfObject* object = nullptr;
};

TEST_F(CutSceneDraw, TheObjectShowsItsFrameUntilItsVideoPlays)
{
    Frame();
    ASSERT_NE(object->mVideo, nullptr);
    auto* intro = dynamic_cast<Kite::Intro*>(object->mVideo.get());
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->bInScene);
    EXPECT_FALSE(intro->IsClipPlaying()); // waits for PLAY
    EXPECT_TRUE(object->bVideoDrawn);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_TRUE(Near(Pixel(200, 150), 0x00FF00));
    EXPECT_EQ(intro->mX, 180);
    EXPECT_EQ(intro->mY, 135);
    EXPECT_EQ(intro->mBoxWidth, 40);

    object->mVideo->Play();
    ASSERT_TRUE(FramesUntilShown());
    room->Update(100); // faded in
    Clear();
    room->Draw(dc.get(), 0);
    EXPECT_TRUE(Near(Pixel(200, 150), 0xFF0000)) << std::hex << Pixel(200, 150);
    // The scene update advanced the clip and cleared the mark.
    const float before = intro->mClip->GetTimePosition();
    room->Update(10);
    EXPECT_FALSE(object->bVideoDrawn);
    EXPECT_GT(intro->mClip->GetTimePosition(), before);
}

TEST_F(CutSceneDraw, ASceneWithoutSparklesNeverAdvancesItsVideo)
{
    room->bNoSparkles = true;
    Frame();
    ASSERT_NE(object->mVideo, nullptr);
    object->mVideo->Play();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(object->bVideoDrawn);
    EXPECT_EQ(dynamic_cast<Kite::Intro*>(object->mVideo.get())->mClip->GetTimePosition(), 0.0f);
}

TEST_F(CutSceneDraw, TheFirstFrameActionMayRemoveTheVideo)
{
    screens.screens = {room};
    screens.active = room;
    screens.onAction = [this](const std::string& action) {
        if (action == "FRAME_1_FIRE")
            object->mVideo.reset(); // what STOP on the object does
    };
    RunGame();
    Frame();
    object->mVideo->Play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (object->mVideo && std::chrono::steady_clock::now() < end) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(screens.actions, std::vector<std::string>{"FRAME_1_FIRE"});
    // The object's own frame is drawn again; the next draw makes a new video.
    Frame();
    EXPECT_TRUE(Near(Pixel(200, 150), 0x00FF00));
    EXPECT_NE(object->mVideo, nullptr);
}

} // namespace
