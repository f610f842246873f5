#include "game/Player.h"

#include "framework/Random.h"
#include "game/PuzzleCatalogue.h"

namespace Kite {

void Player::ExecutePuzzle(const std::string& argument, ScriptItem* item)
{
    ScreenEntry* screen = CommandScreen(item);
    if (!screen || !screen->mScene || screen->mPuzzle)
        return;
    // Every puzzle is built from the same seeded state, and the numbers
    // drawn after it do not depend on how many the construction drew.
    const int next = Rand();
    SRand(101);
    std::unique_ptr<CEventListener> puzzle = MakePuzzle(argument, screen->mScene.get());
    SRand(static_cast<uint32_t>(next));
    if (!puzzle || screen->mPuzzle)
        return;
    puzzle->mName = argument;
    screen->mPuzzle = std::move(puzzle);
}

} // namespace Kite
