#pragma once
#include "base/Installable.h"

#include <memory>
#include <string>

namespace Kite {

class McfFile;

// The application's cache of shared scenes (nested scenes, the language
// scene), which live until it ends.
class SceneCache : public Installable<SceneCache> {
public:
    // The cached scene of that name (compared ignoring case), built on first
    // use; the shared empty scene when it does not load. Never null.
    virtual McfFile* GetScene(const std::string& name) = 0;
    // Clears every cached scene's mark of having been updated this frame
    // (each frame, nested or not, updates a shared scene at most once).
    virtual void ClearUpdatedMarks() = 0;
    // The first cached scene whose name is exactly that name (same bytes),
    // or null; never builds one.
    virtual McfFile* FindCachedScene(const std::string& name) = 0;
    // Takes a scene made elsewhere into the cache, after the ones there;
    // answers it.
    virtual McfFile* AdoptScene(std::unique_ptr<McfFile> scene) = 0;
};

} // namespace Kite
