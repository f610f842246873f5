#pragma once
#include "particles/AnimImage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Pfx {

class Effect;
class Emitter;
class XMLLoader;

// The prototypes of every particle effect, read from the library file and
// found by path ("folder/effect", "folder/effect/emitter", ...). The library
// owns the effect trees it loaded; the two path maps only index the
// prototypes of those trees. Instances share the prototypes' curves, so they
// must be gone before the library replaces or clears a prototype.
class EffectsLibrary {
public:
    EffectsLibrary() = default;
    virtual ~EffectsLibrary();
    EffectsLibrary(const EffectsLibrary&) = delete;
    EffectsLibrary& operator=(const EffectsLibrary&) = delete;

    virtual XMLLoader* CreateLoader() = 0;
    virtual AnimImage* CreateImage() = 0;

    // Reads a library file; earlier contents stay and equal paths are
    // replaced. False when the file cannot be opened or parsed.
    bool Load(const std::string& fileName, bool compile = true);
    // The prototype stored under exactly that path, or null.
    Effect* GetEffect(const std::string& path) const;
    Emitter* GetEmitter(const std::string& path) const;
    // Names an unnamed shape after its file, loads it and keeps it (true) or
    // deletes it (false).
    bool AddSprite(AnimImage* shape);
    // Stores a prototype effect and indexes its emitters and sub-effects. A
    // top-level effect (no parent emitter) is taken over by the library.
    void AddEffect(Effect* effect);
    void AddEmitter(Emitter* emitter);
    void ClearAll();

    const std::string& GetFilename() const { return mFilename; }
    const std::vector<std::unique_ptr<AnimImage>>& Shapes() const { return mShapes; }
    size_t EffectCount() const { return mEffects.size(); }
    size_t EmitterCount() const { return mEmitters.size(); }

private:
    void DeleteTree(Effect* root);

    std::map<std::string, Effect*> mEffects;
    std::map<std::string, Emitter*> mEmitters;
    std::vector<Effect*> mRoots; // owned effect trees
    std::string mFilename;
    std::vector<std::unique_ptr<AnimImage>> mShapes;
};

} // namespace Pfx
