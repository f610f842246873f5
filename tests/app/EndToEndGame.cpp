/*
 * Sets up a private copy of the sample game and its per-user folder, builds the environment the
 * program is started with, and reads a saved game back for comparison. GameFolder's constructor
 * does the copying; its Environment passes through Desktop, which adds the display, so the desktop
 * must be started first.
 */
#include "EndToEndGame.h"

#include "base/FileUtil.h"
#include "natives/LuaNatives.h"
#include "script/DialogService.h"

#include <lua.hpp>

#include <fstream>
#include <iterator>

namespace e2e {

namespace fs = std::filesystem;

// Calls the native function directly on a bare Lua state. The installed dialog service is taken
// out meanwhile, so no dialog can open, and is put back before returning.
bool ScriptFunctionsAct()
{
    Kite::DialogService* installed = Kite::InstalledDialogService();
    Kite::InstallDialogService(nullptr);
    lua_State* L = luaL_newstate();
    lua_pushstring(L, "e2e_probe");
    const int answers = LuaNative_domodal(L);
    lua_close(L);
    Kite::InstallDialogService(installed);
    return answers > 0;
}

GameFolder::GameFolder(const fs::path& root) : mGame(root / "game"), mUser(root / "user")
{
    fs::copy(fs::path(KITE_GAME_SOURCE_DIR), mGame, fs::copy_options::recursive);
    fs::copy_file(KITE_EXECUTABLE, mGame / "kite");
    fs::create_directories(mUser);
}

void GameFolder::Remove(const std::string& relative, const std::string& prefix)
{
    const fs::path path = mGame / relative;
    if (prefix.empty()) {
        fs::remove(path);
        return;
    }
    // With a prefix, relative must name a folder; just its direct entries are looked at.
    for (const auto& entry : fs::directory_iterator(path))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove(entry.path());
}

fs::path GameFolder::UserFile(const std::string& name) const
{
    return mUser / "Amber Kite Studio" / "Lantern Hollow" / name;
}

std::vector<std::string> GameFolder::Environment(const Desktop& desktop, const std::vector<std::string>& extra) const
{
    // In the sanitizer build the display's client libraries (loaded and
    // unloaded by the X11 video driver) leak at exit; the engine's own leaks
    // are checked by the in-process tests, memory errors still end the game.
    std::vector<std::string> vars = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                     "XDG_DATA_HOME=" + mUser.string(), "ASAN_OPTIONS=detect_leaks=0"};
    bool audio = false;
    for (const std::string& v : extra)
        audio = audio || v.rfind("SDL_AUDIODRIVER=", 0) == 0;
    // The silent driver is a default, left out when the caller names one, so the variable is not
    // given twice.
    if (!audio)
        vars.push_back("SDL_AUDIODRIVER=dummy");
    vars.insert(vars.end(), extra.begin(), extra.end());
    return desktop.Environment(vars);
}

SavedGame ReadSavedGame(const fs::path& profile)
{
    SavedGame saved;
    std::ifstream in(profile, std::ios::binary);
    saved.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ValueStore store;
    // An absent or unreadable profile returns with loaded false, keeping whatever bytes were read.
    if (saved.bytes.empty() || !store.Parse(saved.bytes))
        return saved;
    saved.loaded = true;
    saved.screen = static_cast<int>(store.ReadNumber("ActiveScreenID"));
    const int flags = static_cast<int>(store.ReadNumber("SF.size"));
    // The cap keeps a damaged size from running the loop on and on.
    for (int i = 0; i < flags && i < 4096; ++i)
        saved.flags.push_back(store.ReadString(("SF_" + std::to_string(i)).c_str()));
    const int items = static_cast<int>(store.ReadNumber("mItems.size"));
    for (int i = 0; i < items && i < 4096; ++i) {
        const std::string n = std::to_string(i);
        const float used = store.ReadNumber(("I.U_" + n).c_str());
        const float most = store.ReadNumber(("I.M_" + n).c_str());
        // An item counts as held while uses remain: 1 of 2 is kept, 2 of 2 is left out.
        if (used >= 0 && used < most)
            saved.inventory.push_back(StringToLower(store.ReadString(("I.N_" + n).c_str())));
    }
    return saved;
}

} // namespace e2e
