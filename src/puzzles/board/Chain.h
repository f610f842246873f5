#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "chain": a key on a chain dragged through a winding channel from its
// start at (113, 36) to the far end, never more than 17 from the channel's
// centre line.
class CChain : public CEventListener {
public:
    struct PathStep {
        float angle;  // degrees, 0 right, 90 down
        float length;
    };
    struct Point {
        int x, y;
    };
    static constexpr int kStartX = 113, kStartY = 36;
    static constexpr float kTotal = 3596;

    CChain(McfFile* scene, PuzzleHost& host);
    ~CChain() override;

    void Update(float elapsed) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override { return !bSolved; }
    std::string GetInstructions() override;

    // The nearest point of the path to a point of the scene: its distance,
    // and the distance along the path there.
    void Nearest(int x, int y, float& distance, float& along) const;
    // The step whose span along the path holds s, or -1.
    int StepAt(float along) const;
    const std::vector<PathStep>& Steps() const { return mSteps; }
    const std::vector<Point>& Corners() const { return mCorners; }
    bool Dragging() const { return bDragging; }
    bool Solved() const { return bSolved; }
    float LastDistance() const { return fLast; }
    float TargetAngle() const { return fTarget; }

private:
    void ResetKey();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mTop = nullptr;
    McfObject* mBottom = nullptr;
    std::vector<PathStep> mSteps;
    std::vector<Point> mCorners;
    bool bDragging = false;
    bool bSolved = false;
    float fLast = 0;
    float fTarget = 0;
};

// "ChainMove": keeps the hanging "CHAIN" pulled up to -70, rising at 200
// a second whenever the script lowers it.
class CChainMove : public CEventListener {
public:
    CChainMove(McfFile* scene, PuzzleHost& host);
    void Update(float elapsed) override;

private:
    PuzzleKit::ActionFiring mFiring;
    McfObject* mChain = nullptr;
};

} // namespace Kite
