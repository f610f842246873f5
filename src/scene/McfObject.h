#pragma once
#include "scene/McfAnimation.h"
#include "scene/McfScript.h"
#include "scene/OwnedPtr.h"
#include "graphics/TriangleRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kite {
class McfFile;
class McfFx;
class CutScene;
class McfParticleManager;
class Image;
} // namespace Kite
namespace Pfx {
class Effect;
}
class DrawContext;

// The quad corners of an object are vertices of the triangle batch.
using McfQuadVertex = TriVertex;

struct McfBlinkPoint {
    int x = 0, y = 0;
    float timer = 0;
    bool placed = false; // a visible pixel was found for it; others are not drawn
};

// Flag bits of McfObject::mFlags used by the scene itself.
inline constexpr uint32_t kObjectLocked = 0x2;
inline constexpr uint32_t kObjectFadingOut = 0x20;
inline constexpr uint32_t kObjectMovingHome = 0x40;
inline constexpr uint32_t kObjectFadingIn = 0x80;

// Handler cache slots of McfObject::mHandlerCache.
inline constexpr int kSlotUpdate = 0;
inline constexpr int kSlotDraw = 1;
inline constexpr int kSlotGrid = 3;
inline constexpr int kSlotProject = 4;
inline constexpr int kSlotNone = 5; // never consulted

// One sprite of a scene.
struct McfObject {
    McfObject();
    ~McfObject();
    McfObject(const McfObject&) = delete;
    McfObject& operator=(const McfObject&) = delete;

    void SetRest();
    void InvalidateQuad() {}
    bool IsLocked() const { return (mFlags & kObjectLocked) != 0; }

    // Draws the object with everything attached to it; a null image means
    // the scene's atlas, a null scene the object's own scene.
    void Draw(DrawContext* dc, Kite::Image* image, Kite::McfFile* scene);
    // Fills mQuad from the current frame, scale, angle and corner objects.
    void BuildQuad(Kite::Image* image, Kite::McfFile* scene);

    bool bShifted = false;
    int mHandlerCache[6] = {0, 0, 0, 0, 0, 0}; // 0 unknown, 1 handler, 2 none
    std::unique_ptr<McfScript> mScript;
    OwnedPtr<Kite::CutScene> mVideo; // the video of a VIDEO_ object
    bool bVideoDrawn = false;
    std::string mEffectName;
    bool bFxBefore = false;
    Pfx::Effect* mEffect = nullptr; // lives in mParticles
    OwnedPtr<Kite::McfParticleManager> mParticles;
    bool bTrail = false;
    McfObject* mCorners[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<McfAnimation> mAnimations;
    Kite::McfFile* mScene = nullptr;
    OwnedPtr<Kite::McfFx> mFx;
    std::unique_ptr<Kite::Image> mImage;
    bool bImageLookedUp = false; // the own image was asked for (found or not)
    // The own image "data/<scene>/<name>", looked up once; null when missing.
    Kite::Image* OwnImage(const std::string& sceneName);
    // Frees the own image; the next OwnImage looks it up again.
    void ReleaseOwnImage();
    Kite::McfFile* mNested = nullptr;
    std::unique_ptr<std::array<McfBlinkPoint, 10>> mBlinkPoints;
    bool bQuad = false;
    int mColumns = 1, mRows = 1;
    bool bSelectByRect = false;
    bool bHint = false;
    bool bIsShadow = false;
    bool bCenterX = false;
    bool bInvisible = false;
    int mVideoKind = 0;
    bool bHidden = false;
    bool bOverlay = false;
    float fX = 0, fY = 0;
    float fHomeX = 0, fHomeY = 0;
    float fAlpha = 255;
    float fHintTime = 0;
    float fTimer = 0;
    float fUserX = 0, fUserY = 0;
    bool bMoveLinear = false;
    bool bBlink = false;
    float fBlinkPhase = 0;
    bool bSparkle = false;
    int mUserA = 0, mUserB = 255;
    int mIndex = 0;
    int mRed = 255, mGreen = 255, mBlue = 255;
    int mCropTop = 0, mCropBottom = 0, mCropLeft = 0, mCropRight = 0;
    intptr_t mUserRef = 0;
    bool bAdditive = false;
    float fScreenX = 0, fScreenY = 0;
    float fRestScale = 100, fRestAngle = 0, fRestX = 0, fRestY = 0;
    bool bUniform = true;
    float fScaleX = 100;
    float fAngle = 0; // degrees; the file's "a" negated
    float fScaleY = 100;
    float fFadeSpeed = 2.0f;
    int mFrame = 0;
    float fFrame = 0;
    uint8_t bPiece = 0;
    int mNameIndex = -1;
    int mUserInt = -1;
    uint32_t mFlags = 0;
    McfObject* mShadow = nullptr;
    McfObject* mOverride = nullptr;
    McfObject* mMask = nullptr;
    std::string mName;
    McfQuadVertex mQuad[6];
    float fU0 = 0, fU1 = 1, fV0 = 1, fV1 = 1;
};

// Shows or hides an object (and its shadow), with or without a fade.
void ShowObject(McfObject* object, bool fade);
void HideObject(McfObject* object, bool fade);

// Plays (play true) or stops an animation of the object by its preset name,
// ignoring case; without one of that name the default animation is used.
// Playing stops every other animation and starts the chosen one from 0;
// stopping stops the playing one and the chosen one. No animations: nothing.
void PlayObjectAnimation(McfObject* object, const std::string& name, bool play);

// The direction of (dx, dy) in degrees: straight up 180, right 270, down
// 360, left 450; the fallback for a zero vector.
float DirectionToDegrees(float dx, float dy, float fallback);
