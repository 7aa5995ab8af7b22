#pragma once

// The constant traits records of a C++ type, for the typed wrappers:
// traitsFor<T>() for arrays, listTraitsFor<T>() for lists. Types that need
// no destruction get null destroy entries; trivially copyable types are
// copied in bulk with memcpy.

#include "foundation/containers/container_list.h"
#include "foundation/containers/container_traits.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace kyContainer {

template <typename T>
struct ElementOperations {
    static void construct(void* slot) { ::new (slot) T(); }

    static void constructN(void* first, int n)
    {
        T* element = static_cast<T*>(first);
        for (int i = 0; i < n; ++i)
            ::new (element + i) T();
    }

    static void copy(void* dst, const void* src) { ::new (dst) T(*static_cast<const T*>(src)); }

    static void copyN(void* dst, const void* src, int n)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (n > 0)
                std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(T));
        } else {
            T* to = static_cast<T*>(dst);
            const T* from = static_cast<const T*>(src);
            for (int i = 0; i < n; ++i)
                ::new (to + i) T(from[i]);
        }
    }

    static void destroy(void* element) { static_cast<T*>(element)->~T(); }

    static void destroyN(void* first, int n)
    {
        T* element = static_cast<T*>(first);
        for (int i = 0; i < n; ++i)
            element[i].~T();
    }

    static int distance(const void* last, const void* first)
    {
        return static_cast<int>(static_cast<const T*>(last) - static_cast<const T*>(first));
    }
};

template <typename T>
inline constexpr ElementTraits elementTraitsRecord = {
    &ElementOperations<T>::copy,
    &ElementOperations<T>::copyN,
    std::is_trivially_destructible_v<T> ? nullptr : &ElementOperations<T>::destroy,
    std::is_trivially_destructible_v<T> ? nullptr : &ElementOperations<T>::destroyN,
    &ElementOperations<T>::distance,
    static_cast<int>(sizeof(T)),
};

template <typename T>
const ElementTraits* traitsFor()
{
    return &elementTraitsRecord<T>;
}

// The value follows the two links at the first offset that suits its alignment.
template <typename T>
constexpr int listValueOffset()
{
    constexpr std::size_t alignment = alignof(T);
    return static_cast<int>((sizeof(ListNode) + alignment - 1) / alignment * alignment);
}

template <typename T>
inline constexpr ListTraits listTraitsRecord = {
    listValueOffset<T>() + static_cast<int>(sizeof(T)),
    listValueOffset<T>(),
    &ElementOperations<T>::copy,
    std::is_trivially_destructible_v<T> ? nullptr : &ElementOperations<T>::destroy,
};

template <typename T>
const ListTraits* listTraitsFor()
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "list nodes are plain malloc blocks");
    return &listTraitsRecord<T>;
}

}  // namespace kyContainer
