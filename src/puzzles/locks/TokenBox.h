#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// One place-holder of the token box: a place on the ring (angle, offset 0)
// or on the bar (angle 0, offset -4..4), carrying a token or nothing.
struct TokenRecord {
    float angle = 0;
    float offset = 0;
    int homeAngle = 0, homeOffset = 0;
    float savedAngle = 0, savedOffset = 0;
    int screenX = 0, screenY = 0;
    int token = 0; // 0 empty, 1..4
};

// "TokenBox": tokens on a turning ring crossed by a sliding bar that leads
// into four locks. Dragging turns the ring or slides the bar; released,
// everything settles on the nearest places; every token home solves it.
class CTokenBox : public CEventListener {
public:
    static constexpr float kCentreX = 459, kCentreY = 302, kRadius = 138;

    CTokenBox(McfFile* scene, PuzzleHost& host);
    ~CTokenBox() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    void BuildSlots();

    bool Solved() const { return bSolved; }
    bool Dragging() const { return bDragging; }
    bool RingGrabbed() const { return bRingGrabbed; }
    const std::vector<TokenRecord>& Records() const { return mRecords; }
    // Every record on a 24-degree place and a whole offset.
    bool Settled() const;
    // The place of a record relative to the scene.
    static void PlaceOf(const TokenRecord& record, float& x, float& y);

private:
    bool Working() const;
    void DragStep();
    bool Settle(float hundredths);
    bool AllHome() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    std::vector<TokenRecord> mRecords;
    int mPointerX = 0, mPointerY = 0;
    std::array<McfObject*, 5> mPictures{};
    int mPreviousX = 0, mPreviousY = 0;
    bool bDragging = false;
    bool bRingGrabbed = false;
    float fLockSlide = 0;
    float fClickTimer = 0;
    std::array<McfObject*, 4> mLocks{};
    std::array<float, 4> mLockY{};
    McfObject* mTarget = nullptr;
};

} // namespace Kite
