#include "scene/McfFile.h"

namespace Kite {

void McfFile::Draw(DrawContext*, int) { LoadImages(); }

} // namespace Kite
