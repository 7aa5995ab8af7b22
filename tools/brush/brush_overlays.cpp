// The brush tool's pictures over the canvas: the outline of a brush whose
// stamp would not be seen while hovering, and the steady stroke's line from
// the pen to the brush.
#include "tools/brush/brush_tool.h"

#include "canvas/view/layer_stack_view.h"
#include "tools/brush/brush_tool_context.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/view_coordinates.h"
#include "windows/drawing/draw_image.h"

#include <algorithm>

using namespace zn_brush_tool;

namespace {

ZnLSVBase* currentView() { return currentStackView(); }

// What an outline's faintness is judged by.
float effectiveOpacity(const kyBrushPresetParameters& brush)
{
    // Marker blending counts as 3.33 times as opaque: an opacity of 0.1 at bias 1 is below the
    // 0.15 outline limit without it, but 0.333 with it.
    const float marker = brush.stroke.useMarkerBlend ? 3.33f : 1.0f;
    return std::min(1.0f, brush.paint.maxOpacity / brush.stroke.spacingBias * marker);
}

}  // namespace

// Borrowed pointers: the tool keeps the reference, and the result is null before the first drawing
// and after removal.
ilImage* ZnBrush::outlineImage() const { return m_outline.get(); }
ilImage* ZnBrush::steadyOverlayImage() const { return m_steadyOverlay.get(); }

// Centres the image near a view position, adding it to the view on first use and moving it
// afterwards. Does nothing without a view or an image; force matters only for a move.
void ZnBrush::placeOverlay(ilImage* image, float x, float y, float scale, bool force)
{
    ZnLSVBase* view = currentView();
    if (!view || !image)
        return;
    const float w = float(image->getXsize()), h = float(image->getYsize());
    // The view wants a corner, so half the size comes off: x = 100, width 21 and scale 1 give
    // 89.5, cut to 89.
    const int left = int(x + 0.5f - w * 0.5f - scale * 0.5f);
    const int bottom = int(y + 1.5f - h * 0.5f - scale * 0.5f);
    if (view->hasOverlayImage(image))
        view->moveOverlayImage(image, left, bottom, force);
    else
        view->addOverlayImage(image, left, bottom, true, 1.0f, true);
}

// Each reason counts only while its own preference is on, read through the pointer at every call.
// A forced outline and capture mode need no preference.
bool ZnBrush::isOutlineWanted() const
{
    const kyBrushPresetParameters& brush = currentBrushParameters();
    bool* const* on = m_outlinePreferences;
    const int style = brush.stroke.stampBlendStyle;
    return (brush.paint.smear && *on[kOutlineSmear]) || ((style == 2 || style == 4) && *on[kOutlineSmear]) ||
           (effectiveOpacity(brush) < 0.15f && *on[kOutline]) ||
           (brush.paint.paintOpacity < 0.2f && *on[kOutlineEraser]) ||
           (brush.mediaType == SharpenMedia && *on[kOutlineShape]) ||
           (brush.mediaType == BlurMedia && *on[kOutlineBlur]) || m_outlineForced || isBrushCaptureMode();
}

// Only draws the picture; a new one reaches the view through placeOverlay, unless it takes over
// from one already shown.
void ZnBrush::updateOutline()
{
    const kyBrushPresetParameters& brush = currentBrushParameters();
    const float r = brush.paint.maxRadius * viewScale();
    const float squish = brush.paint.squish, angle = brush.paint.angle;
    // Limits for the radius in view pixels, so zooming alone can make the outline vanish. Forcing
    // widens the range but does not lift it.
    const float low = m_outlineForced ? 1.0f : 2.0f, high = m_outlineForced ? 896.0f : 640.0f;
    if (r < low || r > high || !isOutlineWanted()) {
        removeOutline();
        return;
    }
    // The radius already includes the view scale, so a zoom forces a redraw while plain pen
    // movement does not.
    if (m_outline && r == m_outlineRadius && squish == m_outlineSquish && angle == m_outlineAngle)
        return;
    m_outlineRadius = r;
    m_outlineSquish = squish;
    m_outlineAngle = angle;
    // Leaves room for the outer ring: r = 10 gives 24, made 25, with the centre at 12.5 and the
    // black ring reaching 10.5 from it.
    int d = int(r * 2.0f + 4.5f);
    if (d % 2 == 0)
        ++d;  // a centre pixel
    const float c = float(d) * 0.5f;
    ilImageRef image = m_outline;
    if (!image || image->getXsize() != d || image->getYsize() != d)
        image = ilImageRef(ZnDrawImage::create(d, d));
    auto* drawing = static_cast<ZnDrawImage*>(image.get());
    // A reused image still holds the previous outline.
    drawing->fillRect(0, 0, d, d, kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    const kyColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    drawing->beginDrawing();
    // White just inside the radius and black just outside, so one of them stands out on light and
    // on dark canvas.
    drawing->drawEllipse(c, c, EllipseShape{r - 0.5f, squish, angle, 1.0f}, &white, nullptr);
    drawing->drawEllipse(c, c, EllipseShape{r + 0.5f, squish, angle, 1.0f}, &black, nullptr);
    drawing->endDrawing();
    // The view finds the overlay by its old image, so the swap has to come before m_outline lets
    // go of it.
    if (m_outline && image.get() != m_outline.get()) {
        if (ZnLSVBase* view = currentView())
            if (view->hasOverlayImage(m_outline.get()))
                view->replaceOverlayImage(m_outline.get(), image.get(), false);
    }
    m_outline = image;
}

// Returns the previous setting so that a caller can put it back. Forcing draws nothing by itself;
// ending it removes the outline only if no other reason wants one.
bool ZnBrush::setOutlineForced(bool forced)
{
    const bool was = m_outlineForced;
    m_outlineForced = forced;
    if (!forced && !isOutlineWanted())
        removeOutline();
    return was;
}

void ZnBrush::removeOutline()
{
    if (!m_outline)
        return;
    // Taken out of the view while the tool still holds its reference; the pointer is needed for
    // the look-up.
    if (ZnLSVBase* view = currentView())
        view->removeOverlayImage(m_outline.get(), true, true);
    m_outline = ilImageRef();
}

void ZnBrush::removeSteadyOverlay()
{
    if (!m_steadyOverlay)
        return;
    if (ZnLSVBase* view = currentView())
        view->removeOverlayImage(m_steadyOverlay.get(), true, true);
    m_steadyOverlay = ilImageRef();
}

void ZnBrush::updateSteadyOverlay()
{
    if (!m_steadyStroke)
        return;
    ilImageRef image = m_steadyOverlay;
    // The size is fixed, so the image is created once and redrawn until removeSteadyOverlay drops
    // it.
    if (!image || image->getXsize() != 401 || image->getYsize() != 401)
        image = ilImageRef(ZnDrawImage::create(401, 401));
    auto* drawing = static_cast<ZnDrawImage*>(image.get());
    // The brush point is kept in image coordinates and must be converted before it is compared
    // with the pen position, which is in view coordinates.
    float bx = m_pointX[1], by = m_pointY[1];
    imageToView(bx, by);
    drawing->fillRect(0, 0, 401, 401, kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    // The brush sits at the image's centre and the pen at its offset from there: a pen 30 pixels
    // to the right starts the line at 230.5.
    const float line[4] = {200.5f + m_penPosition[0] - bx, 200.5f + m_penPosition[1] - by, 200.5f, 200.5f};
    const kyColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f), blue(0.5f, 0.5f, 1.0f, 1.0f);
    const float dashes[2] = {3.0f, 3.0f};
    drawing->beginDrawing();
    drawing->drawPolyline(2, line, &white, 1.0f, false);
    // Blue dashes over the solid white line leave white in the gaps, three pixels of each in turn.
    drawing->drawPolyline(2, line, &blue, 1.0f, false, dashes, 2);
    drawing->endDrawing();
    if (m_steadyOverlay && image.get() != m_steadyOverlay.get())
        if (ZnLSVBase* view = currentView())
            if (view->hasOverlayImage(m_steadyOverlay.get()))
                view->replaceOverlayImage(m_steadyOverlay.get(), image.get(), false);
    m_steadyOverlay = image;
}
