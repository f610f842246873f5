#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// An object dragged along a track: the hidden picture "path" marks with
// its alpha where the object may go (above 128 open). The object follows
// the pointer at most 3 pixels per axis per move and keeps 6 pixels clear
// of the track's walls.
class MaskDragPuzzle : public CEventListener {
public:
    MaskDragPuzzle(McfFile* scene, PuzzleHost& host);

    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    McfObject* Held() const { return mHeld; }
    // The track's alpha test at a point of the scene.
    bool IsOpen(int x, int y) const;
    bool IsClear(int x, int y) const;

protected:
    // The point of the held object that the track tests.
    virtual void Probe(const McfObject* object, float& x, float& y) const = 0;
    // Takes the object under a press, or refuses it.
    virtual bool Take(McfObject* hit) = 0;
    virtual bool Accepting() const { return true; }
    // The goal test after each step.
    virtual void AfterStep() = 0;

    uint32_t TrackAlpha(int x, int y) const;
    void Step(int dx, int dy);
    void KeepClear();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mPath = nullptr;
    McfObject* mHeld = nullptr;
    int mLastX = 0, mLastY = 0;
};

// "CoinBox": coins slide along the track; a coin within 20 of (275, 275)
// fires "SOLVED_" with its name and is dropped. Never solved as a whole.
class CCoinBox : public MaskDragPuzzle {
public:
    CCoinBox(McfFile* scene, PuzzleHost& host);

protected:
    void Probe(const McfObject* object, float& x, float& y) const override;
    bool Take(McfObject* hit) override;
    void AfterStep() override;
};

// "Fishopen": the knob slides along the track until its probe point lies
// within 10 of (447, 436).
class CFishOpen : public MaskDragPuzzle {
public:
    CFishOpen(McfFile* scene, PuzzleHost& host);

    bool Solved() const { return bSolved; }

protected:
    void Probe(const McfObject* object, float& x, float& y) const override;
    bool Take(McfObject* hit) override;
    bool Accepting() const override { return !bSolved; }
    void AfterStep() override;

private:
    bool bSolved = false;
};

// "Trash": loose objects moved freely within the circle of 205 around
// (275, 275); no end of its own.
class CTrashPuzzle : public CEventListener {
public:
    CTrashPuzzle(McfFile* scene, PuzzleHost& host);

    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    McfObject* Held() const { return mHeld; }

private:
    PuzzleKit::ActionFiring mFiring;
    McfObject* mHeld = nullptr;
    int mLastX = 0, mLastY = 0;
};

// "Trash1": objects carried with the pointer, drawn by the puzzle inside
// the 640 x 480 picture while carried; "CIRCLE_3" and "LOG" stay put.
class CTrash1Puzzle : public CEventListener {
public:
    CTrash1Puzzle(McfFile* scene, PuzzleHost& host);

    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    McfObject* Held() const { return mHeld; }

private:
    void LetGo();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mHeld = nullptr;
    int mLastX = 0, mLastY = 0;
};

} // namespace Kite
