/*
 * Keeps the child lists of the effect tree and runs the base update that walks it. An update moves
 * the entity first and its children afterwards, so a child combines with a parent transform that
 * is already current. A child ends by returning false from Update; the parent then unlinks it and,
 * if bOwnsChildren is set, deletes it. Owned subtrees are freed by Destroy, as the destructor here
 * merely cuts the links.
 */
#include "particles/Entity.h"
#include "particles/AnimImage.h"
#include "particles/Clock.h"

namespace Pfx {

void Entity::ResetLinks()
{
    mParent = nullptr;
    mFirstChild = mLastChild = mNextSibling = nullptr;
}

Entity::~Entity() { ClearChildList(); }

void Entity::ClearChildList()
{
    Entity* child = mFirstChild;
    while (child) {
        Entity* next = child->mNextSibling;
        child->mNextSibling = nullptr;
        child = next;
    }
    mFirstChild = mLastChild = nullptr;
}

int Entity::ChildCount() const
{
    int count = 0;
    for (const Entity* child = mFirstChild; child; child = child->mNextSibling)
        ++count;
    return count;
}

Entity* Entity::GetRoot() const
{
    if (!mParent)
        return nullptr;
    Entity* root = mParent;
    while (root->mParent)
        root = root->mParent;
    return root;
}

void Entity::AddChild(Entity* child)
{
    child->mParent = this;
    child->mNextSibling = nullptr;
    if (mLastChild)
        mLastChild->mNextSibling = child;
    else
        mFirstChild = child;
    mLastChild = child;
}

void Entity::UnlinkAfter(Entity* previous, Entity* child)
{
    if (previous)
        previous->mNextSibling = child->mNextSibling;
    else
        mFirstChild = child->mNextSibling;
    if (mLastChild == child)
        mLastChild = previous;
    child->mNextSibling = nullptr;
}

void Entity::UpdateChildren()
{
    Entity* previous = nullptr;
    Entity* child = mFirstChild;
    while (child) {
        bool alive = child->Update();
        // Read after Update and before UnlinkAfter, which clears the link; the child may also be
        // deleted below.
        Entity* next = child->mNextSibling;
        if (alive) {
            previous = child;
        } else {
            UnlinkAfter(previous, child);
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

bool Entity::ExpireWhenChildless()
{
    if (!HasChildren()) {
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
        // CombineWithParent scales the local offset by fZoom, so the zoom has to be taken first.
        fZoom = mParent->fZoom;
        CombineWithParent();
    } else {
        if (mParent)
            fZoom = mParent->fZoom;
        fWorldX = fX;
        fWorldY = fY;
    }
}

void Entity::Animate(float frequency)
{
    fFrame += fFrameRate / frequency;
    if (bAnimateOnce) {
        // With no frames this is -1, and the check against zero below brings the frame back to 0.
        // Without bAnimateOnce the frame runs on past the count and DrawParticle wraps it.
        float last = static_cast<float>(mSprite->GetFramesCount() - 1);
        if (fFrame > last)
            fFrame = last;
        if (fFrame <= 0.0f)
            fFrame = 0.0f;
    }
}

bool Entity::Update()
{
    Move(gUpdateFrequency);
    UpdateChildren();
    return true;
}

// Leaves this entity's own sibling link alone, because UpdateChildren still reads it after Update
// has returned false.
void Entity::Destroy(bool releaseChildren)
{
    mParent = nullptr;
    mSprite = nullptr;
    Entity* child = mFirstChild;
    while (child) {
        Entity* next = child->mNextSibling;
        child->mNextSibling = nullptr;
        child->Destroy(releaseChildren);
        if (releaseChildren && bOwnsChildren)
            delete child;
        child = next;
    }
    mFirstChild = mLastChild = nullptr;
}

} // namespace Pfx
