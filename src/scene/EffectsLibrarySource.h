#pragma once
#include "base/Installable.h"

#include <string>

namespace Pfx {
class Effect;
}

namespace Kite {

class McfEffectsLibrary;

// The application's particle effect library, loaded from
// "data/particles/data.xml" on first use.
class EffectsLibrarySource : public Installable<EffectsLibrarySource> {
public:
    virtual McfEffectsLibrary* GetEffectsLibrary() = 0;
};

// The prototype of the particle effect of that name in the installed
// library, else of the string-table value of that name; null when there is
// neither or no library.
Pfx::Effect* FindParticleEffect(const std::string& name);

} // namespace Kite
