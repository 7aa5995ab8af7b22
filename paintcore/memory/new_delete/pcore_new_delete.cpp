// The program-wide operator new and delete, in every form, served by the
// paint-core memory manager. Running out of memory throws std::bad_alloc (after
// the new-handler has had its chance): returning null from the throwing forms
// is undefined, and compilers drop the callers' null checks. Code that tests
// for null uses the nothrow forms.

#include "paintcore/memory/manager/pcore_mem.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

void* Allocate(std::size_t size)
{
    for (;;) {
        if (void* p = PCoreMemNew(size))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// The manager's units are powers of two inside 64 KB-aligned regions, so a
// request of at least the alignment usually comes back aligned; otherwise the
// run-time heap provides the alignment (and the manager's delete gives such a
// block back to it).
void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return Allocate(size);
    for (;;) {
        void* p = PCoreMemNew(size < align ? align : size);
        if (p != nullptr && reinterpret_cast<std::uintptr_t>(p) % align == 0)
            return p;
        PCoreMemDelete(p);
        p = nullptr;
        if (posix_memalign(&p, align, size == 0 ? 1 : size) == 0)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

template <typename Allocation>
void* WithoutThrowing(Allocation allocation) noexcept
{
    try {
        return allocation();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return WithoutThrowing([size] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return WithoutThrowing([size] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return WithoutThrowing([=] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return WithoutThrowing([=] { return AllocateAligned(size, alignment); });
}

void operator delete(void* p) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p) noexcept { PCoreMemDelete(p); }
void operator delete(void* p, std::size_t) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { PCoreMemDelete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { PCoreMemDelete(p); }
void operator delete(void* p, std::align_val_t) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { PCoreMemDelete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { PCoreMemDelete(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { PCoreMemDelete(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { PCoreMemDelete(p); }
