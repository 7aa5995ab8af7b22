/*
 * Clips the line given to setLine to the view's present size and strokes its two ends as an open
 * outline into the one picture kept in m_target.
 */
#include "guides/ellipse/ruler_renderer.h"

#include "guides/ellipse/guide_outline.h"
#include "guides/snap/guide_view.h"
#include "guides/snap/ruler_line.h"
#include "paintcore/manager/stroke_parms.h"

#include <vector>

ilImageRef ZnPaintCoreRulerRenderer::render()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    const ZnRulerLine line = clipRulerToView(m_x, m_y, m_slope, width, height);
    const std::vector<ZnGuideOutlinePoint> points = {{line.start.x, line.start.y}, {line.end.x, line.end.y}};
    // A failed stroke answers null, never the earlier picture.
    if (!strokeGuideOutlineInto(m_target, width, height, points, false, paintcore::StrokeParms::kStraight))
        return ilImageRef();
    return ilImageRef(m_target.image());
}
