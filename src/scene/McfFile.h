#pragma once
#include "scene/McfObject.h"
#include "scene/McfScript.h"
#include "scene/OwnedPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DrawContext;
class ValueStore;
class SimpleEmitter;

namespace Kite {

class Image;
class SceneCache;

// One frame rectangle of a scene's atlas.
struct McfFrameRect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// A scene: sprite objects cut from one atlas (or drawn from an image each),
// with their animations and script blocks, built from data/xml/<scene>.xml
// and the scene script data/lua/<scene>.lua.
class McfFile {
public:
    // Builds the scene of that name (lower-cased); with preloadImages the
    // atlas and background are loaded at the end.
    McfFile(const std::string& name, bool preloadImages);
    virtual ~McfFile();
    McfFile(const McfFile&) = delete;
    McfFile& operator=(const McfFile&) = delete;

    // Lookups; names are compared lower-cased.
    McfObject* FindObject(const std::string& name) const;
    int FindObjectIndex(const std::string& name) const;
    McfObject* FindObjectOrDummy(const std::string& name) const;
    McfObject* GetObject(int index) const;
    int ObjectCount() const { return static_cast<int>(mObjects.size()); }

    // Frame tables.
    int GetFrameIndex(int nameIndex, int frame) const;
    int GetFrameCount(int nameIndex) const;
    int GetObjectWidth(int objectIndex) const;
    int GetObjectHeight(int objectIndex) const;
    int GetFrameWidth(int rectIndex) const;
    int GetFrameHeight(int rectIndex) const;
    std::string GetObjectName(int objectIndex) const;
    std::string GetNameAt(int nameIndex) const;

    void ShowByPrefix(const char* prefix, bool fade);
    void HideByPrefix(const char* prefix, bool fade);
    void ClearHint();

    // Connects objects by their names; runs once at the end of loading.
    void LinkObjects();

    // Events to the script handlers class_<scene>.<event>[_<object>], with
    // the fallback to the scene file's own actions.
    bool SendEvent(const std::string& event, McfObject* object = nullptr, bool compiled = false,
                   int slot = kSlotNone);
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The topmost object under a point (screen coordinates), or -1.
    int FindObjectAt(int x, int y, int square = 0, int threshold = 0);

    // Object state in a profile store, under keys numbered by the slot.
    bool SaveState(ValueStore& store, int slot);
    bool LoadState(const ValueStore& store, int slot);

    // Loads the atlas and background while they are pending.
    void LoadImages();
    // One frame of the scene: the "_update" events and nested scenes.
    void Update(float dt);
    // Drawing of one pass (0 main, 1 overlay); a null context only loads
    // the images.
    void Draw(DrawContext* dc, int pass = 0);

    std::unique_ptr<McfScript> mInitScript;
    float fZoom = 1.0f;
    float fAngle = 0;
    SceneCache* mApp = nullptr; // the cache of nested and language scenes
    bool bSave = true;
    float fOffsetX = 0, fOffsetY = 0;
    float fRestOffsetX = 0, fRestOffsetY = 0;
    bool bUpdated = false; // updated in this frame; the Board clears it
    bool bNested = false;
    bool bDrawBackground = true;
    bool bHintToPanel = false;
    bool bNoSparkles = false;
    std::vector<std::unique_ptr<McfObject>> mObjects;
    // Objects taken out of mObjects while a script call may still hold them
    // (a scene cut again into fewer cells); kept, and reused, until the
    // scene goes.
    std::vector<std::unique_ptr<McfObject>> mRetiredObjects;
    std::unordered_map<std::string, McfObject*> mObjectMap;
    bool bRectHitTest = false;
    float fShakeTime = 0;
    int mAlpha = 255;
    std::unique_ptr<Image> mAtlas;
    std::unique_ptr<Image> mBackground;
    int mScreenWidth = 1366, mScreenHeight = 768;
    OwnedPtr<SimpleEmitter> mGlowEmitter;
    OwnedPtr<SimpleEmitter> mHintEmitter;
    OwnedPtr<SimpleEmitter> mExtraEmitters[3];
    bool bLoaded = false;
    bool bFromFile = false;
    bool bImagesPending = true;
    std::string mName;
    std::vector<McfFrameRect> mFrameRects;
    int mFrameCount = 0;
    std::vector<int> mFrameSlots;
    int mSlotCount = 0;
    std::vector<int> mFirstSlot;
    std::vector<std::string> mNames;
    int mNameCount = 0;

private:
    void Load();
    bool SaveStateInner(ValueStore& store, int slot, std::vector<int>& usedSlots,
                        std::vector<const McfFile*>& ancestors);
    bool LoadStateInner(const ValueStore& store, int slot, std::vector<int>& usedSlots,
                        std::vector<const McfFile*>& ancestors);
};

// True while the scene exists (between its construction and destruction):
// code that keeps a scene across a script call checks it afterwards.
bool IsLiveScene(const McfFile* scene);

// An object name as scenes store it: lower-cased, each blank and '-' made
// '_'.
std::string SceneObjectName(std::string_view raw);

// True when a scene name may be used to build paths: no folder separators,
// no "..", no zero byte, not empty.
bool IsPlainSceneName(const std::string& name);
// True when a scene name must not be loaded at all: ".." or an absolute path.
bool IsUnsafeSceneName(const std::string& name);

} // namespace Kite

// The shared empty scene "null" and the placeholder object of lookups that
// find nothing; both made on first use and deleted with the application.
extern Kite::McfFile* gNullScene;
extern McfObject* gNullObject;
Kite::McfFile* GetNullScene();
