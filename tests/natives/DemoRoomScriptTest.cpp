/*
 * Copies the sample game's data into the test's folder, loads its demo room and judges the
 * script's work by the pixels it draws. Each test loads the room, draws it at a chosen script time
 * with DrawAt and reads single pixels or an area back from the renderer. The colour checks use
 * wide limits, so blending and smoothing at the edges do not matter.
 */
#include "scene/SceneDrawFixture.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

// The sample game's demo room drawing through its script: the compass
// needle turned by the script time and the note read from its XML file into
// a label.

namespace {

namespace fs = std::filesystem;

class DemoRoomScriptTest : public SceneDrawTest {
protected:
    void SetUp() override
    {
        SceneDrawTest::SetUp();
        const fs::path source = KITE_GAME_SOURCE_DIR;
        // The files have to be in place before the app starts below. Overwriting lets the sample's
        // files replace any that the base fixture has already written.
        for (const char* folder : {"xml", "lua", "demo_room", "demo_clock", "images", "shared"})
            fs::copy(source / "data" / folder, fs::path(dir.Path()) / "data" / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(source / "default.xml", fs::path(dir.Path()) / "default.xml", fs::copy_options::overwrite_existing);
        fs::copy(source / "en", fs::path(dir.Path()) / "en", fs::copy_options::recursive);
        StartDrawingApp();
        LoadFonts();
    }
    void TearDown() override
    {
        SetLuaGraphics(nullptr);
        SetLuaContext(nullptr, nullptr);
        room.reset();
        SceneDrawTest::TearDown();
    }

    void DrawAt(float seconds)
    {
        Clear();
        // The script takes its time from this global, so it is set before drawing and the result
        // does not depend on the real clock.
        SetLuaNumber("gt", seconds);
        SetLuaGraphics(dc.get());
        room->Draw(dc.get(), 0);
        room->Draw(dc.get(), 1);
        SetLuaGraphics(nullptr);
        // Drawing may still be queued, so it is flushed before any pixels are read.
        dc->Flush();
    }

    std::vector<uint32_t> Area(int x, int y, int w, int h)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
        SDL_Rect r{x, y, w, h};
        // The pitch is four bytes for each ARGB pixel, which matches the tightly packed vector.
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        return pixels;
    }

    static bool Reddish(uint32_t p)
    {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 150 && g < 90 && b < 90;
    }
    static bool Pale(uint32_t p)
    {
        return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 150;
    }

    std::unique_ptr<Kite::McfFile> room;
};

} // namespace

TEST_F(DemoRoomScriptTest, NeedleTurnsWithTheScriptTime)
{
    room = Load("demo_room");
    ASSERT_TRUE(room->bLoaded);
    // The needle turns about (500, 150), so the points tested lie about 30 pixels from there on
    // either side. Two seconds make a quarter turn, or 45 degrees a second.
    DrawAt(0); // lying flat: the red tip on the left
    EXPECT_TRUE(Reddish(Pixel(470, 150))) << std::hex << Pixel(470, 150);
    EXPECT_TRUE(Pale(Pixel(530, 150))) << std::hex << Pixel(530, 150);
    DrawAt(2); // a quarter turn clockwise: the red tip on top
    EXPECT_TRUE(Reddish(Pixel(500, 122))) << std::hex << Pixel(500, 122);
    EXPECT_TRUE(Pale(Pixel(500, 178))) << std::hex << Pixel(500, 178);
    EXPECT_FALSE(Reddish(Pixel(470, 150)));
}

TEST_F(DemoRoomScriptTest, NoteIsReadIntoTheLabel)
{
    room = Load("demo_room");
    // Nothing has been drawn yet, so loading the room is what reads the note.
    EXPECT_EQ(app->GetString("DEMO_NOTE"), "Someone left the lamp burning for you.");
    DrawAt(0);
    const std::vector<uint32_t> withNote = Area(290, 630, 450, 90);
    // Only the text differs between the two drawings at time 0, so the changed pixels are those of
    // the note.
    app->SetString("DEMO_NOTE", "");
    DrawAt(0);
    const std::vector<uint32_t> without = Area(290, 630, 450, 90);
    int changed = 0;
    for (size_t i = 0; i < withNote.size(); ++i)
        changed += withNote[i] != without[i];
    EXPECT_GT(changed, 200);
}

TEST_F(DemoRoomScriptTest, CutPictureShowsInItsCells)
{
    room = Load("demo_room");
    DrawAt(0);
    // Blue must lead red by more than 30, so white or grey does not pass as sky.
    const auto sky = [](uint32_t p) { return (p & 0xFF) > 180 && (p & 0xFF) > ((p >> 16) & 0xFF) + 30; };
    // The top row's cells show the sky; the thin gaps between them do not.
    for (int c = 0; c < 3; ++c) {
        // The cells are 60 pixels apart, at x = 437, 497 and 557; the gaps at 467 and 527 lie
        // midway between them.
        const uint32_t p = Pixel(497 + (c - 1) * 60, 280);
        EXPECT_TRUE(sky(p)) << c << " " << std::hex << p;
    }
    for (int gap : {467, 527})
        EXPECT_FALSE(sky(Pixel(gap, 280))) << gap;
}
