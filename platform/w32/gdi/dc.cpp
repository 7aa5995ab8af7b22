/*
 * Creates, looks up and frees device contexts, keeps their selected state, and resolves a context
 * to the surface, clip and offset that drawing uses. Handles go through one table; the public
 * calls take the user lock first, while the functions ending in Locked rely on the caller holding
 * it. Each state, current or saved, holds one count on every object selected in it, so code that
 * copies, replaces or drops a state must adjust the counts to match. Clips are kept in device
 * coordinates and moved to surface coordinates only when drawTargetLocked builds a target.
 */
#include "platform/w32/gdi/dc.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/backend_notices.h"
#include "platform/w32/gdi/gdi_hooks.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/gdi/printer.h"
#include "platform/w32/gdi/printer_page.h"

namespace w32 {

using namespace detail;

namespace {

// Tries the bitmap, brush, pen and font tables in turn and changes the count of the first match. A
// null or unknown handle is ignored, so the empty bitmap slot of a window or screen context needs
// no special case.
void adjustHolders(HGDIOBJ object, int delta)
{
    if (!object)
        return;
    GdiObject* o = findBitmap(object);
    if (!o)
        o = findBrush(object);
    if (!o)
        o = findPen(object);
    if (!o)
        o = findFont(object);
    if (o)
        o->holders += delta;
}

// The clip region is not counted, because a state owns its own copy of it.
void holdState(const DcState& s, int delta)
{
    adjustHolders(s.pen, delta);
    adjustHolders(s.brush, delta);
    adjustHolders(s.bitmap, delta);
    adjustHolders(s.font, delta);
}

// Takes no counts itself; addDcLocked does that once the state is in the context. Only a memory
// context starts with a bitmap, since the other kinds find their surface without one.
DcState initialState(DeviceContext::Kind kind)
{
    DcState s;
    s.pen = static_cast<HPEN>(stockObjectLocked(BLACK_PEN));
    s.brush = static_cast<HBRUSH>(stockObjectLocked(WHITE_BRUSH));
    s.font = static_cast<HFONT>(stockObjectLocked(SYSTEM_FONT));
    if (kind == DeviceContext::Kind::Memory)
        s.bitmap = defaultBitmapLocked();
    return s;
}

// Drops the counts of the current state and of every state still saved, so a context freed with
// unmatched SaveDC calls leaves no object held.
void freeDc(HDC hdc, DeviceContext* dc)
{
    dcTable().remove(fromHandle(hdc));
    holdState(dc->state, -1);
    for (const DcState& s : dc->saved)
        holdState(s, -1);
    delete dc;
}

// Classes a region by its rectangle count: none is null, one is simple, and two or more, such as
// an L shape, are complex.
int complexity(const ClipArea& area)
{
    const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(area.get()));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The lookup for public calls: a handle that is not found also sets the last error, which findDc
// alone leaves untouched.
DeviceContext* reportBadDc(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        setLastErrorCode(ERROR_INVALID_HANDLE);
    return dc;
}

}  // namespace

namespace detail {

// The kind must be set before this call, because initialState reads it to decide on the bitmap.
// The whole state is replaced here, so anything put in it earlier is lost and would not be
// counted.
HDC addDcLocked(DeviceContext* dc)
{
    dc->state = initialState(dc->kind);
    holdState(dc->state, +1);
    return toHandle<HDC>(dcTable().add(dc));
}

HandleTable& dcTable()
{
    static HandleTable table(HandleType::DeviceContext);
    return table;
}

DeviceContext* findDc(HDC hdc) { return static_cast<DeviceContext*>(dcTable().find(fromHandle(hdc))); }

namespace {

// Where the window's client area lies in its top-level's backing store and
// what of it is visible there now.
void placeWindowDcLocked(DeviceContext* dc, Window* window)
{
    // Everything below is measured from the top-level's window rectangle, the origin of its
    // backing store. With that corner at (100, 50) on screen and the client area starting at (108,
    // 80), storeOffset becomes (8, 30).
    Window* top = rootOf(window);
    dc->topLevel = top->handle;
    const RECT topRect = windowRectOnScreen(top);
    const POINT client = clientOriginOnScreen(window);
    dc->storeOffset = POINT{client.x - topRect.left, client.y - topRect.top};
    dc->visible = ClipArea(0, 0, topRect.right - topRect.left, topRect.bottom - topRect.top);
    // A child shows only inside its own client area and every ancestor's.
    for (Window* w = window; w; w = w->parent) {
        // The walk begins with the window itself, so its own client area limits it before those of
        // its ancestors do.
        const POINT origin = clientOriginOnScreen(w);
        const int left = origin.x - topRect.left, top2 = origin.y - topRect.top;
        dc->visible.intersectRect(left, top2, left + (w->client.right - w->client.left),
                                  top2 + (w->client.bottom - w->client.top));
    }
    // Windows that ask for it do not draw over their children or over the
    // siblings above them; a transparent window (a group box) hides nothing.
    auto exclude = [&](const Window* other) {
        if (!isVisible(other) || (other->exStyle & WS_EX_TRANSPARENT))
            return;
        // The full window rectangle is taken out, non-client parts included, after moving it from
        // screen to store coordinates.
        const RECT r = windowRectOnScreen(other);
        ClipArea covered(r.left - topRect.left, r.top - topRect.top, r.right - r.left, r.bottom - r.top);
        pixman_region32_subtract(dc->visible.get(), dc->visible.get(), covered.get());
    };
    if (window->style & WS_CLIPCHILDREN)
        for (const Window* child : window->children)
            exclude(child);
    if (window->parent && (window->style & WS_CLIPSIBLINGS))
        for (const Window* sibling : window->parent->children) {
            if (sibling == window)
                break;  // the rest lie below
            exclude(sibling);
        }
}

}  // namespace

// A null paintArea leaves the whole visible client area drawable. Otherwise paintArea is in client
// coordinates and is copied before being moved by storeOffset, so the caller's region stays
// unchanged.
HDC createWindowDcLocked(Window* window, const pixman_region32_t* paintArea, bool fromBeginPaint)
{
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Window;
    dc->hwnd = window->handle;
    dc->fromBeginPaint = fromBeginPaint;
    placeWindowDcLocked(dc, window);
    if (paintArea) {
        ClipArea area;
        pixman_region32_copy(area.get(), const_cast<pixman_region32_t*>(paintArea));
        area.translate(dc->storeOffset.x, dc->storeOffset.y);
        dc->visible.intersect(area);
    }
    return addDcLocked(dc);
}

// Accepts window and screen contexts only; memory and printer contexts go through DeleteDC.
// Presenting comes before freeing because it still reads the context.
bool releaseDcLocked(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (!dc || (dc->kind != DeviceContext::Kind::Window && dc->kind != DeviceContext::Kind::Screen)) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    presentWindowDcLocked(*dc);
    freeDc(hdc, dc);
    return true;
}

// Fills the target from the context's kind, then applies the selected clip and the viewport
// origin, which all kinds share. On false the target may be partly filled and must not be used.
bool drawTargetLocked(DeviceContext* dc, DrawTarget* target, TargetUse use)
{
    POINT store{};
    if (dc->kind == DeviceContext::Kind::Memory) {
        Bitmap* b = findBitmap(dc->state.bitmap);
        if (!b)
            return false;
        target->surface = &b->surface;
        target->clip = ClipArea(0, 0, b->surface.width, b->surface.height);
    } else if (dc->kind == DeviceContext::Kind::Screen) {
        // Screen coordinates on the image of the screen as it is now; a
        // program without windows has no screen to draw on.
        POINT origin{};
        if (!gdiHooks().composedScreenLocked)
            return false;
        target->surface = gdiHooks().composedScreenLocked(&origin);
        target->clip = ClipArea(0, 0, target->surface->width, target->surface->height);
        // Turns screen coordinates into image coordinates. If the composed image starts at (-1920,
        // 0), the store offset is (1920, 0) and screen point (0, 0) lands at column 1920.
        store = POINT{-origin.x, -origin.y};
    } else if (dc->kind == DeviceContext::Kind::Printer) {
        target->surface = printerPageLocked(dc);
        target->clip = ClipArea(0, 0, target->surface->width, target->surface->height);
    } else {
        // A context whose window went draws nowhere. A context kept from
        // GetDC follows its window as it moves, sizes and is covered; one
        // from BeginPaint keeps the area it was given to paint.
        Window* window = findWindow(dc->hwnd);
        if (!window)
            return false;
        // A context for the whole window is left out because this call would shrink it to the
        // client area. It must run before the topLevel lookup below, as it refreshes that handle.
        if (!dc->fromBeginPaint && !dc->wholeWindow)
            placeWindowDcLocked(dc, window);
        Window* top = findWindow(dc->topLevel);
        if (!top)
            return false;
        dc->touched = true;
        target->surface = use == TargetUse::Drawing ? backingStoreLocked(top) : shownBackingStoreLocked(top);
        target->clip = dc->visible;
        // The visible area was computed from window rectangles, so it is cut to the store's actual
        // size to keep every pixel inside the surface.
        target->clip.intersectRect(0, 0, target->surface->width, target->surface->height);
        store = dc->storeOffset;
    }
    // The clip is moved by the store offset alone. The viewport origin is not added, so changing
    // that origin later does not shift a clip already set.
    if (dc->state.hasClip) {
        ClipArea clip = dc->state.clip;
        clip.translate(store.x, store.y);
        target->clip.intersect(clip);
    }
    // The offset takes logical coordinates to surface pixels: a viewport origin of (10, 0) and a
    // store offset of (8, 30) put logical (0, 0) at pixel (18, 30). The deviceOrigin leaves the
    // viewport out.
    target->offset = POINT{dc->state.viewportOrigin.x + store.x, dc->state.viewportOrigin.y + store.y};
    target->deviceOrigin = store;
    return true;
}

}  // namespace detail

HDC CreateCompatibleDC(HDC)
{
    UserLock lock;
    auto* dc = new DeviceContext;
    return addDcLocked(dc);
}

BOOL DeleteDC(HDC hdc)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->kind != DeviceContext::Kind::Memory && dc->kind != DeviceContext::Kind::Printer) {
        // Window contexts go back through ReleaseDC or EndPaint.
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    freeDc(hdc, dc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    UserLock lock;
    if (!hwnd) {
        // A screen context has no window and no fixed area; drawTargetLocked asks for the composed
        // image each time it is used.
        auto* dc = new DeviceContext;
        dc->kind = DeviceContext::Kind::Screen;
        return addDcLocked(dc);
    }
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return createWindowDcLocked(w, nullptr, false);
}

HDC GetWindowDC(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Window* top = rootOf(w);
    const RECT topRect = windowRectOnScreen(top);
    const RECT r = windowRectOnScreen(w);
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Window;
    dc->hwnd = hwnd;
    // Tells drawTargetLocked to keep the offset and visible area computed here instead of
    // replacing them with those of the client area.
    dc->wholeWindow = true;
    dc->topLevel = top->handle;
    dc->storeOffset = POINT{r.left - topRect.left, r.top - topRect.top};
    dc->visible = ClipArea(dc->storeOffset.x, dc->storeOffset.y, r.right - r.left, r.bottom - r.top);
    dc->visible.intersectRect(0, 0, topRect.right - topRect.left, topRect.bottom - topRect.top);
    return addDcLocked(dc);
}

// A handle that is not found gives null without setting the last error.
HWND WindowFromDC(HDC hdc)
{
    UserLock lock;
    DeviceContext* dc = findDc(hdc);
    return dc && dc->kind == DeviceContext::Kind::Window ? dc->hwnd : nullptr;
}

// The window argument is not consulted; the context alone decides. A context from BeginPaint is
// refused here and stays valid.
int ReleaseDC(HWND, HDC hdc)
{
    UserLock lock;
    DeviceContext* dc = findDc(hdc);
    if (dc && dc->fromBeginPaint) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return 0;
    }
    return releaseDcLocked(hdc) ? 1 : 0;
}

// Finds the slot that matches the object's type, swaps the handle in and returns the previous one,
// which callers select back when done. A bitmap is accepted only by a memory context; elsewhere it
// ends as an invalid handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    if (findPen(object))
        slot = reinterpret_cast<HGDIOBJ*>(&dc->state.pen);
    else if (findBrush(object))
        slot = reinterpret_cast<HGDIOBJ*>(&dc->state.brush);
    else if (findFont(object))
        slot = reinterpret_cast<HGDIOBJ*>(&dc->state.font);
    else if (findBitmap(object) && dc->kind == DeviceContext::Kind::Memory)
        slot = reinterpret_cast<HGDIOBJ*>(&dc->state.bitmap);
    else if (pixman_region32_t* region = regionAreaLocked(static_cast<HRGN>(object))) {
        // A region is copied, not held, so the caller may change or delete it afterwards. There is
        // no previous handle to return, and the result is the region's complexity instead.
        pixman_region32_copy(dc->state.clip.get(), region);
        dc->state.hasClip = true;
        return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(complexity(dc->state.clip)));
    }
    if (!slot) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Reselecting the current object adds one and takes one away, leaving its count as it was.
    const HGDIOBJ previous = *slot;
    adjustHolders(object, +1);
    adjustHolders(previous, -1);
    *slot = object;
    return previous;
}

int SaveDC(HDC hdc)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return 0;
    // The state now exists twice, as current and as saved, so its objects gain a second count. The
    // returned depth is the level RestoreDC takes: the first save gives 1.
    holdState(dc->state, +1);
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // With three states saved, -1 means level 3, the latest, and -3 means level 1; -4 gives 0 and
    // is rejected.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth || level == 0)
        return FALSE;
    // The restored state takes over the counts its saved copy held, so nothing is added for it.
    // With depth 3 and target 2, the current state and saved[2] lose their counts, saved[1]
    // becomes current, and one saved state remains.
    holdState(dc->state, -1);
    dc->state = dc->saved[static_cast<std::size_t>(target - 1)];
    for (int i = target; i < depth; ++i)
        holdState(dc->saved[static_cast<std::size_t>(i)], -1);
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewportOrigin;
    dc->state.viewportOrigin = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.viewportOrigin;
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        // The flag separates no clip at all from an empty clip, which would block all drawing.
        dc->state.hasClip = false;
        pixman_region32_clear(dc->state.clip.get());
        return SIMPLEREGION;
    }
    pixman_region32_t* area = regionAreaLocked(region);
    if (!area)
        return RGN_ERROR;
    pixman_region32_copy(dc->state.clip.get(), area);
    dc->state.hasClip = true;
    return complexity(dc->state.clip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return RGN_ERROR;
    // Logical coordinates; the clip region lives in device coordinates.
    const POINT o = dc->state.viewportOrigin;
    if (!dc->state.hasClip) {
        // With no clip set, the intersection starts from a box reaching from -2^28 to 2^28. That
        // exceeds any real surface yet leaves room in 32 bits for later translation.
        dc->state.clip = ClipArea(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
        dc->state.hasClip = true;
    }
    dc->state.clip.intersectRect(left + o.x, top + o.y, right + o.x, bottom + o.y);
    return complexity(dc->state.clip);
}

// Reports the area that can really be drawn, so window visibility and surface bounds count as well
// as the selected clip.
int GetClipBox(HDC hdc, RECT* box)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    DrawTarget target;
    if (!dc || !box || !drawTargetLocked(dc, &target))
        return RGN_ERROR;
    const int kind = complexity(target.clip);
    if (kind == NULLREGION) {
        *box = RECT{0, 0, 0, 0};
        return kind;
    }
    // The extents are one bounding box, so for a complex region the box also covers pixels that
    // are clipped. Subtracting the offset returns it to logical coordinates.
    const pixman_box32_t* e = pixman_region32_extents(target.clip.get());
    *box = RECT{e->x1 - target.offset.x, e->y1 - target.offset.y, e->x2 - target.offset.x, e->y2 - target.offset.y};
    return kind;
}

// The physical page values exist only for printers and read as 0 on other kinds, as does an index
// not listed here.
int GetDeviceCaps(HDC hdc, int index)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc)
        return 0;
    const bool printer = dc->kind == DeviceContext::Kind::Printer;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return printer ? printerSheetLocked(dc).dotsPerInch : activeBackend().screenDpi();
    case PHYSICALWIDTH:
        return printer ? printerSheetLocked(dc).width : 0;
    case PHYSICALHEIGHT:
        return printer ? printerSheetLocked(dc).height : 0;
    case PHYSICALOFFSETX:
        return printer ? printerSheetLocked(dc).offsetX : 0;
    case PHYSICALOFFSETY:
        return printer ? printerSheetLocked(dc).offsetY : 0;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case HORZRES:
    case VERTRES: {
        // The screen's size is the primary monitor's: asking it must not
        // compose the whole screen.
        if (dc->kind == DeviceContext::Kind::Screen) {
            const std::vector<MonitorDescription> monitors = activeBackend().monitors();
            if (monitors.empty())
                return 0;
            const RECT& r = monitors.front().monitor;
            return index == HORZRES ? int(r.right - r.left) : int(r.bottom - r.top);
        }
        // Other kinds report the surface they draw on: the selected bitmap, the printer page or
        // the top-level window's backing store.
        DrawTarget target;
        if (!drawTargetLocked(dc, &target))
            return 0;
        return index == HORZRES ? target.surface->width : target.surface->height;
    }
    default:
        return 0;
    }
}

// Valid modes start above 0, so a return of 0 can only mean failure. The mode belongs to the
// state, so SaveDC and RestoreDC carry it along.
int SetStretchBltMode(HDC hdc, int mode)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc)
{
    UserLock lock;
    DeviceContext* dc = reportBadDc(hdc);
    return dc ? dc->state.stretchMode : 0;
}

}  // namespace w32
