#pragma once
// The sample game run as a player would run it, in a game folder of its
// own under a virtual display: what the end-to-end tests share.
#include "EndToEndDesktop.h"

#include "base/ValueStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Whether the script functions the sample's title and dialogs call
// ("domodal", "cmd", ...) act in this build: a dialog asked for with no
// dialog service answers -1 when they do, nothing while they are empty.
bool ScriptFunctionsAct();

// A copy of the sample game with the program beside its data, and a
// per-user folder of its own.
class GameFolder {
public:
    explicit GameFolder(const std::filesystem::path& root);

    // Removes a file or the files of a folder whose names start with the
    // prefix.
    void Remove(const std::string& relative, const std::string& prefix = "");

    const std::filesystem::path& Path() const { return mGame; }
    std::filesystem::path UserFile(const std::string& name) const;
    std::vector<std::string> Environment(const Desktop& desktop, const std::vector<std::string>& extra = {}) const;
    std::vector<std::string> Command() const { return {(mGame / "kite").string()}; }

private:
    std::filesystem::path mGame;
    std::filesystem::path mUser;
};

// What a saved game holds that the tests compare.
struct SavedGame {
    bool loaded = false;
    int screen = -1;
    std::vector<std::string> flags;
    std::vector<std::string> inventory; // items held, lower case
    std::string bytes;
};
SavedGame ReadSavedGame(const std::filesystem::path& profile);

} // namespace e2e
