#pragma once
// A buffer that a file or stream is read into whole. Sizing it leaves its
// bytes as they are instead of zeroing them: the read writes every one at
// once, and zeroing a file of many megabytes first cost as long as reading
// it.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Gdiplus {

template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {}
    // A new element is default-initialised: for bytes, left as it is.
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};

using ReadBuffer = std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>>;

// A picture's words, sized the same way: a decoder that writes every pixel
// does not pay for zeroing many megabytes first; one that leaves pixels
// unwritten asks for zeros.
using Words = std::vector<std::uint32_t, UnfilledAllocator<std::uint32_t>>;

}  // namespace Gdiplus
