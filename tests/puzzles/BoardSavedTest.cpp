// The board puzzles keep nothing of their own in a saved game: locked and
// moved blocks come back with the scene, and the puzzle can be finished.
#include "BoardScene.h"

#include "base/ValueStore.h"
#include "support/TempGameDir.h"
#include "puzzles/board/SlidingBlocks.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

namespace {

class BoardSavedTest : public BoardTest {};

TEST_F(BoardSavedTest, NoBoardPuzzleWritesAKey)
{
    BoardScene s("bare");
    s.Add("thing", 100, 100, 10, 10);
    s.Write();
    LoadScene("bare");
    for (const char* name : {"barndoor", "bricks", "bricks1", "CoinBox", "Fishopen", "Trash", "Trash1", "chain",
                             "ChainMove", "maze", "sokoban", "Escape", "Virus"}) {
        auto p = Kite::MakeScreenPuzzle(name, scene, host);
        ASSERT_NE(p, nullptr) << name;
        p->Update(2);
        ValueStore store;
        EXPECT_TRUE(p->Save(store)) << name;
        ValueStore read;
        ASSERT_TRUE(read.Parse(store.Serialize()));
        EXPECT_TRUE(read.Strings().empty()) << name;
        EXPECT_TRUE(read.Numbers().empty()) << name;
        EXPECT_TRUE(p->Load(read)) << name;
    }
}

TEST_F(BoardSavedTest, LockedBlockComesBackWithTheSceneAndTheBoardCanBeFinished)
{
    BoardScene s("holes");
    s.Add("Krishka", 320, 240, 50, 50, 0xFF333333, "hidden=\"1\"");
    s.Add("BLOCK_1", 200, 100, 60, 20, 0xFFAA5500);
    s.Add("BLOCK_1_HOLE", 300, 100, 10, 10, 0xFF000000);
    s.Add("BLOCK_2", 150, 250, 20, 60, 0xFFAA5500);
    s.Add("BLOCK_2_HOLE", 150, 200, 10, 10, 0xFF000000);
    StartBoard(s, "bricks1");
    Object("krishka")->bHidden = true;
    Drag(200, 100, 330, 100, 20);
    ASSERT_TRUE(Object("block_1")->IsLocked());
    ValueStore store;
    ASSERT_TRUE(scene->SaveState(store, 3));
    ASSERT_TRUE(puzzle->Save(store));

    // The next session: the screen is made again, then the saved scene
    // state is read back over it.
    puzzle.reset();
    host.Forget();
    LoadScene("holes");
    puzzle = Kite::MakeScreenPuzzle("bricks1", scene, host);
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 200); // the constructor put it home
    ValueStore read;
    ASSERT_TRUE(read.Parse(store.Serialize()));
    ASSERT_TRUE(scene->LoadState(read, 3));
    ASSERT_TRUE(puzzle->Load(read));
    Frame();
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 330);
    EXPECT_TRUE(Object("block_1")->IsLocked());
    EXPECT_TRUE(Object("krishka")->bHidden);
    Drag(150, 250, 150, 150, 20);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

} // namespace

namespace {

// Scenes that lack what the puzzles look for, or hold blocks without a
// frame: a log line, input and frames go on without harm.
TEST_F(BoardSavedTest, ScenesWithoutTheirObjectsLogAndPlayOn)
{
    WriteTestFile("data/xml/frameless.xml",
                  "<resource><object><properties name=\"BLOCK_1\" x=\"300\" y=\"200\"/></object>"
                  "<object><properties name=\"BLOCK_2\" x=\"320\" y=\"200\"/></object>"
                  "<object><properties name=\"MAP\" x=\"10\" y=\"10\"/></object></resource>");
    for (const char* name : {"barndoor", "bricks", "bricks1", "CoinBox", "Fishopen", "Trash", "Trash1", "chain",
                             "ChainMove", "maze", "sokoban", "Escape", "Virus"}) {
        LogCapture log(LogCapture::Written::Forgotten);
        LoadScene("frameless");
        puzzle = Kite::MakeScreenPuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        host.Set("SPRINGUSED");
        Frame();
        Click(300, 200);
        Drag(300, 200, 500, 200);
        Drag(320, 200, 320, 400);
        RunSeconds(0.5f);
        HintButton();
        RunSeconds(0.5f);
        // The heaps name no object of their own.
        const bool names = std::string(name) != "Trash" && std::string(name) != "Trash1";
        EXPECT_EQ(log.mLines.empty(), !names) << name;
    }
}

} // namespace
