#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

// The cursor shown over the game, for the layers below the application.
class GameCursor : public Installable<GameCursor> {
public:
    // The cursor of that name from the "cursors" scene for the next frame.
    virtual void SetCursor(const std::string& name) = 0;
};

} // namespace Kite
