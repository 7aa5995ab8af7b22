/*
 * Derives one scale and two centres from the drawing's box, then turns pen points into canvas
 * samples with them.
 */
#include "penfiles/importer/pen_canvas_mapping.h"

#include <algorithm>
#include <cmath>

PenCanvasMapping::PenCanvasMapping(const Epos::Point& min, const Epos::Point& max, int width, int height)
{
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    const double side = std::min(width, height);
    const double spanX = max.x.get() - min.x.get();
    const double spanY = max.y.get() - min.y.get();
    const double span = spanY < spanX ? spanX : spanY;
    centreX = min.x.get() + spanX * 0.5;
    centreY = min.y.get() + spanY * 0.5;
    // With a canvas of 800 by 600 and a box of 300 by 200 this is 600 / 300 = 2. A span of 0 gives
    // no finite scale and is replaced by 1 below.
    scale = side / span;
    if (!std::isfinite(centreX) || !std::isfinite(centreY)) {
        centreX = 0.0;
        centreY = 0.0;
    }
    if (!std::isfinite(span) || !(span > 0.0) || !std::isfinite(scale))
        scale = 1.0;
}

bool PenCanvasMapping::sample(const Epos::Point& point, paintcore::StrokePointData& out) const
{
    const double x = mapX(point.x.get());
    const double y = mapY(point.y.get());
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    out.x = float(x);
    out.y = float(y);
    out.pressure = float(point.pressure.get() / 1023.0);
    return true;
}
