#pragma once
// A game folder made for one benchmark run, entered as the current folder
// with its own per-user folder, and the game application and the drawing
// context at 1366 x 768 set as the engine's globals; on the way out the
// globals are cleared, the previous folder restored and the folder removed.
#include "app/GameApp.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace bench {

struct GameFolderView {
    GameFolderView(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path folder)
        : previous(std::filesystem::current_path()), dir(std::move(folder))
    {
        std::filesystem::current_path(dir);
        setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);
        gWindow = window;
        gRenderer = renderer;
        app = std::make_unique<Kite::GameApp>();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = renderer;
        dc.SetRenderer(renderer);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;
    }
    ~GameFolderView()
    {
        gDrawContext = nullptr;
        app.reset();
        gRenderer = nullptr;
        gWindow = nullptr;
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    GameFolderView(const GameFolderView&) = delete;
    GameFolderView& operator=(const GameFolderView&) = delete;

    std::filesystem::path previous;
    std::filesystem::path dir;
    std::unique_ptr<Kite::GameApp> app;
    DrawContext dc;
};

} // namespace bench
