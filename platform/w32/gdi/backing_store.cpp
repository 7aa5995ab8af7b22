// Each top-level window draws into one 32-bit image of its window
// rectangle; children draw at their offset in it. The image follows the
// window's size and goes when the window does.

#include "platform/w32/gdi/gdi_state.h"

#include <algorithm>
#include <map>

namespace w32::detail {

namespace {

struct BackingStore {
    std::unique_ptr<unsigned char[]> memory;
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

}  // namespace

PixelSurface* backingStoreLocked(Window* topLevel)
{
    dropStoresOfDeadWindows();
    const int width = std::max(0, static_cast<int>(topLevel->rect.right - topLevel->rect.left));
    const int height = std::max(0, static_cast<int>(topLevel->rect.bottom - topLevel->rect.top));
    BackingStore& store = stores()[fromHandle(topLevel->handle)];
    if (store.memory && store.surface.width == width && store.surface.height == height)
        return &store.surface;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * 4;
    std::unique_ptr<unsigned char[]> memory(new unsigned char[static_cast<std::size_t>(stride * height) + 4]());
    // What both sizes share survives a resize.
    for (int y = 0; y < std::min(height, store.surface.height); ++y)
        std::copy(store.surface.row(y), store.surface.row(y) + 4 * std::min(width, store.surface.width),
                  memory.get() + y * stride);
    store.memory = std::move(memory);
    store.surface.bits = store.memory.get();
    store.surface.width = width;
    store.surface.height = height;
    store.surface.stride = stride;
    return &store.surface;
}

}  // namespace w32::detail
