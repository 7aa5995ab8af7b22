#pragma once
// The objects behind the drawing handles and the state of a device context.
// Everything here is guarded by the layer's lock.

#include "platform/w32/core/handles.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/gdi_types.h"
#include "platform/w32/gdi/pixel_surface.h"

#include <memory>
#include <vector>

namespace w32::detail {

// An owned pixman region with value semantics.
class ClipArea {
public:
    ClipArea() { pixman_region32_init(&m_region); }
    ClipArea(int x, int y, int width, int height);
    ClipArea(const ClipArea& other);
    ClipArea& operator=(const ClipArea& other);
    ~ClipArea() { pixman_region32_fini(&m_region); }
    pixman_region32_t* get() { return &m_region; }
    const pixman_region32_t* get() const { return &m_region; }
    void intersect(const ClipArea& other);
    void intersectRect(int left, int top, int right, int bottom);
    void translate(int dx, int dy) { pixman_region32_translate(&m_region, dx, dy); }
    bool empty() const;

private:
    pixman_region32_t m_region;
};

// What every drawing object has: how many device-context states hold it
// (the current one and saved ones), so it is never freed while in use.
struct GdiObject {
    int holders = 0;
    bool stock = false;
    virtual ~GdiObject() = default;
};

struct Bitmap : GdiObject {
    PixelSurface surface;
    std::unique_ptr<unsigned char[]> memory;
    bool dibSection = false;
};

struct Brush : GdiObject {
    COLORREF color = 0;
    bool hollow = false;
    // A pattern brush's own 32-bit copy of its bitmap; empty for solid brushes.
    PixelSurface pattern;
    std::vector<unsigned char> patternMemory;
};

struct Pen : GdiObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Font : GdiObject {
    LOGFONTW logFont{};
};

HandleTable& bitmapTable();
HandleTable& brushTable();
HandleTable& penTable();
HandleTable& fontTable();
Bitmap* findBitmap(HGDIOBJ h);
Brush* findBrush(HGDIOBJ h);
Pen* findPen(HGDIOBJ h);
Font* findFont(HGDIOBJ h);
HGDIOBJ stockObjectLocked(int which);
// Registers a brush in static storage that no DeleteObject frees.
HGDIOBJ stockBrush(Brush* brush, COLORREF color, bool hollow);
// The 1x1 bitmap a new memory context starts with.
HBITMAP defaultBitmapLocked();
// Deletes a pen, brush, font or bitmap; false with an error code when the handle
// is dead, a stock object, or held by a device context.
bool deleteDrawingObjectLocked(HGDIOBJ object);

struct PathStep {
    enum class Kind { Move, Line, Arc, Close } kind = Kind::Move;
    double x = 0, y = 0;                      // Move, Line: the point; Arc: the centre
    double radius = 0, start = 0, sweep = 0;  // Arc: degrees, counter-clockwise on the screen
};

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HBITMAP bitmap = nullptr;  // memory contexts
    HFONT font = nullptr;
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    POINT viewportOrigin{};
    bool hasClip = false;
    ClipArea clip;  // device coordinates
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT position{};
    // Figures recorded between BeginPath and EndPath, kept until used.
    std::vector<PathStep> path;
    bool pathOpen = false;
};

struct PrintJob;

struct DeviceContext {
    enum class Kind { Memory, Window, Screen, Printer } kind = Kind::Memory;
    HWND hwnd = nullptr;      // window contexts
    HWND topLevel = nullptr;  // whose backing store it draws into
    POINT storeOffset{};      // device origin inside the backing store
    ClipArea visible;         // window contexts: store coordinates
    bool fromBeginPaint = false;
    bool wholeWindow = false;  // GetWindowDC: placed once, non-client area included
    // Window contexts: whether anything asked for its pixels, so releasing
    // one that was only used to make memory contexts presents nothing.
    bool touched = false;
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<PrintJob> job;  // printer contexts
};

HandleTable& dcTable();
DeviceContext* findDc(HDC hdc);
// A window context over the top-level's backing store, clipped to the
// window's visible client area and, when given, to a client-coordinate area.
// Gives a new context its first state and a handle.
HDC addDcLocked(DeviceContext* dc);
HDC createWindowDcLocked(Window* window, const pixman_region32_t* paintArea, bool fromBeginPaint);
bool releaseDcLocked(HDC hdc);

// Where a context draws and what it may touch, in surface coordinates.
struct DrawTarget {
    PixelSurface* surface = nullptr;
    POINT offset{};        // logical to surface: viewport origin plus store offset
    POINT deviceOrigin{};  // where device (0, 0) lies on the surface
    ClipArea clip;
};
// Drawing: a backing store is made ready to draw on. Reading: it may still
// be the image a back end holds (prepareToDrawLocked before drawing).
enum class TargetUse { Drawing, Reading };
bool drawTargetLocked(DeviceContext* dc, DrawTarget* target, TargetUse use = TargetUse::Drawing);

// The backing store of a top-level window, sized to its window rectangle,
// ready to draw on.
PixelSurface* backingStoreLocked(Window* topLevel);
// The same store to read, which may be an image a back end holds: it is not
// drawn on before prepareToDrawLocked or backingStoreLocked.
PixelSurface* shownBackingStoreLocked(Window* topLevel);
// Makes a surface from a reading target ready to draw on; when every pixel
// of it is about to be overwritten, a store's present pixels are not kept.
// Any other surface is ready as it is.
void prepareToDrawLocked(PixelSurface* surface, bool everyPixelOverwritten);
// What keeps the store's memory, as it is now, from being drawn on while
// held: a back end shown the whole store may keep it instead of a copy.
std::shared_ptr<const void> holdBackingStoreLocked(Window* topLevel);

// The region behind an HRGN, or null.
pixman_region32_t* regionAreaLocked(HRGN region);

}  // namespace w32::detail
