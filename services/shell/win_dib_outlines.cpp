/*
 * Strokes lines into the DIB's own pixels with GDI+. Both drawing methods hand their pens, as a
 * lambda, to one template that checks the input, selects the bitmap into a temporary memory
 * context and takes it out again. Nothing reaches a window here: the result shows when the DIB is
 * next drawn.
 */
#include "services/shell/win_dib.h"

#include "platform/gdiplus/graphics.h"
#include "platform/w32/gdi/dc.h"

#include <vector>

namespace {

// Draws on the DIB through a memory context that has it selected.
template <class Draw>
bool drawOnDib(w32::HBITMAP bitmap, w32::HDC reference, const float* points, int count, Draw draw)
{
    if (!bitmap || !points || count < 2)
        return false;
    std::vector<Gdiplus::PointF> corners;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        corners.emplace_back(points[2 * i], points[2 * i + 1]);
    w32::HDC memory = w32::CreateCompatibleDC(reference);
    if (!memory)
        return false;
    w32::HGDIOBJ previous = w32::SelectObject(memory, bitmap);
    bool drawn = false;
    {
        // The block destroys the Graphics while its context still exists and holds the bitmap.
        Gdiplus::Graphics graphics(memory);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        drawn = draw(graphics, corners);
    }
    w32::SelectObject(memory, previous);
    w32::DeleteDC(memory);
    return drawn;
}

const Gdiplus::REAL kAntsDashes[2] = {6, 6};

}  // namespace

float& marchingAntsPhase()
{
    static float phase = 0;
    return phase;
}

bool kyWinDIB::drawSelectionOutline(w32::HDC reference, const float* points, int count)
{
    return drawOnDib(m_bitmap, reference, points, count, [count](Gdiplus::Graphics& graphics, auto& corners) {
        Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0), 1);
        Gdiplus::Pen white(Gdiplus::Color(255, 255, 255, 255), 1);
        white.SetDashPattern(kAntsDashes, 2);
        // One dash and one gap take 12 pixels, so a phase that runs from 0 to 11 and back to 0
        // moves on without a jump.
        white.SetDashOffset(marchingAntsPhase());
        // Black goes first, so the gaps between the white dashes show black.
        return graphics.DrawPolygon(&black, corners.data(), count) == Gdiplus::Ok &&
               graphics.DrawPolygon(&white, corners.data(), count) == Gdiplus::Ok;
    });
}

bool kyWinDIB::drawDashedPolyline(w32::HDC reference, const float* points, int count)
{
    return drawOnDib(m_bitmap, reference, points, count, [count](Gdiplus::Graphics& graphics, auto& corners) {
        Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0), 1);
        black.SetDashPattern(kAntsDashes, 2);
        return graphics.DrawLines(&black, corners.data(), count) == Gdiplus::Ok;
    });
}
