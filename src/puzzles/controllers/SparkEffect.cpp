/*
 * Keeps a spark emitter running in Update and decides in Draw whether it is seen. Sparks age and
 * spawn even while Draw shows nothing, so some can already be in flight when the conditions are
 * met.
 */
#include "puzzles/controllers/SparkEffect.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Sparks.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

namespace Kite {

using namespace PuzzleKit;

CSparkEffect::CSparkEffect(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mSparks(MakeSparkEmitter()),
      mClosedBox(FindPiece(scene, "STATIC_FuseBoxe_Closed"))
{
}

CSparkEffect::~CSparkEffect() = default;

void CSparkEffect::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    UpdateSparks(*mSparks, elapsed);
    fSpawnTimer -= Seconds(elapsed);
    if (fSpawnTimer > 0)
        return;
    // The timer is set anew, not added to, so one update makes at most one spark.
    fSpawnTimer = 0.1f;
    AddSpark(*mSparks, 790 + mScene->fOffsetX, 235 + mScene->fOffsetY, 0, 15, SparkColour{100, 100, 255}, 50);
}

void CSparkEffect::Draw(DrawContext* dc)
{
    if (!mHost.IsFlagSet("FUSE_SET") && IsHidden(mClosedBox))
        DrawSparks(dc, *mSparks, mScene);
}

} // namespace Kite
