#include "platform/w32/gdi/backend_notices.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"

#include <algorithm>
#include <cstdint>

namespace w32::detail {

void presentWindowDcLocked(const DeviceContext& dc)
{
    if (dc.kind != DeviceContext::Kind::Window || !dc.touched)
        return;
    Window* top = findWindow(dc.topLevel);
    if (!top || !findWindow(dc.hwnd) || dc.visible.empty())
        return;
    const pixman_box32_t* box = pixman_region32_extents(dc.visible.get());
    presentTopLevelLocked(top, RECT{box->x1, box->y1, box->x2, box->y2});
}

void presentTopLevelLocked(Window* top, const RECT& area)
{
    if (!top || !(top->style & WS_VISIBLE))
        return;
    const PixelSurface* store = shownBackingStoreLocked(top);
    const int left = std::max(0, static_cast<int>(area.left));
    const int top_ = std::max(0, static_cast<int>(area.top));
    const int right = std::min(store->width, static_cast<int>(area.right));
    const int bottom = std::min(store->height, static_cast<int>(area.bottom));
    if (left >= right || top_ >= bottom)
        return;
    // The backend reads the rows where they are, bottom-up memory included.
    const std::ptrdiff_t words = store->stride / 4;
    PixelRows image{reinterpret_cast<const std::uint32_t*>(store->row(top_)) + left, right - left, bottom - top_,
                    store->topDown ? words : -words, nullptr};
    // The whole store may be kept as it is. A smaller area is copied:
    // keeping it would cost a copy of the whole at the next drawing.
    if (left == 0 && top_ == 0 && right == store->width && bottom == store->height)
        image.keep = holdBackingStoreLocked(top);
    const RECT onScreen{top->rect.left + left, top->rect.top + top_, top->rect.left + right, top->rect.top + bottom};
    activeBackend().present(top->handle, onScreen, image);
}

}  // namespace w32::detail
