#include "scene/McfFile.h"

#include "base/Random.h"
#include "scene/McfFx.h"
#include "scene/ObjectParticles.h"
#include "scene/SceneUpdate.h"
#include "scene/CutScene.h"
#include "scene/SimpleEmitter.h"
#include "script/LuaHost.h"

#include <algorithm>

namespace Kite {

namespace {

// A random shake offset for one axis: up to 50 pixels per 5 seconds left.
float ShakeOffset(float rest, float time)
{
    float r = static_cast<float>(Rand() % 255);
    return rest + (r / 255.0f - 0.5f) * 100.0f * time / 5.0f;
}

} // namespace

void McfFile::Update(float dt)
{
    bUpdated = true;
    SendEvent("_update");
    const float s = dt * 0.01f;

    if (fShakeTime > 0) {
        const float before = fShakeTime;
        fShakeTime -= s;
        if (static_cast<int>(before * 30) != static_cast<int>(fShakeTime * 30)) {
            fOffsetX = ShakeOffset(fRestOffsetX, fShakeTime);
            fOffsetY = ShakeOffset(fRestOffsetY, fShakeTime);
        }
        if (fShakeTime <= 0) {
            fOffsetX = fRestOffsetX;
            fOffsetY = fRestOffsetY;
            fShakeTime = 0;
        }
    }

    if (mGlowEmitter)
        mGlowEmitter->Update(s);
    if (mHintEmitter)
        mHintEmitter->Update(s);
    for (auto& emitter : mExtraEmitters)
        if (emitter)
            emitter->Update(s);

    float largestPhase = 0;
    bool waveDone = false;
    const bool glints = GetLuaNumber("PARAM_2") != 0;

    // Handlers may add objects; the list is walked by index and every
    // object is looked up again after each event.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        SendEvent("_update", mObjects[i].get(), false, kSlotUpdate);
        if (i >= mObjects.size())
            break;
        McfObject& object = *mObjects[i];
        if (object.mNested && !object.mNested->bUpdated)
            object.mNested->Update(dt);

        AdvanceAnimation(*this, object, s);
        // Object effects take the raw step (hundredths).
        FxUpdate(object, dt);
        StartObjectParticles(*this, object);
        UpdateObjectParticles(object);
        // A video advances only after it was drawn. Its events run game
        // commands, which may release it (the video is read again after the
        // call); objects themselves stay until the scene goes.
        if (object.mVideo && object.bVideoDrawn) {
            object.mVideo->UpdateAndFireEvents(dt, RunningVideoScreens(), this);
            object.bVideoDrawn = false;
        }

        if (object.bHint || (i == 0 && bHintToPanel))
            EmitHintTrail(*this, object, s);
        UpdateFades(object, s);
        UpdateMoveHome(object, s);

        if (object.bBlink) {
            if (object.fBlinkPhase > largestPhase) {
                largestPhase = object.fBlinkPhase;
                waveDone = false;
            }
            object.fTimer -= 0.8f * s;
            if (object.fTimer <= 0 && object.fBlinkPhase == largestPhase)
                waveDone = true;
            if (object.mBlinkPoints) {
                for (McfBlinkPoint& point : *object.mBlinkPoints)
                    point.timer -= s;
                if ((*object.mBlinkPoints)[9].timer < 0)
                    for (size_t k = 0; k < object.mBlinkPoints->size(); ++k)
                        (*object.mBlinkPoints)[k].timer = 1.0f + 0.5f * static_cast<float>(k);
            }
        }

        if (object.bSparkle && !object.IsLocked() && glints) {
            object.fTimer -= s;
            if (object.fTimer <= 0) {
                object.fTimer = 0.1f;
                EmitGlints(*this, object);
            }
        }
    }

    if (waveDone)
        for (auto& object : mObjects)
            if (object->bBlink)
                object->fTimer = object->fBlinkPhase + 2;
}

} // namespace Kite
