/*
 * Links pool particles in both directions, with the forward link in the particle and the back link
 * in its pool entry. The entry also names the holding list, which both methods keep in step with
 * the links.
 */
#include "particles/ParticleList.h"
#include "particles/Particle.h"
#include "particles/ParticleManager.h"

namespace Pfx {

void ParticleList::PushBack(Particle* p)
{
    PoolEntry& entry = p->Entry();
    // A particle sits in one list at a time; pushing it again onto the same list moves it to the
    // end.
    if (entry.list)
        entry.list->Remove(p);
    entry.list = this;
    entry.listPrevious = mTail;
    p->mListNext = nullptr;
    if (mTail)
        mTail->mListNext = p;
    else
        mHead = p;
    mTail = p;
}

void ParticleList::Remove(Particle* p)
{
    PoolEntry& entry = p->Entry();
    if (entry.list != this)
        return;
    if (entry.listPrevious)
        entry.listPrevious->mListNext = p->mListNext;
    else
        mHead = p->mListNext;
    if (p->mListNext)
        p->mListNext->Entry().listPrevious = entry.listPrevious;
    else
        mTail = entry.listPrevious;
    entry.list = nullptr;
    entry.listPrevious = nullptr;
    p->mListNext = nullptr;
}

} // namespace Pfx
