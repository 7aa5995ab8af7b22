/*
 * Connects the guides to the tool manager, the brush and the view through makers, hooks and
 * callbacks. No tool pointer is kept here: each hook or callback looks up the active snap guide,
 * or a tool by its id, when it runs. Switching guides therefore needs no reconnecting, but each
 * lookup may give null and has to be tested.
 */
#include "guides/snap/snap_guide_wiring.h"

#include "canvas/controller/sketch_view_controller.h"
#include "guides/snap/ruler_tool.h"
#include "guides/snap/snap_tool.h"
#include "guides/snap/symmetry_tool.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/view/pan_zoom_tool.h"

namespace {

kyTool* makeRulerTool(ZnSketchToolManager* manager) { return new ZnRulerTool(manager); }
kyTool* makeSymmetryTool(ZnSketchToolManager* manager) { return new ZnSymmetryTool(manager); }

// The tool manager's tool of that type, when the manager and tool exist.
template <class Tool>
Tool* guideTool(int id)
{
    // Tested first so that a callback running while no manager exists gets null and never reaches
    // instance().
    if (!ZnSketchToolManager::exists())
        return nullptr;
    // A null tool, or one of another type under that id, comes out of the cast as null, so callers
    // have a single case to test.
    return dynamic_cast<Tool*>(ZnSketchToolManager::instance()->toolById(id));
}

}  // namespace

void registerGuideTools()
{
    connectBrushToSnapGuides();
    ZnSketchToolManager::addToolMaker(makeRulerTool);
    ZnSketchToolManager::addToolMaker(makeSymmetryTool);
}

void connectBrushToSnapGuides()
{
    ZnBrush::Surroundings& around = ZnBrush::surroundings();
    // False leaves both outputs as the caller set them. With the ruler on, interpolation becomes 0
    // and curve null, since it keeps the base class's interpolationCurve().
    around.guideInterpolation = [](int& interpolation, void*& curve) {
        const ZnSnapTool* guide = ZnSnapTool::activeSnapTool();
        if (!guide)
            return false;
        interpolation = guide->interpolationMode();
        curve = guide->interpolationCurve();
        return true;
    };
    // With no guide on, the sample keeps its own coordinates.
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

ZnSymmetryTool* ZnSymmetryGuideClient::tool() { return guideTool<ZnSymmetryTool>(kSymmetryToolId); }

bool ZnSymmetryGuideClient::isActive() const
{
    const ZnSymmetryTool* symmetry = tool();
    return symmetry && symmetry->isEngaged();
}

// Tests isEngaged() itself, so a press is refused while the symmetry tool is off even if the
// caller has not asked isActive() first.
bool ZnSymmetryGuideClient::onPenDown(const ZnPenEvent& event)
{
    ZnSymmetryTool* symmetry = tool();
    return symmetry && symmetry->isEngaged() && symmetry->penDown(event);
}

bool ZnSymmetryGuideClient::onPenDrag(const ZnPenEvent& event)
{
    ZnSymmetryTool* symmetry = tool();
    return symmetry && symmetry->isEngaged() && symmetry->penDrag(event);
}

void installGuideClients(ZnPenRoutingClients& clients)
{
    // Function-local statics, because the routing stores plain pointers to them; a second view is
    // given the same two objects, which hold no state of their own.
    static ZnSnapGuideClient snapGuide;
    static ZnSymmetryGuideClient symmetry;
    clients.snapGuide = &snapGuide;
    clients.symmetryTool = &symmetry;
}

void hideGuidesDuringGesture(bool hidden)
{
    if (ZnSymmetryTool* symmetry = guideTool<ZnSymmetryTool>(kSymmetryToolId); symmetry && symmetry->isEngaged()) {
        // The axes are brought up to date before they are made visible, so they don't reappear
        // where the old view had them. The ruler's readout below follows the same order.
        if (!hidden)
            symmetry->updateAxes(true);
        symmetry->setAxesVisible(!hidden);
    }
    if (ZnRulerTool* ruler = guideTool<ZnRulerTool>(kRulerToolId); ruler && ruler->isEngaged()) {
        if (!hidden)
            ruler->showRulerReadout();
        ruler->setReadoutVisible(!hidden);
    }
}

void connectGuidesToView(ZnSketchViewController& view)
{
    installGuideClients(view.clients());
    ZnPanZoomTool::guidesDuringGesture() = hideGuidesDuringGesture;
    // Handlers are appended, not replaced, so connecting the same view twice would run each of
    // them twice per change.
    view.viewTransformChanged.push_back([] {
        if (ZnRulerTool* ruler = guideTool<ZnRulerTool>(kRulerToolId); ruler && ruler->isEngaged())
            ruler->showRulerReadout();
        if (ZnSymmetryTool* symmetry = guideTool<ZnSymmetryTool>(kSymmetryToolId); symmetry && symmetry->isEngaged())
            symmetry->updateAxes(true);
    });
    // Unlike the transform handler, this one also reaches tools that are not engaged, so their
    // onDisplayScaleChanged() must cope with being called while the guide is off.
    view.displayScaleChanged.push_back([] {
        if (ZnRulerTool* ruler = guideTool<ZnRulerTool>(kRulerToolId))
            ruler->onDisplayScaleChanged();
        if (ZnSymmetryTool* symmetry = guideTool<ZnSymmetryTool>(kSymmetryToolId))
            symmetry->onDisplayScaleChanged();
    });
}
