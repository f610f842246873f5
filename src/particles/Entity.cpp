#include "particles/Entity.h"
#include "particles/AnimImage.h"
#include "particles/Clock.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Pfx {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void Entity::ResetLinks()
{
    mParent = mRoot = nullptr;
    mFirstChild = mLastChild = mPrevSibling = mNextSibling = nullptr;
    mChildCount = 0;
}

Entity::~Entity() { ClearChildList(); }

void Entity::ClearChildList()
{
    Entity* child = mFirstChild;
    while (child) {
        Entity* next = child->mNextSibling;
        child->mPrevSibling = child->mNextSibling = nullptr;
        child = next;
    }
    mFirstChild = mLastChild = nullptr;
    mChildCount = 0;
}

void Entity::AddChild(Entity* child)
{
    child->mParent = this;
    child->mRoot = mRoot ? mRoot : this;
    child->mPrevSibling = mLastChild;
    child->mNextSibling = nullptr;
    if (mLastChild)
        mLastChild->mNextSibling = child;
    else
        mFirstChild = child;
    mLastChild = child;
    ++mChildCount;
}

void Entity::UnlinkChild(Entity* child)
{
    if (child->mPrevSibling)
        child->mPrevSibling->mNextSibling = child->mNextSibling;
    else if (mFirstChild == child)
        mFirstChild = child->mNextSibling;
    else
        return; // not in this list
    if (child->mNextSibling)
        child->mNextSibling->mPrevSibling = child->mPrevSibling;
    else
        mLastChild = child->mPrevSibling;
    child->mPrevSibling = child->mNextSibling = nullptr;
    --mChildCount;
}

namespace {
// Children (pool particles above all) lie scattered in memory: fetch the
// next one while this one updates.
inline void PrefetchEntity(const Entity* e)
{
    if (!e)
        return;
    const char* p = reinterpret_cast<const char*>(e);
    for (size_t offset = 0; offset < sizeof(Entity) + 96; offset += 64)
        __builtin_prefetch(p + offset);
}
} // namespace

void Entity::UpdateChildren()
{
    Entity* child = mFirstChild;
    while (child) {
        PrefetchEntity(child->mNextSibling);
        bool alive = child->Update();
        Entity* next = child->mNextSibling;
        if (!alive) {
            UnlinkChild(child);
            if (bOwnsChildren)
                delete child;
        }
        child = next;
    }
}

void Entity::KillChildren()
{
    for (Entity* child = mFirstChild; child; child = child->mNextSibling) {
        child->KillChildren();
        child->mDead = 1;
    }
}

void TurnCache::Set(float angle)
{
    if (std::bit_cast<uint32_t>(angle) == std::bit_cast<uint32_t>(degrees))
        return;
    const float a = angle * kDegToRad;
    degrees = angle;
    cos = std::cos(a);
    sin = std::sin(a);
}

void Entity::SetMatrixFromRotation()
{
    mRotationTurn.Set(fRotation);
    const float c = mRotationTurn.cos, s = mRotationTurn.sin;
    fMatrix[0] = c;
    fMatrix[1] = s;
    fMatrix[2] = -s;
    fMatrix[3] = c;
}

void Entity::CombineWithParent()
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

void Entity::FollowParent()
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

bool Entity::ExpireWhenChildless()
{
    if (ChildCount() == 0) {
        Destroy(true);
        return false;
    }
    KillChildren();
    return true;
}

void Entity::UpdateWorldTransform()
{
    SetMatrixFromRotation();
    if (mParent && bRelative) {
        fZoom = mParent->fZoom;
        CombineWithParent();
    } else {
        if (mParent)
            fZoom = mParent->fZoom;
        fWorldX = fX;
        fWorldY = fY;
    }
}

void Entity::Capture()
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

bool Entity::Update()
{
    if (fSpeed != 0.0f) {
        float d = fSpeed / gUpdateFrequency;
        mDirectionTurn.Set(fDirection);
        fX += mDirectionTurn.sin * d * fZoom;
        fY -= mDirectionTurn.cos * d * fZoom;
    }
    if (fWeight != 0.0f) {
        fGravity += fWeight / gUpdateFrequency;
        fY += fGravity / gUpdateFrequency * fZoom;
    }
    if (bRelative)
        SetMatrixFromRotation();
    FollowParent();
    if (!mParent)
        fWorldRotation = fRotation;
    if (mSprite && bAnimating) {
        fFrame += fFrameRate / gUpdateFrequency;
        if (bAnimateOnce) {
            float last = static_cast<float>(mSprite->GetFramesCount() - 1);
            if (fFrame > last)
                fFrame = last;
            if (fFrame <= 0.0f)
                fFrame = 0.0f;
        }
    }
    UpdateChildren();
    return true;
}

void Entity::Destroy(bool releaseChildren)
{
    mParent = nullptr;
    mRoot = nullptr;
    mSprite = nullptr;
    Entity* child = mFirstChild;
    while (child) {
        Entity* next = child->mNextSibling;
        child->mPrevSibling = child->mNextSibling = nullptr;
        child->Destroy(releaseChildren);
        if (releaseChildren && bOwnsChildren)
            delete child;
        child = next;
    }
    mFirstChild = mLastChild = nullptr;
    mChildCount = 0;
}

} // namespace Pfx
