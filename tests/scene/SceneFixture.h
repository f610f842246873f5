#pragma once
#include "app/GameApp.h"
#include "base/Globals.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/HiddenRenderer.h"
#include "support/LuaGlobals.h"
#include "support/TempGameDir.h"
#include "support/TgaFiles.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A temporary game folder with the sample game's shared script and an
// application object made on demand (which creates the script state).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("data/lua/common.lua", ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/lua/common.lua"));
        dir.Write("data/lua_auto/.keep", "");
    }
    void TearDown() override
    {
        app.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (renderer || window) {
            gRenderer = nullptr;
            gWindow = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void StartApp()
    {
        app = std::make_unique<Kite::GameApp>();
        app->mRenderer = renderer;
    }

    // A hidden window with a software renderer, so that images decode.
    void StartRenderer()
    {
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("scene test", 64, 64, window, renderer));
        if (app)
            app->mRenderer = renderer;
    }

    // An image at base (without extension): found through a placeholder
    // ".gif" and decoded from an uncompressed 32-bit ".tga".
    void WriteImage(const std::string& base, int width, int height, const std::vector<uint32_t>& argb)
    {
        dir.Write(base + ".tga", MakeTga(width, height, argb));
        dir.Write(base + ".gif", "placeholder");
    }

    void WriteScene(const std::string& name, const std::string& objects, const std::string& init = "")
    {
        dir.Write("data/xml/" + name + ".xml", "<resource>" + init + objects + "</resource>");
    }

    std::unique_ptr<Kite::McfFile> Load(const std::string& name)
    {
        if (!app)
            StartApp();
        return std::make_unique<Kite::McfFile>(name, false);
    }

    std::string GlobalText(const char* name)
    {
        return LuaGlobalText(name);
    }

    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A plain object element with one frame.
inline std::string Obj(const std::string& properties, const std::string& inner = "",
                       const std::string& frames = "<frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>")
{
    return "<object><properties " + properties + ">" + inner + "</properties>" + frames + "</object>";
}
