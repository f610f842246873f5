#pragma once
#include "puzzles/turning/TurningRings.h"
#include "puzzles/kit/CluePicture.h"

#include <array>

namespace Kite {

// "radio": three tuning disks ("DISK_1" to "DISK_3", locked) turned through
// the "HANDLE" in 36-degree steps. A press on a disk selects it; dragging
// the handle then turns the selected disk with it. Solved when the disks
// show the combination.
class CRadio : public CTurningRings {
public:
    static constexpr std::array<int, 3> kCombination{108, 252, 36};

    CRadio(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void DrawOverlay(DrawContext* dc) override;

    int Selected() const { return mSelected; }

protected:
    bool RefusesGrab() const override { return bSolved || mSelected == 0; }
    void PressBeside(int x, int y) override;

private:
    McfObject* mDisks[3] = {nullptr, nullptr, nullptr};
    McfObject* mHandle = nullptr;
    int mSelected = 0;
    float fLastHandle = 0;
    PuzzleKit::CluePicture mClue{"Calendar_hint"};
};

} // namespace Kite
