/*
 * Keeps bitmaps, brushes, pens and fonts in one handle table per kind, and creates, describes and
 * deletes them. Objects made by the Create calls live on the heap until deleteFrom removes their
 * handle and frees them, which it refuses while a device-context state still counts as a holder.
 * Stock objects sit in static storage, are registered on first request and keep the same handle
 * afterwards. The functions ending in Locked and the find functions take no lock themselves, so
 * their caller must hold it; the public calls take it on entry or after checking their arguments.
 */
#include "platform/w32/gdi/gdi_objects.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/gdi_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace w32 {

using namespace detail;

namespace detail {

HandleTable& bitmapTable()
{
    static HandleTable table(HandleType::Bitmap);
    return table;
}
HandleTable& brushTable()
{
    static HandleTable table(HandleType::Brush);
    return table;
}
HandleTable& penTable()
{
    static HandleTable table(HandleType::Pen);
    return table;
}

HandleTable& fontTable()
{
    static HandleTable table(HandleType::Font);
    return table;
}

// The tables hand back untyped pointers, so these casts are right only as long as each table is
// given objects of its own type.
Bitmap* findBitmap(HGDIOBJ h) { return static_cast<Bitmap*>(bitmapTable().find(fromHandle(h))); }
Brush* findBrush(HGDIOBJ h) { return static_cast<Brush*>(brushTable().find(fromHandle(h))); }
Pen* findPen(HGDIOBJ h) { return static_cast<Pen*>(penTable().find(fromHandle(h))); }
Font* findFont(HGDIOBJ h) { return static_cast<Font*>(fontTable().find(fromHandle(h))); }

// Stock objects live for the whole process in static storage: they are never
// deleted, and leak checkers see them as reachable.
HGDIOBJ stockBrush(Brush* brush, COLORREF color, bool hollow)
{
    brush->stock = true;
    brush->color = color;
    brush->hollow = hollow;
    return toHandle<HGDIOBJ>(brushTable().add(brush));
}

namespace {

HGDIOBJ stockPen(Pen* pen, COLORREF color, int style)
{
    pen->stock = true;
    pen->color = color;
    pen->style = style;
    return toHandle<HGDIOBJ>(penTable().add(pen));
}

// The dialog font: 8 points at 96 dots an inch.
HGDIOBJ stockFont(Font* font)
{
    font->stock = true;
    // 8 points * 96 / 72 is 10.67, rounded to 11; the minus sign asks for character height rather
    // than cell height.
    font->logFont.lfHeight = -11;
    font->logFont.lfWeight = FW_NORMAL;
    font->logFont.lfCharSet = DEFAULT_CHARSET;
    font->logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t name[] = u"MS Shell Dlg";
    // std::end lies past the terminator, so 13 units are copied, the closing zero included.
    std::copy(std::begin(name), std::end(name), font->logFont.lfFaceName);
    return toHandle<HGDIOBJ>(fontTable().add(font));
}

// Returns false both for a handle this table doesn't know and for an object still in use; only the
// second sets ERROR_BUSY here.
template <typename T>
bool deleteFrom(HandleTable& table, HGDIOBJ object)
{
    auto* o = static_cast<T*>(table.find(fromHandle(object)));
    if (!o)
        return false;
    if (o->stock)
        return true;  // stock objects outlive every DeleteObject
    if (o->holders > 0) {
        setLastErrorCode(ERROR_BUSY);
        return false;
    }
    // The handle goes first, so no lookup can return the object once it is freed. T is the
    // concrete type that was registered.
    table.remove(fromHandle(object));
    delete o;
    return true;
}

}  // namespace

// The static locals are built once, on the first call, and later calls return the same handles.
HGDIOBJ stockObjectLocked(int which)
{
    static Brush brushes[6];
    static Pen pens[3];
    // Indexed directly by the stock constants, so the order must stay that of WHITE_BRUSH (0) to
    // NULL_PEN (8): GRAY_BRUSH, 2, picks RGB(128, 128, 128).
    static const HGDIOBJ objects[] = {
        stockBrush(&brushes[0], RGB(255, 255, 255), false),
        stockBrush(&brushes[1], RGB(192, 192, 192), false),
        stockBrush(&brushes[2], RGB(128, 128, 128), false),
        stockBrush(&brushes[3], RGB(64, 64, 64), false),
        stockBrush(&brushes[4], RGB(0, 0, 0), false),
        stockBrush(&brushes[5], 0, true),
        stockPen(&pens[0], RGB(255, 255, 255), PS_SOLID),
        stockPen(&pens[1], RGB(0, 0, 0), PS_SOLID),
        stockPen(&pens[2], 0, PS_NULL),
    };
    static Font fonts[1];
    static const HGDIOBJ font = stockFont(&fonts[0]);
    // The font constants, 13 and 17, lie beyond the array and share one font, so they are answered
    // before the range check turns other values into null.
    if (which == SYSTEM_FONT || which == DEFAULT_GUI_FONT)
        return font;
    return which >= 0 && which <= NULL_PEN ? objects[which] : nullptr;
}

HBITMAP defaultBitmapLocked()
{
    static Bitmap defaultBitmap;
    static const HBITMAP bitmap = [] {
        Bitmap* b = &defaultBitmap;
        b->stock = true;
        // One 32-bit pixel, zeroed by the trailing parentheses; the bitmap owns the memory and its
        // surface only points into it.
        b->memory.reset(new unsigned char[4]());
        b->surface.bits = b->memory.get();
        b->surface.width = b->surface.height = 1;
        b->surface.stride = 4;
        return toHandle<HBITMAP>(bitmapTable().add(b));
    }();
    return bitmap;
}

bool deleteDrawingObjectLocked(HGDIOBJ object)
{
    // Stops at the first table that accepts the handle; one that a table refuses is tried in the
    // next.
    return deleteFrom<Bitmap>(bitmapTable(), object) || deleteFrom<Brush>(brushTable(), object) ||
           deleteFrom<Pen>(penTable(), object) || deleteFrom<Font>(fontTable(), object);
}

}  // namespace detail

HBRUSH CreateSolidBrush(COLORREF color)
{
    UserLock lock;
    auto* brush = new Brush;
    // Keeps the three colour bytes and drops the top one, which a COLORREF leaves unused.
    brush->color = color & 0xFFFFFF;
    return toHandle<HBRUSH>(brushTable().add(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    UserLock lock;
    const Bitmap* b = findBitmap(bitmap);
    if (!b) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The brush keeps its own copy: the bitmap may be deleted afterwards.
    auto* brush = new Brush;
    PixelSurface& p = brush->pattern;
    p.width = b->surface.width;
    p.height = b->surface.height;
    // Rows of 32-bit pixels without padding: a 5 by 3 bitmap needs a stride of 20 and 60 bytes in
    // all.
    p.stride = static_cast<std::ptrdiff_t>(p.width) * 4;
    brush->patternMemory.resize(static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.height));
    // Taken after the resize, which may move the storage; resizing patternMemory later would leave
    // this pointer dangling.
    p.bits = brush->patternMemory.data();
    // Goes pixel by pixel through read and write because the source may have another depth, row
    // order or stride, so its bytes can't be copied as a block.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.write(x, y, b->surface.read(x, y));
    return toHandle<HBRUSH>(brushTable().add(brush));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    UserLock lock;
    auto* pen = new Pen;
    pen->style = style;
    // Zero and negative widths become 1, the width Drawing::line draws as a thin line.
    pen->width = width < 1 ? 1 : width;
    pen->color = color & 0xFFFFFF;
    return toHandle<HPEN>(penTable().add(pen));
}

HGDIOBJ GetStockObject(int which)
{
    UserLock lock;
    return stockObjectLocked(which);
}

// Tries the handle as a font, then as a bitmap; pens, brushes and dead handles match neither and
// give 0. A font needs room for a whole LOGFONTW, or nothing is written.
int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    UserLock lock;
    if (const Font* f = findFont(object)) {
        if (!buffer)
            return static_cast<int>(sizeof(LOGFONTW));
        if (size < static_cast<int>(sizeof(LOGFONTW)))
            return 0;
        std::memcpy(buffer, &f->logFont, sizeof(LOGFONTW));
        return static_cast<int>(sizeof(LOGFONTW));
    }
    const Bitmap* b = findBitmap(object);
    if (!b)
        return 0;
    // Filled completely for either kind of bitmap. BITMAP is the first member of DIBSECTION, so
    // copying only the leading bytes yields a valid BITMAP.
    DIBSECTION info{};
    info.dsBm.bmWidth = b->surface.width;
    info.dsBm.bmHeight = b->surface.height;
    info.dsBm.bmWidthBytes = static_cast<LONG>(b->surface.stride);
    info.dsBm.bmPlanes = 1;
    info.dsBm.bmBitsPixel = static_cast<WORD>(b->surface.bitsPerPixel);
    // Only a DIB section exposes its pixel memory; other bitmaps report null.
    info.dsBm.bmBits = b->dibSection ? b->surface.bits : nullptr;
    info.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    info.dsBmih.biWidth = b->surface.width;
    info.dsBmih.biHeight = b->surface.topDown ? -b->surface.height : b->surface.height;
    info.dsBmih.biPlanes = 1;
    info.dsBmih.biBitCount = static_cast<WORD>(b->surface.bitsPerPixel);
    info.dsBmih.biCompression = b->surface.customMasks ? BI_BITFIELDS : BI_RGB;
    if (b->surface.customMasks)
        for (int c = 0; c < 3; ++c)
            info.dsBitfields[c] = 0xFFu << b->surface.shifts[2 - c];  // red, green, blue
    info.dsBmih.biSizeImage = static_cast<DWORD>(b->surface.stride * b->surface.height);
    info.dsBmih.biClrUsed = static_cast<DWORD>(b->surface.palette.size());
    const int full = b->dibSection ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    if (!buffer)
        return full;
    // A DIB section with room for DIBSECTION gets all of it, a buffer with room for BITMAP gets
    // that part, and a smaller one gets 0 bytes.
    const int wanted = size >= static_cast<int>(sizeof(DIBSECTION)) && b->dibSection ? full
                       : size >= static_cast<int>(sizeof(BITMAP))                    ? static_cast<int>(sizeof(BITMAP))
                                                                                     : 0;
    std::memcpy(buffer, &info, static_cast<std::size_t>(wanted));
    return wanted;
}

}  // namespace w32
