#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Plates": eighteen plates of three colours on six stacks, moved one at a
// time (at most five on a stack) until every stack shows its colour order.
// Played while the flag CURTAIN_OPEN is set: a press takes the top plate of
// a stack, the next press or the release puts it on the stack 50 pixels up
// and left of the pointer; the plate then drops into place for a moment.
class CPlates : public CEventListener {
public:
    enum Colour { kGreen = 0, kRed = 1, kBlue = 2 };
    struct Stack {
        int x = 0, y = 0;          // place of the bottom plate (scene)
        std::vector<int> plates;   // colours from the bottom up
    };

    CPlates(McfFile* scene, PuzzleHost& host);
    ~CPlates() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    // Read-only views of what the player sees.
    const std::array<Stack, 6>& Stacks() const { return mStacks; }
    static const std::array<std::array<int, 3>, 6>& Targets();
    bool Solved() const { return bSolved; }
    bool Dropping() const { return bDropping; }
    int CarriedStack() const { return mCarriedStack; }

private:
    bool InPlay() const;
    void Press(int x, int y);
    int StackAt(int x, int y);
    McfObject* PlateObject(int colour) const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<Stack, 6> mStacks{};
    std::array<McfObject*, 3> mPlateObjects{};
    bool bSolved = false;
    int mCarriedStack = -1;
    int mCarriedIndex = -1;
    PuzzleKit::PointerPosition mPointer;
    bool bDropping = false;
    float fDropTime = 0;
    McfObject* mCloth = nullptr;
    McfObject* mStatic2 = nullptr;
};

} // namespace Kite
