#pragma once
#include "particles/TurnCache.h"

#include <cstdint>

namespace Pfx {

class AnimImage;

// The common base of effects, emitters and particles: a node of the effect
// tree with a position, a look and a motion. Children are kept in an
// intrusive list (spawning and dying must not allocate).
//
// Pool particles are many and every update walks all of them, so an entity
// holds only what the updates and the drawing read; the few values that only
// emitters use live in Emitter, and a pool particle's list and pool
// bookkeeping lives beside the pool (ParticleManager).
class Entity {
public:
    Entity() = default;
    virtual ~Entity();
    Entity& operator=(const Entity&) = delete;

    // One update; false when the entity has ended (its parent unlinks it).
    virtual bool Update();
    // Unlinks the subtree; with release set, owned children are deleted.
    virtual void Destroy(bool releaseChildren);

    void AddChild(Entity* child);
    // Updates every child; a child returning false is unlinked and, when
    // owned, deleted.
    void UpdateChildren();
    // Marks every descendant dead (children's children first).
    void KillChildren();
    // Rotation matrix from the rotation, combined with the parent's, and the
    // world position from the local one.
    void UpdateWorldTransform();
    // Rotation matrix of the entity's own rotation.
    void SetMatrixFromRotation()
    {
        mRotationTurn.Set(fRotation);
        const float c = mRotationTurn.cos, s = mRotationTurn.sin;
        fMatrix[0] = c;
        fMatrix[1] = s;
        fMatrix[2] = -s;
        fMatrix[3] = c;
    }
    // Previous values := current values.
    void Capture()
    {
        fOldZoom = fZoom;
        fOldWorldX = fWorldX;
        fOldWorldY = fWorldY;
        fOldX = fX;
        fOldY = fY;
        fOldRotation = fRotation;
        fOldWorldRotation = fWorldRotation;
        fOldScaleX = fScaleX;
        fOldScaleY = fScaleY;
        fOldFrame = fFrame;
    }
    void SetSprite(AnimImage* sprite) { mSprite = sprite; }

    Entity* FirstChild() const { return mFirstChild; }
    Entity* NextSibling() const { return mNextSibling; }
    bool HasChildren() const { return mFirstChild != nullptr; }
    // Counts the children (walks the list).
    int ChildCount() const;
    Entity* GetParent() const { return mParent; }
    // The topmost ancestor, or null for an entity without a parent.
    Entity* GetRoot() const;

    // Matrix (m0, m1, m2, m3) applied to (x, y).
    void ApplyMatrix(float x, float y, float& outX, float& outY) const
    {
        outX = fMatrix[0] * x + fMatrix[2] * y;
        outY = fMatrix[1] * x + fMatrix[3] * y;
    }

    // The fields are laid out without holes, those of the motion first.
    float fX = 0, fY = 0, fOldX = 0, fOldY = 0;               // local position
    float fWorldX = 0, fWorldY = 0, fOldWorldX = 0, fOldWorldY = 0;
    float fZoom = 1.0f, fOldZoom = 1.0f;
    float fMatrix[4] = {1.0f, 0.0f, -0.0f, 1.0f};               // cos a, sin a, -sin a, cos a
    float fScaleX = 1.0f, fScaleY = 1.0f, fOldScaleX = 1.0f, fOldScaleY = 1.0f;
    float fRotation = 0, fOldRotation = 0;
    float fWorldRotation = 0, fOldWorldRotation = 0;
    float fFrame = 0, fOldFrame = 0;
    float fFrameRate = 0;
    float fSpeed = 0, fBaseSpeed = 0;
    float fDirection = 0;                                       // degrees, 0 up, 90 right
    TurnCache mDirectionTurn; // of fDirection, for the motion
    float fWeight = 0, fGravity = 0, fBaseWeight = 0;
    float fBaseWidth = 0, fBaseHeight = 0;
    float fBirthTime = 0, fAge = 0;                             // ms on the manager's clock
    int mLifetime = 0;                                          // ms
    float fAlpha = 1.0f;
    float fAlphaRepeatAge = 0, fColorRepeatAge = 0;
    int mHandleX = 0, mHandleY = 0;
    TurnCache mRotationTurn;  // of fRotation, for the matrix
    AnimImage* mSprite = nullptr;

protected:
    // Copies every field; a copy must call ResetLinks before use.
    Entity(const Entity& other) = default;
    // Forgets parent and children (after a copy).
    void ResetLinks();
    // The motion of one update at the given update frequency: speed and
    // weight, the transform through the parent and the animation frame
    // (Update without the children).
    void Move(float frequency);
    // Advances the animation frame of a sprite that animates.
    void Animate(float frequency);
    // Combines the matrix with the parent's and places the entity in the
    // world through the parent (call only with a parent).
    void CombineWithParent()
    {
        const float* p = mParent->fMatrix;
        float m0 = fMatrix[0], m1 = fMatrix[1], m2 = fMatrix[2], m3 = fMatrix[3];
        fMatrix[0] = p[0] * m0 + p[2] * m1;
        fMatrix[1] = p[1] * m0 + p[3] * m1;
        fMatrix[2] = p[0] * m2 + p[2] * m3;
        fMatrix[3] = p[1] * m2 + p[3] * m3;
        float x, y;
        mParent->ApplyMatrix(fX, fY, x, y);
        if (fZoom != 1.0f) {
            x *= fZoom;
            y *= fZoom;
        }
        fWorldX = mParent->fWorldX + x;
        fWorldY = mParent->fWorldY + y;
    }
    // Relative to a parent: takes its zoom, combines with it and adds its
    // world rotation; otherwise the world place is the local place.
    void FollowParent()
    {
        if (mParent && bRelative) {
            fZoom = mParent->fZoom;
            CombineWithParent();
            fWorldRotation = mParent->fWorldRotation + fRotation;
        } else {
            fWorldX = fX;
            fWorldY = fY;
        }
    }
    // The end of a dead entity: destroyed once it has no children (false),
    // else its children are told to die (true, it lives on meanwhile).
    bool ExpireWhenChildless();
    // Takes child, which follows previous (null: the first child), out of
    // the list.
    void UnlinkAfter(Entity* previous, Entity* child);

    Entity* mParent = nullptr;

private:
    Entity* mFirstChild = nullptr;
    Entity* mNextSibling = nullptr;
    Entity* mLastChild = nullptr;

    void ClearChildList();

public:
    // The bytes last, so that a derived class's fields fill the padding.
    uint8_t mRed = 255, mGreen = 255, mBlue = 255;
    int8_t mDead = 0;                                           // 1 dead, 2 pushed off its line
    bool bRelative = true;
    bool bOnLine = false;
    bool bAnimating = false, bAnimateOnce = false;
    bool bOwnsChildren = true;
};

inline void Entity::Move(float frequency)
{
    if (fSpeed != 0.0f) {
        float d = fSpeed / frequency;
        mDirectionTurn.Set(fDirection);
        fX += mDirectionTurn.sin * d * fZoom;
        fY -= mDirectionTurn.cos * d * fZoom;
    }
    if (fWeight != 0.0f) {
        fGravity += fWeight / frequency;
        fY += fGravity / frequency * fZoom;
    }
    if (bRelative)
        SetMatrixFromRotation();
    FollowParent();
    if (!mParent)
        fWorldRotation = fRotation;
    if (mSprite && bAnimating)
        Animate(frequency);
}

} // namespace Pfx
