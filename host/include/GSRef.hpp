// The host's shared, reference-counted handle: the object lives while a Ref holds it.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace GS {

// Wraps std::shared_ptr so that copies of a Ref share one count and the object is deleted with the
// last of them; NewRef creates the object and its first Ref together.
template <typename T>
class Ref {
public:
    Ref () = default;
    Ref (std::nullptr_t) {}
    // Starts a new count, so a raw pointer may be given to one Ref only; a second Ref made from it
    // would delete the object again.
    explicit Ref (T* object) : ptr (object) {}
    template <typename U>
    Ref (const Ref<U>& other) : ptr (other.ptr) {}

    T* operator-> () const { return ptr.get (); }
    T& operator* () const { return *ptr; }
    T* Get () const { return ptr.get (); }
    bool IsNull () const { return ptr == nullptr; }
    explicit operator bool () const { return ptr != nullptr; }
    long GetRefCount () const { return ptr.use_count (); }
    void Clear () { ptr.reset (); }

    bool operator== (const Ref& o) const { return ptr == o.ptr; }
    bool operator!= (const Ref& o) const { return ptr != o.ptr; }
    bool operator== (std::nullptr_t) const { return ptr == nullptr; }
    bool operator!= (std::nullptr_t) const { return ptr != nullptr; }

private:
    template <typename U> friend class Ref;
    std::shared_ptr<T> ptr;
};

template <typename T, typename... Args>
Ref<T> NewRef (Args&&... args)
{
    return Ref<T> (new T (std::forward<Args> (args)...));
}

} // namespace GS
