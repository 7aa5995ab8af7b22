#pragma once
// The view tools on the headless canvas of the pads' tests: pan/zoom, the
// eyedropper and the flood-fill tools join the manager beside the brush and
// the brush-resize tool.
#include "tools/pads/tests/pads_fixture.h"
#include "tools/view/eye_dropper_tool.h"
#include "tools/view/flood_fill_tool.h"
#include "tools/view/hotkey_handler.h"
#include "tools/view/pan_zoom_action.h"
#include "tools/view/pan_zoom_tool.h"
#include "tools/view/view_tools.h"

namespace view_test {

struct ViewRegistrations {
    ViewRegistrations() { registerViewTools(); }
};

class ViewFixture : private ViewRegistrations, public pads_test::PadsFixture {
protected:
    ZnPanZoomTool* panZoom() const { return dynamic_cast<ZnPanZoomTool*>(tools->toolById(kPanZoomToolId)); }
    ZnEyeDropperTool* eyeDropper() const { return dynamic_cast<ZnEyeDropperTool*>(tools->toolById(kEyeDropperToolId)); }
    ZnFloodFillTool* floodFill(int id) const { return dynamic_cast<ZnFloodFillTool*>(tools->toolById(id)); }
    const paintcore::ViewTransform& transform() const { return *paint.GetViewTransform(-2); }
    int activeId() const
    {
        const kyTool* tool = tools->temporaryToolNow() ? tools->temporaryToolNow() : tools->currentTool();
        return tool ? tool->id() : -1;
    }
};

}  // namespace view_test
