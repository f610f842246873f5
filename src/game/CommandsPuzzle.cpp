#include "game/Player.h"

#include "game/GamePuzzleHost.h"
#include "puzzles/PuzzleCatalogue.h"

namespace Kite {

void Player::ExecutePuzzle(const std::string& argument, ScriptItem* item)
{
    ScreenEntry* screen = CommandScreen(item);
    if (!screen || !screen->mScene || screen->mPuzzle)
        return;
    // Built from the generator seeded with 101, which then goes on from
    // the number drawn before (the catalogue's construction step).
    std::unique_ptr<CEventListener> puzzle = MakeScreenPuzzle(argument, screen->mScene.get(), *mPuzzleHost);
    if (puzzle && !screen->mPuzzle)
        screen->mPuzzle = std::move(puzzle);
}

} // namespace Kite
