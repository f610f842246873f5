#pragma once
#include "base/Installable.h"

#include <string>

struct McfObject;

namespace Kite {

// The cursor shown over the game, for the layers below the application.
class GameCursor : public Installable<GameCursor> {
public:
    // The cursor of that name from the "cursors" scene for the next frame.
    virtual void SetCursor(const std::string& name) = 0;
    // An object of the "cursors" scene as the cursor for the next frame;
    // null asks for the default cursor.
    virtual void SetCursorObject(McfObject* object) = 0;
};

} // namespace Kite
