#include "particles/ParticleList.h"
#include "particles/Particle.h"

namespace Pfx {

void ParticleList::PushBack(Particle* p)
{
    if (p->mList)
        p->mList->Remove(p);
    p->mList = this;
    p->mListPrev = mTail;
    p->mListNext = nullptr;
    if (mTail)
        mTail->mListNext = p;
    else
        mHead = p;
    mTail = p;
}

void ParticleList::Remove(Particle* p)
{
    if (p->mList != this)
        return;
    if (p->mListPrev)
        p->mListPrev->mListNext = p->mListNext;
    else
        mHead = p->mListNext;
    if (p->mListNext)
        p->mListNext->mListPrev = p->mListPrev;
    else
        mTail = p->mListPrev;
    p->mList = nullptr;
    p->mListPrev = p->mListNext = nullptr;
}

} // namespace Pfx
