#include "scene/ObjectParticles.h"

#include "scene/McfObject.h"

// The particle glue is not part of the build yet: a named effect cannot be
// found, so the name is dropped and never tried again.
void StartObjectParticles(Kite::McfFile&, McfObject& object) { object.mEffectName.clear(); }
void UpdateObjectParticles(McfObject&) {}
void DrawObjectParticles(DrawContext*, Kite::McfFile&, McfObject&) {}
void FlushObjectParticles(DrawContext*) {}
