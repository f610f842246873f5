#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/CluePicture.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Monkeys": skip and hint support for a screen scripted in its scene: the
// clue picture "Monkeys_hint" while the flags MONKEYS and MONKEY_HAND are
// set, skippable while "B_1_2" is not marked invisible.
class CMonkeys : public CEventListener {
public:
    CMonkeys(McfFile* scene, PuzzleHost& host);
    ~CMonkeys() override;

    void DrawOverlay(DrawContext* dc) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }

private:
    PuzzleHost& mHost;
    bool bSolved = false;
    PuzzleKit::CluePicture mHint{"Monkeys_hint"};
    McfObject* mKey = nullptr; // "B_1_2"
};

} // namespace Kite
