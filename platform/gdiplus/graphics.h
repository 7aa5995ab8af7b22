#pragma once
// Drawing on a bitmap or a device context: polylines and polygons with a
// pen of any width and dash pattern, aliased or antialiased, and pictures
// scaled into a rectangle. Drawing reads and writes premultiplied alpha,
// also on device contexts, whose GDI primitives leave 0 in the alpha byte.

#include "platform/gdiplus/brushes_fonts.h"
#include "platform/gdiplus/gdiplus.h"

#include <vector>

namespace Gdiplus {

class Pen {
public:
    explicit Pen(const Color& color, REAL width = 1) : m_color(color), m_width(width) {}
    Color GetColor() const { return m_color; }
    REAL GetWidth() const { return m_width; }
    // Lengths of dashes and gaps in turn, in pen widths; an empty pattern
    // draws solid.
    Status SetDashPattern(const REAL* lengths, INT count);
    INT GetDashPatternCount() const { return INT(m_dashes.size()); }
    // How far into the pattern the line starts, in pen widths.
    Status SetDashOffset(REAL offset);
    REAL GetDashOffset() const { return m_dashOffset; }
    const std::vector<REAL>& dashes() const { return m_dashes; }

private:
    Color m_color;
    REAL m_width;
    std::vector<REAL> m_dashes;
    REAL m_dashOffset = 0;
};

class Graphics {
public:
    // Pixel centres lie on integer coordinates; a device context is drawn
    // in its logical coordinates, within its clip.
    explicit Graphics(w32::HDC hdc) : m_hdc(hdc) {}
    explicit Graphics(Image* target) : m_image(target) {}
    static Graphics* FromHDC(w32::HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status GetLastStatus();

    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    // The picture over the rectangle, scaled bilinearly, source over.
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, INT x, INT y);
    // Shapes and text (graphics_shapes.cpp). Text is drawn on device
    // contexts only, through their fonts; on a bitmap it is NotImplemented.
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& box, const StringFormat* format,
                      const Brush* brush);

private:
    Status stroke(const Pen* pen, const std::vector<PointF>& points, bool closed);
    Status result(Status status);
    Status fill(const Brush* brush, const std::vector<PointF>& outline, bool ellipse);

    w32::HDC m_hdc = nullptr;
    Image* m_image = nullptr;
    SmoothingMode m_smoothing = SmoothingModeNone;
    Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
