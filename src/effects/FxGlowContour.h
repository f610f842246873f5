#pragma once
#include "scene/McfFx.h"

#include <cstdint>
#include <vector>

// "glow": a trail of sparks running around the object's outline, traced
// once by rays walked inward from a circle around the object.
class CFxGlowContour : public Kite::McfFx {
public:
    struct Point {
        int32_t x = 0, y = 0; // relative to the object; x holds the scene offset of the tracing
        int32_t red = 0, green = 0, blue = 0;
    };

    explicit CFxGlowContour(McfObject* object);
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "SPEED<n>", "CONTI...", "STEP<n>".
    void Command(const std::string& text) override;

    void Trace();

    std::vector<Point> mPoints;
    float fSpeed = 1.0f; // points per hundredth of a second
    float fHead = 0;
    float fStep = 6.0f; // degrees between rays
    bool bContinuous = false;
};
