/*
 * Eases a speed toward 10 and adds it to a position kept within 0 to 800, which Draw writes
 * negated into the scene's vertical offset.
 */
#include "puzzles/controllers/VScroll.h"

#include "scene/McfFile.h"

#include <algorithm>

namespace Kite {

CVScroll::CVScroll(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mFiring(host) {}

void CVScroll::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fSpeed = std::clamp(fSpeed + (10 - fSpeed) * elapsed, -10.0f, 10.0f);
    fPosition = std::clamp(fPosition + fSpeed * elapsed, 0.0f, 800.0f);
}

void CVScroll::Draw(DrawContext* /*dc*/) { mScene->fOffsetY = -fPosition; }

} // namespace Kite
