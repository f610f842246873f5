#include "ScreenFixture.h"
#include "support/SampleScreens.h"

#include "base/FileUtil.h"
#include "graphics/StartupFonts.h"
#include "puzzles/carry/Gears.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample game played through the running game's input, frame by frame
// on the software renderer, as a player would: the cabinet opened, the key
// taken, the close-up left, the key held over the zoom spot, the door
// opened with it, the garden behind a black fade, the letter read from the
// inventory, and the hint button.
class SampleWalkTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "sounds", "data/xml", "data/lua", "data/hall", "data/hall_zi_1",
                                  "data/items", "data/cursors", "data/garden", "data/letter_zoom", "data/frame_big",
                                  "data/gui_panel", "data/hearth", "data/alchemy", "data/introgui", "data/images",
                                  "data/puzzle_room", "data/gears", "data/tiles", "data/maze", "data/valves", "data/pictureturn",
                                  "data/fonts"}) {
            fs::create_directories((target / entry).parent_path());
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }

    void TearDown() override
    {
        if (fonts)
            FreeStartupResources();
        ScreenTest::TearDown();
    }

    // The sample's fonts, as at start-up: the text labels need them.
    void LoadFonts()
    {
        ASSERT_TRUE(LoadInitFonts());
        fonts = true;
    }

    int ScreenNamed(const char* name) { return Screens().FindScreen(name); }
    bool Have(const char* item)
    {
        return game->ExecuteCommand(Kite::Cmd::IfHave, item, nullptr, nullptr, nullptr, false);
    }
    static int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
    static int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
    static int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

    bool fonts = false;
};

TEST_F(SampleWalkTest, TheHallToTheGarden)
{
    Start();
    const int hall = ScreenNamed("HALL"), cabinet = ScreenNamed("HALL_ZI_1"), garden = ScreenNamed("GARDEN"),
              letter = ScreenNamed("LETTER_ZOOM");
    ASSERT_EQ(Screens().ScreenCount(), SampleScreenCount());
    ASSERT_EQ(Active(), hall);
    EXPECT_EQ(Bar(), "HALL_WELCOME");
    EXPECT_EQ(app->GetString(Bar()), "A cold hall. Something rattles in the cabinet.");
    const uint32_t wall = Pixel(60, 60);
    EXPECT_GT(Green(wall) + Blue(wall), 60) << "the hall is drawn";

    // The hint button points at the cabinet.
    game->Command("hint", "");
    EXPECT_TRUE(Scene(hall).FindObject("zi_1")->bHint);
    EXPECT_EQ(game->mUsedHints, 1);
    EXPECT_EQ(game->fHint, 0);
    game->Command("hint", "");
    EXPECT_EQ(Bar(), "HINT_RELOAD");

    // Hovering the cabinet asks for the magnifier.
    game->MouseMove(420, 440);
    Frames(3);
    EXPECT_EQ(Screens().mHoverCursor, app->GetScene("cursors")->FindObject("magnify"));

    // A click opens the close-up inside its frame; the hall darkens behind.
    Click(420, 440);
    EXPECT_EQ(Active(), cabinet);
    Settle();
    Frame();
    EXPECT_EQ(Screens().fZoomProgress, 1.0f);
    const uint32_t frameWood = Pixel(350, 384);
    EXPECT_GT(static_cast<int>(frameWood >> 16), Blue(frameWood) + 20) << "the frame's wood left of the close-up";
    const uint32_t dark = Pixel(60, 60);
    EXPECT_LT(Green(dark), Green(wall)) << "the hall behind, darkened";

    // A hint inside the close-up points at the key, and the close-up stays
    // open.
    game->fHint = 1;
    game->Command("hint", "");
    EXPECT_FALSE(Screens().bClosing);
    EXPECT_EQ(Active(), cabinet);
    EXPECT_TRUE(Scene(cabinet).FindObject("key")->bHint);

    // The key from the shelf goes into the inventory.
    Click(640, 432);
    EXPECT_TRUE(Flag("key_taken"));
    EXPECT_TRUE(Have("KEY"));

    // A click beside the frame leaves the close-up open; its back arrow
    // closes it.
    Click(100, 700);
    EXPECT_FALSE(Screens().bClosing);
    EXPECT_EQ(Active(), cabinet);
    Click(683, 590);
    EXPECT_TRUE(Screens().bClosing);
    Settle();
    EXPECT_EQ(Active(), hall);

    // The key held over the cabinet, a zoom spot, opens it again; it stays
    // on the cursor; a right click puts it back, and the close button
    // closes the close-up.
    game->Command("item", "key");
    ASSERT_NE(Screens().mHeldItem, nullptr);
    Click(420, 440);
    EXPECT_EQ(Active(), cabinet);
    EXPECT_NE(Screens().mHeldItem, nullptr);
    Settle();
    Click(100, 700, -1);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    Frame();
    ASSERT_NE(Screens().mCloseButton, nullptr);
    const McfObject& close = *Screens().mCloseButton;
    Click(static_cast<int>(close.fX + close.mScene->fOffsetX), static_cast<int>(close.fY + close.mScene->fOffsetY));
    EXPECT_TRUE(Screens().bClosing);
    Settle();
    EXPECT_EQ(Active(), hall);

    // The key opens the door; a second later the hall is done.
    game->Command("item", "key");
    Click(720, 400);
    EXPECT_TRUE(Flag("door_opened"));
    EXPECT_FALSE(Have("KEY"));
    EXPECT_TRUE(Scene(hall).FindObject("door")->bHidden || (Scene(hall).FindObject("door")->mFlags & kObjectFadingOut));
    Frames(60);
    EXPECT_TRUE(Flag("hall_done"));

    // Through the open door into the garden, behind a black fade.
    Click(720, 400);
    EXPECT_EQ(Active(), hall);
    EXPECT_EQ(Screens().mPendingScreen, garden);
    Frames(10);
    EXPECT_GT(Screens().fBlackAlpha, 100.0f);
    Settle();
    EXPECT_EQ(Active(), garden);
    EXPECT_EQ(Bar(), "GARDEN_WELCOME");
    EXPECT_TRUE(Flag("GARDEN_VISITED"));
    const uint32_t sky = Pixel(100, 30);
    EXPECT_GT(Blue(sky), Green(sky)) << "the evening sky";

    // The letter from the bench, read from the inventory.
    ASSERT_NO_FATAL_FAILURE(LoadFonts());
    Click(660, 548);
    EXPECT_TRUE(Flag("letter_taken"));
    game->MouseMove(70, 726);
    game->Command("item", "letter");
    EXPECT_EQ(Active(), letter);
    EXPECT_EQ(Screens().Screens[letter].mParentName, "GARDEN");
    EXPECT_TRUE(Screens().Screens[letter].bFromInventory);
    Settle();
    Frame();
    // Its words are inked on the sheet, dark on the pale paper.
    int ink = 0;
    for (int y = 180; y < 480; y += 3)
        for (int x = 430; x < 940; x += 3)
            ink += Red(Pixel(x, y)) < 110 ? 1 : 0;
    EXPECT_GT(ink, 200) << "the letter's text on the sheet";
    EXPECT_GT(Red(Pixel(400, 200)), 200) << "the sheet beside the text, pale";
    Click(100, 100);
    EXPECT_FALSE(Screens().bClosing) << "a close-up from the inventory ignores clicks outside";
    Click(683, 580);
    Settle();
    EXPECT_EQ(Active(), garden);
    EXPECT_TRUE(Flag("letter_read"));
    EXPECT_EQ(game->CallDepth(), 0);
}

// The hall's archway leads to the puzzle room, every lamp dark; each of its
// five puzzle spots opens its close-up (the maze, its own screen).
TEST_F(SampleWalkTest, ThePuzzleRoomsSpotsOpenTheirCloseUps)
{
    Start();
    const int room = ScreenNamed("PUZZLE_ROOM");
    ASSERT_GE(room, 0);
    Click(900, 455);
    Settle();
    ASSERT_EQ(Active(), room);
    EXPECT_EQ(Bar(), "PUZZLE_ROOM_WELCOME");
    for (const char* family : {"gears", "tiles", "pictureturn", "maze", "valves"})
        EXPECT_TRUE(Scene(room).FindObject((std::string("lamp_") + family).c_str())->bHidden) << family;

    // The spots open their close-ups; back in the room the welcome
    // does not show again.
    Click(283, 440);
    EXPECT_EQ(Active(), ScreenNamed("GEARS"));
    Settle();
    LeaveCloseUp();
    Settle();
    EXPECT_EQ(Active(), room);
    EXPECT_EQ(Bar(), "");
    Click(483, 440);
    EXPECT_EQ(Active(), ScreenNamed("TILES"));
    Settle();
    Frame();
    // The close-up's board fills the frame in the middle of the screen,
    // its picture in the middle of the board, the missing tile's field dark.
    const uint32_t wood = Pixel(383, 384);
    EXPECT_GT(Red(wood), Blue(wood) + 40) << "the board's wood left of the picture";
    const int tiles = ScreenNamed("TILES");
    auto tileAt = [&](const McfObject& place) {
        for (int t = 1; t <= 12; ++t) {
            const McfObject& tile = *Scene(tiles).FindObject(std::to_string(t).c_str());
            if (!tile.bHidden && tile.fX == place.fHomeX && tile.fY == place.fHomeY)
                return true;
        }
        return false;
    };
    const McfObject* empty = nullptr;
    for (int node = 1; node <= 12; ++node)
        if (!tileAt(*Scene(tiles).FindObject(std::to_string(node).c_str())))
            empty = Scene(tiles).FindObject(std::to_string(node).c_str());
    ASSERT_NE(empty, nullptr);
    const uint32_t gap = Pixel(static_cast<int>(empty->fHomeX), static_cast<int>(empty->fHomeY));
    EXPECT_LT(Red(gap), 80);
    EXPECT_LT(Blue(gap), 60);
    LeaveCloseUp();
    Settle();
    // The maze is a screen of its own, left by its back arrow.
    Click(883, 440);
    Settle();
    EXPECT_EQ(Active(), ScreenNamed("MAZE"));
    EXPECT_FALSE(ActiveIsCloseUp());
    Click(1180, 630);
    Settle();
    EXPECT_EQ(Active(), room);
    Click(1083, 440);
    EXPECT_EQ(Active(), ScreenNamed("VALVES"));
    Settle();
    LeaveCloseUp();
    Settle();
    Click(683, 440);
    EXPECT_EQ(Active(), ScreenNamed("PICTURETURN"));
    EXPECT_EQ(game->CallDepth(), 0);
}

// The puzzle room's hint points at the first unsolved puzzle, left to
// right, the maze included; with all five solved it marks none of them.
TEST_F(SampleWalkTest, ThePuzzleRoomsHintPointsAtEachUnsolvedPuzzleInTurn)
{
    Start();
    const int room = ScreenNamed("PUZZLE_ROOM");
    Click(900, 455);
    Settle();
    ASSERT_EQ(Active(), room);
    const char* families[] = {"gears", "tiles", "pictureturn", "maze", "valves"};
    auto spot = [&](const char* family) -> McfObject& {
        return *Scene(room).FindObject((std::string("spot_") + family).c_str());
    };
    // A full hint meter, every mark cleared, and the hint asked for.
    auto hint = [&] {
        for (const char* family : families)
            spot(family).bHint = false;
        game->fHint = 1;
        game->Command("hint", "");
    };
    for (const char* solved : families) {
        hint();
        for (const char* family : families)
            EXPECT_EQ(spot(family).bHint, family == solved)
                << "hint with " << solved << " the first unsolved, at " << family;
        game->ExecuteCommand(Kite::Cmd::Set, StringToUpper(solved) + "_SOLVED", nullptr, nullptr, nullptr, false);
    }
    hint();
    for (const char* family : families)
        EXPECT_FALSE(spot(family).bHint) << family;
}

// The gears skipped by the hint button once the skip meter is full: the
// part the target gear hid shows at once, and back in the room the lamp
// over the gears burns.
TEST_F(SampleWalkTest, TheGearsSkippedLightTheirLamp)
{
    Start();
    const int room = ScreenNamed("PUZZLE_ROOM"), gears = ScreenNamed("GEARS");
    Click(900, 455);
    Settle();
    ASSERT_EQ(Active(), room);
    const uint32_t dark = Pixel(283, 220);
    Click(283, 440);
    Settle();
    ASSERT_EQ(Active(), gears);
    auto* puzzle = dynamic_cast<Kite::CGears*>(Screens().Screens[static_cast<size_t>(gears)].mPuzzle.get());
    ASSERT_NE(puzzle, nullptr);
    McfObject& part = *Scene(gears).FindObject("message_part");
    EXPECT_TRUE(part.bInvisible);
    EXPECT_TRUE(puzzle->CanSkip());
    Frame();
    const uint32_t board = Pixel(400, 300);
    EXPECT_GT(Red(board), Blue(board) + 30) << "the board fills the close-up's frame";
    EXPECT_EQ(puzzle->GetInstructions(), "Carry the loose gears onto the rods until the green gear turns.");

    // Not ready: only the message.
    game->Command("hint", "");
    EXPECT_EQ(Bar(), "SKIP_RELOAD");
    EXPECT_TRUE(part.bInvisible);

    const int partX = static_cast<int>(part.fX), partY = static_cast<int>(part.fY);
    Frame();
    EXPECT_LT(Red(Pixel(partX, partY)), 160) << "the board where the part will show";
    puzzle->fSkip = 1;
    game->Command("hint", "");
    EXPECT_FALSE(part.bInvisible);
    EXPECT_FALSE(part.bHidden);
    Frame();
    const uint32_t star = Pixel(partX, partY);
    EXPECT_GT(Red(star), 180) << "the part's golden star, clear of the gears";
    EXPECT_LT(Blue(star), 120);
    EXPECT_TRUE(Flag("GEARS_SOLVED"));
    EXPECT_EQ(game->mUsedSkips, 1);

    Frame();
    ASSERT_NE(Screens().mCloseButton, nullptr);
    const McfObject& close = *Screens().mCloseButton;
    Click(static_cast<int>(close.fX + close.mScene->fOffsetX), static_cast<int>(close.fY + close.mScene->fOffsetY));
    Settle();
    ASSERT_EQ(Active(), room);
    EXPECT_FALSE(Scene(room).FindObject("lamp_gears")->bHidden);
    EXPECT_TRUE(Scene(room).FindObject("lamp_tiles")->bHidden);
    Frame();
    const uint32_t lit = Pixel(283, 220);
    EXPECT_GT(Green(lit), Green(dark) + 60) << "the lamp over the gears burns";
    EXPECT_EQ(game->CallDepth(), 0);
}

} // namespace
