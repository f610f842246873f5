#pragma once
#include "base/Installable.h"

#include <string>

struct lua_State;
struct McfObject;
namespace Kite {
class McfFile;
}

namespace Kite {

// What the script host needs of the engine above it. The host holds the
// scene and object of the script context only by pointer; this registers
// the native functions with a new state and reads the facts behind the
// context globals. The natives implement it and the application installs
// it at start. Without it a new state has no native functions, a context
// scene publishes offsets of 0 and an empty name, and a saved context is
// never put back.
class ScriptBindings : public Installable<ScriptBindings> {
public:
    // Registers every native function as a global of the state; runs in
    // protected mode while the state is made.
    virtual void RegisterNatives(lua_State* L) = 0;

    // The globals "offsetx", "offsety" and "scene" of a context scene.
    virtual long long SceneOffsetX(const McfFile& scene) const = 0;
    virtual long long SceneOffsetY(const McfFile& scene) const = 0;
    virtual std::string SceneName(const McfFile& scene) const = 0;
    // The global "this" of a context object.
    virtual long long ObjectIndex(const McfObject& object) const = 0;

    // Whether a scene still exists, and whether an existing scene still
    // holds an object (a script call may have deleted either).
    virtual bool IsLiveScene(const McfFile* scene) const = 0;
    virtual bool SceneHoldsObject(const McfFile& scene, const McfObject* object) const = 0;
};

} // namespace Kite
