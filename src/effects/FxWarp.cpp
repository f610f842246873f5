#include "effects/FxWarp.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "effects/FxCommon.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "graphics/TriangleRenderer.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>

using namespace Kite::Fx;

CFxWarp::CFxWarp(McfObject* object) : McfFx(object)
{
    PlayEffectSound("Magic2");
    mImage.reset(Kite::GetNamedAppImage("Data/Images/warp"));
}

CFxWarp::~CFxWarp() = default;

void CFxWarp::Command(const std::string& text)
{
    if (EqualsNoCase(text, "before"))
        bBefore = true;
    else if (EqualsNoCase(text, "after"))
        bBefore = false;
    else
        mAlpha = ParseInt(text);
}

void CFxWarp::Update(float dt)
{
    const int before = TruncToInt(fTime * 100);
    fTime += dt * 0.01f;
    if (TruncToInt(fTime * 100) != before) {
        Ray ray;
        ray.fAngle = static_cast<float>(Kite::Rand() % 255) / 255.0f * 2 * kPi;
        ray.fWidth = std::min(10 * fTime + 5, 50.0f);
        ray.mRed = Kite::Rand() % 255;
        ray.mGreen = Kite::Rand() % 255;
        ray.mBlue = Kite::Rand() % 255;
        mRays.push_back(ray);
    }
    for (Ray& ray : mRays) {
        ray.fHead += dt * 10;
        if (ray.fHead > ray.fWidth * 200)
            ray.fTail += dt * 10;
    }
    std::erase_if(mRays, [](const Ray& ray) { return ray.fTail > 1000; });
}

void CFxWarp::DrawBehind(DrawContext* dc)
{
    if (bBefore)
        DrawRays(dc);
}

void CFxWarp::Draw(DrawContext* dc)
{
    if (!bBefore)
        DrawRays(dc);
}

void CFxWarp::DrawRays(DrawContext* dc)
{
    if (!dc || mAlpha == 0)
        return;
    const McfObject& object = *mObject;
    const float cx = object.fX + SceneOffsetX(object), cy = object.fY;
    dc->SetDrawMode(1);
    for (const Ray& ray : mRays) {
        if (ray.fHead - ray.fTail <= 5)
            continue;
        const float sa = std::sin(ray.fAngle), ca = std::cos(ray.fAngle);
        DrawBand(dc, ray.fTail * sa + cx, ray.fTail * ca + cy, ray.fHead * sa + cx, ray.fHead * ca + cy, ray);
    }
    dc->SetDrawMode(0);
}

void CFxWarp::DrawBand(DrawContext* dc, float x1, float y1, float x2, float y2, const Ray& ray)
{
    if (x1 == x2 && y1 == y2)
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float nx = -dy / length * ray.fWidth, ny = dx / length * ray.fWidth;
    const uint32_t color = (static_cast<uint32_t>(mAlpha & 0xFF) << 24) |
                           (static_cast<uint32_t>(ray.mRed & 0xFF) << 16) |
                           (static_cast<uint32_t>(ray.mGreen & 0xFF) << 8) | static_cast<uint32_t>(ray.mBlue & 0xFF);
    auto vertex = [color](float x, float y, float u, float v) {
        TriVertex t;
        t.x = x;
        t.y = y;
        t.color = color;
        t.u = u;
        t.v = v;
        return t;
    };
    const TriVertex triangles[6] = {
        vertex(x1 + nx, y1 + ny, 0, 0), vertex(x1 - nx, y1 - ny, 1, 0), vertex(x2 - nx, y2 - ny, 1, 1),
        vertex(x1 + nx, y1 + ny, 0, 0), vertex(x2 - nx, y2 - ny, 1, 1), vertex(x2 + nx, y2 + ny, 0, 1),
    };
    dc->DrawTriangles(mImage.get(), triangles, 2);
}
