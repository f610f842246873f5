/*
 * Turns a puzzle's catalogue name into a new listener for a scene, which the caller then owns.
 */
#include "game/PuzzleCatalogue.h"

#include "effects/EventListener.h"
#include "framework/FileUtil.h"

namespace Kite {

std::unique_ptr<CEventListener> MakePuzzle(const std::string& name, McfFile* scene)
{
    if (EqualsNoCase(name, "empty"))
        return std::make_unique<CEventListener>(0, scene);
    return nullptr;
}

} // namespace Kite
