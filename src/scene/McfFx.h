#pragma once
#include "scene/OwnedPtr.h"

#include <string>

class DrawContext;
struct McfObject;

namespace Kite {

// An effect attached to one scene object: it draws around its object,
// changes it while it is drawn, or plays a small show of its own. The
// object owns its effect (McfObject::mFx); the effect never deletes it.
// The scene calls the hooks below; the effects (src/effects) implement them.
//
// The base bodies do nothing; a derived class overrides what it needs.
class McfFx {
public:
    explicit McfFx(McfObject* object) : mObject(object) {}
    virtual ~McfFx();
    McfFx(const McfFx&) = delete;
    McfFx& operator=(const McfFx&) = delete;

    // Before the object's sprite is drawn.
    virtual void DrawBehind(DrawContext* dc);
    // In the overlay pass of the scene, for every object.
    virtual void DrawExtra(DrawContext* dc);
    // After the sprite, or in its place for an object without a name or
    // with a nested scene.
    virtual void Draw(DrawContext* dc);
    // Once per scene update; elapsed time in hundredths of a second.
    virtual void Update(float dt);
    // A text command from the scripts.
    virtual void Command(const std::string& text);

    McfObject* mObject = nullptr; // not owned

    // Set by DrawBehind when the object's sprite is to be skipped in this
    // one draw (the effect draws the object its own way); read and cleared
    // by the object's draw through FxDrawBehind.
    bool bHideSprite = false;
    // The object counts as hidden to clicks while this effect is on it
    // (it stays visible and opaque for everything else, saving included).
    bool bHidesObject = false;

private:
    friend class FxCallGuard;
    friend void DisposeEffect(McfFx* effect);
    int mBusy = 0;         // hooks of this effect running now (nesting)
    bool bRetired = false; // released by its owner while busy
};

// Deletes an effect at once, or, while one of its own hooks is running
// (its command list replaced or removed it), when that hook returns.
void DisposeEffect(McfFx* effect);
// Ownership of an effect in McfObject::mFx, disposed safely.
OwnedPtr<McfFx> OwnEffect(McfFx* effect);
// Replaces (or with null removes) the object's effect. Safe to call from
// inside a hook of the effect being replaced.
void SetObjectEffect(McfObject& object, McfFx* effect);

// The scene's calls into an object's effect. Each does nothing without an
// effect and keeps the effect alive until its hook returns, even when a
// script run from the hook replaces or removes it.
// FxDrawBehind returns true when the sprite is to be skipped in this draw
// (the effect's Draw must still be called afterwards).
bool FxDrawBehind(McfObject& object, DrawContext* dc);
void FxDrawExtra(McfObject& object, DrawContext* dc);
void FxDraw(McfObject& object, DrawContext* dc);
void FxUpdate(McfObject& object, float dt);
void FxCommand(McfObject& object, const std::string& text);

} // namespace Kite

// An effect handed to MakeOwned is owned the safe way as well.
template <>
inline OwnedPtr<Kite::McfFx> MakeOwned<Kite::McfFx>(Kite::McfFx* effect)
{
    return Kite::OwnEffect(effect);
}
