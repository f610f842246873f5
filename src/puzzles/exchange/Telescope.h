#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "telescope": four arrow buttons ("UU", "DU", "RU", "LU"; pressed frames
// "UP", "DP", "RP", "LP") pan the large picture "WALL" behind the eyepiece
// while one is held, never uncovering the 640 x 480 view. Solved when the
// wall's centre comes within 100 pixels of (958, 367).
class CTelescope : public CEventListener {
public:
    enum Direction { kNone = -1, kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };

    CTelescope(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    bool Solved() const { return bSolved; }
    int Held() const { return mDirection; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    int mDirection = kNone;
    bool bSolved = false;
    McfObject* mWall = nullptr;
};

} // namespace Kite
