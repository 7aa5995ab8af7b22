#pragma once

// A counted reference to a ky::ReferenceCount object of the tiled-image
// library: holding one keeps the object alive.

#include <utility>

namespace kyTiledImage {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : ptr(object)
    {
        if (ptr)
            ptr->retain();
    }
    Ref(const Ref& other) : Ref(other.ptr) {}
    Ref(Ref&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.get())
    {}
    ~Ref() { reset(); }

    Ref& operator=(const Ref& other)
    {
        // Retain first: the incoming object may be reachable only through ours.
        T* incoming = other.ptr;
        if (incoming)
            incoming->retain();
        reset();
        ptr = incoming;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr = std::exchange(other.ptr, nullptr);
        }
        return *this;
    }

    void reset()
    {
        if (T* old = std::exchange(ptr, nullptr))
            old->release();
    }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

}  // namespace kyTiledImage
