#pragma once
#include "effects/EventListener.h"
#include "puzzles/exchange/GreySwap.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "BookSwap": five books "1" to "5" on a shelf. Two clicks exchange the
// places (x) of two books; the selected book is bright, the others grey.
// Starts with book 1 and 5, 2 and 4 exchanged.
class CBookSwap : public CEventListener {
public:
    CBookSwap(McfFile* scene, PuzzleHost& host);

    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mSwap.Selected(); }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    PuzzleKit::GreySwap mSwap;
};

// "elock": six bars "1" to "6" of a lock, exchanged by their heights (y)
// while the door "DOOR_CLOSED" is hidden. Starts with bars 1 and 6, 2 and
// 5, 3 and 4 exchanged.
class CELock : public CEventListener {
public:
    CELock(McfFile* scene, PuzzleHost& host);

    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mSwap.Selected(); }

private:
    bool DoorClosed() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    PuzzleKit::GreySwap mSwap;
    McfObject* mDoor = nullptr;
};

} // namespace Kite
