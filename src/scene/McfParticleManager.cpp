#include "scene/McfParticleManager.h"
#include "base/TruncToInt.h"
#include "base/Types.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "particles/Rnd.h"
#include "scene/McfImage.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Kite {

namespace {

constexpr int kMaxQuads = 1000;

struct ParticleQuad {
    float x, y, frame, handleX, handleY, rotation, scaleX, scaleY;
    Color color;
};

// The one particle sprite batch of the program.
struct ParticleBatch {
    DrawContext* context = nullptr;
    Pfx::AnimImage* sprite = nullptr;
    bool additive = false;
    int count = 0;
    std::array<ParticleQuad, kMaxQuads> quads;
    std::array<TriVertex, kMaxQuads * 6> vertices;
};

ParticleBatch& Batch()
{
    static ParticleBatch batch;
    return batch;
}

uint8_t ClampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Texture coordinates of a frame: frames lie in rows across the image.
struct FrameUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

FrameUV FrameCoordinates(const Pfx::AnimImage& sprite, float frame, int imageWidth, int imageHeight)
{
    FrameUV uv;
    const int frameWidth = static_cast<int>(sprite.GetWidth());
    const int frameHeight = static_cast<int>(sprite.GetHeight());
    if (sprite.GetFramesCount() == 1 || frameWidth <= 0 || frameHeight <= 0)
        return uv;
    const int columns = imageWidth / frameWidth;
    if (columns < 1)
        return uv; // frames wider than the image: the whole image
    int f = TruncToInt(frame);
    if (f < 0)
        f = 0;
    const int column = f % columns, row = f / columns;
    const float w = sprite.GetWidth(), h = sprite.GetHeight();
    const float iw = static_cast<float>(imageWidth), ih = static_cast<float>(imageHeight);
    uv.u0 = w * static_cast<float>(column) / iw;
    uv.u1 = static_cast<float>(column + 1) * w / iw;
    uv.v0 = h * static_cast<float>(row) / ih;
    uv.v1 = static_cast<float>(row + 1) * h / ih;
    return uv;
}

} // namespace

McfParticleManager::McfParticleManager(int particleCount, int layerCount)
    : ParticleManager(particleCount, layerCount)
{
    mAlpha = 255;
    fShiftX = fShiftY = 0;
    bShiftStarted = false;
}

McfParticleManager::~McfParticleManager() = default;

void McfParticleManager::DrawSprite(Pfx::AnimImage* sprite, float x, float y, float frame, float handleX,
                                    float handleY, float rotation, float scaleX, float scaleY, int red, int green,
                                    int blue, float alpha, bool additive)
{
    const uint8_t a = ClampByte(TruncToInt(alpha * 255.0f));
    if (a == 0 || scaleX == 0.0f || scaleY == 0.0f)
        return;
    ParticleBatch& batch = Batch();
    if (sprite != batch.sprite || additive != batch.additive || batch.count >= kMaxQuads)
        FlushParticleBatch();
    if (batch.count >= kMaxQuads)
        return; // nothing to draw into yet: the batch keeps what it holds
    batch.quads[static_cast<size_t>(batch.count++)] = {
        x, y, frame, handleX, handleY, rotation, scaleX, scaleY,
        Color(ClampByte(red), ClampByte(green), ClampByte(blue), a)};
    batch.sprite = sprite;
    batch.additive = additive;
}

void SetParticleBatchContext(DrawContext* context) { Batch().context = context; }

int ParticleBatchSize() { return Batch().count; }

void ForgetParticleSprite(const Pfx::AnimImage* sprite)
{
    ParticleBatch& batch = Batch();
    if (batch.sprite != sprite)
        return;
    batch.sprite = nullptr;
    batch.count = 0;
}

void FlushParticleBatch()
{
    ParticleBatch& batch = Batch();
    if (!batch.context || !batch.sprite || batch.count == 0)
        return;
    auto* shape = dynamic_cast<McfImage*>(batch.sprite);
    Image* image = shape ? shape->GetImage() : nullptr;
    int built = 0;
    if (image) {
        const int imageWidth = image->GetWidth();
        const int imageHeight = image->GetHeight();
        // An image of size 0 (missing or unreadable file) draws nothing.
        if (imageWidth > 0 && imageHeight > 0) {
            const float w = batch.sprite->GetWidth(), h = batch.sprite->GetHeight();
            for (int q = 0; q < batch.count; ++q) {
                const ParticleQuad& quad = batch.quads[static_cast<size_t>(q)];
                const FrameUV uv = FrameCoordinates(*batch.sprite, quad.frame, imageWidth, imageHeight);
                const float left = -quad.handleX * quad.scaleX, top = -quad.handleY * quad.scaleY;
                const float right = (w - quad.handleX) * quad.scaleX, bottom = (h - quad.handleY) * quad.scaleY;
                const float radians = quad.rotation * (std::numbers::pi_v<float> / 180.0f);
                const float c = std::cos(radians), s = std::sin(radians);
                const uint32_t colour = (uint32_t(quad.color.a) << 24) | (uint32_t(quad.color.r) << 16)
                                        | (uint32_t(quad.color.g) << 8) | uint32_t(quad.color.b);
                auto corner = [&](float dx, float dy, float u, float v) {
                    TriVertex vertex;
                    vertex.x = quad.x + c * dx - s * dy;
                    vertex.y = quad.y + s * dx + c * dy;
                    vertex.z = 0;
                    vertex.color = colour;
                    vertex.u = u;
                    vertex.v = v;
                    return vertex;
                };
                const TriVertex topLeft = corner(left, top, uv.u0, uv.v0);
                const TriVertex bottomLeft = corner(left, bottom, uv.u0, uv.v1);
                const TriVertex bottomRight = corner(right, bottom, uv.u1, uv.v1);
                const TriVertex topRight = corner(right, top, uv.u1, uv.v0);
                TriVertex* out = &batch.vertices[static_cast<size_t>(built) * 6];
                out[0] = topLeft;
                out[1] = bottomLeft;
                out[2] = bottomRight;
                out[3] = topLeft;
                out[4] = bottomRight;
                out[5] = topRight;
                ++built;
            }
        }
    }
    DrawContext& dc = *batch.context;
    if (built > 0) {
        dc.SetDrawMode(batch.additive ? 1 : 0);
        dc.SetColor(Color(255, 255, 255, 255));
        dc.SetColorizeImages(true);
        dc.DrawTriangles(image, batch.vertices.data(), built * 2);
    }
    dc.SetColorizeImages(false);
    dc.SetDrawMode(0);
    batch.count = 0;
}

} // namespace Kite
