#pragma once
#include "ClipFixtures.h"
#include "base/Globals.h"
#include "base/DataLog.h"
#include "app/GameApp.h"
#include "base/SoundEvents.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "menu/Intro.h"
#include "scene/McfFile.h"
#include "scene/CutScene.h"
#include "scene/SceneFixture.h"
#include "support/TempGameDir.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The running game's screens as a test sees them: the listed scenes are
// screens, every call is recorded.
struct FakeScreens : Kite::VideoScreens {
    Kite::McfFile* active = nullptr;
    std::vector<const Kite::McfFile*> screens;
    bool initItem = true;
    std::vector<std::string> actions; // "LOOP_A", "FINISH_A (global too)"
    std::vector<bool> ended;          // fullScreen flag of each VideoEnded
    std::function<void(const std::string&)> onAction;

    Kite::McfFile* ActiveScene() override { return active; }
    bool IsScreenScene(const Kite::McfFile* scene) override
    {
        for (const Kite::McfFile* s : screens)
            if (s == scene)
                return true;
        return false;
    }
    bool HasInitItem(const Kite::McfFile*) override { return initItem; }
    void RunInitAction(const Kite::McfFile*, const std::string& action, bool globalFallback) override
    {
        actions.push_back(globalFallback ? action + " (global too)" : action);
        if (onAction)
            onAction(action);
    }
    void VideoEnded(bool fullScreen) override { ended.push_back(fullScreen); }
};

// The sound scheme's events as a test sees them.
struct RecordedSoundEvents : Kite::SoundEvents {
    std::vector<std::pair<std::string, std::string>> events;
    void OnEvent(const char* event, const char* name) override
    {
        events.emplace_back(event ? event : "<null>", name ? name : "<null>");
    }
};

// A game folder with an application, a 1366 x 768 software renderer and a
// drawing context of the same logical size, for cut-scene players.
class IntroTest : public SceneTest {
protected:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;

    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("intro test", kWidth, kHeight, window, renderer));
        StartApp();
        app->mWidth = app->mWindowWidth = kWidth;
        app->mHeight = app->mWindowHeight = kHeight;
        dc = StartDrawing(renderer, kWidth, kHeight);
        gZoomEnabled = false;
        Kite::SoundEvents::Install(&sounds);
        Clear();
    }

    void TearDown() override
    {
        players.clear();
        Kite::SetVideoScreensQuery(nullptr);
        Kite::SoundEvents::Install(nullptr);
        scenes.clear();
        gDrawContext = nullptr;
        dc.reset();
        SceneTest::TearDown();
    }

    // A clip of solid pictures under "video/<file>".
    void WriteClip(const std::string& file, const std::vector<makeclip::Rgb>& colours, int width = 32,
                   int height = 32, int fps = 10)
    {
        dir.Write("video/" + file, cliptest::MakeSolidClip(width, height, fps, colours));
    }
    void WriteSettings(const std::string& name, const std::string& xml) { dir.Write("video/" + name + ".xml", xml); }

    // A player owned by the test.
    Kite::Intro* Make(const std::string& name, bool canSkip, bool inScene, bool loop, bool play)
    {
        players.push_back(Kite::OwnIntro(new Kite::Intro(app.get(), name, canSkip, inScene, loop, play)));
        return players.back().get();
    }
    Kite::Intro* FullScreen(const std::string& name) { return Make(name, true, false, false, true); }
    Kite::Intro* Overlay(const std::string& name) { return Make(name, true, true, false, true); }

    // Draws (the clock standing still) until the player shows one more
    // frame; false after a generous deadline.
    bool DrawNextFrame(Kite::Intro* intro, Kite::McfFile* scene = nullptr, bool withContext = true)
    {
        const int before = intro->mFrameCount;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            intro->Draw(withContext ? dc.get() : nullptr, scene);
            if (intro->mFrameCount != before)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Updates in steps of one second until the player's clip is done (it
    // starts ending); false after a generous deadline.
    bool UpdateUntilEnding(Kite::Intro* intro, Kite::VideoScreens* screens = nullptr, Kite::McfFile* scene = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            intro->UpdateAndFireEvents(100, screens, scene);
            intro->Draw(nullptr, scene);
            if (intro->bEnding)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A scene of the game folder (its file must exist).
    Kite::McfFile* Scene(const std::string& name)
    {
        scenes.push_back(std::make_unique<Kite::McfFile>(name, false));
        return scenes.back().get();
    }

    void Clear(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0)
    {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
    }

    // The renderer's pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y)
    {
        dc->Flush();
        return ReadPixel(renderer, x, y);
    }

    static bool Near(uint32_t got, uint32_t want, int tolerance = 12)
    {
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
            if (a - b > tolerance || b - a > tolerance)
                return false;
        }
        return true;
    }

    std::unique_ptr<DrawContext> dc;
    RecordedSoundEvents sounds;
    std::vector<std::unique_ptr<Kite::McfFile>> scenes;
    std::vector<OwnedPtr<Kite::Intro>> players;
};

inline const makeclip::Rgb kRed{255, 0, 0};
inline const makeclip::Rgb kGreen{0, 255, 0};
inline const makeclip::Rgb kBlue{0, 0, 255};
