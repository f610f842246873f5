#include "scene/McfFile.h"

void McfObject::Draw(DrawContext*, Kite::Image*, Kite::McfFile*) {}
void McfObject::BuildQuad(Kite::Image*, Kite::McfFile*) {}
