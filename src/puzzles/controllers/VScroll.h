#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "VScroll": a scene scrolled vertically; the position eases toward 800
// and the scene is drawn shifted up by it.
class CVScroll : public CEventListener {
public:
    CVScroll(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;

    float Position() const { return fPosition; }

private:
    PuzzleKit::ActionFiring mFiring;
    float fPosition = 800;
    float fSpeed = 0;
};

} // namespace Kite
