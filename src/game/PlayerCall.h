#pragma once
#include "game/Player.h"

namespace Kite {

// Counts one call into the running game for as long as it lives: the game
// is not deleted or replaced while any runs.
class PlayerCall {
public:
    explicit PlayerCall(Player& game) : mGame(game) { ++mGame.mCallDepth; }
    ~PlayerCall() { --mGame.mCallDepth; }
    PlayerCall(const PlayerCall&) = delete;
    PlayerCall& operator=(const PlayerCall&) = delete;

private:
    Player& mGame;
};

} // namespace Kite
