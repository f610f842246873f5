/*
 * Moves and draws a set of short-lived particles scattered around one base point. Update counts
 * down to the next Spawn, advances the particles and drops those whose age has reached fLife. Draw
 * then shows the particles of one layer, either by re-posing a scene object for each of them or,
 * without an object, by drawing an image itself. Spawn puts its particles in layer 0, tinted with
 * the emitter's colour.
 */
#include "scene/SimpleEmitter.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A fresh draw 0..254.
float R() { return static_cast<float>(Kite::Rand() % 255); }

uint32_t VertexColor(int r, int g, int b, int a)
{
    // Clamping keeps an out-of-range part from spilling into its neighbour; red 255, green 128,
    // blue 0 at alpha 255 packs to 0xFFFF8000.
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

} // namespace

// life50 counts fiftieths, so 100 gives a life of 2. The countdown starts at a full interval, so
// the first particle comes only after that time; an interval of 0 spawns none from Update. fLife
// has to be declared before fLifeSquared, since members are initialised in declaration order.
SimpleEmitter::SimpleEmitter(float baseX, float baseY, float baseVX, float baseVY, float acceleration,
                             float life50, float interval, bool scaleByLife, float spare, bool fade, float alpha,
                             float spreadX, float spreadY)
    : fBaseX(baseX), fBaseY(baseY), fBaseVX(baseVX), fBaseVY(baseVY), fAcceleration(acceleration),
      fLife(life50 / 50.0f), fLifeSquared(fLife * fLife), fInterval(interval), fCountdown(interval),
      bScaleByLife(scaleByLife), fSpare(spare), bFade(fade), fAlpha(alpha), fSpreadX(spreadX), fSpreadY(spreadY)
{
}

// New particles go to the front, so Draw paints them first and older ones land on top.
void SimpleEmitter::AddParticle(const SimpleParticle& particle) { mParticles.insert(mParticles.begin(), particle); }

void SimpleEmitter::Spawn()
{
    SimpleParticle p;
    p.red = mRed;
    p.green = mGreen;
    p.blue = mBlue;
    p.alpha = TruncToInt(fAlpha);
    p.age = 0;
    p.rotation = R() * 360.0f / 255.0f;
    p.tag = mTag;
    p.layer = 0;
    p.size = 100;
    // Each axis is jittered by the other's base speed: with a base of (0, 100), vx falls between
    // -25 and about 25 while vy is exactly 100.
    p.vx = (R() / 255.0f - 0.5f) * fBaseVY * 0.5f + fBaseVX;
    p.vy = (R() / 255.0f - 0.5f) * fBaseVX * 0.5f + fBaseVY;
    p.ax = 0;
    p.ay = fAcceleration;
    if (fBaseVX == 0 && fBaseVY == 0) {
        float dx = R() / 255.0f - 0.5f;
        float dy = R() / 255.0f - 0.5f;
        float length = std::sqrt(dx * dx + dy * dy);
        if (length == 0)
            return;
        // With no base velocity the particle flies off in a random direction at a steady speed;
        // life 2, countdown 0.5 and acceleration 40 give 40. Update has already reset the
        // countdown to the interval by now.
        float speed = fLife * fCountdown * fAcceleration;
        p.vx = dx / length * speed;
        p.vy = dy / length * speed;
        p.ax = p.ay = 0;
    }
    // The random factor runs from -1 to just under 1, so the spread is a half-width: base 200 and
    // spread 64 give 136 to 263.
    p.x = (R() * (1.0f / 128.0f) - 1.0f) * fSpreadX + fBaseX;
    p.y = (R() * (1.0f / 128.0f) - 1.0f) * fSpreadY + fBaseY;
    AddParticle(p);
}

void SimpleEmitter::Update(float s)
{
    ++mUpdates;
    if (fCountdown > 0) {
        fCountdown -= s;
        if (fCountdown <= 0) {
            // Reset before Spawn, which reads the countdown for its speed. At most one particle
            // comes per update, however long s is.
            fCountdown = fInterval;
            Spawn();
        }
    }
    for (SimpleParticle& p : mParticles) {
        if (p.wobble && p.ax == 0)
            p.vx = static_cast<float>(Kite::Rand() % 50 + 50) * std::sin(p.age);
        if (p.swirl) {
            p.ax -= std::sin(2 * p.age) * static_cast<float>(p.size) * 0.1f;
            p.ay -= std::cos(2 * p.age) * static_cast<float>(p.size) * 0.1f;
        }
        p.vx += p.ax * s;
        p.vy += p.ay * s;
        p.x += p.vx * s;
        p.y += p.vy * s;
        p.age += s;
        p.rotation += 100 * s;
    }
    const float life = fLife;
    std::erase_if(mParticles, [life](const SimpleParticle& p) { return p.age >= life; });
}

void SimpleEmitter::Draw(DrawContext* dc, McfObject* object, Kite::Image* image, Kite::McfFile* scene, int layer)
{
    if (fAlpha == 0 || !dc)
        return;
    // A life of 0 (or one that is not a number) gives no phase to draw with.
    if (!(fLife > 0))
        return;
    // Every particle's alpha is scaled from this saved value; reading it back from the object
    // would compound the previous particle's result.
    const float savedAlpha = object ? object->fAlpha : 0.0f;
    for (const SimpleParticle& p : mParticles) {
        if (p.layer != layer || p.age > fLife)
            continue;
        const float f = p.age / fLife;
        if (object)
            DrawWithObject(dc, object, image, scene, p, f, TruncToInt(savedAlpha));
        else if (image)
            DrawWithImage(dc, image, p, f);
    }
    if (object)
        object->fAlpha = savedAlpha;
}

void SimpleEmitter::DrawWithObject(DrawContext* dc, McfObject* object, Kite::Image* image, Kite::McfFile* scene,
                                   const SimpleParticle& p, float f, int savedAlpha)
{
    object->mRed = p.red;
    object->mGreen = p.green;
    object->mBlue = p.blue;
    const float a = static_cast<float>(p.alpha);
    const float wave = std::sin(f * kPi);
    if (bFade)
        object->fAlpha = (a - wave * a) * static_cast<float>(savedAlpha) / 255.0f;
    else
        object->fAlpha = a * static_cast<float>(savedAlpha) / 255.0f;
    Kite::McfFile* owner = scene ? scene : object->mScene;
    const float zoom = owner ? owner->fZoom : 1.0f;
    const float ox = owner ? owner->fOffsetX : 0.0f, oy = owner ? owner->fOffsetY : 0.0f;
    // Zooms about the scene offset: offset 100, p.x 50 and zoom 2 give 150 * 2 - 100 = 200, and
    // zoom 1 leaves p.x as it is.
    object->fX = (ox + p.x) * zoom - ox;
    object->fY = (oy + p.y) * zoom - oy;
    object->fAngle = p.rotation;
    object->fScaleX = bScaleByLife ? wave * 100.0f : 100.0f;
    if (bFade && p.age < 0.1f)
        object->fScaleX *= p.age / 0.1f;
    object->Draw(dc, image, scene);
}

void SimpleEmitter::DrawWithImage(DrawContext* dc, Kite::Image* image, const SimpleParticle& p, float f)
{
    dc->SetColorizeImages(true);
    float alpha = fAlpha;
    if (bFade)
        alpha *= std::sin(f * kPi);
    const int a = std::clamp(TruncToInt(alpha), 0, 255);
    dc->SetColor(Color(std::clamp(p.red, 0, 255), std::clamp(p.green, 0, 255), std::clamp(p.blue, 0, 255), a));
    mSize = bScaleByLife ? TruncToInt((1.0f - f) * 100.0f) : 100;
    const int w = image->GetWidth(), h = image->GetHeight();

    if (p.wobble) {
        if (w == h && h > 0) {
            // A twinkle: a squeezed diamond turning with the particle.
            const float k = std::cos(p.age * p.vy * 0.05f);
            // Brightness swings between 70 and 100 percent of the red value as k turns.
            const int bright = TruncToInt((std::fabs(k) * 0.3f + 0.7f) * static_cast<float>(p.red));
            const uint32_t color = VertexColor(bright, bright, bright, a);
            const float radius = static_cast<float>(h);
            const float theta = p.x * 0.005f;
            TriVertex corner[4];
            static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
            for (int j = 0; j < 4; ++j) {
                const float t = theta + static_cast<float>(j) * kPi / 2;
                corner[j].x = p.x + std::sin(t) * radius * k;
                corner[j].y = p.y + std::cos(t) * radius;
                corner[j].color = color;
                corner[j].u = kU[j];
                corner[j].v = kV[j];
            }
            const TriVertex tris[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
            // The vertex colours carry the tint, so the batch is not tinted again.
            dc->SetColorizeImages(false);
            dc->DrawTriangles(image, tris, 2);
        } else if (h > 0) {
            // An animated strip of square frames as tall as the image.
            const int frames = std::max(1, w / h);
            // A 128 by 32 strip has 4 frames, so age 0.3 gives 6 % 4 = 2, or 1 when reversed.
            int frame = TruncToInt(p.age * 20) % frames;
            if (frame < 0)
                frame += frames;
            if (p.reverse)
                frame = frames - 1 - frame;
            const int side = h * mSize / 100;
            dc->DrawImageRect(image, IntRect{TruncToInt(p.x - side / 2.0f), TruncToInt(p.y - side / 2.0f), side, side},
                              IntRect{frame * h, 0, h, h});
        }
    } else if (mSize != 100) {
        const int sw = w * mSize / 100, sh = h * mSize / 100;
        dc->DrawImageScaled(image, TruncToInt(p.x - sw / 2.0f), TruncToInt(p.y - sh / 2.0f), sw, sh);
    } else {
        dc->DrawImage(image, TruncToInt(p.x - w / 2.0f), TruncToInt(p.y - h / 2.0f));
    }
    dc->SetColorizeImages(false);
}
