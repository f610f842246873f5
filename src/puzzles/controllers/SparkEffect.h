#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <memory>

class SimpleEmitter;

struct McfObject;

namespace Kite {

class PuzzleHost;

// "02_corridor_spark": blue sparks from an open fuse box, ten a second at
// (790, 235), shown while the flag FUSE_SET is clear and the object
// "STATIC_FuseBoxe_Closed" is hidden.
class CSparkEffect : public CEventListener {
public:
    CSparkEffect(McfFile* scene, PuzzleHost& host);
    ~CSparkEffect() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;

    const SimpleEmitter& Sparks() const { return *mSparks; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::unique_ptr<SimpleEmitter> mSparks;
    float fSpawnTimer = 0;
    McfObject* mClosedBox = nullptr;
};

} // namespace Kite
