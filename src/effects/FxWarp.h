#pragma once
#include "scene/McfFx.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kite {
class Image;
}

// "warp": coloured textured rays shooting out of the object.
class CFxWarp : public Kite::McfFx {
public:
    struct Ray {
        float fTail = 0, fHead = 0; // distances from the object's centre
        float fAngle = 0;           // radians
        float fWidth = 0;           // half width
        int32_t mRed = 0, mGreen = 0, mBlue = 0;
    };

    explicit CFxWarp(McfObject* object);
    ~CFxWarp() override;
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "before", "after", or an alpha.
    void Command(const std::string& text) override;

    std::vector<Ray> mRays;
    float fTime = 0;
    std::unique_ptr<Kite::Image> mImage;
    bool bBefore = true;
    int mAlpha = 255;

private:
    void DrawRays(DrawContext* dc);
    void DrawBand(DrawContext* dc, float x1, float y1, float x2, float y2, const Ray& ray);
};
