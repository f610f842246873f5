#pragma once
#include "app/GameApp.h"
#include "base/FileUtil.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/ProfileSummary.h"
#include "script/LuaHost.h"
#include "support/LuaGlobals.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A menu that records what the game asks of it; MenuCommand runs a hook so
// that a test can act from inside a running command.
class RecordingMenu : public Kite::GameMenu {
public:
    Kite::Player* HeldGame() const override { return game; }
    void RequestReturnToMenu() override { ++returnRequests; }
    void MarkGameFinished() override { ++finishedMarks; }
    int Difficulty() const override { return difficulty; }
    Kite::ProfileSummary* CurrentProfile() override { return withProfile ? &profile : nullptr; }
    bool IsDialogOpen() const override { return dialogOpen; }
    void MenuCommand(const std::string& text, const std::string& argument) override
    {
        commands.push_back(text + "|" + argument);
        if (onCommand)
            onCommand(text);
    }

    Kite::Player* game = nullptr;
    int returnRequests = 0;
    int finishedMarks = 0;
    int difficulty = 0;
    bool withProfile = false;
    Kite::ProfileSummary profile;
    bool dialogOpen = false;
    std::vector<std::string> commands;
    std::function<void(const std::string&)> onCommand;
};

// A temporary game folder with the shared script, an application object
// and a running game built from scenes the test writes.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("data/lua/common.lua", ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/lua/common.lua"));
        dir.Write("data/lua_auto/.keep", "");
    }
    void TearDown() override
    {
        SetModalDialogQuery(nullptr);
        game.reset();
        app.reset();
    }

    // A scene file: data/xml/<name>.xml with the given init element and
    // objects.
    void WriteScene(const std::string& name, const std::string& objects, const std::string& init = "")
    {
        dir.Write("data/xml/" + name + ".xml", "<resource>" + init + objects + "</resource>");
    }
    void WriteList(const std::vector<std::string>& names)
    {
        std::string xml = "<scripts>";
        for (const std::string& n : names)
            xml += "<script name=\"" + n + "\"/>";
        dir.Write("data/xml/res.xml", xml + "</scripts>");
    }

    void StartApp()
    {
        if (!app)
            app = std::make_unique<Kite::GameApp>();
    }
    // A running game with every listed screen loaded.
    Kite::Player& StartGame(bool loadAll = true)
    {
        StartApp();
        game = std::make_unique<Kite::Player>(app.get(), &menu);
        menu.game = game.get();
        game->NewSession(loadAll, false);
        return *game;
    }

    Kite::ScreenSelect& Screens() { return *game->mScreenSelect; }
    Kite::McfFile& Scene(int screen = 0) { return *Screens().Screens[static_cast<size_t>(screen)].mScene; }
    McfObject& Object(const std::string& name, int screen = 0) { return *Scene(screen).FindObject(name); }
    Kite::ScriptItem* Item(const std::string& name, int screen = 0)
    {
        return game->FindItem(name, screen < 0 ? nullptr : &Screens().Screens[static_cast<size_t>(screen)]);
    }

    // Parses the text, binds it on the screen (none for -1) and runs it for
    // the item.
    bool Run(const std::string& text, Kite::ScriptItem* item = nullptr, int screen = 0, bool init = false)
    {
        Kite::CommandList list;
        Kite::Player::ParseCommands(text, list);
        game->BindCommandTargets(list, screen);
        return game->RunCommands(list, item, init);
    }
    bool Flag(const std::string& flag) const { return game->IsFlagSet(flag); }

    double LuaNumber(const char* name) { return GetLuaNumber(name); }
    std::string LuaText(const char* name)
    {
        return LuaGlobalText(name);
    }

    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
    RecordingMenu menu;
    std::unique_ptr<Kite::Player> game;
};

// A plain object element with one 10 x 10 frame, optionally with a script
// block ("script" text and action elements).
inline std::string Obj(const std::string& name, const std::string& script = "", const std::string& actions = "",
                       const std::string& more = "")
{
    std::string block;
    if (!script.empty() || !actions.empty())
        block = "<script script=\"" + script + "\">" + actions + "</script>";
    return "<object><properties name=\"" + name + "\" x=\"100\" y=\"50\" " + more + ">" + block +
           "</properties><frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></object>";
}

inline std::string Act(const std::string& name, const std::string& script, const std::string& target = "")
{
    return "<action name=\"" + name + "\" script=\"" + script + "\"" +
           (target.empty() ? std::string() : " target=\"" + target + "\"") + "/>";
}
