#include "scene/ObjectParticles.h"

#include "app/AppBase.h"
#include "app/GameApp.h"
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "scene/McfEffectsLibrary.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/McfParticleManager.h"
#include "base/TruncToInt.h"

namespace {

int ScreenWidth() { return gAppBase ? gAppBase->mWidth : 1366; }
int ScreenHeight() { return gAppBase ? gAppBase->mHeight : 768; }

// The application's effect library, made and loaded on first need.
Kite::McfEffectsLibrary* EffectsLibrary()
{
    if (!gApp)
        return nullptr;
    if (!gApp->mEffectsLibrary) {
        gApp->mEffectsLibrary = std::make_unique<Kite::McfEffectsLibrary>();
        gApp->mEffectsLibrary->Load("data/particles/data.xml");
    }
    return gApp->mEffectsLibrary.get();
}

} // namespace

void StartObjectParticles(Kite::McfFile& scene, McfObject& object)
{
    Kite::McfEffectsLibrary* library = EffectsLibrary();
    if (object.mEffectName.empty())
        return;
    Pfx::Effect* prototype = nullptr;
    if (library) {
        prototype = library->GetEffect(object.mEffectName);
        if (!prototype && gAppBase) {
            const std::string* value = gAppBase->FindString(object.mEffectName);
            if (value)
                prototype = library->GetEffect(*value);
        }
    }
    if (prototype) {
        object.mParticles.reset();
        object.mEffect = nullptr;
        auto* manager = new Kite::McfParticleManager(1000, 1);
        object.mParticles = MakeOwned(manager);
        manager->mAlpha = 255;
        manager->SetScreenSize(ScreenWidth(), ScreenHeight());
        const int ox = TruncToInt(scene.fOffsetX + object.fX - ScreenWidth() / 2);
        const int oy = TruncToInt(scene.fOffsetY + object.fY - ScreenHeight() / 2);
        manager->SetOrigin(static_cast<float>(-ox), static_cast<float>(-oy), 1.0f);
        auto* effect = new Pfx::Effect(*prototype, manager);
        manager->AddEffect(effect, 0);
        object.mEffect = effect;
    }
    // Found or not, the name is tried once.
    object.mEffectName.clear();
}

void UpdateObjectParticles(McfObject& object)
{
    if (!object.mEffect || !object.mParticles)
        return;
    Pfx::SetUpdateFrequency(80.0f);
    object.mParticles->Update();
}

void DrawObjectParticles(DrawContext* dc, Kite::McfFile& scene, McfObject& object)
{
    if (!object.mEffect || !object.mParticles || !dc)
        return;
    Kite::McfParticleManager& manager = *object.mParticles;
    Kite::SetParticleBatchContext(dc);
    manager.SetScreenSize(ScreenWidth(), ScreenHeight());
    const int ox = TruncToInt(scene.fOffsetX + object.fX - ScreenWidth() / 2);
    const int oy = TruncToInt(scene.fOffsetY + object.fY - ScreenHeight() / 2);
    if (object.bTrail)
        manager.ShiftEffectParticles(static_cast<float>(-ox), static_cast<float>(-oy), object.mEffect);
    manager.mAlpha = TruncToInt(static_cast<float>(scene.mAlpha) * object.fAlpha / 255.0f);
    manager.SetOrigin(static_cast<float>(-ox), static_cast<float>(-oy), 1.0f);
    manager.DrawParticles(1.0f, -1);
    Kite::FlushParticleBatch();
}

void FlushObjectParticles(DrawContext* dc)
{
    if (!dc)
        return;
    Kite::SetParticleBatchContext(dc);
    Kite::FlushParticleBatch();
}
