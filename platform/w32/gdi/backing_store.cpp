// Each top-level window draws into one 32-bit image of its window
// rectangle; children draw at their offset in it. The image follows the
// window's size and goes when the window does.
//
// A back end may hold the memory of a whole image it was shown instead of
// copying it (the headless screen does). Held memory is never drawn on
// again: the next drawing moves the store to other memory first, a copy of
// the shown pixels unless every pixel is about to be overwritten. Of the
// two memories a store takes turns between, the one the screen let go is
// used again, so frame after frame allocates nothing.

#include "platform/w32/gdi/gdi_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>

namespace w32::detail {

namespace {

struct BackingStore {
    std::shared_ptr<unsigned char[]> memory;
    std::shared_ptr<unsigned char[]> spare;  // the store's other memory, of the same size
    PixelSurface surface;
};

std::map<HandleValue, BackingStore>& stores()
{
    static std::map<HandleValue, BackingStore> table;
    return table;
}

// Handles never come back to life, so a store whose window is gone is dropped.
void dropStoresOfDeadWindows()
{
    for (auto it = stores().begin(); it != stores().end();)
        it = findWindow(toHandle<HWND>(it->first)) ? std::next(it) : stores().erase(it);
}

// Zeroed memory from calloc: a large block comes as fresh pages that the
// system zeroes as they are first touched, so the parts of a store that are
// never drawn into (where a native child surface shows) cost nothing.
std::shared_ptr<unsigned char[]> zeroedMemory(std::size_t bytes)
{
    auto* memory = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!memory)
        throw std::bad_alloc();
    return std::shared_ptr<unsigned char[]>(memory, std::free);
}

// For memory about to be overwritten whole.
std::shared_ptr<unsigned char[]> uninitialisedMemory(std::size_t bytes)
{
    auto* memory = static_cast<unsigned char*>(std::malloc(bytes));
    if (!memory)
        throw std::bad_alloc();
    return std::shared_ptr<unsigned char[]>(memory, std::free);
}

std::size_t bytesOf(const PixelSurface& surface)
{
    return static_cast<std::size_t>(surface.stride * surface.height) + 4;
}

// The store of a top-level window at the window's size, which may be memory
// a back end holds.
BackingStore& storeOf(Window* topLevel)
{
    dropStoresOfDeadWindows();
    const int width = std::max(0, static_cast<int>(topLevel->rect.right - topLevel->rect.left));
    const int height = std::max(0, static_cast<int>(topLevel->rect.bottom - topLevel->rect.top));
    BackingStore& store = stores()[fromHandle(topLevel->handle)];
    if (store.memory && store.surface.width == width && store.surface.height == height)
        return store;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * 4;
    std::shared_ptr<unsigned char[]> memory = zeroedMemory(static_cast<std::size_t>(stride * height) + 4);
    // What both sizes share survives a resize. The old memory is only read,
    // so an image of it that a back end holds stays as it was.
    for (int y = 0; y < std::min(height, store.surface.height); ++y)
        std::copy(store.surface.row(y), store.surface.row(y) + 4 * std::min(width, store.surface.width),
                  memory.get() + y * stride);
    store.memory = std::move(memory);
    store.spare.reset();
    store.surface.bits = store.memory.get();
    store.surface.width = width;
    store.surface.height = height;
    store.surface.stride = stride;
    return store;
}

// Moves a store that a back end holds to memory of its own.
void takeBackLocked(BackingStore& store, bool keepPixels)
{
    if (store.memory.use_count() == 1)
        return;
    std::shared_ptr<unsigned char[]> fresh;
    if (store.spare && store.spare.use_count() == 1)
        fresh = std::move(store.spare);
    else
        fresh = keepPixels ? uninitialisedMemory(bytesOf(store.surface)) : zeroedMemory(bytesOf(store.surface));
    if (keepPixels)
        std::memcpy(fresh.get(), store.memory.get(), bytesOf(store.surface));
    store.spare = std::move(store.memory);
    store.memory = std::move(fresh);
    store.surface.bits = store.memory.get();
}

}  // namespace

PixelSurface* backingStoreLocked(Window* topLevel)
{
    BackingStore& store = storeOf(topLevel);
    takeBackLocked(store, true);
    return &store.surface;
}

PixelSurface* shownBackingStoreLocked(Window* topLevel) { return &storeOf(topLevel).surface; }

void prepareToDrawLocked(PixelSurface* surface, bool everyPixelOverwritten)
{
    for (auto& entry : stores())
        if (&entry.second.surface == surface) {
            takeBackLocked(entry.second, !everyPixelOverwritten);
            return;
        }
}

std::shared_ptr<const void> holdBackingStoreLocked(Window* topLevel) { return storeOf(topLevel).memory; }

}  // namespace w32::detail
