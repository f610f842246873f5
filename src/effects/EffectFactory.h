#pragma once
#include "scene/McfFx.h"

#include <string>

struct McfObject;

namespace Kite {

class EffectMaker;

// Makes an effect by name for an object. A built-in name (matched whole,
// ignoring case) returns the new effect, owned by the caller; any other name
// starts the particle effect of that name on the object (looked up in the
// particle library, then through the string table) and returns null.
// The flag is 1 for the FX command and 0 for scripts; only dust takes it.
McfFx* CreateEffect(McfObject* object, const std::string& name, int flag);

// CreateEffect as the scene's effect maker, for the application to install.
EffectMaker& EffectFactory();

} // namespace Kite
