#pragma once
#include "framework/GameApp.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

// A temporary game folder with the sample game's shared script and an
// application object made on demand (which creates the script state).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("data/lua/common.lua", ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/lua/common.lua"));
        dir.Write("data/lua_auto/.keep", "");
    }
    void TearDown() override { app.reset(); }

    void StartApp() { app = std::make_unique<Kite::GameApp>(); }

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
        lua_getglobal(gLuaState, name);
        std::string s = lua_isstring(gLuaState, -1) ? lua_tostring(gLuaState, -1) : std::string("<nil>");
        lua_pop(gLuaState, 1);
        return s;
    }

    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
};

// A plain object element with one frame.
inline std::string Obj(const std::string& properties, const std::string& inner = "",
                       const std::string& frames = "<frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>")
{
    return "<object><properties " + properties + ">" + inner + "</properties>" + frames + "</object>";
}
