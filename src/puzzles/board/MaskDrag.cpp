/*
 * Moves scene objects with the mouse under three sets of rules: along a masked track, inside a
 * circle, or freely. MaskDragPuzzle runs the track drag, where MouseDown offers the hit object to
 * Take and MouseMove calls Step, KeepClear and AfterStep in that order; CCoinBox and CFishOpen
 * supply the probe point, the choice of object and the goal. CTrashPuzzle and CTrash1Puzzle stand
 * apart with handlers of their own. In all of them mHeld is the object being carried, and null
 * means none.
 */
#include "puzzles/board/MaskDrag.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

// ---------------------------------------------------------------- track

MaskDragPuzzle::MaskDragPuzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1201, scene), mHost(host), mFiring(host)
{
    mPath = FindPiece(scene, "path");
}

uint32_t MaskDragPuzzle::TrackAlpha(int x, int y) const
{
    if (!mPath || !mScene)
        return 0;
    return ObjectAlphaAt(mPath, x, y, PictureOf(mScene, mPath), mScene, false);
}

// The two tests differ only at alpha 128, which KeepClear counts as clear but Step does not enter.
// Without a path picture the alpha is 0 and nothing is open.
bool MaskDragPuzzle::IsOpen(int x, int y) const { return TrackAlpha(x, y) > 128; }
bool MaskDragPuzzle::IsClear(int x, int y) const { return TrackAlpha(x, y) >= 128; }

void MaskDragPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || mHeld || !Accepting())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (hit && Take(hit))
        mHeld = hit;
}

void MaskDragPuzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    // A faster pointer is not caught up with: a move from 100 to 110 yields 3, and the other 7 are
    // lost because mLastX takes the new position. The last position is updated even with nothing
    // held, so a drag starts from a current one.
    const int dx = std::clamp(x - mLastX, -3, 3);
    const int dy = std::clamp(y - mLastY, -3, 3);
    mLastX = x;
    mLastY = y;
    if (!mHeld)
        return;
    Step(dx, dy);
    KeepClear();
    // Must come last, since a reached goal clears mHeld, which Step and KeepClear use without a
    // test.
    AfterStep();
}

void MaskDragPuzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    mHeld = nullptr;
}

// Tries the full move, then x alone, then y alone, which lets the object slide along a wall
// instead of sticking to it. If none of the three is open it stays put.
void MaskDragPuzzle::Step(int dx, int dy)
{
    float px, py;
    Probe(mHeld, px, py);
    const int x = TruncToInt(px), y = TruncToInt(py);
    if (IsOpen(x + dx, y + dy)) {
        mHeld->fX += dx;
        mHeld->fY += dy;
    } else if (IsOpen(x + dx, y)) {
        mHeld->fX += dx;
    } else if (IsOpen(x, y + dy)) {
        mHeld->fY += dy;
    }
}

void MaskDragPuzzle::KeepClear()
{
    // Left, right, up, down: count the clear pixels from the probe point
    // (at most 7) and move away from a wall closer than 6.
    static constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kDirections) {
        // Probed anew for each direction because the pass before may have moved the object.
        float px, py;
        Probe(mHeld, px, py);
        const int x = TruncToInt(px), y = TruncToInt(py);
        int clear = 0;
        while (clear < 7 && IsClear(x + d[0] * clear, y + d[1] * clear))
            ++clear;
        // With 4 clear pixels on the left the object moves 2 to the right. A full count of 7 moves
        // it 1 toward that side; when both sides are open the two passes cancel out.
        mHeld->fX -= static_cast<float>(d[0] * (6 - clear));
        mHeld->fY -= static_cast<float>(d[1] * (6 - clear));
    }
}

// ---------------------------------------------------------------- CCoinBox

CCoinBox::CCoinBox(McfFile* scene, PuzzleHost& host) : MaskDragPuzzle(scene, host)
{
    if (mPath)
        mPath->bHidden = true;
}

void CCoinBox::Probe(const McfObject* object, float& x, float& y) const
{
    x = object->fX;
    y = object->fY;
}

bool CCoinBox::Take(McfObject* /*hit*/)
{
    mHost.PlaySound("coin_slide");
    return true;
}

void CCoinBox::AfterStep()
{
    const float dx = mHeld->fX - 275, dy = mHeld->fY - 275;
    // Strictly within 20: offsets of 12 and 15 give 369 and count, 12 and 16 give 400 and do not.
    // The coin is let go before the action fires, and a local pointer keeps its name within reach.
    if (dx * dx + dy * dy < 400) {
        McfObject* coin = mHeld;
        mHeld = nullptr;
        mFiring.Fire(SolvedActionFor(coin->mName));
    }
}

// ---------------------------------------------------------------- CFishOpen

CFishOpen::CFishOpen(McfFile* scene, PuzzleHost& host) : MaskDragPuzzle(scene, host) {}

// The track is tested 20 left of and 10 above the object's position, so the goal at (447, 436) is
// met with the knob itself around (467, 446).
void CFishOpen::Probe(const McfObject* object, float& x, float& y) const
{
    x = object->fX - 20;
    y = object->fY - 10;
}

bool CFishOpen::Take(McfObject* hit)
{
    if (!NameIs(hit, "knob"))
        return false;
    mHost.PlaySound("wood_slide");
    return true;
}

void CFishOpen::AfterStep()
{
    float x, y;
    Probe(mHeld, x, y);
    const float dx = x - 447, dy = y - 436;
    if (dx * dx + dy * dy < 100) {
        // Set before firing; from here on Accepting refuses new presses.
        bSolved = true;
        mHeld = nullptr;
        mFiring.Fire("SOLVED");
    }
}

// ---------------------------------------------------------------- CTrashPuzzle

CTrashPuzzle::CTrashPuzzle(McfFile* scene, PuzzleHost& host) : CEventListener(1201, scene), mFiring(host) {}

void CTrashPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // A press while something is held drops it, so an object still carried at the next press is
    // not swapped for another.
    if (mHeld)
        mHeld = nullptr;
    else
        mHeld = ObjectAt(mScene, x, y);
}

void CTrashPuzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mLastX = x;
    mLastY = y;
    if (!mHeld)
        return;
    // The object's position goes straight to the pointer, without keeping the distance to the
    // point where it was gripped.
    mHeld->fX = x - mScene->fOffsetX;
    mHeld->fY = y - mScene->fOffsetY;
    const double dx = mHeld->fX - 275.0, dy = mHeld->fY - 275.0;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Pulls the object back onto the circle along the line to the centre: a pointer at (685, 275)
    // is 410 away and gives (480, 275). The division is reached only with a distance above 205, so
    // never with 0.
    if (distance > 205) {
        mHeld->fX = static_cast<float>(275.0 + dx * 205.0 / distance);
        mHeld->fY = static_cast<float>(275.0 + dy * 205.0 / distance);
    }
    if (mHeld->fAlpha < 255)
        mHeld = nullptr;
}

void CTrashPuzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    mHeld = nullptr;
}

void CTrashPuzzle::Draw(DrawContext* dc) { DrawPiece(dc, mHeld); }

// ---------------------------------------------------------------- CTrash1Puzzle

CTrash1Puzzle::CTrash1Puzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1201, scene), mHost(host), mFiring(host)
{
}

// Both ways of dropping go through here, because the object would stay invisible if mHeld were
// cleared alone.
void CTrash1Puzzle::LetGo()
{
    if (mHeld)
        mHeld->bInvisible = false;
    mHeld = nullptr;
}

void CTrash1Puzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Taken at the press so that the first move adds only the distance since then, which keeps the
    // object's offset from the pointer.
    mLastX = x;
    mLastY = y;
    if (mHeld) {
        LetGo();
        mHost.PlaySound("wood_click");
        return;
    }
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || NameIs(hit, "CIRCLE_3") || NameIs(hit, "LOG"))
        return;
    mHeld = hit;
    // Keeps the scene's own picture of the object out of sight while Draw paints it.
    hit->bInvisible = true;
    mHost.PlaySound("wood_click");
}

void CTrash1Puzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    if (mHeld) {
        mHeld->fX += static_cast<float>(x - mLastX);
        mHeld->fY += static_cast<float>(y - mLastY);
    }
    mLastX = x;
    mLastY = y;
}

void CTrash1Puzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    LetGo();
}

void CTrash1Puzzle::Draw(DrawContext* dc)
{
    if (!mHeld)
        return;
    // The clip has to stay in scope until DrawPiece is done.
    SceneClip clip(dc, mScene, mHost);
    DrawPiece(dc, mHeld);
}

} // namespace Kite
