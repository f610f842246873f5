/*
 * Connects the script host to the engine's scenes: through the ScriptBindings interface it
 * registers the natives and answers questions about scenes and objects from their fields.
 */
#include "natives/SceneBindings.h"

#include "natives/LuaNatives.h"
#include "base/TruncToInt.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "script/ScriptBindings.h"

namespace Kite {

namespace {

class SceneBindings final : public ScriptBindings {
public:
    void RegisterNatives(lua_State* L) override { RegisterLuaNatives(L); }

    // Scripts get the offset as a whole number, although the scene keeps a fractional one.
    long long SceneOffsetX(const McfFile& scene) const override { return TruncToInt(scene.fOffsetX); }
    long long SceneOffsetY(const McfFile& scene) const override { return TruncToInt(scene.fOffsetY); }
    std::string SceneName(const McfFile& scene) const override { return scene.mName; }
    long long ObjectIndex(const McfObject& object) const override { return object.mIndex; }

    bool IsLiveScene(const McfFile* scene) const override { return Kite::IsLiveScene(scene); }
    bool SceneHoldsObject(const McfFile& scene, const McfObject* object) const override
    {
        // The object is compared by address and not dereferenced, so a pointer to a deleted object
        // can be passed.
        for (const auto& o : scene.mObjects)
            if (o.get() == object)
                return true;
        return false;
    }
};

} // namespace

ScriptBindings& SceneScriptBindings()
{
    // Built on the first call and kept until exit, so the returned reference stays valid while the
    // program runs.
    static SceneBindings bindings;
    return bindings;
}

} // namespace Kite
