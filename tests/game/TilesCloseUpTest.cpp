// The sample game's "tiles" close-up bound as a screen of a running game:
// its init hides the missing tile and makes the puzzle, its SOLVED shows the
// tile and sets the flag the puzzle room's lamp reads.
#include "GameFixture.h"

#include "game/GamePuzzleHost.h"
#include "game/ScreenSelect.h"
#include "puzzles/exchange/Tiles.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TilesCloseUpTest : public GameTest {};

TEST_F(TilesCloseUpTest, TheCloseUpHidesItsMissingTileAndSolvedShowsIt)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(KITE_GAME_SOURCE_DIR) / "data";
    dir.Write("data/xml/tiles.xml", ReadTestFile((data / "xml" / "tiles.xml").string()));
    fs::copy(data / "tiles", fs::path(dir.Path()) / "data" / "tiles",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // A stand-in for the puzzle room: its lamp shows once the tiles are done.
    WriteScene("puzzle_room", Obj("lamp", "IFCLEAR=TILES_SOLVED HIDENOW"));
    WriteList({"puzzle_room", "tiles"});
    StartGame();
    const int tiles = Screens().FindScreen("TILES");
    ASSERT_GE(tiles, 0);
    auto* puzzle = dynamic_cast<Kite::CTiles*>(Screens().Screens[static_cast<size_t>(tiles)].mPuzzle.get());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->mName, "tiles");
    EXPECT_TRUE(Object("2", tiles).bHidden);
    EXPECT_FALSE(puzzle->Solved());

    Screens().ActiveScreenID = tiles;
    game->mPuzzleHost->FireAction("SOLVED");
    EXPECT_FALSE(Object("2", tiles).bHidden);
    EXPECT_TRUE(Flag("TILES_SOLVED"));
    // The whole picture shown: the puzzle counts as solved at its next
    // update, without a report.
    puzzle->Update(2);
    EXPECT_TRUE(puzzle->Solved());
}

} // namespace
