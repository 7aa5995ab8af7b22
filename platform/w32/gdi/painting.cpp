/*
 * Tracks which client pixels of each window still need drawing and turns them into WM_PAINT and
 * WM_ERASEBKGND messages. The invalidate and validate calls pass through RedrawWindow, which grows
 * or shrinks the window's update region under the lock, then corrects the queue's count of windows
 * waiting to paint. BeginPaint hands the update region to a device context as its clip and empties
 * it; EndPaint releases that context. Regions behind HRGN handles live in a table here and can
 * name the area for these calls.
 */
#include "platform/w32/gdi/painting.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/gdi_hooks.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/gdi/invalidation.h"

#include <algorithm>

namespace w32 {

using namespace detail;

namespace {

// Created by CreateRectRgn and reachable through its handle until DeleteObject, which has to
// release the pixman data before freeing the object.
struct Region {
    pixman_region32_t area;
};

HandleTable& regions()
{
    static HandleTable table(HandleType::Region);
    return table;
}

// Null for a handle that is not in the region table; DeleteObject relies on this to tell regions
// from other drawing objects.
Region* findRegion(HRGN h) { return static_cast<Region*>(regions().find(fromHandle(h))); }

int complexity(const pixman_region32_t* r)
{
    const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(r));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT toRect(const pixman_box32_t& b) { return RECT{b.x1, b.y1, b.x2, b.y2}; }

// Always leaves r initialised, so the caller must finish it. Empty and inverted rectangles become
// an empty region: with left 10 and right 5, the width of -5 cast to unsigned would otherwise turn
// into 4294967291.
void initFromRect(pixman_region32_t* r, const RECT& rect)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        pixman_region32_init_rect(r, rect.left, rect.top, static_cast<unsigned>(rect.right - rect.left),
                                  static_cast<unsigned>(rect.bottom - rect.top));
    else
        pixman_region32_init(r);
}

// Client coordinates start at the client area's own corner, so a client rectangle running from 4
// to 204 gives 0 to 200 here.
void clientArea(const Window* w, pixman_region32_t* r)
{
    initFromRect(r, RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
}

// internalPaint asks for a WM_PAINT even when no pixel is invalid, so an empty update region alone
// does not mean the window is done.
bool needsPaint(const Window* w) { return pixman_region32_not_empty(&w->update) || w->internalPaint; }

// The area to act on: a region, a rectangle or the whole client area.
void chosenArea(const Window* w, const RECT* rect, HRGN region, pixman_region32_t* out)
{
    // A region takes precedence over a rectangle. Each branch initialises out, which the caller
    // must finish.
    if (region && findRegion(region)) {
        pixman_region32_init(out);
        pixman_region32_copy(out, &findRegion(region)->area);
    } else if (rect) {
        initFromRect(out, *rect);
    } else {
        clientArea(w, out);
    }
}

bool childrenFollow(const Window* w, UINT flags)
{
    // RDW_ALLCHILDREN wins if both flags are given. With neither, the children follow unless the
    // parent has WS_CLIPCHILDREN, which keeps its drawing off them.
    if (flags & RDW_ALLCHILDREN)
        return true;
    if (flags & RDW_NOCHILDREN)
        return false;
    return !(w->style & WS_CLIPCHILDREN);
}

// Erases the update region through a context clipped to it.
void eraseLocked(UserLock& lock, Window* w)
{
    // Cleared before the message goes out, so a handler that asks for the update region with
    // erasing does not start a second erase.
    w->erasePending = false;
    const HDC hdc = createWindowDcLocked(w, &w->update, false);
    sendLocked(lock, w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    releaseDcLocked(hdc);
}

void paintNow(UserLock& lock, HWND hwnd, bool withChildren)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // Handles are gathered before WM_PAINT is sent, because the handler may destroy windows; each
    // child is then looked up again, and one that has gone is skipped.
    std::vector<HWND> children;
    if (withChildren)
        for (Window* child : w->children)
            children.push_back(child->handle);
    if (needsPaint(w))
        sendLocked(lock, w, WM_PAINT, 0, 0);
    for (HWND child : children)
        paintNow(lock, child, true);
}

}  // namespace

namespace detail {

// The pointer leads into the region object itself, so it must not be kept past the lock or the
// region's deletion.
pixman_region32_t* regionAreaLocked(HRGN region)
{
    Region* r = findRegion(region);
    return r ? &r->area : nullptr;
}

// countedForPaint records whether this window is already in its queue's total, so each window adds
// at most one: invalidating twice before a paint raises the count once. Call this after any change
// to the update region or internalPaint. A dead window counts as needing nothing, which takes it
// out of the total.
void updatePaintCount(Window* w)
{
    const bool needs = !w->dead && needsPaint(w);
    if (needs == w->countedForPaint)
        return;
    w->countedForPaint = needs;
    w->queue->windowsNeedingPaint += needs ? 1 : -1;
    if (needs)
        wakeQueue(w->queue);
}

void invalidateLocked(Window* w, const pixman_region32_t* clientRegion, bool erase, bool withChildren)
{
    // A hidden window ends the walk here, so its children are not invalidated either.
    if (!isVisible(w))
        return;
    pixman_region32_t area;
    clientArea(w, &area);
    // Clipping to the client area keeps pixels that can't be drawn out of the update region, where
    // they would keep the window waiting for paint.
    if (clientRegion)
        pixman_region32_intersect(&area, &area, const_cast<pixman_region32_t*>(clientRegion));
    if (pixman_region32_not_empty(&area)) {
        pixman_region32_union(&w->update, &w->update, &area);
        // Erasing stays pending once asked for; a later invalidation without erase does not cancel
        // it.
        w->erasePending = w->erasePending || erase;
        updatePaintCount(w);
    }
    if (withChildren)
        for (Window* child : w->children) {
            pixman_region32_t inChild;
            pixman_region32_init(&inChild);
            pixman_region32_copy(&inChild, &area);
            // Moves the area from the parent's client coordinates to the child's. With a child at
            // left 10 whose client area starts 2 further in, parent x 30 becomes 18.
            pixman_region32_translate(&inChild, -(child->rect.left + child->client.left),
                                      -(child->rect.top + child->client.top));
            invalidateLocked(child, &inChild, erase, true);
            pixman_region32_fini(&inChild);
        }
    pixman_region32_fini(&area);
}

// A null region validates the whole window. The pending erase is dropped only when no invalid
// pixel remains, and internalPaint is left alone, so the window may still be due a WM_PAINT.
void validateLocked(Window* w, const pixman_region32_t* clientRegion)
{
    if (clientRegion)
        pixman_region32_subtract(&w->update, &w->update, const_cast<pixman_region32_t*>(clientRegion));
    else
        pixman_region32_clear(&w->update);
    if (!pixman_region32_not_empty(&w->update))
        w->erasePending = false;
    updatePaintCount(w);
}

}  // namespace detail

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    UserLock lock;
    auto* region = new Region;
    initFromRect(&region->area, RECT{left, top, right, bottom});
    return toHandle<HRGN>(regions().add(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode)
{
    UserLock lock;
    Region* d = findRegion(destination);
    Region* ra = findRegion(a);
    Region* rb = findRegion(b);
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return RGN_ERROR;
    // The result is built apart from the destination, which may be the same region as a or b:
    // writing the union straight into it would spoil the intersection that RGN_XOR takes next. It
    // also leaves the destination unchanged for an unknown mode.
    pixman_region32_t result;
    pixman_region32_init(&result);
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(&result, &ra->area, &rb->area);
        break;
    case RGN_OR:
        pixman_region32_union(&result, &ra->area, &rb->area);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(&result, &ra->area, &rb->area);
        break;
    // The union less the overlap: spans 0 to 10 and 5 to 15 of equal height leave 0 to 5 and 10 to
    // 15, two rectangles and so COMPLEXREGION.
    case RGN_XOR: {
        pixman_region32_t both;
        pixman_region32_init(&both);
        pixman_region32_union(&result, &ra->area, &rb->area);
        pixman_region32_intersect(&both, &ra->area, &rb->area);
        pixman_region32_subtract(&result, &result, &both);
        pixman_region32_fini(&both);
        break;
    }
    case RGN_COPY:
        pixman_region32_copy(&result, &ra->area);
        break;
    default:
        pixman_region32_fini(&result);
        return RGN_ERROR;
    }
    pixman_region32_copy(&d->area, &result);
    pixman_region32_fini(&result);
    return complexity(&d->area);
}

int GetRgnBox(HRGN region, RECT* box)
{
    UserLock lock;
    Region* r = findRegion(region);
    if (!r || !box)
        return RGN_ERROR;
    *box = pixman_region32_not_empty(&r->area) ? toRect(*pixman_region32_extents(&r->area)) : RECT{0, 0, 0, 0};
    return complexity(&r->area);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    UserLock lock;
    Region* r = findRegion(region);
    if (!r)
        return RGN_ERROR;
    pixman_region32_translate(&r->area, dx, dy);
    return complexity(&r->area);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    UserLock lock;
    Region* r = findRegion(region);
    // Right and bottom edges lie outside: a region from 0 to 10 holds x 9 but not x 10.
    return r && pixman_region32_contains_point(&r->area, x, y, nullptr) ? TRUE : FALSE;
}

BOOL DeleteObject(HGDIOBJ object)
{
    UserLock lock;
    const HRGN h = static_cast<HRGN>(object);
    Region* r = findRegion(h);
    if (!r)
        return deleteDrawingObjectLocked(object) ? TRUE : FALSE;
    regions().remove(fromHandle(h));
    pixman_region32_fini(&r->area);
    delete r;
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    UserLock lock;
    const auto redraw = [&](HWND target, const RECT* chosenRect, HRGN chosenRegion, bool children) {
        Window* w = findWindow(target);
        if (!w)
            return;
        pixman_region32_t area;
        chosenArea(w, chosenRect, chosenRegion, &area);
        // Order matters where flags are combined: validation comes after invalidation and so wins
        // over the same area, and RDW_NOERASE comes last to cancel an erase requested above.
        if (flags & RDW_INVALIDATE)
            invalidateLocked(w, &area, (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_INTERNALPAINT)
            w->internalPaint = true;
        if (flags & RDW_NOINTERNALPAINT)
            w->internalPaint = false;
        if (flags & RDW_VALIDATE)
            validateLocked(w, (chosenRect || chosenRegion) ? &area : nullptr);
        if (flags & RDW_NOERASE)
            w->erasePending = false;
        // The internalPaint changes above don't touch the count themselves, so it is settled here
        // before anything is sent.
        updatePaintCount(w);
        pixman_region32_fini(&area);
        // With RDW_UPDATENOW the separate erase is skipped, since the paint that follows can erase
        // through BeginPaint.
        if ((flags & RDW_ERASENOW) && w->erasePending && !(flags & RDW_UPDATENOW))
            eraseLocked(lock, w);
        if (flags & RDW_UPDATENOW)
            paintNow(lock, target, (flags & RDW_ALLCHILDREN) != 0);
    };
    if (hwnd) {
        // One window, the call made at every frame: no list of targets.
        Window* w = findWindow(hwnd);
        if (!w) {
            setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        redraw(hwnd, rect, region, childrenFollow(w, flags));
        return TRUE;
    }
    // Every top-level window, whole; the list is taken first, as painting
    // may create or destroy windows.
    std::vector<HWND> targets;
    for (Window* top : state().topLevels)
        targets.push_back(top->handle);
    for (HWND target : targets)
        redraw(target, nullptr, nullptr, true);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) { return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    const bool any = pixman_region32_not_empty(&w->update);
    if (rect)
        *rect = any ? toRect(*pixman_region32_extents(&w->update)) : RECT{0, 0, 0, 0};
    if (any && erase && w->erasePending)
        eraseLocked(lock, w);
    return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    Region* r = findRegion(region);
    if (!w || !r)
        return RGN_ERROR;
    pixman_region32_copy(&r->area, &w->update);
    // Taken before erasing, as the message handler could alter or delete the region.
    const int kind = complexity(&r->area);
    if (kind != NULLREGION && erase && w->erasePending)
        eraseLocked(lock, w);
    return kind;
}

BOOL UpdateWindow(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Sends straight to this window, not its children, and leaves the update region for the
    // handler to clear.
    if (needsPaint(w))
        sendLocked(lock, w, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !paint) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The context and rcPaint both need the update region, so they are made before it is cleared.
    const HDC hdc = createWindowDcLocked(w, &w->update, true);
    *paint = PAINTSTRUCT{};
    paint->hdc = hdc;
    paint->rcPaint =
        pixman_region32_not_empty(&w->update) ? toRect(*pixman_region32_extents(&w->update)) : RECT{0, 0, 0, 0};
    // The window is marked valid before WM_ERASEBKGND is sent, so whatever the handler invalidates
    // stays queued for another paint. fErase ends TRUE only when the handler returned zero,
    // leaving the background to the caller.
    const bool erase = w->erasePending;
    pixman_region32_clear(&w->update);
    w->erasePending = false;
    w->internalPaint = false;
    updatePaintCount(w);
    paint->fErase = FALSE;
    if (erase)
        paint->fErase = sendLocked(lock, w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // The caret shows over what was painted.
    if (gdiHooks().drawCaretOn)
        gdiHooks().drawCaretOn(hwnd, paint->hdc);
    UserLock lock;
    // Released last, because the caret hook above still draws through this context.
    return releaseDcLocked(paint->hdc) ? TRUE : FALSE;
}

}  // namespace w32
