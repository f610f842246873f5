/*
 * Drives a board frame by frame and checks its splash pictures, typed characters, cursors and
 * scene marks, and separately how the widget manager removes widgets. A case usually writes its
 * files first, then makes the board, steps it with Update and reads the result from script
 * globals, public fields or drawn pixels. Settings and typed characters pass through script
 * globals, so several cases need an Update before the effect can be seen.
 */
#include "app/Board.h"
#include "app/GameApp.h"
#include "app/WidgetManager.h"
#include "menu/MainMenu.h"
#include "scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The smallest GIF: one white pixel.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       35);

// The board is made on request rather than during set-up, so a case can first write the images and
// scenes it needs.
class BoardTest : public SceneTest {
protected:
    Kite::Board& MakeBoard()
    {
        if (!app)
            StartApp();
        board = std::make_unique<Kite::Board>(app.get());
        return *board;
    }
    void TearDown() override
    {
        // The board was built on the app, so it goes before the base class tears down.
        board.reset();
        SceneTest::TearDown();
    }
    std::unique_ptr<Kite::Board> board;
};

TEST_F(BoardTest, SplashImagesShowTwoSecondsEachThenTheMenu)
{
    dir.Write("data/images/splash.gif", kGif);
    dir.Write("data/images/splash1.gif", kGif);
    Kite::Board& b = MakeBoard();
    ASSERT_TRUE(b.InSplash());
    // Steps of 10 hundredths: twenty make two seconds.
    for (int i = 0; i < 19; ++i)
        b.Update(10);
    // Nineteen steps make 190 hundredths, so the first picture is still up; the twentieth reaches
    // 200. The index stands one past the picture on show: 1 during the first, 2 during the second.
    EXPECT_EQ(b.mSplashIndex, 1);
    b.Update(10);
    EXPECT_EQ(b.mSplashIndex, 2);
    EXPECT_TRUE(b.InSplash());
    EXPECT_EQ(b.GetMainMenu(), nullptr);
    for (int i = 0; i < 19; ++i)
        b.Update(10);
    EXPECT_EQ(b.GetMainMenu(), nullptr);
    b.Update(10);
    EXPECT_FALSE(b.InSplash());
    EXPECT_NE(b.GetMainMenu(), nullptr);
}

TEST_F(BoardTest, WithoutSplashTheMenuComesAtTheFirstUpdate)
{
    Kite::Board& b = MakeBoard();
    EXPECT_FALSE(b.InSplash());
    b.Update(1);
    EXPECT_NE(b.GetMainMenu(), nullptr);
}

TEST_F(BoardTest, KeyCharTable)
{
    struct Case {
        int c;
        const char* text;
    } cases[] = {{8, "<"}, {13, ">"}, {32, " "}, {'A', "A"}, {'x', "x"}, {'z', "z"}, {'[', "["},
                 {'5', ""},  {'{', ""},  {200, ""},  {256 + 'q', "q"}};
    for (const Case& c : cases)
        EXPECT_EQ(Kite::KeyCharText(c.c), c.text) << c.c;

    // Each character keeps "keychar" until the next; one typed within the
    // same frame comes in the next frame.
    Kite::Board& b = MakeBoard();
    // The first character shows at once, without an Update. The 'x' typed behind it waits through
    // one whole frame of "<" and appears with the second Update.
    b.KeyChar(8);
    b.KeyChar('x');
    EXPECT_EQ(GlobalText("keychar"), "<");
    b.Update(1);
    EXPECT_EQ(GlobalText("keychar"), "<");
    b.Update(1);
    EXPECT_EQ(GlobalText("keychar"), "x");
    b.Update(1);
    EXPECT_EQ(GlobalText("keychar"), "x");
    // With nothing waiting, a digit takes effect at once and empties the global.
    b.KeyChar('7');
    EXPECT_EQ(GlobalText("keychar"), "");
}

// A dialog reads "keychar" once a frame and clears it: every character
// reaches it, in order, one a frame, however fast they come.
TEST_F(BoardTest, EveryTypedCharacterReachesKeyCharOnceAFrame)
{
    // In the last case 41 characters arrive in one frame and 33 are read: one goes straight to the
    // global and 32 wait behind it, so the other eight, "z" among them, are lost. A digit reads as
    // an empty frame, hence the dot in "a.b".
    struct Case {
        const char* label;
        std::vector<std::string> typed; // the characters typed before each frame
        std::string read;               // what the reader gets, "." for an empty frame
    } cases[] = {
        {"slowly", {"a", "b", "", "c"}, "ab.c"},
        {"sixteen in one frame", {"passepartoutname"}, "passepartoutname"},
        {"bursts meet", {"ab", "c", "", "de"}, "abcde"},
        {"a digit takes its frame", {"a5b"}, "a.b"},
        {"backspace and return", {std::string("x\b\r")}, "x<>"},
        {"past the limit", {std::string(40, 'k') + "z"}, std::string(33, 'k')},
    };
    Kite::Board& b = MakeBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string read;
        // The 48 extra frames outlast the longest backlog, so no character is left over for the
        // next case on the same board.
        for (size_t frame = 0; frame < c.typed.size() + 48; ++frame) {
            if (frame < c.typed.size())
                for (char ch : c.typed[frame])
                    b.KeyChar(static_cast<unsigned char>(ch));
            b.Update(1);
            const std::string key = GlobalText("keychar");
            // Clearing after each read makes a character that was not renewed show up as an empty
            // frame instead of being counted twice.
            ASSERT_TRUE(RunLuaString("keychar = ''"));
            read += key.empty() ? "." : key;
        }
        // The frames with nothing to read after the last character.
        while (!read.empty() && read.back() == '.')
            read.pop_back();
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(BoardTest, CursorRequestLastsOneFrame)
{
    WriteScene("cursors", Obj("name=\"cursor\"") + Obj("name=\"hand\""));
    Kite::Board& b = MakeBoard();
    b.Update(1);
    ASSERT_NE(b.mCursors, nullptr);
    McfObject* arrow = b.mCursors->FindObject("cursor");
    McfObject* hand = b.mCursors->FindObject("hand");
    b.SetCursor("hand");
    // Draw uses up the request: the first one shows the hand, the next falls back to the arrow. No
    // drawing target is needed for the choice.
    b.Draw(nullptr);
    EXPECT_EQ(b.mCurrentCursor, hand);
    b.Draw(nullptr);
    EXPECT_EQ(b.mCurrentCursor, arrow);
    // A name that the cursors scene lacks also ends at the arrow.
    b.SetCursor("nothing");
    b.Draw(nullptr);
    EXPECT_EQ(b.mCurrentCursor, arrow);
}

TEST_F(BoardTest, MissingCursorsSceneSwitchesCustomCursorsOff)
{
    Kite::Board& b = MakeBoard();
    // Update carries the setting from the script global to the app. No cursors scene was written,
    // so the Draw that follows turns it off again.
    SetLuaNumber("PARAM_CUSTOM_CURSOR", 1);
    b.Update(1);
    ASSERT_TRUE(app->bCustomCursors);
    b.Draw(nullptr);
    EXPECT_FALSE(app->bCustomCursors);
}

TEST_F(BoardTest, UpdateClearsTheUpdatedMarkOfCachedScenes)
{
    WriteScene("shared", Obj("name=\"a\""));
    Kite::Board& b = MakeBoard();
    Kite::McfFile* shared = app->GetScene("shared");
    // Marked by hand, so the cleared flag can only come from the board's Update.
    shared->bUpdated = true;
    b.Update(1);
    EXPECT_FALSE(shared->bUpdated);
}

// A widget that counts its updates and then asks to be removed.
struct CountingWidget : Kite::Widget {
    explicit CountingWidget(int* deleted) : mDeleted(deleted) {}
    // The counter lives in the test, so a deletion can be checked without touching the freed
    // widget.
    ~CountingWidget() override { ++*mDeleted; }
    int* mDeleted;
};

TEST(WidgetManagerTest, RemovesOneMarkedWidgetPerFrame)
{
    int deleted = 0;
    Kite::WidgetManager manager;
    // The manager deletes the widgets it was given, so the test does not free them and must not
    // use a or b after the frames below.
    auto* a = new CountingWidget(&deleted);
    auto* b = new CountingWidget(&deleted);
    manager.AddWidget(a);
    manager.AddWidget(b);
    // Both are marked before the first frame, so a sweep of all marked widgets would show as 2
    // deletions instead of 1.
    a->bRemoveMe = b->bRemoveMe = true;
    manager.UpdateFrame(1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(manager.Widgets().size(), 1u);
    manager.UpdateFrame(1);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(manager.Widgets().empty());
}

} // namespace

#include "scene/SceneDrawFixture.h"

namespace {

class BoardDrawTest : public SceneDrawTest {};

TEST_F(BoardDrawTest, SplashFadesInAndOut)
{
    dir.Write("data/images/splash.gif", kGif);
    StartDrawingApp();
    Kite::Board board(app.get());
    // At 0.05 the sine is about 0.156, and 510 times that is about 79; at 0.25 the product is
    // about 360 and is held at 255. The curve is symmetric, so 0.95 matches 0.05.
    struct Case {
        float timer;
        int grey; // 2 x 255 x sin(timer x pi), clamped
    } cases[] = {{0.0f, 0}, {0.05f, 79}, {0.25f, 255}, {0.5f, 255}, {0.95f, 79}};
    for (const Case& c : cases) {
        Clear();
        // Setting the timer directly tests each brightness without running the frames before it.
        board.fSplashTimer = c.timer;
        board.Draw(dc.get());
        // The picture is white, so its channels are equal and the low byte is enough.
        const uint32_t pixel = Pixel(app->mWidth / 2, 0);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), c.grey, 2) << c.timer;
    }
}

TEST_F(BoardDrawTest, CustomCursorFollowsTheMouse)
{
    WriteScene("cursors", Obj("name=\"cursor\" x=\"5\" y=\"5\""));
    StartDrawingApp();
    Kite::McfFile* cursors = app->GetScene("cursors");
    // A green atlas is put in by hand and nothing is left pending, so the cursor has pixels to
    // draw without an image file.
    cursors->bImagesPending = false;
    cursors->mAtlas.reset(MakeStripes({0x00FF00}, 10));
    // Settings reach the engine through the script global each frame.
    SetLuaNumber("PARAM_CUSTOM_CURSOR", 1);
    Kite::Board board(app.get());
    board.Update(1);
    ASSERT_TRUE(app->bCustomCursors);
    // The object stands at 5, 5 in its scene, so with the mouse at 400, 300 it is drawn from 405,
    // 305.
    board.MouseMove(400, 300);
    board.Draw(dc.get());
    EXPECT_PRED2(NearRgb, Pixel(405, 305), 0x00FF00u);
    // After clearing, a dark old spot and a green 605, 105 show that the cursor moved and was not
    // drawn twice.
    Clear();
    board.MouseMove(600, 100);
    board.Draw(dc.get());
    EXPECT_EQ(Pixel(405, 305), 0u);
    EXPECT_PRED2(NearRgb, Pixel(605, 105), 0x00FF00u);
}

} // namespace
