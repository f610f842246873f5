#include "scene/McfParticleManager.h"
#include "base/TruncToInt.h"
#include "base/Types.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "particles/Rnd.h"
#include "particles/TurnCache.h"
#include "scene/McfImage.h"

#include <array>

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
};
static_assert(kMaxQuads * 2 <= DrawContext::kMaxBatchTriangles, "a full particle batch fits the triangle batch");

ParticleBatch& Batch()
{
    static ParticleBatch batch;
    return batch;
}

uint8_t ClampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Texture coordinates of a frame.
struct FrameUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// How a shape's frames lie on its image: in rows across it. A shape of one
// frame, or whose frames do not fit, uses the whole image.
class FrameGrid {
public:
    FrameGrid(const Pfx::AnimImage& sprite, int imageWidth, int imageHeight)
        : w(sprite.GetWidth()), h(sprite.GetHeight()), iw(static_cast<float>(imageWidth)),
          ih(static_cast<float>(imageHeight))
    {
        const int frameWidth = static_cast<int>(w);
        const int frameHeight = static_cast<int>(h);
        if (sprite.GetFramesCount() == 1 || frameWidth <= 0 || frameHeight <= 0)
            return;
        columns = imageWidth / frameWidth; // below 1: frames wider than the image
    }

    FrameUV At(float frame) const
    {
        FrameUV uv;
        if (columns < 1)
            return uv;
        int f = TruncToInt(frame);
        if (f < 0)
            f = 0;
        const int column = f % columns, row = f / columns;
        uv.u0 = w * static_cast<float>(column) / iw;
        uv.u1 = static_cast<float>(column + 1) * w / iw;
        uv.v0 = h * static_cast<float>(row) / ih;
        uv.v1 = static_cast<float>(row + 1) * h / ih;
        return uv;
    }

    const float w, h; // of one frame

private:
    const float iw, ih;
    int columns = 0;
};

// The vertices of the batch's quads, six a quad in window pixels: each quad
// is turned by its rotation about its point, corners at -handle x scale and
// (frame size - handle) x scale, as triangles (top-left, bottom-left,
// bottom-right) and (top-left, bottom-right, top-right).
void BuildQuads(const ParticleBatch& batch, int imageWidth, int imageHeight, const DrawContext::Mapping& m,
                SDL_Vertex* out)
{
    const FrameGrid grid(*batch.sprite, imageWidth, imageHeight);
    const float w = grid.w, h = grid.h;
    Pfx::TurnCache turn; // upright or evenly turned particles share theirs
    for (int q = 0; q < batch.count; ++q, out += 6) {
        const ParticleQuad& quad = batch.quads[static_cast<size_t>(q)];
        const FrameUV uv = grid.At(quad.frame);
        const float left = -quad.handleX * quad.scaleX, top = -quad.handleY * quad.scaleY;
        const float right = (w - quad.handleX) * quad.scaleX, bottom = (h - quad.handleY) * quad.scaleY;
        turn.Set(quad.rotation);
        const float c = turn.cos, s = turn.sin;
        const SDL_Color colour{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        auto corner = [&](float dx, float dy, float u, float v) {
            const float x = quad.x + c * dx - s * dy;
            const float y = quad.y + s * dx + c * dy;
            return SDL_Vertex{SDL_FPoint{(x + m.ox) * m.sx, (y + m.oy) * m.sy}, colour, SDL_FPoint{u, v}};
        };
        const SDL_Vertex topLeft = corner(left, top, uv.u0, uv.v0);
        const SDL_Vertex bottomRight = corner(right, bottom, uv.u1, uv.v1);
        out[0] = topLeft;
        out[1] = corner(left, bottom, uv.u0, uv.v1);
        out[2] = bottomRight;
        out[3] = topLeft;
        out[4] = bottomRight;
        out[5] = corner(right, top, uv.u1, uv.v0);
    }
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
    DrawContext& dc = *batch.context;
    const int imageWidth = image ? image->GetWidth() : 0;
    const int imageHeight = image ? image->GetHeight() : 0;
    // An image of size 0 (missing or unreadable file) draws nothing.
    if (imageWidth > 0 && imageHeight > 0) {
        dc.SetDrawMode(batch.additive ? 1 : 0);
        dc.SetColor(Color(255, 255, 255, 255));
        dc.SetColorizeImages(true);
        // Two triangles a quad, built straight into the context's batch.
        if (SDL_Vertex* out = dc.AppendTriangles(image, batch.count * 2))
            BuildQuads(batch, imageWidth, imageHeight, dc.ImageMapping(), out);
    }
    dc.SetColorizeImages(false);
    dc.SetDrawMode(0);
    batch.count = 0;
}

} // namespace Kite
