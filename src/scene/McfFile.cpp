/*
 * Builds a scene, answers lookups on its objects and frames, and shows or hides those objects.
 * Construction registers the scene as live, loads it and, if asked, fetches its pictures;
 * otherwise they wait for LoadImages. LinkObjects ties objects to masks, shadows, corners, nested
 * scenes and translations by naming patterns. Frame lookups go from a name index through
 * mFirstSlot and mFrameSlots to a rectangle in mFrameRects. Lookups return raw pointers to objects
 * the scene owns, so they must not outlive it.
 */
#include "scene/McfFile.h"

#include "base/FileUtil.h"
#include "base/ScreenSizes.h"
#include "base/StringSource.h"
#include "base/TruncToInt.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/ImageAccess.h"
#include "scene/SceneCache.h"
#include "scene/SceneUpdate.h"
#include "scene/SimpleEmitter.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

Kite::McfFile* gNullScene = nullptr;
McfObject* gNullObject = nullptr;

Kite::McfFile* GetNullScene()
{
    // Built without preloading, so looking up the placeholder does not fetch any pictures by
    // itself.
    if (!gNullScene)
        gNullScene = new Kite::McfFile("null", false);
    return gNullScene;
}

namespace Kite {

namespace {
// A function-local static is built on first use, so scenes can register whatever the order of
// static initialisation.
std::unordered_set<const McfFile*>& LiveScenes()
{
    static std::unordered_set<const McfFile*> scenes;
    return scenes;
}
} // namespace

// Compares addresses without reading through the pointer, so the question can be asked after the
// scene has been deleted.
bool IsLiveScene(const McfFile* scene) { return scene && LiveScenes().count(scene) != 0; }

bool IsPlainSceneName(const std::string& name)
{
    if (name.empty())
        return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    if (name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    return true;
}

bool IsUnsafeSceneName(const std::string& name) { return LeavesGameFolder(name); }

McfFile::McfFile(const std::string& name, bool preloadImages) : mApp(SceneCache::Installed()), mName(StringToLower(name))
{
    // Registered before Load, so that code running during loading already sees this scene as live.
    LiveScenes().insert(this);
    // Without an installed screen the member defaults of 1366 by 768 stay in force.
    if (const ScreenSizes* screen = ScreenSizes::Installed()) {
        mScreenWidth = screen->LogicalWidth();
        mScreenHeight = screen->LogicalHeight();
    }
    MakeSceneEmitters(*this);
    Load();
    if (preloadImages)
        LoadImages();
}

McfFile::~McfFile()
{
    // The handler runs first, while the scene is still registered and its objects exist. Only then
    // are the script side and the live set told to drop it.
    SendEvent("_destroy");
    ForgetLuaScene(this);
    LiveScenes().erase(this);
    // The placeholder points to the null scene through mScene, so it goes together with that
    // scene.
    if (this == gNullScene && gNullObject) {
        delete gNullObject;
        gNullObject = nullptr;
    }
}

McfObject* McfFile::FindObject(const std::string& name) const
{
    auto it = mObjectMap.find(StringToLower(name));
    return it == mObjectMap.end() ? nullptr : it->second;
}

// The -1 for an unknown name can be passed straight to GetObject, which answers null for it.
int McfFile::FindObjectIndex(const std::string& name) const
{
    McfObject* object = FindObject(name);
    return object ? object->mIndex : -1;
}

McfObject* McfFile::FindObjectOrDummy(const std::string& name) const
{
    if (McfObject* object = FindObject(name))
        return object;
    // Failed lookups in all scenes share this one object, so a value written by one caller is seen
    // by the next. Its y of 10000 lies far below the default screen height of 768.
    if (!gNullObject) {
        gNullObject = new McfObject();
        gNullObject->mScene = GetNullScene();
        gNullObject->fY = gNullObject->fHomeY = gNullObject->fRestY = 10000;
    }
    return gNullObject;
}

McfObject* McfFile::GetObject(int index) const
{
    if (index < 0 || index >= static_cast<int>(mObjects.size()))
        return nullptr;
    return mObjects[static_cast<size_t>(index)].get();
}

int McfFile::GetFrameCount(int nameIndex) const
{
    if (nameIndex < 0 || nameIndex >= static_cast<int>(mFirstSlot.size()))
        return 0;
    // A name's frames run from its own first slot up to the next name's, or to mSlotCount for the
    // last name. First slots 0, 3, 5 with 9 slots in all give counts of 3, 2 and 4.
    int first = mFirstSlot[static_cast<size_t>(nameIndex)];
    int next = nameIndex + 1 < static_cast<int>(mFirstSlot.size()) ? mFirstSlot[static_cast<size_t>(nameIndex) + 1]
                                                                     : mSlotCount;
    return next - first;
}

int McfFile::GetFrameIndex(int nameIndex, int frame) const
{
    int count = GetFrameCount(nameIndex);
    if (count <= 0)
        return 0;
    // Frame -1 is the last frame.
    int relative = frame % count;
    // The remainder keeps the sign of frame: with 4 frames, -5 gives -1 and becomes 3, while 6
    // gives 2 and needs no correction.
    if (relative < 0)
        relative += count;
    int slot = mFirstSlot[static_cast<size_t>(nameIndex)] + relative;
    if (slot < 0 || slot >= static_cast<int>(mFrameSlots.size()))
        return 0;
    return mFrameSlots[static_cast<size_t>(slot)];
}

int McfFile::GetFrameWidth(int rectIndex) const
{
    if (rectIndex < 0 || rectIndex >= static_cast<int>(mFrameRects.size()))
        return 0;
    const McfFrameRect& r = mFrameRects[static_cast<size_t>(rectIndex)];
    return r.right - r.left;
}

int McfFile::GetFrameHeight(int rectIndex) const
{
    if (rectIndex < 0 || rectIndex >= static_cast<int>(mFrameRects.size()))
        return 0;
    const McfFrameRect& r = mFrameRects[static_cast<size_t>(rectIndex)];
    return r.bottom - r.top;
}

// An object with its own image reports that image's plain width, without the object's scale. An
// atlas object reports its scaled frame: 80 pixels at a scale of 150 give 120. Fractions are cut
// off.
int McfFile::GetObjectWidth(int objectIndex) const
{
    McfObject* object = GetObject(objectIndex);
    if (!object)
        return 0;
    if (object->mImage)
        return GetImageWidth(object->mImage.get());
    if (mFrameRects.empty())
        return 0;
    return TruncToInt(GetFrameWidth(object->mFrame) * object->fScaleX / 100.0f);
}

int McfFile::GetObjectHeight(int objectIndex) const
{
    McfObject* object = GetObject(objectIndex);
    if (!object)
        return 0;
    if (object->mImage)
        return GetImageHeight(object->mImage.get());
    if (mFrameRects.empty())
        return 0;
    // A uniform object is scaled in both directions by fScaleX, so its fScaleY is ignored here.
    float scale = object->bUniform ? object->fScaleX : object->fScaleY;
    return TruncToInt(GetFrameHeight(object->mFrame) * scale / 100.0f);
}

std::string McfFile::GetObjectName(int objectIndex) const
{
    McfObject* object = GetObject(objectIndex);
    return object ? GetNameAt(object->mNameIndex) : std::string();
}

std::string McfFile::GetNameAt(int nameIndex) const
{
    if (nameIndex < 0 || nameIndex >= static_cast<int>(mNames.size()))
        return std::string();
    return mNames[static_cast<size_t>(nameIndex)];
}

namespace {
bool HasPrefixNoCase(const std::string& name, const char* prefix)
{
    std::string_view p(prefix);
    if (name.size() < p.size())
        return false;
    return CompareNoCase(std::string_view(name).substr(0, p.size()), p) == 0;
}
} // namespace

void McfFile::ShowByPrefix(const char* prefix, bool fade)
{
    for (auto& object : mObjects) {
        // A null prefix means all objects: each returns to the pose kept by SetRest and is
        // unhidden. This path bypasses ShowObject, so alpha, bInvisible and the fade flags keep
        // their values.
        if (!prefix) {
            object->fScaleX = object->fRestScale;
            object->fAngle = object->fRestAngle;
            object->fX = object->fRestX;
            object->fY = object->fRestY;
            object->bHidden = false;
        } else if (HasPrefixNoCase(object->mName, prefix)) {
            ShowObject(object.get(), fade);
        }
    }
}

void McfFile::HideByPrefix(const char* prefix, bool fade)
{
    // Unlike ShowByPrefix, a null prefix does nothing here.
    if (!prefix)
        return;
    for (auto& object : mObjects)
        if (HasPrefixNoCase(object->mName, prefix))
            HideObject(object.get(), fade);
}

// Removes the hint marks and the particles already in flight together; clearing just the marks
// would leave the old trail to run out.
void McfFile::ClearHint()
{
    if (!mHintEmitter)
        return;
    for (auto& object : mObjects)
        object->bHint = false;
    mHintEmitter->mParticles.clear();
}

void McfFile::LinkObjects()
{
    for (auto& objectPtr : mObjects) {
        McfObject* object = objectPtr.get();
        // mFrame arrives as a frame number within the object's name and leaves as an index into
        // mFrameRects. A second run would convert the index again and pick a wrong frame.
        object->mFrame = GetFrameIndex(object->mNameIndex, object->mFrame);
        const std::string& name = object->mName;
        if (HasPrefixNoCase(name, "VIDEO_")) {
            object->mVideoKind = 1;
            object->mFlags |= kObjectLocked;
        }
        if (name.compare(0, 3, "mcf") == 0 && mApp) {
            // The name is cut at its first digit, so numbered copies share a scene: "mcf_door2" is
            // cut to "mcf_door", which tries scene "door" first and then "mcf_door". A name
            // without digits is used whole.
            size_t digit = name.find_first_of("0123456789");
            std::string cut = name.substr(0, digit);
            McfFile* nested = nullptr;
            if (cut.size() > 4) {
                McfFile* scene = mApp->GetScene(cut.substr(4));
                if (scene && scene->bLoaded)
                    nested = scene;
            }
            if (!nested) {
                McfFile* scene = mApp->GetScene(cut);
                if (scene && scene->bLoaded)
                    nested = scene;
            }
            // A scene nested in itself would make Update and Draw descend into the same scene
            // again.
            if (nested == this)
                nested = nullptr;
            object->mNested = nested;
        }
    }

    // A scene without objects has nothing to replace; asking for the
    // language scene there would also build the empty scene from inside its
    // own construction.
    McfFile* language = nullptr;
    const StringSource* strings = StringSource::Installed();
    if (mApp && strings && !mObjects.empty()) {
        std::string languageName = "_" + strings->GetLanguage();
        // The language scene itself is left out, so it does not look for replacements among its
        // own objects.
        if (CompareNoCase(languageName, mName) != 0)
            language = mApp->GetScene(languageName);
    }

    for (auto& objectPtr : mObjects) {
        McfObject* object = objectPtr.get();
        const std::string& name = object->mName;
        if (language && language->bLoaded) {
            McfObject* replacement = language->FindObject(name);
            // An object of the same name wins; otherwise the name is tried with this scene's name
            // in front, such as "menu_play" for "play" in "menu". The replacement is hidden in its
            // own scene.
            if (!replacement)
                replacement = language->FindObject(mName + "_" + name);
            object->mOverride = replacement;
            if (replacement)
                replacement->bHidden = true;
        }
        // The mask is hidden because it serves as the shape for hit tests, not as a picture of its
        // own.
        if (McfObject* mask = FindObject("mask_" + name); mask && mask != object) {
            object->mMask = mask;
            mask->bHidden = true;
        }
        // Corners are the objects ending in _v1 to _v4. A single one found is enough to set bQuad,
        // so the other entries of mCorners may be null.
        for (int i = 0; i < 4; ++i) {
            object->mCorners[i] = FindObject(name + "_v" + std::to_string(i + 1));
            if (object->mCorners[i])
                object->bQuad = true;
        }
        // An object already marked as a shadow is not given one of its own.
        if (!object->bIsShadow) {
            McfObject* shadow = FindObject(name + "_shadow");
            if (shadow && shadow != object) {
                object->mShadow = shadow;
                shadow->mFlags |= kObjectLocked;
                shadow->bIsShadow = true;
            }
        }
    }
}

void McfFile::LoadImages()
{
    if (!bImagesPending)
        return;
    if (ImageSource* images = ImageSource::Installed()) {
        std::string base = "data/" + mName + "/" + mName;
        if (!mAtlas)
            mAtlas.reset(images->GetImage(base));
        if (!mBackground)
            mBackground.reset(images->GetImage(base + "_bg"));
        // Objects with frames are cut from the atlas; without one they are
        // not drawn.
        auto framed = [](const McfFrameRect& r) { return r.right > r.left && r.bottom > r.top; };
        if (!mAtlas && bFromFile && std::any_of(mFrameRects.begin(), mFrameRects.end(), framed))
            LogMissingImage(base);
    }
    // Cleared whether or not the pictures were found, so later calls return at once and do not
    // search again on every drawn frame.
    bImagesPending = false;
}

} // namespace Kite

// --- Objects -----------------------------------------------------------------

McfObject::McfObject() = default;
McfObject::~McfObject() = default;

// Stores the pose that ShowByPrefix restores for a null prefix. Of the two scales, just fScaleX is
// kept.
void McfObject::SetRest()
{
    fRestScale = fScaleX;
    fRestAngle = fAngle;
    fRestX = fX;
    fRestY = fY;
}

void HideObject(McfObject* object, bool fade)
{
    if (!object)
        return;
    if (object->bHidden && object->fAlpha == 0)
        return;
    // The shadow follows its object with the same fade choice; the test against the object itself
    // prevents endless recursion.
    if (object->mShadow && object->mShadow != object)
        HideObject(object->mShadow, fade);
    object->mFlags &= ~kObjectFadingIn;
    // A fading object keeps its alpha and stays unhidden here; the flag leaves the rest to the
    // per-frame update.
    if (fade) {
        object->mFlags |= kObjectFadingOut;
    } else {
        object->bHidden = true;
        object->fAlpha = 0;
    }
}

void ShowObject(McfObject* object, bool fade)
{
    if (!object)
        return;
    if (!object->bInvisible && !object->bHidden && object->fAlpha == 255)
        return;
    if (object->mShadow && object->mShadow != object)
        ShowObject(object->mShadow, fade);
    object->mFlags &= ~kObjectFadingOut;
    if (fade) {
        // An object that was out of sight fades in from 0. One caught halfway through fading out
        // continues from its present alpha, so it does not jump.
        if (object->bHidden || object->bInvisible)
            object->fAlpha = 0;
        object->mFlags |= kObjectFadingIn;
    } else {
        object->fAlpha = 255;
    }
    object->bInvisible = false;
    object->bHidden = false;
}

// Turns a direction into degrees, y pointing down: down is 360, right 270, up 180 and left 450.
// Results run from 135 to 495 and are not reduced to one turn. A zero vector has no direction and
// gives the fallback.
float DirectionToDegrees(float dx, float dy, float fallback)
{
    const double pi = std::numbers::pi;
    double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (length == 0)
        return fallback;
    double nx = dx / length, ny = dy / length;
    double t;
    // Dividing by the larger component keeps the quotient within -1 to 1 and avoids a division by
    // zero for level or upright directions.
    if (std::fabs(ny) > std::fabs(nx)) {
        t = std::atan(nx / ny);
        if (ny < 0)
            t += pi;
    } else {
        t = -std::atan(ny / nx) - pi / 2;
        if (nx > 0)
            t += pi;
    }
    return static_cast<float>((2 * pi - t) * 180.0 / pi);
}
