/*
 * Gives ring puzzles their dragging, settling and start angles. The constructor collects the
 * pieces from the scene and turns those standing at 0 away from it. The mouse methods hand a piece
 * to mDrag and call AfterTurn, where a derived puzzle can react. StartUpdate and Settle are
 * separate steps for the derived update: the first lowers the sound timer that the second tests.
 * The pieces are plain pointers to objects the scene owns.
 */
#include "puzzles/turning/TurningRings.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

bool SettleAngle(float& angle, float step, float half, float elapsed, bool skip)
{
    float d = angle;
    // Written as a negation so that a NaN, which fails both comparisons, is wrapped too.
    if (!(d >= 0 && d < 360))
        d = angle = WrapAngle(d);
    // The step below the angle: with steps of 30, 47 gives 30. If half is 15, 47 lies above 45 and
    // turns up to 60, while 44 turns down to 30.
    const float e = skip ? 0.0f : static_cast<float>(TruncToInt(d / step)) * step;
    if (d == e)
        return false;
    if ((e < d && d <= e + half) || skip) {
        const float next = d - elapsed;
        if (next < e) {
            angle = WrapAngle(e);
            return true;
        }
        angle = next;
        return false;
    }
    if (e + half < d && d < e + step) {
        const float next = d + elapsed;
        if (next > e + step) {
            // The step above may be 360, which has to become 0 for AllAtZero and AllSameAngle to
            // recognise it: with steps of 30, 350 settles there.
            angle = WrapAngle(e + step);
            return true;
        }
        angle = next;
    }
    return false;
}

CTurningRings::CTurningRings(McfFile* scene, PuzzleHost& host, const RingSettings& settings)
    : CEventListener(settings.kind, scene), mHost(host), mFiring(host), mSettings(settings)
{
    for (const auto& object : scene->mObjects) {
        const bool extra = settings.extra && NameIs(object.get(), settings.extra);
        if (!extra && !NameStartsWith(object.get(), settings.prefix))
            continue;
        object->bPiece = 1;
        mPieces.push_back(object.get());
    }
    if (mPieces.empty())
        LogSceneProblem(scene, std::string("no \"") + settings.prefix + "\" pieces for the puzzle");
    for (McfObject* piece : mPieces) {
        if (piece->fAngle != 0) {
            piece->fAngle = WrapAngle(piece->fAngle);
            continue;
        }
        // Draws again until the angle isn't 0. This needs at least two choices and a step other
        // than 0, or the loop doesn't end.
        while (piece->fAngle == 0)
            piece->fAngle = static_cast<float>(Rand() % settings.choices) * settings.step;
    }
}

void CTurningRings::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || mDrag.Piece())
        return;
    McfObject* hit = ObjectAt(mScene, x, y, mSettings.square, mSettings.threshold);
    const bool piece = hit && hit->bPiece && std::find(mPieces.begin(), mPieces.end(), hit) != mPieces.end();
    // A press on a piece that can't be grabbed does nothing; PressBeside is for presses that hit
    // no piece of this puzzle.
    if (piece && !RefusesGrab()) {
        mDrag.Grab(hit, mScene, x, y);
        return;
    }
    if (!piece)
        PressBeside(x, y);
}

void CTurningRings::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || bSolved || !mDrag.Piece())
        return;
    mDrag.Move(mScene, x, y);
    AfterTurn();
}

void CTurningRings::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (mDrag.Release())
        AfterTurn();
}

void CTurningRings::StartUpdate(float elapsed)
{
    fSoundTimer -= elapsed * 0.01f;
    // The held piece is left out, since its angle belongs to the drag until it is released.
    for (McfObject* piece : mPieces)
        if (piece != mDrag.Piece() && !(piece->fAngle >= 0 && piece->fAngle < 360))
            piece->fAngle = WrapAngle(piece->fAngle);
}

void CTurningRings::Settle(float elapsed, bool skip)
{
    bool arrived = false;
    // The |= evaluates its right side even after an arrival, so the remaining pieces still move in
    // this pass. A held piece isn't left out here.
    for (McfObject* piece : mPieces)
        arrived |= SettleAngle(piece->fAngle, mSettings.step, mSettings.half, elapsed, skip);
    if (arrived && fSoundTimer < 0) {
        fSoundTimer = 1;
        mHost.PlaySound(mSettings.sound);
    }
}

bool CTurningRings::AllSameAngle() const
{
    // Exact comparison works because pieces settled on the same step get the same computed value.
    // With no pieces the answer is true, and front() isn't called.
    return std::all_of(mPieces.begin(), mPieces.end(),
                       [&](const McfObject* p) { return p->fAngle == mPieces.front()->fAngle; });
}

bool CTurningRings::AllAtZero() const
{
    return std::all_of(mPieces.begin(), mPieces.end(), [](const McfObject* p) { return p->fAngle == 0; });
}

} // namespace Kite
