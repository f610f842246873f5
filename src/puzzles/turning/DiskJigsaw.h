#pragma once
#include "puzzles/turning/TurningRings.h"

#include <string>

namespace Kite {

// "diskjigsaw": concentric rings ("RING...") of a picture in 30-degree
// steps. Once they all stand at one angle they take no more grabs and turn
// down together to 0, where SOLVED fires.
class CDiskJigsaw : public CTurningRings {
public:
    CDiskJigsaw(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    bool CanSkip() override { return !bSolved; }
    bool Skip() override;
    std::string GetInstructions() override;

    bool Aligned() const { return bAligned; }
    bool SkipRequested() const { return bSkip; }

protected:
    bool RefusesGrab() const override { return bSolved || bAligned; }

private:
    bool bAligned = false;
    bool bSkip = false;
};

// "diskjigsaw1": three rings of symbols in 45-degree steps, drawn by the
// scene's script; objects named from the digit 1, 2 or 3 ride on the ring
// of that number, and the puzzle draws eight separators on each ring. Every
// new common angle fires "ANG<angle>"; it is never solved.
class CDiskJigsaw1 : public CTurningRings {
public:
    CDiskJigsaw1(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    bool CanSkip() override { return true; }
    bool Skip() override;
    std::string GetInstructions() override;

    bool Aligned() const { return bAligned; }

protected:
    bool RefusesGrab() const override { return false; }
    void AfterTurn() override { MoveFollowers(); }

private:
    void MoveFollowers();

    McfObject* mRings[3] = {nullptr, nullptr, nullptr};
    McfObject* mSeparator = nullptr;
    bool bAligned = false;
    bool bSkip = false;
};

} // namespace Kite
