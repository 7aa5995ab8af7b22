/*
 * Strokes polylines and polygons and lays pictures onto either a bitmap's words or a device
 * context. The line and polygon calls check their points, turn them into floats and hand them to
 * one stroke routine, which takes colour, width and dashes from the pen. Strokes and scaled
 * pictures are wrapped in a drawing function that is run over a bounding box by renderOnWords or
 * renderOnDc, depending on whether the Graphics has a target image. A picture drawn unscaled onto
 * a bitmap bypasses cairo and is blended word by word. Failures of the drawing calls are kept in
 * the Graphics until GetLastStatus reads them.
 */
#include "platform/gdiplus/graphics.h"

#include "platform/gdiplus/pixel_words.h"
#include "platform/gdiplus/render_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gdiplus {

namespace {

// Pictures and boxes beyond this reach are refused rather than rasterised.
constexpr double kCoordinateLimit = 1 << 24;

// Cairo takes straight components from 0 to 1 here and premultiplies them itself, so the colour
// must not be premultiplied first.
void setSource(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

// Everything a stroke through the points can cover, with a margin for
// miter joins (at most the miter limit, 10, times half the width).
bool strokeBounds(const std::vector<PointF>& points, REAL width, PixelBox* box)
{
    // Reads the first point unchecked, so the list must not be empty; stroke guarantees at least
    // two.
    double left = points[0].X, right = left, top = points[0].Y, bottom = top;
    for (const PointF& p : points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
        left = std::min(left, double(p.X));
        right = std::max(right, double(p.X));
        top = std::min(top, double(p.Y));
        bottom = std::max(bottom, double(p.Y));
    }
    // A pen of width 3 gives 5 * 3 + 2 = 17, so a line from (10, 10) to (20, 10) gets the box (-7,
    // -7) to (37, 27). The extra 2 also covers stroke's half-pixel shift.
    const double margin = 5.0 * std::max(1.0, double(width)) + 2;
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;
    // Tested before the casts below, which are only defined while the values fit an int.
    if (left < -kCoordinateLimit || top < -kCoordinateLimit || right > kCoordinateLimit || bottom > kCoordinateLimit)
        return false;
    *box = PixelBox{int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)), int(std::ceil(bottom))};
    return true;
}

// Source over in straight words, exact wherever one side is opaque or
// transparent, so that a picture copied onto a clear bitmap keeps its words.
ARGB sourceOverStraight(ARGB target, ARGB source)
{
    const ARGB sourceAlpha = source >> 24;
    // A clear target takes the source word whole, even one with alpha 0, so the colour bits under
    // transparent pixels survive the copy.
    if (sourceAlpha == 255 || (target >> 24) == 0)
        return source;
    if (sourceAlpha == 0)
        return target;
    return unpremultiplyWord(premultipliedOver(premultiplyWord(source), premultiplyWord(target)));
}

// A float holds whole numbers exactly up to 2^24, and strokeBounds refuses points beyond that, so
// no accepted coordinate is rounded here.
std::vector<PointF> toFloat(const Point* points, INT count)
{
    std::vector<PointF> result;
    for (INT i = 0; i < count; ++i)
        result.emplace_back(REAL(points[i].X), REAL(points[i].Y));
    return result;
}

}  // namespace

Status Pen::SetDashPattern(const REAL* lengths, INT count)
{
    if (!lengths || count <= 0)
        return InvalidParameter;
    std::vector<REAL> dashes(lengths, lengths + count);
    // Written as a negated comparison so that NaN is refused along with zero and negatives. The
    // member is replaced only after every length passes, so a failed call keeps the old pattern.
    for (REAL length : dashes)
        if (!(length > 0) || !std::isfinite(length))
            return InvalidParameter;
    m_dashes = std::move(dashes);
    return Ok;
}

Status Pen::SetDashOffset(REAL offset)
{
    if (!std::isfinite(offset))
        return InvalidParameter;
    m_dashOffset = offset;
    return Ok;
}

// Stores failures only: a later success does not wipe out an earlier error that nobody has read
// yet.
Status Graphics::result(Status status)
{
    if (status != Ok)
        m_lastStatus = status;
    return status;
}

Status Graphics::GetLastStatus()
{
    const Status status = m_lastStatus;
    m_lastStatus = Ok;
    return status;
}

// Folds five modes into two, so GetSmoothingMode may return a different value from the one set.
// Any other value leaves the mode as it was.
Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    switch (mode) {
    case SmoothingModeDefault:
    case SmoothingModeHighSpeed:
    case SmoothingModeNone:
        m_smoothing = SmoothingModeNone;
        return Ok;
    case SmoothingModeHighQuality:
    case SmoothingModeAntiAlias:
        m_smoothing = SmoothingModeAntiAlias;
        return Ok;
    }
    return result(InvalidParameter);
}

Status Graphics::stroke(const Pen* pen, const std::vector<PointF>& points, bool closed)
{
    // The negated comparison catches a NaN width; a width of 0 is allowed and is widened below.
    if (!pen || points.size() < 2 || !(pen->GetWidth() >= 0) || !std::isfinite(pen->GetWidth()))
        return result(InvalidParameter);
    PixelBox bounds;
    if (!strokeBounds(points, pen->GetWidth(), &bounds))
        return result(InvalidParameter);
    if (m_image && m_image->m_locked)
        return result(ObjectBusy);
    // A pen thinner than a pixel still draws one pixel wide.
    const double width = std::max(1.0, double(pen->GetWidth()));
    const bool smooth = m_smoothing == SmoothingModeAntiAlias;
    auto draw = [&](cairo_t* cr) {
        cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        // Cairo puts pixel centres at half-integers.
        cairo_translate(cr, 0.5, 0.5);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, 10);
        if (!pen->dashes().empty()) {
            std::vector<double> dashes;
            // Uses the widened pen: the pattern {3, 1} gives 6 on and 2 off at width 2, but 3 on
            // and 1 off at width 0.5.
            for (REAL length : pen->dashes())
                dashes.push_back(double(length) * width);
            // On integer coordinates pixel centres fall exactly on dash ends,
            // where aliased sampling would pick sides by the line's direction;
            // a 1/256-pixel shift gives every dash the centres in [start, end).
            const double nudge = smooth ? 0 : 1.0 / 256;
            cairo_set_dash(cr, dashes.data(), int(dashes.size()), double(pen->GetDashOffset()) * width + nudge);
        }
        cairo_move_to(cr, points[0].X, points[0].Y);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].X, points[i].Y);
        // Closing joins the last point to the first with a miter, where an open line has two butt
        // ends.
        if (closed)
            cairo_close_path(cr);
        setSource(cr, pen->GetColor());
        cairo_stroke(cr);
    };
    if (m_image) {
        renderOnWords(m_image->m_words, int(m_image->m_width), int(m_image->m_height), bounds, draw);
        return Ok;
    }
    return result(renderOnDc(m_hdc, bounds, draw) ? Ok : InvalidParameter);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return result(InvalidParameter);
    return stroke(pen, std::vector<PointF>(points, points + count), false);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    if (!points || count < 2)
        return result(InvalidParameter);
    return stroke(pen, toFloat(points, count), false);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return result(InvalidParameter);
    return stroke(pen, std::vector<PointF>(points, points + count), true);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count)
{
    if (!points || count < 2)
        return result(InvalidParameter);
    return stroke(pen, toFloat(points, count), true);
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    // The size is read from the image before the other overload can check it, so null must be
    // caught here.
    if (!image)
        return result(InvalidParameter);
    return DrawImage(image, x, y, INT(image->m_width), INT(image->m_height));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    // An image cannot be drawn onto itself, since its words would be read while being overwritten.
    if (!image || image->m_words.empty() || width <= 0 || height <= 0 || image == m_image)
        return result(InvalidParameter);
    // Summed as doubles so that extreme arguments cannot overflow; afterwards the int sums and
    // negations below stay in range.
    if (std::abs(double(x)) + width > kCoordinateLimit || std::abs(double(y)) + height > kCoordinateLimit)
        return result(InvalidParameter);
    if (image->m_locked || (m_image && m_image->m_locked))
        return result(ObjectBusy);
    const int sourceWidth = int(image->m_width), sourceHeight = int(image->m_height);
    if (m_image && width == sourceWidth && height == sourceHeight) {
        const int targetWidth = int(m_image->m_width), targetHeight = int(m_image->m_height);
        // Starts at the first source row that lands on the target: with y = -3, row 3 goes to
        // target row 0. Columns are clipped the same way, so the index below is never negative.
        for (int row = std::max(0, -y); row < sourceHeight && y + row < targetHeight; ++row)
            for (int column = std::max(0, -x); column < sourceWidth && x + column < targetWidth; ++column) {
                ARGB& target = m_image->m_words[std::size_t(y + row) * targetWidth + std::size_t(x + column)];
                target = sourceOverStraight(target, image->m_words[std::size_t(row) * sourceWidth + column]);
            }
        return Ok;
    }
    // Cairo's ARGB32 is premultiplied, so it gets a converted copy. The surface borrows this
    // buffer, which must therefore outlive the drawing and is kept outside the lambda.
    std::vector<std::uint32_t> source(image->m_words.size());
    premultiplyWords(source.data(), image->m_words.data(), source.size());
    auto draw = [&](cairo_t* cr) {
        cairo_surface_t* picture =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(source.data()), CAIRO_FORMAT_ARGB32,
                                                sourceWidth, sourceHeight, sourceWidth * 4);
        // The clip is set before scaling, in target units. Without it the padded pattern would
        // paint its edge colours beyond the rectangle.
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        // A picture 2 wide drawn 6 wide at x = 10 is scaled by 3, so its column 1 starts at 13.
        cairo_scale(cr, double(width) / sourceWidth, double(height) / sourceHeight);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        // Edge pixels keep their colour instead of fading into transparency.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // True only for device contexts, as unscaled drawing onto a bitmap has already returned.
        const bool unscaled = width == sourceWidth && height == sourceHeight;
        cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
    };
    const PixelBox bounds{x, y, x + width, y + height};
    if (m_image) {
        renderOnWords(m_image->m_words, int(m_image->m_width), int(m_image->m_height), bounds, draw);
        return Ok;
    }
    return result(renderOnDc(m_hdc, bounds, draw) ? Ok : InvalidParameter);
}

}  // namespace Gdiplus
