/*
 * Lets puzzles act on the game by forwarding their requests to the Player, its screen manager and
 * the application services. Flags and tips go through ExecuteCommand, so they are charged as
 * script commands, while messages, sounds and images bypass it.
 */
#include "game/GamePuzzleHost.h"

#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "graphics/Image.h"

namespace Kite {

void GamePuzzleHost::FireAction(const std::string& action)
{
    ScreenSelect* screens = mGame.mScreenSelect.get();
    ScreenEntry* active = screens ? screens->ActiveScreen() : nullptr;
    // Puzzle actions live on the active screen's INIT item; without that item or a matching
    // action, nothing runs.
    ScriptItem* init = active ? mGame.FindItem("INIT", active) : nullptr;
    if (!init)
        return;
    const int index = init->FindActionByName(action);
    if (index >= 0)
        mGame.RunCommands(init->mActions[static_cast<size_t>(index)].mCommands, init, false);
}

bool GamePuzzleHost::IsFlagSet(const std::string& flag)
{
    return mGame.ExecuteCommand(Cmd::IfSet, flag, nullptr, nullptr, nullptr, false);
}

// No item is passed, so the difficulty check for click tips does not apply.
void GamePuzzleHost::Tip(const std::string& key) { mGame.ExecuteCommand(Cmd::Tip, key, nullptr, nullptr, nullptr, false); }

void GamePuzzleHost::ShowMessage(const std::string& key)
{
    // The key is translated here, whereas Tip passes its key on unchanged.
    if (mGame.mScreenSelect)
        mGame.mScreenSelect->ShowMessage(GetAppString(key), 5.0f);
}

void GamePuzzleHost::PlaySound(const std::string& name) { PlayGameSound(name, 1.0f, 1.0f, false, false); }

void GamePuzzleHost::SetCursor(const std::string& name) { SetGameCursor(name); }

std::string GamePuzzleHost::GetString(const std::string& key) { return GetAppString(key); }

std::unique_ptr<Image> GamePuzzleHost::LoadImage(const std::string& path) { return LoadGameImage(path); }

bool GamePuzzleHost::IsPointBlocked(int x, int y)
{
    return mGame.mScreenSelect && mGame.mScreenSelect->IsPointBlocked(x, y);
}

int GamePuzzleHost::Difficulty() { return mGame.mMainMenu ? mGame.mMainMenu->Difficulty() : 0; }

int GamePuzzleHost::LogicalWidth() { return LogicalScreenWidth(); }

int GamePuzzleHost::LogicalHeight() { return LogicalScreenHeight(); }

} // namespace Kite
