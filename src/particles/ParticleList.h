#pragma once

namespace Pfx {

class Particle;

// An intrusive list of pool particles in insertion order: a particle knows
// the list that holds it and its neighbours (the next one in the particle,
// the rest in its pool entry), so adding and removing never allocate.
class ParticleList {
public:
    void PushBack(Particle* p);
    // Removes p when this list holds it.
    void Remove(Particle* p);
    Particle* Front() const { return mHead; }
    bool Empty() const { return mHead == nullptr; }

private:
    Particle* mHead = nullptr;
    Particle* mTail = nullptr;
};

} // namespace Pfx
