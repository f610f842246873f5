#pragma once
#include "scene/McfFx.h"

// "roots": the object's sprite drawn as a mesh of textured triangles whose
// corners wave.
class CFxRoots : public Kite::McfFx {
public:
    explicit CFxRoots(McfObject* object) : McfFx(object) {}
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "SPEED<n>", "SCALE<n>", "SUBDIV<n>", "EDGE", "FADE".
    void Command(const std::string& text) override;

    float fWaveLength = 32.0f;
    float fPhase = 0;
    float fAmplitude = 1.0f;
    float fSpeed = 3.0f;
    int mCellSize = 64; // grows by itself to keep the mesh small
    bool bEdge = false;
    bool bFade = false;
    float fSavedAlpha = 255;
};
