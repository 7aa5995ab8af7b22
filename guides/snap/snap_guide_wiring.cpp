#include "guides/snap/snap_guide_wiring.h"

#include "guides/snap/snap_tool.h"
#include "tools/brush/brush_tool.h"

void connectBrushToSnapGuides()
{
    ZnBrush::Surroundings& around = ZnBrush::surroundings();
    around.guideInterpolation = [](int& interpolation, void*& curve) {
        const ZnSnapTool* guide = ZnSnapTool::activeSnapTool();
        if (!guide)
            return false;
        interpolation = guide->interpolationMode();
        curve = guide->interpolationCurve();
        return true;
    };
    around.snapToGuide = [](float& x, float& y) {
        if (const ZnSnapTool* guide = ZnSnapTool::activeSnapTool())
            guide->snapPoint(x, y);
    };
}

bool ZnSnapGuideClient::onPenDown(const ZnPenEvent& event)
{
    ZnSnapTool* guide = ZnSnapTool::activeSnapTool();
    return guide && guide->penDown(event);
}

bool ZnSnapGuideClient::onPenDrag(const ZnPenEvent& event)
{
    ZnSnapTool* guide = ZnSnapTool::activeSnapTool();
    return guide && guide->penDrag(event);
}
