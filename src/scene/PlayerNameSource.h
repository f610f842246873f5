#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

// The name of the current player, which scene labels show for "%s".
class PlayerNameSource : public Installable<PlayerNameSource> {
public:
    // Empty while no profile is chosen.
    virtual std::string GetPlayerName() const = 0;
};

} // namespace Kite
