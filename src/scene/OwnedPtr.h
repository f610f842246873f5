#pragma once
#include <memory>

// Sole ownership of an object whose type may be incomplete where the owner
// is declared and destroyed: the deleter is chosen where the object is made
// (MakeOwned), so the owner needs only a forward declaration.
template <typename T>
struct ErasedDeleter {
    void (*destroy)(T*) = nullptr;
    void operator()(T* p) const
    {
        if (p && destroy)
            destroy(p);
    }
};

template <typename T>
using OwnedPtr = std::unique_ptr<T, ErasedDeleter<T>>;

// Takes ownership of a new object; call where T is complete.
template <typename T>
OwnedPtr<T> MakeOwned(T* object)
{
    return OwnedPtr<T>(object, ErasedDeleter<T>{[](T* p) { delete p; }});
}
