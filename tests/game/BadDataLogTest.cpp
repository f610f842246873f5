// What a game author needs to find a mistake: every file that the game's
// data, commands or scripts name but that is missing is named in the log
// with the reason, once; files the engine only tries are not.
#include "GameFixture.h"

#include "base/DataLog.h"
#include "game/GamePuzzleHost.h"
#include "graphics/Image.h"
#include "sound/SoundTestSupport.h"
#include "support/JpegFiles.h"
#include "support/LogCapture.h"

namespace {

class BadDataLogTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // hall: a full screen with neither atlas nor background; cellar: a
        // full screen with both; hall_zi_1: a close-up without background.
        WriteScene("hall", Obj("bottle"));
        WriteScene("cellar", Obj("crate"));
        WriteScene("hall_zi_1", Obj("box"), "<init script=\"PARENT=HALL\"/>");
        for (const char* scene : {"cellar", "hall_zi_1"})
            WriteImage(std::string("data/") + scene + "/" + scene);
        WriteImage("data/cellar/cellar_bg");
        dir.Write("sounds/bell.wav", MakeWav(64));
        WriteList({"hall", "", "../hall", "attic", "cellar", "hall_zi_1"});
        ForgetLoggedBadData();
    }
    void WriteImage(const std::string& base) const
    {
        dir.Write(base + ".jpg", MakeJpeg(4, 4, std::vector<uint32_t>(16, 0x808080)));
    }
    void Enter(int screen)
    {
        Screens().fBlackAlpha = 255;
        Screens().ChangeScreen(screen);
    }
};

TEST_F(BadDataLogTest, MissingFilesThatDataNamesAreNamedOnce)
{
    LogCapture log;
    StartGame();
    ASSERT_EQ(Screens().ScreenCount(), 3);
    constexpr int kHall = 0, kCellar = 1, kCloseUp = 2;
    for (int round = 0; round < 2; ++round) {
        Enter(kCellar);
        Enter(kHall);
        Enter(kCloseUp);
        Enter(kHall);
        Run("SFX=bell SFX=door_creak");
        ASSERT_TRUE(RunLuaString("getimagesize('data/images/nothing')"));
        game->mPuzzleHost->LoadImage("data/images/puzzle_piece");
    }

    struct Expected {
        std::string text;
        int count;
    };
    const Expected expected[] = {
        {"data/xml/res.xml: a script element without a name; skipped", 1},
        {"data/xml/res.xml: the screen name \"../hall\" leaves the game folder; skipped", 1},
        {"data/xml/res.xml: no scene file data/xml/attic.xml for the screen \"attic\"; skipped", 1},
        {"data/hall/hall: no image file (.jpg or .gif)", 1},
        {"data/hall/hall_bg: no image file (.jpg or .gif)", 1},
        {"sounds/door_creak: no sound file (.wav, .ogg or .mp3) for SFX", 1},
        {"data/images/nothing: no image file", 1},
        {"data/images/puzzle_piece: no image file", 1},
        // What exists, and a close-up without background, are not named.
        {"bell", 0},
        {"cellar", 0},
        {"hall_zi_1", 0},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(log.Count({e.text}), e.count) << e.text << "\n" << log.All();
}

} // namespace
