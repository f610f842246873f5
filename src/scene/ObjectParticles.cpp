#include "scene/ObjectParticles.h"

#include "base/ScreenSizes.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "scene/EffectsLibrarySource.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/McfParticleManager.h"

namespace {

int ScreenWidth() { return Kite::LogicalWidthOr(1366); }
int ScreenHeight() { return Kite::LogicalHeightOr(768); }

} // namespace

void StartObjectParticles(Kite::McfFile& scene, McfObject& object)
{
    // The application's library is made and loaded at the first call, with
    // or without a name to look up.
    if (Kite::EffectsLibrarySource* source = Kite::EffectsLibrarySource::Installed())
        source->GetEffectsLibrary();
    if (object.mEffectName.empty())
        return;
    if (Pfx::Effect* prototype = Kite::FindParticleEffect(object.mEffectName)) {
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
    // The particles' triangles are drawn now, while the colour is still the
    // batch's own: the next object's tint must not reach them.
    dc->Flush();
}

void FlushObjectParticles(DrawContext* dc)
{
    if (!dc)
        return;
    Kite::SetParticleBatchContext(dc);
    Kite::FlushParticleBatch();
    dc->Flush(); // in the particles' own colour, whatever is drawn next
}
