#pragma once
#include "MenuFixture.h"

#include <filesystem>
#include <string>

// The sample game's title screen and dialogs, played through the engine
// with the game's own script functions.

class SampleMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        MenuTest::SetUp();
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "data/xml", "data/lua", "data/mainmenu", "data/loading",
                                  "data/newplayer", "data/deleteplayer", "data/backtomenu", "data/options", "data/cursors"})
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    void StartSample()
    {
        StartRenderer();
        StartMenuApp();
        gFrameMillis = 0;
        gTimeStep = 1.0f;
        app->mWidgetManager->AddWidget(&hook);
        app->CreateBoard();
        ASSERT_TRUE(RunFrame());
        ASSERT_NE(Menu(), nullptr);
        PassOpeningVideo(*Menu());
    }

    // A click at a point of a scene's layout (the title's offset is 0 at
    // the game width; dialogs are centred).
    void Click(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 0);
    }
    static int DialogX(int x) { return x + (gAppBase->mWidth - gAppBase->mGameWidthNoWidescreen) / 2; }

    // Types the text, one character a frame from the given frame on, then
    // Return.
    void TypeDuringWait(const std::string& text, int from)
    {
        hook.frames = 0;
        hook.hook = [this, text, from](float) {
            const int k = hook.frames - from;
            if (k >= 0 && k < static_cast<int>(text.size()))
                app->mWidgetManager->KeyChar(static_cast<unsigned char>(text[static_cast<size_t>(k)]));
            else if (k == static_cast<int>(text.size()))
                app->mWidgetManager->KeyChar(13);
        };
    }

    bool Hidden(const char* name) { return Menu()->FindObject(name)->bHidden; }

    // The whole sample game, started straight at the title: no splash
    // screens, no opening video.
    void CopyWholeGame()
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(KITE_GAME_SOURCE_DIR), fs::path(dir.Path()),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const auto& entry : fs::directory_iterator(fs::path(dir.Path()) / "data/images"))
            if (entry.path().filename().string().rfind("splash", 0) == 0)
                fs::remove(entry.path());
        fs::remove(fs::path(dir.Path()) / "video/preintro.ogv");
    }

    // A new player typed on the title starts a new game, whose loading
    // screen is played through; the game stands in the hall with its
    // opening cut-scene skipped.
    Kite::Player* StartNewGame(const std::string& name)
    {
        TypeDuringWait(name, 5);
        Click(300, 570);
        EXPECT_EQ(Menu()->mProfileName, name);
        hook.hook = nullptr;
        Kite::Player* game = PlayFromTheTitle();
        if (!game)
            return nullptr;
        if (game->mIntro) {
            Menu()->Command("SKIP", "");
            for (int i = 0; i < 400 && game->mIntro; ++i)
                EXPECT_TRUE(RunFrame());
        }
        EXPECT_EQ(game->mIntro, nullptr);
        return game;
    }

    // Play on the title: a new game or the saved one, once loaded.
    Kite::Player* PlayFromTheTitle()
    {
        Click(683, 430);
        EXPECT_TRUE(Menu()->bStarting);
        for (int i = 0; i < 400 && (Menu()->bStarting || !Menu()->mPlayer); ++i)
            EXPECT_TRUE(RunFrame());
        EXPECT_FALSE(Menu()->bStarting);
        return Menu()->mPlayer.get();
    }
};
