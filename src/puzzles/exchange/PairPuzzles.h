#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

namespace PuzzleKit {

// The matching of the two pair puzzles: objects "<prefix><n>-1" and
// "<prefix><n>-2" belong together; two clicks on the members of one pair
// hide both. A pair whose member the scene lacks counts as hidden, so the
// rest can still be finished.
class PairMatching {
public:
    struct Style {
        const char* prefix; // "Fish_"
        int pairs;          // 9
        const char* letter; // the first letter a counted click needs
        const char* sound;
        bool hideShadows;
    };

    PairMatching(McfFile* scene, const Style& style);

    // A click at a point of the logical screen; answers true when it hid
    // the last pair (the selection has then ended).
    bool Click(int x, int y, PuzzleHost& host);
    // Every member hidden (with its shadow where the style says so) and
    // the selection ended.
    void HideAll();
    int HiddenPairs() const;

    int Selected() const { return mSelected; }
    int Pairs() const { return mStyle.pairs; }
    // The list positions of pair n's members (1-based n), -1 when missing.
    int Member(int n, int which) const;

private:
    void Hide(int listPosition);

    McfFile* mScene;
    Style mStyle;
    std::vector<int> mFirst, mSecond;
    int mSelected = -1; // list position
};

} // namespace PuzzleKit

// "HooksPair": nine pairs of fish on hooks, "Fish_<n>-1" and "Fish_<n>-2",
// hidden with their shadows when matched.
class CHooksPair : public CEventListener {
public:
    CHooksPair(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mPairs.Selected(); }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::PairMatching mPairs;
};

// "StonesPair": seventeen pairs of stones, "Stone_<n>-1" and "Stone_<n>-2";
// skippable and explained only while the object "NORASP" is shown.
class CStonesPair : public CEventListener {
public:
    CStonesPair(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mPairs.Selected(); }

private:
    bool RaspShown() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::PairMatching mPairs;
    McfObject* mRasp = nullptr;
};

} // namespace Kite
