#pragma once
#include "app/FrameLoop.h"
#include "app/Board.h"
#include "app/WidgetManager.h"
#include "menu/Dialogs.h"
#include "menu/MainMenu.h"
#include "OpeningVideoSupport.h"
#include "base/ValueStore.h"
#include "scene/SceneFixture.h"

#include <filesystem>
#include <functional>
#include <string>

// A clock that stands still: every frame measures 0 ms, so the time step
// stays at exactly one hundredth of a second per frame.
class MenuClock : public FrameClock {
public:
    uint32_t Ticks() override { return 1000; }
    void Delay(uint32_t) override {}
};

// A widget placed before the Board: its hook runs first in every frame,
// also in the frames that a modal dialog runs nested.
class FrameHook : public Kite::Widget {
public:
    void Update(float step) override
    {
        ++frames;
        if (hook)
            hook(step);
    }
    std::function<void(float)> hook;
    int frames = 0;
};

// The application with its Board and frame loop, headless, on a game
// folder of its own and a per-user folder of its own.
class MenuTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetFrameClock(&clock);
        ForgetKeptQuitRequest();
        // The menu scene's handlers log the events it receives.
        dir.Write("data/lua/mainmenu.lua", R"(
            class_mainmenu = {}
            events = ''
            for _, e in ipairs({'_enter', '_startgame', '_finishedgame', '_obbloading', '_difficultyselected'}) do
                class_mainmenu[e] = function() events = events .. e .. ' ' end
            end
        )");
    }
    void TearDown() override
    {
        menu.reset();
        Kite::CloseAllDialogs();
        if (app) {
            app->mWidgetManager->RemoveWidget(&hook);
            const std::string folder = app->GetUserDataFolder();
            SceneTest::TearDown();
            std::error_code ec;
            if (!folder.empty())
                std::filesystem::remove_all(folder, ec);
        } else {
            SceneTest::TearDown();
        }
        SetFrameClock(nullptr);
        ForgetKeptQuitRequest();
    }

    // The application alone (no Board), with a per-user folder of its own.
    void StartMenuApp()
    {
        StartApp();
        app->mProdName = "menutest-" + std::filesystem::path(dir.Path()).filename().string();
    }

    // The application, a renderer, the hook and the Board; the first frame
    // makes the main menu.
    void StartGameLoop()
    {
        StartRenderer();
        StartMenuApp();
        gFrameMillis = 0;
        gTimeStep = 1.0f;
        gWindowVisible = gWindowFocused = 1;
        app->mWidgetManager->AddWidget(&hook);
        app->CreateBoard();
        ASSERT_TRUE(RunFrame());
        ASSERT_NE(Menu(), nullptr);
        PassOpeningVideo(*Menu());
    }

    // A main menu of its own, without a Board.
    Kite::MainMenu& MakeMenu()
    {
        if (!app)
            StartMenuApp();
        menu.reset();
        menu = std::make_unique<Kite::MainMenu>(app.get());
        PassOpeningVideo(*menu);
        return *menu;
    }

    // A profile store with a name and the summary keys that are given.
    void WriteProfile(int n, const std::string& name, float seconds = 0, bool finished = false)
    {
        ValueStore store;
        store.WriteString("PROFILE_NAME", name.c_str());
        store.WriteNumber("fGlobalTime", seconds);
        store.WriteFlag("bRestart", finished);
        store.WriteFlag("bDifficultySelected", finished);
        ASSERT_TRUE(store.Save((std::to_string(n) + ".profile").c_str()));
    }

    // The events the menu scene received since the last call.
    std::string Events()
    {
        std::string events = GlobalText("events");
        RunLuaString("events = ''");
        return events;
    }

    Kite::MainMenu* Menu() { return app && app->mBoard ? app->mBoard->GetMainMenu() : nullptr; }

    // A profile store written the way the menu writes them.
    std::string UserFile(const std::string& name) { return app->GetUserDataFolder() + name; }

    MenuClock clock;
    FrameHook hook;
    std::unique_ptr<Kite::MainMenu> menu;
};

// Four bytes of a little-endian count.
inline std::string U32(uint32_t v)
{
    return std::string({char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)});
}
