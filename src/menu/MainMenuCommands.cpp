#include "menu/MainMenu.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/ValueStore.h"
#include "game/AppServices.h"
#include "game/DownloadProgress.h"

namespace Kite {

void MainMenu::Command(const std::string& text, const std::string& argument)
{
    // The opening video and the running game's cut-scene hear every command
    // first ("SKIP" ends them); each is read again after the other's call.
    if (mOpeningVideo)
        mOpeningVideo->Command(text, argument);
    if (CutScene* cutScene = GetGameCutScene())
        cutScene->Command(text, argument);

    if (EqualsNoCase(text, "canplay")) {
        SendEvent(mProfile.bRestart && !bBonusChapter ? "_finishedgame" : "_startgame");
    } else if (EqualsNoCase(text, "playgame") || EqualsNoCase(text, "playgamece") ||
               EqualsNoCase(text, "restartgame")) {
        if (!StartGame(text))
            return;
    } else if (EqualsNoCase(text, "savegame")) {
        SaveProfile(mProfileName, true);
    } else if (EqualsNoCase(text, "deleteprofile")) {
        DeleteProfile(argument);
    } else if (EqualsNoCase(text, "selectprofile")) {
        if (ProfileSummary* listed = ListedProfile(argument)) {
            // The listed summary comes along: a stale one would make the
            // next start rewrite this profile without its game.
            mProfileName = listed->mName;
            mProfile = *listed;
            SaveLastProfile(mProfileName);
        }
    } else if (EqualsNoCase(text, "newprofile")) {
        NewProfile(argument);
    }

    if (mPlayer)
        static_cast<CEventListener&>(*mPlayer).Command(text, argument);
}

void MainMenu::NewProfile(const std::string& argument)
{
    const std::string name =
        argument.empty() ? GetAppString("DEFAULT_PLAYER") : argument;
    if (name.size() > ValueStore::kMaxText) {
        LogBadData("newprofile", "a profile name of 255 bytes or more is refused");
        return;
    }
    // A name listed in any case is that profile: it becomes current as it is
    // listed, and nothing is written (a save would overwrite it with a
    // fresh summary and no game).
    if (ProfileSummary* listed = FindListedProfile(name)) {
        mProfileName = listed->mName;
        mProfile = *listed;
        ListProfiles();
        return;
    }
    if (!name.empty() && FreeProfileFile().empty()) {
        LogBadData("newprofile", "five profiles exist; no new one is made");
        return;
    }
    mProfileName = name;
    if (ListProfiles() == -1) {
        mProfile.Reset();
        SaveLastProfile(mProfileName);
        SaveProfile(mProfileName, true);
        ListProfiles();
    }
}

bool MainMenu::StartGame(const std::string& text)
{
    bBonusChapter = EqualsNoCase(text, "playgamece");
    if (DownloadProgress() < 100) {
        SendEvent("_obbloading");
        return false;
    }
    if (EqualsNoCase(text, "restartgame") && mProfile.bRestart)
        mProfile.Reset();
    if (!bBonusChapter && !mProfile.bDifficultySelected) {
        mProfile.bDifficultySelected = true;
        SendEvent("_difficultyselected");
        SaveProfile(mProfileName, true);
    }
    bStarting = true;
    fTransition = 0;
    return true;
}

} // namespace Kite
