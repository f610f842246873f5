#pragma once
#include "scene/McfFx.h"
#include "scene/SimpleEmitter.h"

#include <memory>

namespace Kite {
class Image;
}

// "vial": the potion vial of the game, driven by story flags. While the
// ingredients put in ("VIAL_USED_1" to "VIAL_USED_5") match the recipe (the
// first of "VIAL_COMPONENTS_1" to "VIAL_COMPONENTS_5") it mixes: it jitters,
// glows after a second, drifts to the centre of the screen after two and
// after seven runs the global item "VIAL"'s action "FINISH_SPELL". Sparkles
// rise inside it while ingredients are in, drawn, with the recipe image,
// while "VIAL_RECIPE" is set; "VIAL_SHAKE" makes it jitter for half a second.

// The glow of the ready potion: a flare of drifting colour behind the vial
// and particles circling it. Driven by the vial's own calls.
class CFxVialReady : public Kite::McfFx {
public:
    explicit CFxVialReady(McfObject* object);
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
    float fTime = 0;
    float fRed = 0, fGreen = 0, fBlue = 0;
};

class CFxVial : public Kite::McfFx {
public:
    explicit CFxVial(McfObject* object);
    ~CFxVial() override;
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
    float fMixTime = 0;
    std::unique_ptr<Kite::Image> mDustImage;
    std::unique_ptr<Kite::Image> mRecipeImage;
    bool bRecipe = false;
    int mComponents = 0;
    int mUsed = 0;
    float fShake = 0;
    std::unique_ptr<CFxVialReady> mReady;

private:
    // The jitter is applied for the object's own draw only: it is taken back
    // after the sprite (or at the next update or draw when the object draw
    // stopped early), unless something else moved the object meanwhile.
    void RemoveJitter();
    bool bJitterApplied = false;
    float fJitterBaseX = 0, fJitterX = 0;
};
