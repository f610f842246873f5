#pragma once
#include "particles/CurveSets.h"
#include "particles/Entity.h"
#include "particles/ParticleList.h"

#include <array>
#include <string>

namespace Pfx {

class Emitter;
class ParticleManager;

inline constexpr int kParticleListCount = 10;

// A particle effect: an emission area with its emitters. A prototype is read
// from the library file and owns its curves; an instance is a copy made for
// one particle manager that shares the prototype's curves.
class Effect : public Entity {
public:
    // A prototype with default settings and its own, empty curves.
    Effect();
    // An instance of a prototype for a manager: shares its curves and gets
    // fresh copies of its emitters.
    Effect(const Effect& prototype, ParticleManager* manager);
    ~Effect() override;

    bool Update() override;
    void Destroy(bool releaseChildren) override;

    // Tabulates every curve of this prototype and of its emitters.
    void CompileCurves();
    // Adds an emitter to the effect (it becomes a child and owned).
    void AddEmitter(Emitter* emitter);
    // True when any of its emitters has at least one particle.
    bool HasParticles() const;

    const AttributeCurve& Curve(int id) const { return (*mCurves)[id]; }
    AttributeCurve& Curve(int id) { return (*mCurves)[id]; }
    // The effect's current index into its effect-time tables.
    float CurrentIndex() const { return fCurrentIndex; }

    std::string mName; // from the library file
    // Settings read from the library file.
    int mType = 0;              // 0 point, 1 area, 2 line, 3 ellipse
    bool bEmitAtPoints = false;
    int mMaxGX = 0, mMaxGY = 0;
    int mEmissionType = 0;      // 0 inwards, 1 outwards, 2 specified, 3 alternating
    float fEllipseArc = 360.0f;
    int mArcStart = 0;
    int mEffectLength = 0;
    bool bUniform = false;
    bool bHandleCenter = false;
    bool bTraverseEdge = false;
    int mEndBehaviour = 0;      // 0 dies, 1 wraps, 2 goes on
    bool bDistanceSetByLife = false;
    bool bReverseSpawnDirection = false;
    // Animation properties: kept, used by nothing else.
    int mAnimFrames = 32, mAnimWidth = 128, mAnimHeight = 128, mAnimX = 0, mAnimY = 0, mSeed = 0;
    bool bLooped = false;
    float fAnimZoom = 1.0f;
    bool bLooped2 = false;

    std::string mPath;
    Emitter* mParentEmitter = nullptr;

    float fCurrentIndex = 0;
    float fCurrentLife = 0, fCurrentAmount = 0, fCurrentSizeX = 0, fCurrentSizeY = 0;
    float fCurrentVelocity = 0, fCurrentSpin = 0, fCurrentWeight = 0;
    float fAreaWidth = 0, fAreaHeight = 0;
    float fCurrentAlpha = 0, fCurrentEmissionAngle = 0, fCurrentEmissionRange = 0;
    float fCurrentStretch = 0, fCurrentZoom = 0;
    bool bWeightIsZero = false;
    int mIdleCount = 0;
    std::array<ParticleList, kParticleListCount> mGroupedParticles;
    ParticleManager* mManager = nullptr;
    int mLayer = 0;

private:
    Effect(const Effect&) = default;

    EffectCurves* mCurves = nullptr;
    bool bOwnsCurves = false;
};

} // namespace Pfx
