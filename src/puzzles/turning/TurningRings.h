#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"
#include "puzzles/kit/Turning.h"

#include <string_view>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// One settling pass on an angle: a piece left between two steps of S
// degrees turns, one degree per hundredth of a second, to the step below
// when it stands at most H above it and to the step above otherwise; with
// the skip request it turns down to 0. An angle outside [0, 360) (a saved
// or scripted 1e9, a NaN) is first brought into it. Answers true when the
// piece arrived on its step in this pass; a piece exactly on a step stays.
bool SettleAngle(float& angle, float step, float half, float elapsed, bool skip);

// What sets one ring puzzle apart from the others.
struct RingSettings {
    int kind;
    const char* prefix;    // the pieces: names beginning with it
    const char* extra;     // one more piece by name (null: none)
    int choices;           // start angle (Rand() % choices) * step
    float step, half;      // settling steps
    const char* sound;     // played on arrival, at most once a second
    int square, threshold; // the hit test
};

// The shared body of the puzzles whose pieces are turned by dragging them
// round their centres and settle into fixed steps when let go.
class CTurningRings : public CEventListener {
public:
    CTurningRings(McfFile* scene, PuzzleHost& host, const RingSettings& settings);

    void MouseDown(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button) override;

    const std::vector<McfObject*>& Pieces() const { return mPieces; }
    McfObject* Grabbed() const { return mDrag.Piece(); }
    float GrabOffset() const { return mDrag.Offset(); }
    bool Solved() const { return bSolved; }

protected:
    // True while a press may not take a piece.
    virtual bool RefusesGrab() const { return bSolved; }
    // A press that took no piece (the radio selects disks with it).
    virtual void PressBeside(int /*x*/, int /*y*/) {}
    // After every turn of a grabbed piece.
    virtual void AfterTurn() {}

    // Start of every update: the sound timer falls, and angles a script or
    // a saved scene left outside [0, 360) are brought into it.
    void StartUpdate(float elapsed);
    // One settling pass over every piece; one sound for every arrival in
    // it, at most once a second.
    void Settle(float elapsed, bool skip);
    bool AllSameAngle() const;
    bool AllAtZero() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    RingSettings mSettings;
    std::vector<McfObject*> mPieces;
    PuzzleKit::DragTurn mDrag;
    float fSoundTimer = 0;
    bool bSolved = false;
};

} // namespace Kite
