/*
 * Owns the particle pool and the effects, advances them and draws the particles. A particle taken
 * from the free stack is put in a list at once: one of the manager's, by layer and list index, or
 * one of its effect's when grouped. ReturnParticle puts it back on the stack. Update steps the
 * clock and the effects, while DrawParticles may run at any tween between two updates, blending
 * the old and current values of the origin and of the particles.
 */
#include "particles/ParticleManager.h"
#include "particles/AnimImage.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"

#include <cmath>

namespace Pfx {

// Counts are clamped to at least one layer and zero particles. The pool and its entries are arrays
// of the same size, matched by index. The stack is filled in ascending order, so the particle with
// the highest index is taken first.
ParticleManager::ParticleManager(int particleCount, int layerCount)
    : mLayerCount(layerCount > 0 ? layerCount : 1),
      mLists(static_cast<size_t>(mLayerCount)),
      mEffects(static_cast<size_t>(mLayerCount))
{
    mPoolSize = particleCount > 0 ? particleCount : 0;
    mPool.reset(new Particle[static_cast<size_t>(mPoolSize)]);
    mEntries.reset(new PoolEntry[static_cast<size_t>(mPoolSize)]);
    mFreeParticles.reserve(static_cast<size_t>(mPoolSize));
    for (int i = 0; i < mPoolSize; ++i) {
        Particle* p = &mPool[static_cast<size_t>(i)];
        p->mManager = this;
        mEntries[static_cast<size_t>(i)].inFreeStack = true;
        mFreeParticles.push_back(p);
    }
}

ParticleManager::~ParticleManager()
{
    for (auto& set : mEffects) {
        for (Effect* effect : set) {
            effect->Destroy(true);
            delete effect;
        }
        set.clear();
    }
    for (auto& lists : mLists) {
        for (ParticleList& list : lists) {
            // The loop ends because the front particle leaves the list in every pass:
            // ReturnParticle unlinks it, or Remove does when it was already in the free stack.
            while (Particle* p = list.Front()) {
                ReturnParticle(p);
                list.Remove(p);
                p->Reset();
            }
        }
    }
}

void ParticleManager::AddEffect(Effect* effect, int layer)
{
    // An unknown layer falls back to 0, which exists because the constructor makes at least one.
    if (layer < 0 || layer >= mLayerCount)
        layer = 0;
    effect->mLayer = layer;
    effect->mManager = this;
    mEffects[static_cast<size_t>(layer)].insert(effect);
}

namespace {
// From the first grouped particle on, the whole effect groups: its emitters
// and the emitters of their sub-effect templates, all the way down.
void MarkGrouped(Effect& effect)
{
    for (Entity* child = effect.FirstChild(); child; child = child->NextSibling()) {
        // The cast is unchecked, so the children of an effect must be emitters.
        auto* emitter = static_cast<Emitter*>(child);
        emitter->bGroupParticles = true;
        for (Effect* sub : emitter->mSubEffects)
            MarkGrouped(*sub);
    }
}
} // namespace

// Returns null when the pool is used up, so callers must expect a spawn to fail. An index outside
// the list range goes to list 0. The entry records whether the particle is grouped, since
// ReturnParticle later depends on it.
Particle* ParticleManager::TakeFreeParticle(Effect* effect, bool grouped, int listIndex)
{
    if (mFreeParticles.empty())
        return nullptr;
    Particle* p = mFreeParticles.back();
    mFreeParticles.pop_back();
    PoolEntry& entry = Entry(*p);
    entry.inFreeStack = false;
    if (listIndex < 0 || listIndex >= kParticleListCount)
        listIndex = 0;
    entry.listIndex = listIndex;
    entry.grouped = grouped;
    if (!grouped) {
        int layer = effect->mLayer >= 0 && effect->mLayer < mLayerCount ? effect->mLayer : 0;
        mLists[static_cast<size_t>(layer)][static_cast<size_t>(listIndex)].PushBack(p);
    } else {
        MarkGrouped(*effect);
        effect->mGroupedParticles[static_cast<size_t>(listIndex)].PushBack(p);
    }
    return p;
}

// The inFreeStack flag makes a second return harmless; pushing a particle twice would hand it to
// two owners. It also keeps the stack within the capacity reserved for it. A grouped particle
// stays linked in its effect's list, and the caller has to remove it, as Particle::Destroy does.
void ParticleManager::ReturnParticle(Particle* p)
{
    PoolEntry& entry = Entry(*p);
    if (entry.inFreeStack)
        return;
    entry.inFreeStack = true;
    mFreeParticles.push_back(p);
    if (!entry.grouped && entry.list)
        entry.list->Remove(p);
}

void ParticleManager::Update()
{
    // The clock moves before the effects, so they see the time of this update.
    fClock += gUpdateTime;
    ++mUpdateCount;
    for (auto& set : mEffects) {
        for (auto it = set.begin(); it != set.end();) {
            Effect* effect = *it;
            if (!effect->Update()) {
                delete effect;
                // Erasing through the iterator yields the next element, so the walk goes on after
                // a removal.
                it = set.erase(it);
            } else {
                ++it;
            }
        }
    }
    // From here on old and current origin agree, so the view stands still between updates unless
    // SetOrigin is called again.
    fOldOriginX = fOriginX;
    fOldOriginY = fOriginY;
    fOldOriginZoom = fOriginZoom;
}

void ParticleManager::SetOrigin(float x, float y, float zoom)
{
    fOldOriginX = fOriginX;
    fOldOriginY = fOriginY;
    fOldOriginZoom = fOriginZoom;
    fOriginX = x;
    fOriginY = y;
    fOriginZoom = zoom;
}

void ParticleManager::SetScreenSize(int width, int height)
{
    mScreenWidth = width;
    mScreenHeight = height;
    fScreenCenterX = static_cast<float>(width) * 0.5f;
    fScreenCenterY = static_cast<float>(height) * 0.5f;
}

// The first call just records the reference point. Later calls move the effect's particles by the
// change since the previous call: (10, 5) followed by (13, 5) shifts them by (3, 0). Only the
// manager's own lists are walked, so grouped particles are not moved.
void ParticleManager::ShiftEffectParticles(float x, float y, Effect* effect)
{
    float dx = 0, dy = 0;
    if (bShiftStarted) {
        dx = x - fShiftX;
        dy = y - fShiftY;
    }
    bShiftStarted = true;
    fShiftX = x;
    fShiftY = y;
    if (dx == 0.0f && dy == 0.0f)
        return;
    for (auto& lists : mLists) {
        for (ParticleList& list : lists) {
            for (Particle* p = list.Front(); p; p = p->mListNext) {
                const Emitter* emitter = p->GetEmitter();
                if (!emitter || emitter->mParentEffect != effect)
                    continue;
                p->fX += dx;
                p->fY += dy;
                // The old values move by the same amount, otherwise the tween would smear the jump
                // over the next frames.
                p->fOldX += dx;
                p->fOldY += dy;
                p->fWorldX += dx;
                p->fWorldY += dy;
                p->fOldWorldX += dx;
                p->fOldWorldY += dy;
            }
        }
    }
}

void ParticleManager::DrawParticles(float tween, int layer)
{
    fTween = tween;
    // The origin is negated so that DrawParticle can add it. An old x of 100 and a current x of
    // 110 at tween 0.5 give -105.
    fTweenOriginX = -(fOldOriginX + (fOriginX - fOldOriginX) * tween);
    fTweenOriginY = -(fOldOriginY + (fOriginY - fOldOriginY) * tween);
    fTweenZoom = fOldOriginZoom + (fOriginZoom - fOldOriginZoom) * tween;

    // A layer outside the range, such as -1, selects all layers.
    int first = 0, last = mLayerCount - 1;
    if (layer >= 0 && layer < mLayerCount)
        first = last = layer;
    for (int l = first; l <= last; ++l)
        for (ParticleList& list : mLists[static_cast<size_t>(l)])
            for (Particle* p = list.Front(); p; p = p->mListNext) {
                if (p->mListNext) // scattered in the pool: fetch the next one early
                    for (size_t offset = 0; offset < sizeof(Particle); offset += 64)
                        __builtin_prefetch(reinterpret_cast<const char*>(p->mListNext) + offset);
                DrawParticle(*p);
            }

    for (auto& set : mEffects)
        for (Effect* effect : set)
            DrawGroupedParticles(*effect);
}

void ParticleManager::DrawGroupedParticles(Effect& effect)
{
    for (ParticleList& list : effect.mGroupedParticles) {
        for (Particle* p = list.Front(); p; p = p->mListNext) {
            DrawParticle(*p);
            // A particle's children are sub-effect instances with grouped lists of their own, so
            // they are drawn right after the particle that carries them.
            for (Entity* sub = p->FirstChild(); sub; sub = sub->NextSibling())
                DrawGroupedParticles(*static_cast<Effect*>(sub));
        }
    }
}

void ParticleManager::DrawParticle(Particle& p)
{
    const Emitter* emitter = p.GetEmitter();
    if (!emitter)
        return;
    if (p.fAge == 0.0f && !emitter->bSingleParticle)
        return; // not drawn in the update that spawned it
    const float t = fTween;
    float x = p.fOldWorldX + (p.fWorldX - p.fOldWorldX) * t;
    float y = p.fOldWorldY + (p.fWorldY - p.fOldWorldY) * t;
    // The origin lands in the middle of the screen. With x 105, a tweened origin of -105, zoom 2
    // and a centre of 400, this is 210 + 400 - 210 = 400.
    float screenX = fTweenZoom * x + fScreenCenterX + fTweenOriginX * fTweenZoom;
    float screenY = fTweenZoom * y + fScreenCenterY + fTweenOriginY * fTweenZoom;

    AnimImage* sprite = p.mSprite;
    if (!sprite)
        return;
    // The sizes of the emitter's shape were read once; another shape is asked.
    const bool emitterShape = sprite == emitter->mSprite;

    float handleX, handleY;
    if (emitter->bHandleCentered) {
        handleX = (emitterShape ? emitter->mShape.width : sprite->GetWidth()) * 0.5f;
        handleY = (emitterShape ? emitter->mShape.height : sprite->GetHeight()) * 0.5f;
    } else {
        handleX = static_cast<float>(p.mHandleX);
        handleY = static_cast<float>(p.mHandleY);
    }

    float rotation;
    if (!emitter->bAngleRelative) {
        rotation = p.fOldRotation + (p.fRotation - p.fOldRotation) * t;
    } else {
        float old = p.fOldWorldRotation;
        if (std::fabs(p.fWorldRotation - old) > 180.0f)
            old -= 360.0f;
        rotation = old + (p.fWorldRotation - old) * t;
    }

    float scaleX = p.fOldScaleX + (p.fScaleX - p.fOldScaleX) * t;
    float scaleY = p.fOldScaleY + (p.fScaleY - p.fOldScaleY) * t;
    float zoom = p.fOldZoom + (p.fZoom - p.fOldZoom) * t;
    if (zoom != 1.0f) {
        scaleX *= zoom;
        scaleY *= zoom;
    }
    scaleX *= fTweenZoom;
    scaleY *= fTweenZoom;

    float frame = p.fFrame;
    const int count = emitterShape ? emitter->mShape.frames : sprite->GetFramesCount();
    if (count <= 0) {
        frame = 0.0f; // no frames to choose from
    } else if (p.bAnimating) {
        // Wraps the blended frame into the range from 0 up to, but not including, the count. With
        // 8 frames, 9.5 becomes 1.5 and -1.5 becomes 6.5.
        float f = p.fOldFrame + (p.fFrame - p.fOldFrame) * t;
        // The fmod of an infinity or NaN is NaN, which the comparisons below would let through.
        if (!std::isfinite(f)) {
            frame = 0.0f;
        } else {
            float n = static_cast<float>(count);
            frame = std::fmod(f, n);
            if (f < 0.0f)
                frame = n + frame;
            // Needed for negative multiples of the count: -8 with 8 frames leaves a remainder of
            // zero, and adding the count gives 8, one past the last frame.
            if (frame >= n)
                frame = 0.0f;
        }
    }

    DrawSprite(sprite, screenX, screenY, frame, handleX, handleY, rotation, scaleX, scaleY, p.mRed, p.mGreen,
               p.mBlue, p.fAlpha, emitter->mAdditive == 1);
}

} // namespace Pfx
