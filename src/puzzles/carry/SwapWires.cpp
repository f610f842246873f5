/*
 * Runs two stages from the same presses: Press looks up the object under the pointer once and
 * passes it to the radar, the wires or both, as the scene flags allow. The wires' order is held
 * only in the positions of their scene objects, so an exchange swaps positions and the solution
 * test asks each wire whether it is at home. A carried wire is merely hidden at its old place
 * while Draw shows it at the pointer.
 */
#include "puzzles/carry/SwapWires.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/StartupFonts.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Sparks.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

namespace Kite {

using namespace PuzzleKit;

CSwapWires::CSwapWires(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mSparks(MakeSparkEmitter())
{
    for (int n = 1; n <= 19; ++n)
        mWires[n - 1] = FindPiece(scene, IndexedName("P", n));
    // Twenty random exchanges; a pair with a missing or locked wire is passed over. A wire that
    // ends up at home here is not locked until the first exchange in play.
    for (int i = 0; i < 20; ++i) {
        const int a = Rand() % 19 + 1;
        const int b = Rand() % 19 + 1;
        McfObject* first = mWires[a - 1];
        McfObject* second = mWires[b - 1];
        if (first && second && !first->IsLocked() && !second->IsLocked())
            SwapPositions(first, second);
    }
    mGlow = FindPiece(scene, "EFFECT_GLOW");
    SetHidden(mGlow, true);
}

CSwapWires::~CSwapWires() = default;

int CSwapWires::WireNumber(const McfObject* object) const { return IndexOfName(object, "P", 1, 19); }

void CSwapWires::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointer.Store(x, y);
}

void CSwapWires::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    Press(x, y);
}

void CSwapWires::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (mCarry.Active())
        Press(x, y);
}

// The lookup is shifted by 50 while a wire is carried, to match where Draw shows it.
void CSwapWires::Press(int x, int y)
{
    McfObject* hit = mCarry.Active() ? ObjectAt(mScene, x - 50, y - 50) : ObjectAt(mScene, x, y);
    if (mHost.IsFlagSet("HAVE_FREQ") && mHost.IsFlagSet("RADAR_FIXED") && !bTuned)
        PressRadar(hit);
    if (mHost.IsFlagSet("PLAY_SWAP_WIRES") && !bSolved)
        PressWires(hit);
}

void CSwapWires::PressRadar(McfObject* hit)
{
    if (NameIs(hit, "HANDLE_RIGHT") && !hit->bInvisible) {
        // Steps of 10 from 10 to 200, then round again. From the starting 80, seven presses reach
        // 150.
        mFrequency += 10;
        if (mFrequency > 200)
            mFrequency = 10;
        hit->fAngle -= 36;
        mHost.PlaySound("radar_button");
    } else if (NameIs(hit, "HANDLE_LEFT")) {
        // Runs 8, 16, 32, 64 and back to 8, with mRangeIndex going 0 to 3 in step. The start is 32
        // with index 2, so one press reaches 64.
        mRange *= 2;
        if (mRange == 128) {
            mRange = 8;
            mRangeIndex = 0;
        } else {
            ++mRangeIndex;
        }
        hit->fAngle -= 36;
        mHost.PlaySound("radar_button");
    }
    // Setting bTuned also stops Press from calling this method, so the dials stay on the target.
    if (!bTuned && mRange == kTargetRange && mFrequency == kTargetFrequency) {
        bTuned = true;
        mFiring.Fire("SOLVED2");
    }
}

// The wire's position was not changed while it was carried, so showing it again is enough.
void CSwapWires::PutCarriedBack()
{
    if (McfObject* wire = mCarry.Drop())
        wire->bHidden = false;
}

void CSwapWires::PressWires(McfObject* hit)
{
    // A press on nothing cancels the carry, whereas a press on something that is no wire leaves
    // the wire in the hand.
    if (!hit) {
        PutCarriedBack();
        return;
    }
    if (WireNumber(hit) < 0) {
        // Only "P1" to "P19" are wires; other names beginning with 'P' are
        // scenery.
        if (NameStartsWith(hit, "P"))
            LogSceneProblem(mScene, "\"" + hit->mName + "\" begins like a wire but is none");
        return;
    }
    if (!mCarry.Active()) {
        mCarry.Take(hit, hit->mIndex);
        hit->bHidden = true;
        return;
    }
    McfObject* carried = mCarry.Piece();
    carried->bHidden = false;
    // A locked wire is not moved, but the sound and sparks still come and the hand is emptied.
    if (!hit->IsLocked() && !carried->IsLocked())
        SwapPositions(hit, carried);
    mHost.PlaySound("SPARK");
    // Sparks come after the exchange, because their colour depends on the new places: green at
    // home, red elsewhere.
    Spark(hit);
    Spark(carried);
    mCarry.Drop();
    // Locked wires are counted again each time, so the total is always that of the whole board.
    // Missing wires do not count, so all nineteen must be there.
    int home = 0;
    for (McfObject* wire : mWires) {
        if (wire && IsAtHome(wire)) {
            Lock(wire);
            ++home;
        }
    }
    if (home == 19) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CSwapWires::Spark(const McfObject* wire)
{
    const SparkColour colour = IsAtHome(wire) ? SparkColour{100, 255, 100} : SparkColour{255, 100, 100};
    // The scene offset is added because the wire's position is in scene coordinates.
    SparkBurst(*mSparks, wire->fX + mScene->fOffsetX, wire->fY + mScene->fOffsetY, 20, 20.0f, 15.0f, colour);
}

void CSwapWires::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    UpdateSparks(*mSparks, elapsed);
}

void CSwapWires::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    const int sx = TruncToInt(mScene->fOffsetX), sy = TruncToInt(mScene->fOffsetY);
    if (gMedFont && dc->SetFont(gMedFont)) {
        dc->SetColor(Color(0, 0, 0, (mScene->mAlpha * 3 / 2) % 256));
        dc->DrawString(FormatString("%d", mRange), sx + 114, sy + 58);
        dc->DrawString(FormatString("%d", mFrequency), sx + 533, sy + 58);
    }
    if (McfObject* wire = mCarry.Piece()) {
        SceneClip clip(dc, mScene, mHost);
        // The wire must keep its own position, which the coming exchange hands to the other wire.
        DrawPieceAtThenBack(dc, wire, mPointer.x - mScene->fOffsetX - 50, mPointer.y - mScene->fOffsetY - 50);
    }
    DrawSparks(dc, *mSparks, mScene);
    DrawPiece(dc, mGlow);
}

// Draws nothing itself but sets up the two map objects: MAP when both dials are on target,
// MAP_EMPTY otherwise. A frequency of 80 turns the one shown to -30 and 150 to 40; range 64, index
// 3, gives it a horizontal scale of 75.
void CSwapWires::DrawUnderPanel(DrawContext* /*dc*/)
{
    if (!mHost.IsFlagSet("RADAR_FIXED"))
        return;
    McfObject* map = FindPiece(mScene, "MAP");
    McfObject* empty = FindPiece(mScene, "MAP_EMPTY");
    const bool onTarget = mRange == kTargetRange && mFrequency == kTargetFrequency;
    McfObject* shown = onTarget ? map : empty;
    HideObject(onTarget ? empty : map, false);
    ShowObject(shown, false);
    if (shown) {
        shown->fAngle = static_cast<float>(mFrequency - 110);
        shown->fScaleX = static_cast<float>(mRangeScale[static_cast<size_t>(mRangeIndex)]);
    }
}

void CSwapWires::DrawOverlay(DrawContext* dc)
{
    if (mHost.IsFlagSet("HAVE_FREQ") && mHost.IsFlagSet("RADAR_FIXED"))
        mHint.Draw(dc, mScene, mHost);
}

// Only the wires can be skipped, not the radar.
bool CSwapWires::CanSkip() { return mHost.IsFlagSet("PLAY_SWAP_WIRES") && !bSolved; }

bool CSwapWires::Skip()
{
    // A wire in the hand goes back first, shown, so that it is not saved
    // hidden.
    PutCarriedBack();
    // The wires are not locked here; this flag keeps further presses away from them.
    bSolved = true;
    for (McfObject* wire : mWires) {
        if (wire) {
            wire->fX = wire->fHomeX;
            wire->fY = wire->fHomeY;
        }
    }
    return false;
}

std::string CSwapWires::GetInstructions()
{
    if (bSolved || !mHost.IsFlagSet("PLAY_SWAP_WIRES"))
        return std::string();
    return mHost.GetString("SWAP_WIRES_INSTRUCTIONS");
}

} // namespace Kite
