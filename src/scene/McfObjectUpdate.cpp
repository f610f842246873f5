/*
 * Changes one scene object over time: its animation, its fades, its way back to its home position
 * and the particles that point it out. The timed steps take the elapsed time s and write straight
 * into the object's fields, so a step run later works on what the earlier ones left there. Flags
 * such as kObjectFadingOut and kObjectMovingHome switch a step on. The emit functions feed two
 * emitters owned by the scene and do nothing while theirs is null, so MakeSceneEmitters has to run
 * before them.
 */
#include "base/Random.h"
#include "base/ScreenSizes.h"
#include "base/TruncToInt.h"
#include "graphics/Image.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/SceneUpdate.h"
#include "scene/SimpleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Kite::McfFile;

void MakeSceneEmitters(McfFile& scene)
{
    // Colour white, fading, alpha 150, a life of one second, no interval.
    scene.mGlowEmitter = MakeOwned(new SimpleEmitter(0, 0, 0, 0, 1000, 50, 0, false, 0, true, 150, 0, 0));
    scene.mHintEmitter = MakeOwned(new SimpleEmitter(0, 0, 0, 0, 0, 50, 0, false, 0, true, 150, 0, 0));
}

// Each channel is evaluated with the object's present value as its default, which lets position,
// scale, angle and alpha stay under the control of other code where the animation has no say. The
// frame is the exception: its default is 0.
void AdvanceAnimation(McfFile& scene, McfObject& object, float s)
{
    for (McfAnimation& animation : object.mAnimations) {
        if (!animation.bPlaying)
            continue;
        animation.fTime += s;
        if (animation.fTime > animation.fDuration) {
            if (animation.bLoop) {
                // The surplus time is dropped, not carried over: with a duration of 2, a time of
                // 2.3 restarts at 0, not at 0.3.
                animation.fTime = 0;
            } else {
                // Playback stops here, but the channels below are still evaluated at exactly
                // fDuration, so the object comes to rest in its final pose.
                animation.fTime = animation.fDuration;
                animation.bPlaying = false;
            }
        }
        bool bracketed = false;
        object.fX = animation.Evaluate(kChannelX, object.fX);
        object.fY = animation.Evaluate(kChannelY, object.fY);
        // The small offset keeps a key value of exactly 0 from vanishing;
        // it is added only where the channel is animated, so an idle
        // looping animation does not drift.
        float scale = animation.Evaluate(kChannelScaleX, object.fScaleX, &bracketed);
        object.fScaleX = bracketed ? scale + 0.0001f : scale;
        // The channel counts angles in the opposite direction to fAngle, hence the change of sign
        // on the way in and again on the way out.
        float angle = animation.Evaluate(kChannelAngle, -object.fAngle, &bracketed);
        object.fAngle = bracketed ? 0.0001f - angle : -angle;
        object.fAlpha = animation.Evaluate(kChannelAlpha, object.fAlpha);
        object.mFrame = scene.GetFrameIndex(object.mNameIndex, TruncToInt(animation.Evaluate(kChannelFrame, 0)));
        // While the object is uniform, Y takes the new X scale as its default, so this line must
        // follow the update of fScaleX.
        object.fScaleY = animation.Evaluate(kChannelScaleY, object.bUniform ? object.fScaleX : object.fScaleY);
        // Whole percentages are compared, so the small offset above does not matter: 100.0001 and
        // 100 still count as uniform.
        object.bUniform = TruncToInt(object.fScaleX) == TruncToInt(object.fScaleY);
        break; // only the first playing animation advances
    }
}

// At fFadeSpeed 1 a fade-out loses 340 alpha per unit of s (255 * 400 / 300), about 0.75 from
// opaque to hidden; a fade-in gains 425 and takes 0.6. With both flags set both parts run, and the
// fade-in, coming second, makes the object visible again.
void UpdateFades(McfObject& object, float s)
{
    if (object.mFlags & kObjectFadingOut) {
        if (object.fAlpha > 0)
            object.fAlpha -= object.fFadeSpeed * s * 255.0f * 400.0f / 300.0f;
        if (object.fAlpha <= 0) {
            object.bHidden = true;
            object.fAlpha = 0;
            object.mFlags &= ~kObjectFadingOut;
        }
    }
    if ((object.mFlags & kObjectFadingIn) && object.fAlpha < 255) {
        object.bHidden = false;
        object.fAlpha += object.fFadeSpeed * s * 255.0f * 500.0f / 300.0f;
        if (object.fAlpha >= 255) {
            object.fAlpha = 255;
            object.mFlags &= ~kObjectFadingIn;
        }
    }
}

void UpdateMoveHome(McfObject& object, float s)
{
    if (!(object.mFlags & kObjectMovingHome))
        return;
    const float dx = object.fHomeX - object.fX, dy = object.fHomeY - object.fY;
    const float length = std::sqrt(dx * dx + dy * dy);
    auto putHome = [&] {
        object.fX = object.fHomeX;
        object.fY = object.fHomeY;
    };
    // The eased path leaves kObjectMovingHome set, so an object moved afterwards is drawn home
    // again; only the linear path below clears the flag.
    if (!object.bMoveLinear) {
        if (std::floor(length) == 0) {
            putHome();
            return;
        }
        // Each call covers the share 4 * s of the remaining distance: 40% for s = 0.1, so the
        // object slows down as it nears home.
        object.fX += dx * 4 * s;
        object.fY += dy * 4 * s;
        const float nx = object.fHomeX - object.fX, ny = object.fHomeY - object.fY;
        // With s above 0.5 the step overshoots by more than the old distance, and without this
        // check the object would swing ever further out.
        if (std::sqrt(nx * nx + ny * ny) > length)
            putHome();
        return;
    }
    const float step = 384 * s;
    // The zero test also protects the division by length below.
    if (length == 0 || step > length) {
        putHome();
        object.mFlags &= ~kObjectMovingHome;
        return;
    }
    object.fX += dx / length * step;
    object.fY += dy / length * step;
}

namespace {

int ScreenWidth(const McfFile& scene) { return Kite::LogicalWidthOr(scene.mScreenWidth); }
int ScreenHeight(const McfFile& scene) { return Kite::LogicalHeightOr(scene.mScreenHeight); }

SimpleParticle WhiteParticle(float x, float y, float vx, float vy)
{
    SimpleParticle p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    return p;
}

} // namespace

// The hint runs in phases on fHintTime: up to 1 the particles travel from the panel to the object,
// from 1 to 2 a ring grows around it, and after that the ring keeps its full size until the hint
// ends past 10.
void EmitHintTrail(McfFile& scene, McfObject& object, float s)
{
    if (!scene.mHintEmitter)
        return;
    const float p0 = object.fHintTime;
    float t = p0 + s;
    object.fHintTime = t;
    if (t > 10)
        object.bHint = false;

    const float w = static_cast<float>(scene.GetObjectWidth(object.mIndex));
    const float h = static_cast<float>(scene.GetObjectHeight(object.mIndex));
    const float radius = std::max(0.4f * w, 0.4f * h);
    float r1 = radius, r2 = radius, q = 1;
    float targetX = object.fScreenX, targetY = object.fScreenY;
    if (t < 1) {
        q = t;
        r1 = r2 = 1;
    } else if (t <= 2) {
        r1 = r2 = (t - 1) * radius;
    }
    r1 = std::clamp(r1, 1.0f, 200.0f);
    r2 = std::clamp(r2, 1.0f, 200.0f);
    const float width = static_cast<float>(ScreenWidth(scene)), height = static_cast<float>(ScreenHeight(scene));
    // Set after the clamp, because the fixed ellipse is wider than the limit of 200.
    if (scene.bHintToPanel) {
        r1 = 202;
        r2 = 36;
        targetX = width / 2;
        targetY = height - 110;
    }
    // The trail starts at the hint button's place in the interface panel.
    const float sourceX = width - 69, sourceY = height - 93;
    const float dx = scene.fOffsetX + targetX - sourceX, dy = scene.fOffsetY + targetY - sourceY;

    for (int k = 0; k < 5; ++k) {
        float qk = q;
        // Spreads the five particles over the time since the last call, so a fast flight leaves no
        // gaps: from p0 = 0.50 to t = 0.55 they sit at 0.50, 0.51, 0.52, 0.53 and 0.54.
        if (t > 0.1f && t < 1)
            qk = p0 + (t - p0) * static_cast<float>(k) / 5.0f;
        const float px = sourceX + qk * dx, py = sourceY + qk * dy;
        float x = px, y = py, vx, vy, speed;
        if (t < 1) {
            vx = static_cast<float>(Kite::Rand() % 255 - 128);
            vy = static_cast<float>(Kite::Rand() % 255 - 128);
            speed = 10;
        } else {
            const float a = static_cast<float>(Kite::Rand() % 1024) / 1024.0f * 2 * std::numbers::pi_v<float>;
            // Picks a distance in the outer half of the radius: r1 = 100 gives 50 to 99. At r1 = 1
            // the range truncates to 0, and the max keeps the modulo from dividing by zero.
            const float e1 = static_cast<float>(Kite::Rand() % std::max(1, TruncToInt(r1 - r1 / 2))) + r1 / 2;
            const float e2 = static_cast<float>(Kite::Rand() % std::max(1, TruncToInt(r2 - r2 / 2))) + r2 / 2;
            x = px + e1 * std::sin(a);
            y = py + e2 * std::cos(a);
            vx = x - px;
            vy = y - py;
            speed = 25;
        }
        const float length = std::sqrt(vx * vx + vy * vy);
        // A zero vector has no direction to normalise, so this particle is left out.
        if (length == 0)
            continue;
        scene.mHintEmitter->AddParticle(WhiteParticle(x, y, vx / length * speed, vy / length * speed));
    }
}

void EmitGlints(McfFile& scene, McfObject& object)
{
    if (!scene.mGlowEmitter)
        return;
    int width = scene.GetObjectWidth(object.mIndex);
    const int height = std::max(30, scene.GetObjectHeight(object.mIndex) - 30);
    float k = 1;
    // A narrow object is sampled on a grid 30 wide, and k shrinks the probes back onto it: width
    // 15 gives k = 0.5. This also keeps the modulo below from seeing a width of 0.
    if (width < 30) {
        k = static_cast<float>(width) / 30.0f;
        width = 30;
    }
    // One attempt plus one for each full 100 of the diagonal: 300 by 400 has a diagonal of 500 and
    // gets 6.
    const int count = 1 + TruncToInt(std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height) / 100);
    Kite::Image* image = scene.mAtlas ? scene.mAtlas.get() : object.mImage.get();
    for (int i = 0; i < count; ++i) {
        const int rx = Kite::Rand() % width, ry = Kite::Rand() % height;
        const int probeX = TruncToInt(k * rx + object.fX - k * width / 2);
        const int probeY = TruncToInt(k * ry + object.fY - k * height / 2 + 30);
        // Probes on pixels with alpha below 64 are dropped without another try, so count is an
        // upper limit. The probe is in scene coordinates, while the particle below has the scene
        // offset added.
        if (ObjectAlphaAt(&object, probeX, probeY, image, &scene, false) < 64)
            continue;
        SimpleParticle p = WhiteParticle(static_cast<float>(TruncToInt(object.fX - width / 2 + scene.fOffsetX + rx)),
                                         static_cast<float>(TruncToInt(object.fY - height / 2 + scene.fOffsetY + ry) + 30),
                                         0, 0);
        p.ay = -100;
        scene.mGlowEmitter->AddParticle(p);
    }
}
