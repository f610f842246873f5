#include "natives/LuaNatives.h"
#include "natives/NativeArgs.h"
#include "natives/RunningGameAccess.h"

#include "base/AppShutdown.h"
#include "base/FileUtil.h"
#include "base/GameCursor.h"
#include "base/PlatformExtras.h"
#include "base/TruncToInt.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "script/DialogService.h"
#include "script/LuaHost.h"
#include "sound/SoundPlayer.h"

#include <string>
#include <string_view>

// Script functions that reach the running game, the main menu, the dialogs,
// the cursor and the application's end.

namespace {

Kite::RunningGameAccess* Game() { return Kite::RunningGameAccess::Installed(); }

bool StartsWithNoCase(const std::string& text, std::string_view word)
{
    return text.size() >= word.size() && EqualsNoCase(std::string_view(text).substr(0, word.size()), word);
}

// "play": every animation of that preset name in the current scene starts,
// then the current object's (its default one when it has none of the name).
void PlayEverywhere(const std::string& name)
{
    Kite::McfFile* scene = gLuaScene;
    McfObject* current = gLuaObject;
    if (scene) {
        for (int i = 0; i < scene->ObjectCount(); ++i) {
            McfObject* object = scene->GetObject(i);
            const size_t count = object->mAnimations.size();
            for (size_t a = 0; a < count && a < object->mAnimations.size(); ++a)
                if (EqualsNoCase(object->mAnimations[a].mPreset, name))
                    PlayObjectAnimation(object, name, true);
        }
    }
    if (current)
        PlayObjectAnimation(current, name, true);
}

// The engine's own words of "cmd"; the first that matches acts.
void RunEngineWord(lua_State* L, const std::string& command, const std::string& argument)
{
    Kite::RunningGameAccess* game = Game();
    if (EqualsNoCase(command, "sfx")) {
        if (Kite::SoundPlayer* sounds = Kite::SoundPlayer::Installed())
            sounds->PlaySound(argument, 1.0f, 1.0f, false, false);
    } else if (EqualsNoCase(command, "play")) {
        PlayEverywhere(argument);
    } else if (EqualsNoCase(command, "itemlocation")) {
        if (game)
            game->SetSpawnOrigin(TruncToInt(NativeNumberOr(L, 2, 0)), TruncToInt(NativeNumberOr(L, 3, 0)));
    } else if (EqualsNoCase(command, "lock") || EqualsNoCase(command, "unlock")) {
        if (game)
            game->SetLocked(EqualsNoCase(command, "lock"));
    } else if (EqualsNoCase(command, "navback") || EqualsNoCase(command, "nonavback")) {
        if (game)
            game->SetNavBack(EqualsNoCase(command, "navback"));
    } else if (StartsWithNoCase(command, "wallpaper")) {
        SetDesktopWallpaper("wallpapers/wallpaper_" + std::to_string(ParseInt(command.substr(9))) + ".jpg");
    } else if (StartsWithNoCase(command, "url")) {
        OpenWithShell("game" + std::to_string(ParseInt(command.substr(3))) + ".url");
    }
}

// The script functions' current scene and object, put back when it goes:
// the game's commands, scene events and nested frames that a function lets
// run change them (what they deleted meanwhile comes back as null).
class KeptLuaContext {
public:
    KeptLuaContext() : mScene(gLuaScene), mObject(gLuaObject) {}
    ~KeptLuaContext() { RestoreLuaContext(mScene, mObject); }
    KeptLuaContext(const KeptLuaContext&) = delete;
    KeptLuaContext& operator=(const KeptLuaContext&) = delete;

private:
    Kite::McfFile* mScene;
    McfObject* mObject;
};

// A flag argument of "domodal": true unless it is the number 0.
bool FlagArgument(lua_State* L, int index)
{
    double value = 0;
    return !LuaArgNumber(L, index, value) || value != 0;
}

} // namespace

int LuaNative_cmd(lua_State* L)
{
    std::string command;
    if (!NativeText(L, 1, command))
        return 0;
    const std::string argument = NativeTextOrEmpty(L, 2);
    // "itemlocation" runs SPAWN actions, and the menu's words game commands.
    KeptLuaContext context;
    RunEngineWord(L, command, argument);
    // Every word also reaches the main menu, which passes it on to the game.
    if (Kite::RunningGameAccess* game = Game())
        game->MenuCommand(command, argument);
    return 0;
}

int LuaNative_executecmd(lua_State* L)
{
    Kite::RunningGameAccess* game = Game();
    if (!game)
        return 0;
    bool answer = false;
    bool ran = false;
    {
        KeptLuaContext context;
        ran = game->ExecuteKeyword(NativeTextOrEmpty(L, 1), NativeTextOrEmpty(L, 2), answer);
    }
    if (!ran)
        return 0;
    lua_pushnumber(L, answer ? 1.0 : 0.0);
    return 1;
}

int LuaNative_console(lua_State* L)
{
    if (!gLuaScene)
        return 0;
    McfObject* object = gLuaObject;
    KeptLuaContext context;
    const std::string text = NativeTextOrEmpty(L, 1);
    if (EqualsNoCase(text, "shutdown")) {
        if (Kite::AppShutdown* app = Kite::AppShutdown::Installed())
            app->Shutdown();
    } else if (EqualsNoCase(text, "survey")) {
        OpenWithShell("survey.url");
    } else if (Kite::RunningGameAccess* game = Game()) {
        game->RunCommandText(text, object);
    }
    return 0;
}

int LuaNative_getitem(lua_State* L)
{
    Kite::RunningGameAccess* game = Game();
    if (!gLuaScene || !game)
        return 0;
    long long index = 0;
    if (!LuaArgInteger(L, 1, index)) {
        std::string name;
        if (!game->HeldItemName(name))
            return 0;
        lua_pushlstring(L, name.data(), name.size());
        return 1;
    }
    Kite::GameItemFacts facts;
    if (!game->ItemFacts(index, facts))
        return 0;
    lua_createtable(L, 0, 5);
    NativeSetNumberField(L, "use", facts.use);
    NativeSetNumberField(L, "max", facts.max);
    NativeSetTextField(L, "name", facts.name);
    NativeSetNumberField(L, "plus", facts.plus);
    NativeSetNumberField(L, "ce", facts.ce);
    return 1;
}

int LuaNative_getparam(lua_State* L)
{
    Kite::RunningGameAccess* game = Game();
    std::string name;
    if (!game || !game->IsGameRunning() || !NativeText(L, 1, name))
        return 0;
    if (EqualsNoCase(name, "location")) {
        std::string location;
        if (!game->Location(location))
            return 0;
        lua_pushlstring(L, location.data(), location.size());
        return 1;
    }
    if (EqualsNoCase(name, "hint")) {
        // The search sends "_hint" to the screen's scene and runs HINT
        // actions.
        bool hint = false;
        bool found = false;
        {
            KeptLuaContext context;
            found = game->ScreenHint(StringToUpper(NativeTextOrEmpty(L, 2)), hint);
        }
        if (!found)
            return 0;
        lua_pushnumber(L, hint ? 1.0 : 0.0);
        return 1;
    }
    return 0;
}

int LuaNative_cursor(lua_State* L)
{
    std::string name;
    if (!NativeText(L, 1, name))
        return 0;
    if (Kite::GameCursor* cursor = Kite::GameCursor::Installed())
        cursor->SetCursor(name);
    return 0;
}

int LuaNative_domodal(lua_State* L)
{
    std::string name;
    if (!NativeText(L, 1, name))
        return 0;
    const bool modal = FlagArgument(L, 2);
    const bool flag = FlagArgument(L, 3);
    int result = -1;
    {
        KeptLuaContext context;
        if (Kite::DialogService* dialogs = Kite::InstalledDialogService())
            result = dialogs->ShowDialog(name, modal, flag);
    }
    lua_pushinteger(L, result);
    return 1;
}

int LuaNative_endmodal(lua_State* L)
{
    std::string name;
    if (!NativeText(L, 1, name))
        return 0;
    if (Kite::DialogService* dialogs = Kite::InstalledDialogService())
        dialogs->EndDialog(name, TruncToInt(NativeNumberOr(L, 2, 0)));
    return 0;
}
