#pragma once
#include "effects/BoltSpline.h"
#include "effects/EventListener.h"
#include "scene/McfFx.h"

#include <memory>
#include <vector>

class CFxBurn;

// One energy bolt: waits while its life is 1 or more, then grows from its
// source along a bent curve to its target in five flickering strands with
// coloured glows, and fades out as its life runs to 0. Driven directly by
// the "energyhit" effect, never registered with the screen manager.
class C01Kingdom : public Kite::CEventListener {
public:
    C01Kingdom() : CEventListener(1001, nullptr) {}
    ~C01Kingdom() override;
    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;

    float fLife = 0;
    int mTargetX = 0, mTargetY = 0;
    int mSourceX = 280, mSourceY = 239;
    int mRed = 0, mGreen = 0, mBlue = 0;
    std::unique_ptr<BoltSpline> mSpline; // made at the first draw
};

// Segments of a bolt of that length in pixels: one per 20 pixels, none for
// 10 pixels or less, and at most kMaxBoltSegments (4000 pixels, three
// screens wide; a longer bolt takes longer segments).
inline constexpr int kMaxBoltSegments = 200;
int BoltSegments(float length);

// "energyhit": bolts from a point of the screen to the object (or to given
// points), then a flame on the object.
class CFxRoyalAmulet : public Kite::McfFx {
public:
    explicit CFxRoyalAmulet(McfObject* object);
    ~CFxRoyalAmulet() override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "noburn", "green", "energyhit", "#speed", "!x,y", "^x,y", "$x1,y1,x2,y2".
    void Command(const std::string& text) override;

    // Fires count bolts from the source to the target, or without a target
    // to random opaque points of the object.
    void Fire(float sourceX, float sourceY, int count, const int* target);

    std::vector<std::unique_ptr<C01Kingdom>> mBolts; // in firing order, kept when spent
    std::unique_ptr<CFxBurn> mBurn;
    float fNextLife = 1.0f;
    float fSpeed = 1.0f;
    bool bGreen = false;
    bool bBurn = true;
};
