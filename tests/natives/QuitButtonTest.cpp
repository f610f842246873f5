#include "menu/MenuFixture.h"

#include "base/Globals.h"

#include <SDL.h>

#include <filesystem>

// The sample game's title screen, run by the frame loop with input from
// SDL's event queue: a click on the quit button ends the loop, and the
// settings are written on the way out.
namespace {

namespace fs = std::filesystem;

class QuitButtonTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "data/xml", "data/lua", "data/mainmenu", "data/loading",
                                  "data/newplayer", "data/deleteplayer", "data/backtomenu", "data/cursors"})
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        gWindowWidth = savedWidth;
        gWindowHeight = savedHeight;
        MenuTest::TearDown();
    }

    // A window of the game's size, so that the pointer maps one to one.
    void StartWindow()
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("quit", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        gRenderer = renderer;
        gWindow = window;
        savedWidth = gWindowWidth;
        savedHeight = gWindowHeight;
        gWindowWidth = 1366;
        gWindowHeight = 768;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Push(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    int savedWidth = 0, savedHeight = 0;
};

TEST_F(QuitButtonTest, AClickOnQuitEndsTheLoopAndWritesTheSettings)
{
    StartWindow();
    StartMenuApp();
    gFrameMillis = 0;
    gTimeStep = 1.0f;
    gWindowVisible = gWindowFocused = 1;
    app->mWidgetManager->AddWidget(&hook);
    app->CreateBoard();
    ASSERT_TRUE(RunFrame());
    ASSERT_NE(Menu(), nullptr);
    PassOpeningVideo(*Menu());
    const std::string settings = UserFile("settings");
    std::error_code ec;
    fs::remove(settings, ec);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_FALSE(fs::exists(settings));

    // The title's quit button, where the sample's title places it.
    const McfObject* quit = Menu()->FindObject("quit");
    ASSERT_NE(quit, nullptr);
    const int x = static_cast<int>(quit->fX), y = static_cast<int>(quit->fY);
    SDL_WarpMouseInWindow(window, x, y);
    Push(SDL_MOUSEBUTTONDOWN, x, y);
    Push(SDL_MOUSEBUTTONUP, x, y);
    int frames = 0;
    while (frames < 50 && RunFrame())
        ++frames;
    EXPECT_LT(frames, 50) << "the loop did not end";
    EXPECT_TRUE(app->bQuit);
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_GT(fs::file_size(settings, ec), 0u);
}

} // namespace
