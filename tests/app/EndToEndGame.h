#pragma once
// The sample game run as a player would run it, in a game folder of its
// own under a virtual display: what the end-to-end tests share.
#include "EndToEndDesktop.h"

#include "base/ValueStore.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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

// A run through the title and its dialogs: skipped where the tools or the
// script functions are missing, else a virtual display started and a copy
// of the sample game in a temporary folder.
class TitleRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = Desktop::MissingTools();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        if (!ScriptFunctionsAct())
            GTEST_SKIP() << "the script functions the title and its dialogs call do nothing in this build";
        desktop = std::make_unique<Desktop>(dir.Path());
        ASSERT_TRUE(desktop->Start()) << "the virtual display did not start";
        game = std::make_unique<GameFolder>(std::filesystem::path(dir.Path()));
    }
    // Whether the rest of a derived SetUp should go on.
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    TempGameDir dir;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<GameFolder> game;
};

} // namespace e2e
