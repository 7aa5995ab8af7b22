#pragma once
// kyWinDIB: a DIB section that a window paints into and then shows on its
// context, either through DrawDib or through a GDI blit. Rows are stored
// bottom row first, 4 bytes a pixel at 32 bits.

#include "platform/w32/gdi/draw_dib.h"
#include "platform/w32/gdi/gdi_types.h"

#include <cstdint>
#include <memory>

// The header a DIB section is made from, with the three colour masks that
// follow it at 32 bits a pixel.
struct kyDIBHeader {
    w32::BITMAPINFOHEADER header;
    w32::DWORD masks[3];
};

// A bottom-up DIB section of width x height on the screen. Null (with bits
// null) when it cannot be made; the failure is shown once as "Error <last
// error>" on standard error.
w32::HBITMAP createDIBSection(int width, int height, int bitsPerPixel, std::unique_ptr<kyDIBHeader>* header,
                              void** bits);

// The header of a top-down 32-bit DIB of width x height: rows top row
// first, words as the screen takes them.
w32::BITMAPINFO topDownDIBHeader(int width, int height);

// The marching-ants phase shared by every selection outline; the canvas
// advances it by 1 per animation step and sets it back to 0 past 11.
float& marchingAntsPhase();

class kyWinDIB {
public:
    // bits receives the pixel memory (null when the section could not be made).
    kyWinDIB(int bitsPerPixel, int width, int height, void** bits);
    ~kyWinDIB();
    kyWinDIB(const kyWinDIB&) = delete;
    kyWinDIB& operator=(const kyWinDIB&) = delete;

    // Draw with GDI blits (true) or DrawDib (false, the start) from now on.
    void setUseGdi(bool useGdi) { m_useGdi = useGdi; }
    bool usesGdi() const { return m_useGdi; }

    // Copies width x height pixels from (sx, sy) of the DIB, counted from its
    // top row, to (x, y) of dc, unscaled. A failed blit prints a line on
    // standard output; a DIB that was never made just answers false, its
    // failure having been shown when it was made.
    bool draw(w32::HDC dc, int x, int y, int sx, int sy, int width, int height);
    // The rectangle of the DIB to the same place on dc.
    bool drawRect(w32::HDC dc, int left, int top, int right, int bottom);
    // drawRect for a DIB that holds paint-core words (red in bits 0-7): the
    // screen takes red in bits 16-23, so red and blue are exchanged as the
    // rectangle is copied and the DIB's own words stay as they are. The
    // rectangle lies inside the DIB.
    bool drawRectSwappingRedBlue(w32::HDC dc, int left, int top, int right, int bottom);

    // The closed polygon through the points (x, y pairs in DIB pixels, top
    // row 0) as the animated selection outline: a solid black line with
    // white {6, 6} dashes over it at the marching-ants phase. reference is a
    // context the drawing context is made compatible with.
    bool drawSelectionOutline(w32::HDC reference, const float* points, int count);
    // The open polyline through the points, once, black {6, 6} dashes at
    // offset 0.
    bool drawDashedPolyline(w32::HDC reference, const float* points, int count);

    w32::HBITMAP bitmap() const { return m_bitmap; }
    void* bits() const { return m_bits; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    w32::HDRAWDIB drawDibHandle() const { return m_drawDib; }

private:
    bool drawWithDrawDib(w32::HDC dc, int x, int y, int sx, int sy, int width, int height);
    bool drawWithGdi(w32::HDC dc, int x, int y, int sx, int sy, int width, int height);
    // Shows a drawing's outcome: a failed one prints a line on standard output.
    static bool reportDrawn(bool drawn);

    w32::HBITMAP m_bitmap = nullptr;
    std::unique_ptr<kyDIBHeader> m_header;
    void* m_bits = nullptr;
    w32::HDRAWDIB m_drawDib = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    bool m_useGdi = false;
    // The DIB described with red in bits 0-7 and blue in 16-23, as the
    // paint core writes its words.
    kyDIBHeader m_paintCoreOrder{};
};
