#pragma once

namespace Kite {

// The particle effect library of the game (placeholder).
class McfEffectsLibrary {
public:
    virtual ~McfEffectsLibrary() = default;
};

} // namespace Kite
