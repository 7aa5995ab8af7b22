#pragma once
// Drawing on a bitmap or a device context: polylines and polygons with a
// pen of any width and dash pattern, aliased or antialiased, and pictures
// scaled into a rectangle. Drawing reads and writes premultiplied alpha,
// also on device contexts, whose GDI primitives leave 0 in the alpha byte.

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

private:
    Status stroke(const Pen* pen, const std::vector<PointF>& points, bool closed);
    Status result(Status status);

    w32::HDC m_hdc = nullptr;
    Image* m_image = nullptr;
    SmoothingMode m_smoothing = SmoothingModeNone;
    Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
