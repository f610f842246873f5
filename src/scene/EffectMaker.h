#pragma once
#include "base/Installable.h"

#include <string>

struct McfObject;

namespace Kite {

class McfFx;

// Makes object effects by name for the layers that sit beside the effects
// (the natives); the effects implement it and the application installs it.
class EffectMaker : public Installable<EffectMaker> {
public:
    // As CreateEffect (effects/EffectFactory.h): a built-in effect owned by
    // the caller, or null after starting a particle effect of that name.
    virtual McfFx* MakeEffect(McfObject* object, const std::string& name, int flag) = 0;
};

// An effect from the installed maker; null without one.
McfFx* MakeObjectEffect(McfObject* object, const std::string& name, int flag);

} // namespace Kite
