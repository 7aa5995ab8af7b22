/*
 * Builds an image of the whole virtual screen from the backing stores of the top-level windows,
 * presents parts of them again, and keeps the look of layered windows. That look lives in a table
 * keyed by window handle, filled either by plain attributes or by an image with its blend, and the
 * later call wins. Composing reads the table, while each setter also passes the new look to the
 * back end. Everything here relies on the layer's lock, which the functions ending in Locked
 * expect to be held already.
 */
#include "platform/w32/window/composition.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/backend_notices.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/w32/window/layered.h"
#include "platform/w32/window/windows.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace w32 {

using namespace detail;

namespace {

// At most one of attributesSet and imageSet is true, as each setter clears the other's. With both
// false the window shows nothing.
struct LayeredState {
    bool attributesSet = false;  // SetLayeredWindowAttributes
    bool imageSet = false;       // UpdateLayeredWindow
    COLORREF key = 0;
    BYTE alpha = 255;
    // Holds LWA_ bits after SetLayeredWindowAttributes and ULW_ bits after UpdateLayeredWindow, so
    // read it together with the two booleans above.
    DWORD flags = 0;
    BYTE constantAlpha = 255;  // UpdateLayeredWindow's blend
    bool sourceAlpha = false;
};

std::map<HandleValue, LayeredState>& layeredStates()
{
    static std::map<HandleValue, LayeredState> table;
    return table;
}

// Answers the window's entry, making a blank one on first use, even for a caller that only reads.
// Child windows and windows without WS_EX_LAYERED get null and an error code. The pointer stays
// good while other entries come and go, because map nodes do not move.
LayeredState* layeredStateLocked(Window* w)
{
    if (!w || w->parent || !(w->exStyle & WS_EX_LAYERED)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Handles never come back, so states of windows that went are dropped here.
    for (auto it = layeredStates().begin(); it != layeredStates().end();)
        it = findWindow(toHandle<HWND>(it->first)) ? std::next(it) : layeredStates().erase(it);
    return &layeredStates()[fromHandle(w->handle)];
}

// Blends one 8-bit channel, found at shift; adding 127 before the division rounds to the nearest
// value. With over 200, under 100 and alpha 128 the sum is 25600 + 12700 + 127 = 38427, which
// gives 150.
std::uint8_t mix(std::uint32_t over, std::uint32_t under, int shift, unsigned alpha)
{
    const unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    return static_cast<std::uint8_t>((a * alpha + b * (255 - alpha) + 127) / 255);
}

// Premultiplied source over the screen through pixman, with a constant alpha.
void composeOver(PixelSurface& screen, PixelSurface& store, int left, int top, BYTE constantAlpha)
{
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, store.width, store.height,
                                 reinterpret_cast<std::uint32_t*>(store.bits), static_cast<int>(store.stride));
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, screen.width, screen.height,
                                 reinterpret_cast<std::uint32_t*>(screen.bits), static_cast<int>(screen.stride));
    pixman_image_t* mask = nullptr;
    if (constantAlpha != 255) {
        // Pixman colours have 16 bits a channel, and multiplying by 257 maps 0 to 0 and 255 to
        // 65535 exactly. Only the alpha of the mask matters here.
        const pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(constantAlpha * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    // Pixman clips to the target, so left and top may be negative or the store may reach past the
    // screen.
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, left, top, store.width, store.height);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

// False when the window shows nothing.
bool composeWindow(PixelSurface& screen, POINT origin, Window* w)
{
    const LayeredState* layered = nullptr;
    if (w->exStyle & WS_EX_LAYERED) {
        const auto it = layeredStates().find(fromHandle(w->handle));
        // A layered window shows nothing until it is given attributes or an image.
        if (it == layeredStates().end() || (!it->second.attributesSet && !it->second.imageSet))
            return false;
        layered = &it->second;
    }
    // The store's pixel (0, 0) is the window's top-left corner, so left and top turn store
    // coordinates into screen image coordinates.
    PixelSurface& store = *backingStoreLocked(w);
    const RECT r = windowRectOnScreen(w);
    const int left = r.left - origin.x, top = r.top - origin.y;
    // Only an image with its own alpha goes through pixman. A colour key rules that out, and such
    // a window takes the per-pixel loop below.
    if (layered && layered->imageSet && layered->sourceAlpha && !(layered->flags & ULW_COLORKEY)) {
        composeOver(screen, store, left, top, layered->constantAlpha);
        return true;
    }
    // LWA_COLORKEY and ULW_COLORKEY are the same bit in Win32, so this one test serves both kinds
    // of layered window.
    const bool keyed = layered && (layered->flags & LWA_COLORKEY);
    const std::uint32_t key = keyed ? pixelOf(layered->key) : 0;
    unsigned alpha = 255;
    if (layered && layered->attributesSet && !layered->imageSet && (layered->flags & LWA_ALPHA))
        alpha = layered->alpha;
    if (layered && layered->imageSet && (layered->flags & ULW_ALPHA))
        alpha = layered->constantAlpha;
    // The columns of the store that fall on the screen. A 100-pixel store at left 1900 on a
    // 1920-pixel screen gives 0 to 20, and one at left -10 starts at column 10.
    const int firstX = std::max(0, -left), endX = std::min(store.width, screen.width - left);
    if (alpha == 255 && !keyed) {
        // Opaque: whole rows, the alpha byte set.
        for (int y = std::max(0, -top); y < store.height && y + top < screen.height; ++y) {
            const unsigned char* from = store.row(y);
            unsigned char* to = screen.row(y + top);
            for (int x = firstX; x < endX; ++x) {
                std::uint32_t word;
                std::memcpy(&word, from + 4 * x, 4);
                // GDI drawing leaves 0 in the alpha byte, so it is forced to 255 here to keep the
                // composed image opaque.
                word |= 0xFF000000u;
                std::memcpy(to + 4 * (x + left), &word, 4);
            }
        }
        return true;
    }
    for (int y = std::max(0, -top); y < store.height && y + top < screen.height; ++y)
        for (int x = firstX; x < endX; ++x) {
            const std::uint32_t over = store.read(x, y);
            // The key is compared without the alpha byte. A match leaves the pixel below
            // untouched, whatever the window's alpha is.
            if (keyed && (over & 0xFFFFFF) == key)
                continue;
            const std::uint32_t under = screen.read(x + left, y + top);
            const std::uint32_t mixed = alpha == 255
                                            ? over
                                            : static_cast<std::uint32_t>(mix(over, under, 0, alpha)) |
                                                  mix(over, under, 8, alpha) << 8 | mix(over, under, 16, alpha) << 16;
            screen.write(x + left, y + top, (mixed & 0xFFFFFF) | 0xFF000000u);
        }
    return true;
}

// Tells the back end how a layered window is to be shown now.
void noteLayeredLookLocked(const Window* w, const LayeredState& s)
{
    LayeredLook look;
    if (s.imageSet) {
        look.keyed = (s.flags & ULW_COLORKEY) != 0;
        look.alpha = (s.flags & ULW_ALPHA) ? s.constantAlpha : 255;
        // A keyed window is never shown with per-pixel alpha as well; the key wins.
        look.perPixelAlpha = s.sourceAlpha && !look.keyed;
    } else {
        look.keyed = (s.flags & LWA_COLORKEY) != 0;
        look.alpha = (s.flags & LWA_ALPHA) ? s.alpha : 255;
    }
    look.key = look.keyed ? pixelOf(s.key) & 0xFFFFFF : 0;
    activeBackend().topLevelLayered(w->handle, look);
}

// The union of all monitors, which can start at negative coordinates: (0, 0)-(1920, 1080) with
// (-1280, 0)-(0, 1024) gives (-1280, 0)-(1920, 1080). It starts from the first monitor, not from
// an empty rectangle, so that (0, 0) is not drawn in by mistake.
RECT virtualScreen()
{
    const std::vector<MonitorDescription> monitors = activeBackend().monitors();
    RECT all = monitors.empty() ? RECT{0, 0, 0, 0} : monitors.front().monitor;
    for (const MonitorDescription& m : monitors)
        all = RECT{std::min(all.left, m.monitor.left), std::min(all.top, m.monitor.top),
                   std::max(all.right, m.monitor.right), std::max(all.bottom, m.monitor.bottom)};
    return all;
}

}  // namespace

namespace detail {

PixelSurface* composedScreenLocked(POINT* origin)
{
    // The image is reused between calls: the pointer returned is good only until the next call,
    // and only while the lock is held.
    static std::vector<std::uint32_t> memory;
    static PixelSurface screen;
    const RECT area = virtualScreen();
    screen.width = std::max(0, static_cast<int>(area.right - area.left));
    screen.height = std::max(0, static_cast<int>(area.bottom - area.top));
    screen.stride = static_cast<std::ptrdiff_t>(screen.width) * 4;
    // The desktop is black.
    memory.assign(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) + 1, 0xFF000000u);
    screen.bits = reinterpret_cast<unsigned char*>(memory.data());
    *origin = POINT{area.left, area.top};
    // The list runs from the topmost window down, so it is walked backwards and higher windows
    // paint over lower ones.
    const std::vector<Window*>& tops = state().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (isVisible(*it) && !(*it)->minimized && composeWindow(screen, *origin, *it))
            // Native OpenGL surfaces show over their top-level's pixels.
            composeGLSurfaceFramesLocked(*it, screen, *origin);
    return &screen;
}

void showScreenAreaLocked(const RECT& area)
{
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    // Presenting only tells the back end, which does not call back: the
    // list holds still meanwhile.
    const std::vector<Window*>& tops = state().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = *it;
        if (!isVisible(w) || w->minimized || w->destroying)
            continue;
        const RECT r = windowRectOnScreen(w);
        // The overlap is found in screen coordinates and presented in window coordinates. A window
        // at (100, 100)-(300, 300) and an area (250, 50)-(400, 200) share (250, 100)-(300, 200),
        // presented as (150, 0)-(200, 100).
        const RECT shared{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                          std::min(r.bottom, area.bottom)};
        if (shared.left < shared.right && shared.top < shared.bottom)
            presentTopLevelLocked(
                w, RECT{shared.left - r.left, shared.top - r.top, shared.right - r.left, shared.bottom - r.top});
    }
}

}  // namespace detail

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    UserLock lock;
    LayeredState* s = layeredStateLocked(findWindow(hwnd));
    if (!s)
        return FALSE;
    // Switching to attributes drops the image's blend, but the pixels in the backing store stay
    // and are shown with the new look.
    s->attributesSet = true;
    s->imageSet = false;
    s->key = key & 0xFFFFFF;
    s->alpha = alpha;
    s->flags = flags;
    noteLayeredLookLocked(findWindow(hwnd), *s);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    UserLock lock;
    LayeredState* s = layeredStateLocked(findWindow(hwnd));
    // After UpdateLayeredWindow there are no attributes to report, so this answers FALSE until
    // SetLayeredWindowAttributes is called again.
    if (!s || !s->attributesSet)
        return FALSE;
    if (key)
        *key = s->key;
    if (alpha)
        *alpha = s->alpha;
    if (flags)
        *flags = s->flags;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* position, const SIZE* size, HDC source, const POINT* sourcePoint,
                         COLORREF key, const BLENDFUNCTION* blend, DWORD flags)
{
    {
        // The check runs in its own block so that this lock is released before SetWindowPos, which
        // can send messages to window procedures.
        UserLock lock;
        if (!layeredStateLocked(findWindow(hwnd)))
            return FALSE;
    }
    if (position || size) {
        UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
        if (!position)
            how |= SWP_NOMOVE;
        if (!size)
            how |= SWP_NOSIZE;
        SetWindowPos(hwnd, nullptr, position ? position->x : 0, position ? position->y : 0, size ? size->cx : 0,
                     size ? size->cy : 0, how);
    }
    UserLock lock;
    // The window is looked up again because it may have been destroyed, or lost its layered style,
    // while SetWindowPos ran.
    Window* w = findWindow(hwnd);
    LayeredState* s = layeredStateLocked(w);
    if (!s)
        return FALSE;
    if (source) {
        DeviceContext* dc = findDc(source);
        DrawTarget from;
        if (!dc || !drawTargetLocked(dc, &from)) {
            setLastErrorCode(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Every pixel of the store is written below: a store the screen
        // still holds is not copied first, unless it is the source itself.
        PixelSurface& store = *shownBackingStoreLocked(w);
        prepareToDrawLocked(&store, from.surface != &store);
        const POINT at = sourcePoint ? *sourcePoint : POINT{0, 0};
        // Adding dx and dy to a store position gives the source position, with the context's own
        // offset included.
        const int dx = at.x + from.offset.x, dy = at.y + from.offset.y;
        if (store.plainWords() && from.surface->plainWords()) {
            // Whole rows of words: the part the source covers is copied, the
            // rest cleared.
            const int first = std::max(0, -dx), last = std::min(store.width, from.surface->width - dx);
            for (int y = 0; y < store.height; ++y) {
                unsigned char* target = store.row(y);
                const int sy = y + dy;
                // When no column overlaps, last can be below first or even negative, so the row is
                // cleared whole before those values become unsigned sizes.
                if (sy < 0 || sy >= from.surface->height || first >= last) {
                    std::memset(target, 0, std::size_t(store.width) * 4);
                    continue;
                }
                const unsigned char* source = from.surface->row(sy);
                std::memset(target, 0, std::size_t(first) * 4);
                std::memcpy(target + std::size_t(first) * 4, source + std::size_t(first + dx) * 4,
                            std::size_t(last - first) * 4);
                std::memset(target + std::size_t(last) * 4, 0, std::size_t(store.width - last) * 4);
            }
        } else {
            // Surfaces that are not plain words go pixel by pixel through read and write, with the
            // same result: 0 wherever the source has no pixel.
            for (int y = 0; y < store.height; ++y)
                for (int x = 0; x < store.width; ++x) {
                    const int sx = x + dx, sy = y + dy;
                    const bool readable = from.surface->contains(sx, sy);
                    store.write(x, y, readable ? from.surface->read(sx, sy) : 0);
                }
        }
    }
    // With no source the pixels stay as they are and only the look changes.
    s->imageSet = true;
    s->attributesSet = false;
    s->key = key & 0xFFFFFF;
    s->flags = flags;
    s->constantAlpha = blend ? blend->SourceConstantAlpha : 255;
    s->sourceAlpha = blend && (blend->AlphaFormat & AC_SRC_ALPHA) && (flags & ULW_ALPHA);
    // The back end learns the look before the pixels are presented, so the new image is not shown
    // with the old blend.
    noteLayeredLookLocked(w, *s);
    if (source)
        presentTopLevelLocked(w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    return TRUE;
}

}  // namespace w32
