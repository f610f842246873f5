#pragma once
#include <cstdint>

namespace Pfx {

class AnimImage;

// Cosine and sine of an angle in degrees, worked out again only when the
// angle changes (compared bit for bit, so the values are exactly those of a
// fresh computation).
struct TurnCache {
    float degrees = 0.0f, cos = 1.0f, sin = 0.0f;
    void Set(float angle);
};

// The common base of effects, emitters and particles: a node of the effect
// tree with a position, a look and a motion. Children are kept in an
// intrusive list (spawning and dying must not allocate).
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
    // Takes a child out of the list without deleting it.
    void UnlinkChild(Entity* child);
    // Updates every child; a child returning false is unlinked and, when
    // owned, deleted.
    void UpdateChildren();
    // Marks every descendant dead (children's children first).
    void KillChildren();
    // Rotation matrix from the rotation, combined with the parent's, and the
    // world position from the local one.
    void UpdateWorldTransform();
    // Rotation matrix of the entity's own rotation.
    void SetMatrixFromRotation();
    // Previous values := current values.
    void Capture();
    void SetSprite(AnimImage* sprite) { mSprite = sprite; }

    Entity* FirstChild() const { return mFirstChild; }
    Entity* NextSibling() const { return mNextSibling; }
    int ChildCount() const { return mChildCount; }
    Entity* GetParent() const { return mParent; }
    Entity* GetRoot() const { return mRoot; }

    // Matrix (m0, m1, m2, m3) applied to (x, y).
    void ApplyMatrix(float x, float y, float& outX, float& outY) const
    {
        outX = fMatrix[0] * x + fMatrix[2] * y;
        outY = fMatrix[1] * x + fMatrix[3] * y;
    }

    // The fields are laid out without holes (pool particles are many: their
    // size is memory traffic on every update).
    float fX = 0, fY = 0, fOldX = 0, fOldY = 0;               // local position
    float fWorldX = 0, fWorldY = 0, fOldWorldX = 0, fOldWorldY = 0;
    float fZoom = 1.0f, fOldZoom = 1.0f;
    float fMatrix[4] = {1.0f, 0.0f, -0.0f, 1.0f};               // cos a, sin a, -sin a, cos a
    float fBaseWidth = 0, fBaseHeight = 0;
    float fWeight = 0, fGravity = 0, fBaseWeight = 0;
    float fScaleX = 1.0f, fScaleY = 1.0f, fOldScaleX = 1.0f, fOldScaleY = 1.0f;
    float fSpeed = 0, fBaseSpeed = 0;
    float fDirection = 0;                                       // degrees, 0 up, 90 right
    float fRotation = 0, fOldRotation = 0;
    float fWorldRotation = 0, fOldWorldRotation = 0;
    AnimImage* mSprite = nullptr;
    float fFrameRate = 0;
    float fFrame = 0, fOldFrame = 0;
    int mHandleX = 0, mHandleY = 0;
    float fBirthTime = 0, fAge = 0;                             // ms on the manager's clock
    float fAlphaRepeatAge = 0, fColorRepeatAge = 0;
    int mAlphaRepeats = 0, mColorRepeats = 0;
    int mDead = 0;                                              // 1 dead, 2 pushed off its line
    int mLifetime = 0;                                          // ms
    int mAdditive = 0;
    float fAlpha = 1.0f;
    TurnCache mRotationTurn;  // of fRotation, for the matrix
    TurnCache mDirectionTurn; // of fDirection, for the motion
    uint8_t mRed = 255, mGreen = 255, mBlue = 255;
    bool bRelative = true;
    bool bOnLine = false;
    bool bAnimating = false, bAnimateOnce = false;
    bool bOwnsChildren = true;

protected:
    // Copies every field; a copy must call ResetLinks before use.
    Entity(const Entity& other) = default;
    // Forgets parent, root and children (after a copy).
    void ResetLinks();
    // Combines the matrix with the parent's and places the entity in the
    // world through the parent (call only with a parent).
    void CombineWithParent();
    // Relative to a parent: takes its zoom, combines with it and adds its
    // world rotation; otherwise the world place is the local place.
    void FollowParent();
    // The end of a dead entity: destroyed once it has no children (false),
    // else its children are told to die (true, it lives on meanwhile).
    bool ExpireWhenChildless();

    Entity* mParent = nullptr;

private:
    Entity* mFirstChild = nullptr;
    Entity* mNextSibling = nullptr;
    int mChildCount = 0;

    // What a particle's update and drawing never read comes last, together,
    // so that those cache lines stay out of a pool's traffic.
protected:
    Entity* mRoot = nullptr;

private:
    Entity* mLastChild = nullptr;
    Entity* mPrevSibling = nullptr;

    void ClearChildList();
};

} // namespace Pfx
