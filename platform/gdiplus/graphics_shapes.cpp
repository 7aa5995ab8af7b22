// Lines, filled shapes, ellipses and text on a bitmap or a device context.
// Fills put pixel edges on integer coordinates, so an integer rectangle
// covers exactly its pixels; text goes through the context's own fonts, so
// it is shaped and rendered as every other text of the program.
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/render_target.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/text/text.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

// Every integer of this magnitude or less is exact in a 32-bit float, and values below it convert
// to int without overflow, which fill() relies on.
constexpr double kCoordinateLimit = 1 << 24;
constexpr int kEllipseSegments = 64;

// Adding the magnitudes bounds both edges at once, because |x + width| is at most |x| + |width|.
// For instance x = 16777000 with width = 300 sums to 16777300, past the limit of 16777216, and is
// refused. NaN and infinity fail isfinite. Negative sizes pass, so callers that care test for them
// separately.
bool finiteBox(REAL x, REAL y, REAL width, REAL height)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
           std::fabs(x) + std::fabs(width) < kCoordinateLimit && std::fabs(y) + std::fabs(height) < kCoordinateLimit;
}

std::vector<PointF> ellipsePoints(REAL x, REAL y, REAL width, REAL height)
{
    std::vector<PointF> points;
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    // The walk starts at the rightmost point and goes through the bottom first, since y grows
    // downwards. A 10 by 6 box at the origin has its centre at (5, 3), so i = 0 gives (10, 3) and
    // i = 16 gives (5, 6). The first point is not repeated at the end.
    for (int i = 0; i < kEllipseSegments; ++i) {
        const double angle = 2 * M_PI * i / kEllipseSegments;
        points.emplace_back(REAL(cx + width / 2.0 * std::cos(angle)), REAL(cy + height / 2.0 * std::sin(angle)));
    }
    return points;
}

}  // namespace

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    const PointF points[] = {{x1, y1}, {x2, y2}};
    return DrawLines(pen, points, 2);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    if (!finiteBox(x, y, width, height))
        return result(InvalidParameter);
    // The outline runs through pixel centres, half a pixel inside the box
    // that a fill of the same rectangle covers.
    const std::vector<PointF> points = ellipsePoints(x - 0.5f, y - 0.5f, width, height);
    return DrawPolygon(pen, points.data(), INT(points.size()));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!finiteBox(x, y, width, height))
        return result(InvalidParameter);
    // An empty or negative size is a successful no-op, decided before the brush is looked at.
    if (width <= 0 || height <= 0)
        return Ok;
    return fill(brush, {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, false);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    // Integers whose float value passes the limit in finiteBox are converted exactly, so no edge
    // shifts on the way to the float overload.
    return FillRectangle(brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!finiteBox(x, y, width, height))
        return result(InvalidParameter);
    if (width <= 0 || height <= 0)
        return Ok;
    // Two opposite corners are enough here: with the ellipse flag set, fill() takes only their
    // extremes and never joins them as a path.
    return fill(brush, {{x, y}, {x + width, y + height}}, true);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count)
{
    if (!points || count < 3)
        return result(InvalidParameter);
    // Each point is tested as a box of no size, which gives fill() finite coordinates small enough
    // for its int conversions.
    for (INT i = 0; i < count; ++i)
        if (!finiteBox(points[i].X, points[i].Y, 0, 0))
            return result(InvalidParameter);
    return fill(brush, std::vector<PointF>(points, points + count), false);
}

// The outline must hold at least one point, since outline[0] is read unconditionally, and its
// coordinates must already be checked, as the public fill methods do.
Status Graphics::fill(const Brush* brush, const std::vector<PointF>& outline, bool ellipse)
{
    if (!brush)
        return result(InvalidParameter);
    if (m_image && m_image->m_locked)
        return result(ObjectBusy);
    double left = outline[0].X, right = left, top = outline[0].Y, bottom = top;
    for (const PointF& p : outline) {
        left = std::min(left, double(p.X));
        right = std::max(right, double(p.X));
        top = std::min(top, double(p.Y));
        bottom = std::max(bottom, double(p.Y));
    }
    // The extremes are rounded outwards and widened by one more pixel, so edge pixels stay inside
    // the bounds. Edges at 2.5 and 7.2 become 1 and 9.
    const PixelBox bounds{int(std::floor(left)) - 1, int(std::floor(top)) - 1, int(std::ceil(right)) + 1,
                          int(std::ceil(bottom)) + 1};
    const Color color = brush->color();
    const bool smooth = m_smoothing == SmoothingModeAntiAlias;
    // The lambda captures locals by reference, so it may run only while this call is active.
    auto draw = [&](cairo_t* cr) {
        cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        if (ellipse) {
            const double width = right - left, height = bottom - top;
            // A unit circle is stretched into the ellipse: corners (2, 3) and (12, 9) give centre
            // (7, 6) and radii 5 and 3. Restoring drops the transform but keeps the path, because
            // cairo does not save the path with its state.
            cairo_save(cr);
            cairo_translate(cr, left + width / 2, top + height / 2);
            cairo_scale(cr, width / 2, height / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        } else {
            cairo_move_to(cr, outline[0].X, outline[0].Y);
            for (std::size_t i = 1; i < outline.size(); ++i)
                cairo_line_to(cr, outline[i].X, outline[i].Y);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                              color.GetA() / 255.0);
        cairo_fill(cr);
    };
    // A bitmap takes precedence and is drawn straight into its words; the device context is used
    // only without one, and only that route can report a failed rendering.
    if (m_image) {
        renderOnWords(m_image->m_words, int(m_image->m_width), int(m_image->m_height), bounds, draw);
        return Ok;
    }
    return result(renderOnDc(m_hdc, bounds, draw) ? Ok : InvalidParameter);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& box,
                            const StringFormat* format, const Brush* brush)
{
    if (!text || !font || !brush || !finiteBox(box.X, box.Y, box.Width, box.Height))
        return result(InvalidParameter);
    // Text needs a device context, so a Graphics without one stops here, after its arguments have
    // been checked.
    if (!m_hdc)
        return result(NotImplemented);
    // Zeroing the whole structure also provides the terminator of the face name copied below.
    w32::LOGFONTW description{};
    // Points become pixels at the screen's 96 dots per inch.
    const double pixels = font->GetUnit() == UnitPixel ? font->GetSize() : font->GetSize() * 96.0 / 72.0;
    // A negative height asks for the character height rather than the cell height. A 12 point font
    // becomes 12 * 96 / 72 = 16 pixels, stored as -16.
    description.lfHeight = -w32::LONG(std::lround(pixels));
    description.lfWeight = (font->GetStyle() & FontStyleBold) ? w32::FW_BOLD : w32::FW_NORMAL;
    description.lfItalic = (font->GetStyle() & FontStyleItalic) ? 1 : 0;
    description.lfUnderline = (font->GetStyle() & FontStyleUnderline) ? 1 : 0;
    description.lfStrikeOut = (font->GetStyle() & FontStyleStrikeout) ? 1 : 0;
    const std::u16string& family = font->family();
    // A longer family name is cut so that the last element of lfFaceName remains zero.
    std::copy_n(family.begin(), std::min<std::size_t>(family.size(), w32::LF_FACESIZE - 1), description.lfFaceName);

    // Vertical centring and bottom alignment work only together with DT_SINGLELINE; DT_NOPREFIX
    // keeps an ampersand as an ordinary character.
    w32::UINT flags = w32::DT_SINGLELINE | w32::DT_NOPREFIX;
    const StringFormat defaults;
    const StringFormat& how = format ? *format : defaults;
    // Near alignment needs no flag in either direction, since left and top are what DrawTextW does
    // by default.
    if (how.GetAlignment() == StringAlignmentCenter)
        flags |= w32::DT_CENTER;
    else if (how.GetAlignment() == StringAlignmentFar)
        flags |= w32::DT_RIGHT;
    if (how.GetLineAlignment() == StringAlignmentCenter)
        flags |= w32::DT_VCENTER;
    else if (how.GetLineAlignment() == StringAlignmentFar)
        flags |= w32::DT_BOTTOM;
    // The context's text layout trims at the last letter that fits, word
    // trimming included.
    if (how.GetTrimming() >= StringTrimmingEllipsisCharacter)
        flags |= w32::DT_END_ELLIPSIS;

    const w32::HFONT handle = w32::CreateFontIndirectW(&description);
    // Leaving here is harmless to the context, as nothing in it has been changed yet.
    if (!handle)
        return result(GenericError);
    const w32::HGDIOBJ previousFont = w32::SelectObject(m_hdc, handle);
    const Color color = brush->color();
    const w32::COLORREF previousColour = w32::SetTextColor(m_hdc, w32::RGB(color.GetR(), color.GetG(), color.GetB()));
    const int previousMode = w32::SetBkMode(m_hdc, w32::TRANSPARENT);
    // The edges are rounded, not the size, so boxes that share an edge still share it in pixels. X
    // = 1.4 with width 2.2 gives 1 and 4.
    w32::RECT rect{w32::LONG(std::lround(box.X)), w32::LONG(std::lround(box.Y)),
                   w32::LONG(std::lround(box.X + box.Width)), w32::LONG(std::lround(box.Y + box.Height))};
    // Any negative length is passed as -1, which means the text runs to its terminating null.
    w32::DrawTextW(m_hdc, text, length < 0 ? -1 : length, &rect, flags);
    w32::SetBkMode(m_hdc, previousMode);
    w32::SetTextColor(m_hdc, previousColour);
    // The earlier font goes back first, because a font must not be deleted while it is selected
    // into a context.
    w32::SelectObject(m_hdc, previousFont);
    w32::DeleteObject(handle);
    return Ok;
}

}  // namespace Gdiplus
