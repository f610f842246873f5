#pragma once
#include "effects/EventListener.h"
#include "puzzles/exchange/GlidingTokens.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "TokenSwap": eight tokens "1" to "8" on a ring, playable while the
// object "No_Circle" is hidden. Two clicks exchange the places the tokens
// glide to; starts with the pairs 1-8, 2-7, 3-6 and 4-5 exchanged. Fires
// SOLVED at every update while all tokens are home.
class CTokenSwap : public CEventListener {
public:
    CTokenSwap(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mTokens.Selected(); }

private:
    bool CircleShown() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::GlidingTokens mTokens;
    McfObject* mNoCircle = nullptr;
};

// "TokenSwap2": eleven tokens "1" to "11", scrambled by eleven random
// exchanges; otherwise like "TokenSwap" without its circle, and it cannot
// be skipped.
class CTokenSwap2 : public CEventListener {
public:
    CTokenSwap2(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mTokens.Selected(); }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::GlidingTokens mTokens;
};

} // namespace Kite
