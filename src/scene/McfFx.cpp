/*
 * Keeps an object's effect alive while one of its hooks runs. Each Fx function takes the effect
 * from mFx, holds it with an FxCallGuard and calls the hook. If the hook leads to mFx being
 * replaced, the deleter DisposeEffect finds mBusy above 0 and only sets bRetired; the last guard
 * to end then deletes the effect.
 */
#include "scene/McfFx.h"

#include "scene/EffectMaker.h"
#include "scene/McfObject.h"

namespace Kite {

McfFx::~McfFx() = default;
void McfFx::DrawBehind(DrawContext*) {}
void McfFx::DrawExtra(DrawContext*) {}
void McfFx::Draw(DrawContext*) {}
void McfFx::Update(float) {}
void McfFx::Command(const std::string&) {}

// Marks an effect busy for the length of one hook call; an effect that was
// released by its owner meanwhile is deleted when the outermost call ends.
class FxCallGuard {
public:
    explicit FxCallGuard(McfFx* effect) : mEffect(effect) { ++mEffect->mBusy; }
    ~FxCallGuard()
    {
        // Example: an Update that leads to Command on the same effect takes mBusy to 2. A release
        // there sets bRetired, the inner guard leaves 1, and the outer one reaches 0 and deletes.
        if (--mEffect->mBusy == 0 && mEffect->bRetired)
            delete mEffect;
    }
    FxCallGuard(const FxCallGuard&) = delete;
    FxCallGuard& operator=(const FxCallGuard&) = delete;

private:
    McfFx* mEffect;
};

void DisposeEffect(McfFx* effect)
{
    if (!effect)
        return;
    if (effect->mBusy > 0)
        effect->bRetired = true;
    else
        delete effect;
}

OwnedPtr<McfFx> OwnEffect(McfFx* effect) { return OwnedPtr<McfFx>(effect, ErasedDeleter<McfFx>{&DisposeEffect}); }

void SetObjectEffect(McfObject& object, McfFx* effect) { object.mFx = OwnEffect(effect); }

bool FxDrawBehind(McfObject& object, DrawContext* dc)
{
    McfFx* effect = object.mFx.get();
    if (!effect)
        return false;
    FxCallGuard guard(effect);
    effect->bHideSprite = false;
    effect->DrawBehind(dc);
    // Copied to a local while the guard still holds the effect; clearing the flag before and after
    // limits the request to this draw.
    const bool hide = effect->bHideSprite;
    effect->bHideSprite = false;
    return hide;
}

void FxDrawExtra(McfObject& object, DrawContext* dc)
{
    if (McfFx* effect = object.mFx.get()) {
        FxCallGuard guard(effect);
        effect->DrawExtra(dc);
    }
}

void FxDraw(McfObject& object, DrawContext* dc)
{
    if (McfFx* effect = object.mFx.get()) {
        FxCallGuard guard(effect);
        effect->Draw(dc);
    }
}

void FxUpdate(McfObject& object, float dt)
{
    if (McfFx* effect = object.mFx.get()) {
        FxCallGuard guard(effect);
        effect->Update(dt);
    }
}

void FxCommand(McfObject& object, const std::string& text)
{
    if (McfFx* effect = object.mFx.get()) {
        FxCallGuard guard(effect);
        effect->Command(text);
    }
}

McfFx* MakeObjectEffect(McfObject* object, const std::string& name, int flag)
{
    EffectMaker* maker = EffectMaker::Installed();
    return maker ? maker->MakeEffect(object, name, flag) : nullptr;
}

} // namespace Kite
