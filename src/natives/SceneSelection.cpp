#include "natives/LuaNatives.h"
#include "natives/NativeArgs.h"
#include "natives/RunningGameAccess.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/McfFile.h"
#include "scene/SceneCache.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Script functions that choose the current scene or build one by cutting an
// image into a grid.

namespace {

using Kite::McfFile;

int16_t Clamp16(long long v)
{
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}

// Makes the object anew where it is: a handler of it may be running under
// this call, and its address stays valid.
void RenewObject(McfObject& object)
{
    object.~McfObject();
    new (&object) McfObject();
}

// Fills the scene with columns x rows objects, one per cell of its atlas,
// each with its own name ("1" .. "n") and one frame. The objects of an
// earlier cut are made anew and reused; those left over are retired.
void CutIntoCells(McfFile& scene, long long columns, long long rows, long long margin)
{
    const long long width = scene.mAtlas->GetWidth(), height = scene.mAtlas->GetHeight();
    const long long cellWidth = width / columns, cellHeight = height / rows;

    std::vector<std::unique_ptr<McfObject>> pool = std::move(scene.mObjects);
    for (auto& retired : scene.mRetiredObjects)
        pool.push_back(std::move(retired));
    scene.mObjects.clear();
    scene.mRetiredObjects.clear();
    size_t reused = 0;

    scene.mObjectMap.clear();
    scene.mFrameRects.assign(static_cast<size_t>(columns * rows + 1), Kite::McfFrameRect{});
    scene.mFrameSlots.clear();
    scene.mFirstSlot.clear();
    scene.mNames.clear();
    size_t k = 0;
    for (long long r = 0; r < rows; ++r) {
        for (long long c = 0; c < columns; ++c, ++k) {
            scene.mFrameRects[k] = {Clamp16(c * cellWidth + margin), Clamp16(r * cellHeight + margin),
                                    Clamp16((c + 1) * cellWidth - margin), Clamp16((r + 1) * cellHeight - margin)};
            std::unique_ptr<McfObject> object;
            if (reused < pool.size()) {
                object = std::move(pool[reused++]);
                RenewObject(*object);
            } else {
                object = std::make_unique<McfObject>();
            }
            object->mScene = &scene;
            object->mIndex = static_cast<int>(k);
            object->mNameIndex = static_cast<int>(k);
            object->mFrame = static_cast<int>(k);
            object->mName = std::to_string(k + 1);
            scene.mNames.push_back(object->mName);
            scene.mFirstSlot.push_back(static_cast<int>(k));
            scene.mFrameSlots.push_back(static_cast<int>(k));
            scene.mObjectMap[object->mName] = object.get();
            scene.mObjects.push_back(std::move(object));
        }
    }
    for (; reused < pool.size(); ++reused) {
        RenewObject(*pool[reused]);
        pool[reused]->mScene = &scene;
        pool[reused]->bHidden = true;
        scene.mRetiredObjects.push_back(std::move(pool[reused]));
    }
    scene.mFrameCount = static_cast<int>(scene.mFrameRects.size());
    scene.mSlotCount = static_cast<int>(k);
    scene.mNameCount = static_cast<int>(scene.mNames.size());
}

} // namespace

int LuaNative_setmcf(lua_State* L)
{
    std::string name;
    if (!NativeText(L, 1, name))
        return 0;
    Kite::RunningGameAccess* game = Kite::RunningGameAccess::Installed();
    McfFile* scene = nullptr;
    if (EqualsNoCase(name, "current") && game)
        scene = game->ActiveScreenScene();
    Kite::SceneCache* cache = Kite::SceneCache::Installed();
    if (!scene && cache) {
        scene = cache->FindCachedScene(name);
        if (scene)
            scene->Draw(nullptr);
    }
    if (!scene && game)
        scene = game->ScreenScene(StringToUpper(name));
    if (!scene && cache)
        scene = cache->GetScene(name);
    if (scene)
        SetLuaContext(scene, nullptr);
    return 0;
}

namespace {

// Builds or finds the scene of makemcf; null when there is none to make
// current.
McfFile* MakeMcf(lua_State* L)
{
    std::string name;
    Kite::SceneCache* cache = Kite::SceneCache::Installed();
    if (!NativeText(L, 1, name) || !cache)
        return nullptr;
    if (Kite::IsUnsafeSceneName(name)) {
        LogBadData("data/shared/" + name, "a scene cut from an image needs a name inside the game folder; not built");
        return nullptr;
    }
    const long long columns = TruncToInt(NativeNumberOr(L, 2, 1));
    const long long rows = TruncToInt(NativeNumberOr(L, 3, 1));
    long long margin = 0;
    LuaArgInteger(L, 4, margin);
    margin = std::clamp<long long>(margin, INT_MIN, INT_MAX);
    // A scene built here earlier is rebuilt in place: the cache finds the
    // first scene of a name, so a second one would never be seen.
    McfFile* built = cache->FindCachedScene(name);
    if (built && built->bLoaded)
        built = nullptr;
    if (!built) {
        McfFile* loaded = cache->GetScene(name);
        if (loaded && loaded->bLoaded)
            return loaded;
    }
    if (columns < 1 || rows < 1)
        return nullptr;
    const std::string path = "data/shared/" + name;
    std::unique_ptr<Kite::Image> atlas(Kite::GetNamedAppImage(path));
    if (!atlas)
        return nullptr;
    const long long width = atlas->GetWidth(), height = atlas->GetHeight();
    if (width / columns < 1 || height / rows < 1) {
        LogBadData(path, "the image is too small for cells of at least one pixel; no scene is cut from it");
        return nullptr;
    }
    if (!built) {
        built = cache->AdoptScene(std::make_unique<McfFile>("NULL", false));
        if (!built)
            return nullptr;
        built->mName = name;
    }
    // Delayed scripts and the context may point at the old cells.
    ForgetLuaScene(built);
    built->mAtlas = std::move(atlas);
    built->bImagesPending = false;
    CutIntoCells(*built, columns, rows, margin);
    return built;
}

} // namespace

int LuaNative_makemcf(lua_State* L)
{
    // Looking a name up may build and drop a scene, which runs its scripts.
    McfFile* const scene = gLuaScene;
    McfObject* const object = gLuaObject;
    if (McfFile* made = MakeMcf(L))
        SetLuaContext(made, nullptr);
    else
        RestoreLuaContext(scene, object);
    return 0;
}
