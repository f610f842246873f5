#pragma once
#include "game/Player.h"

namespace Kite {

// Counts one call into the running game for as long as it lives: the game
// is not deleted or replaced while any runs. The outermost call starts with
// a whole work budget.
class PlayerCall {
public:
    explicit PlayerCall(Player& game) : mGame(game)
    {
        if (mGame.mCallDepth++ == 0)
            mGame.RenewWork();
    }
    ~PlayerCall() { --mGame.mCallDepth; }
    PlayerCall(const PlayerCall&) = delete;
    PlayerCall& operator=(const PlayerCall&) = delete;

private:
    Player& mGame;
};

} // namespace Kite
