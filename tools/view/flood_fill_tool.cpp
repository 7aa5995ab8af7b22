/*
 * Turns a pen press into a flood-fill action and keeps the cursor showing whether the current
 * layer can take a fill. While the tool is active its handlers hang on the tool manager's pen
 * signals, and press, hover and drag go to the colour pad first when there is one. A press the pad
 * leaves alone must pass the layer test, is turned into a canvas pixel, and goes to the action
 * manager with a colour and tolerance. The filling is the action's work, so the tool keeps no
 * state from one press to the next.
 */
#include "tools/view/flood_fill_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/shell/wait_cursor.h"
#include "tools/actions/flood_fill_action.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_editor_parameters.h"
#include "windows/records/pen_event.h"

#include <cmath>

namespace {

constexpr int kCurrent = -2;
constexpr int kNotAllowedCursor = 13, kFillCursor = 14;

ZnPenClient* colourPad()
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    return view ? view->clients().colourPad : nullptr;
}

// Rounds to the nearest of 256 levels and goes back to the 0 to 1 range: 0.5 gives 128, then
// 128/255, about 0.502. Nothing clamps here, so the channel should already lie between 0 and 1.
float toByte(float channel) { return float(int(channel * 255.0f + 0.5f)) / 255.0f; }

}  // namespace

ZnFloodFillTool::ZnFloodFillTool(ZnSketchToolManager* manager, bool allLayers) : ZnTool(manager), m_allLayers(allLayers)
{}

kyString::IString ZnFloodFillTool::modeIndicatorImage() const
{
    return kyString::IString(u"modeIndicator_floodFill.png");
}

bool ZnFloodFillTool::canFillCurrentLayer()
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    return paint.IsLayerVisible(kCurrent, kCurrent) && !paint.IsLayerLocked(kCurrent, kCurrent) &&
           !paint.IsTextLayer(kCurrent, kCurrent);
}

bool ZnFloodFillTool::activate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    // Keeps a second activation from connecting the handlers again, which would submit two fills
    // for one press.
    if (!connected) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnFloodFillTool::onPress), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnFloodFillTool::onRelease), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnFloodFillTool::onHover), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnFloodFillTool::onDrag), connections);
        connected = true;
    }
    updateCursor();
    // The colour pad's highlight comes on here once the pad exists.
    highlightInToolUI(false);
    return true;
}

bool ZnFloodFillTool::deactivate()
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    if (paint.IsInProxy(kCurrent))
        paint.ExitProxy(kCurrent);
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal : {&tools->penPressed, &tools->penReleased, &tools->penHovered, &tools->penDragged})
        signal->disconnectObject(this);
    connected = false;
    highlightInToolUI(true);
    return true;
}

// Ignores the position and asks for the layer's state afresh, so a layer locked or hidden in the
// meantime shows at the next hover.
void ZnFloodFillTool::updateCursor(float, float)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(canFillCurrentLayer() ? kFillCursor : kNotAllowedCursor);
}

void ZnFloodFillTool::onHover(const ZnPenEvent& event)
{
    ZnPenClient* pad = colourPad();
    if (!(pad && pad->onPenHover(event)))
        updateCursor();
}

void ZnFloodFillTool::onDrag(const ZnPenEvent& event)
{
    if (ZnPenClient* pad = colourPad())
        pad->onPenDrag(event);
}

void ZnFloodFillTool::onRelease(const ZnPenEvent&) {}

void ZnFloodFillTool::fillPoint(const ZnPenEvent& event, int& x, int& y)
{
    x = int(event.x() * event.scale() + 0.5f);
    y = int(event.y() * event.scale() + 0.5f);
}

kyColorRGBA ZnFloodFillTool::fillColor(const kyColorRGBA& c)
{
    // Our pixel words hold red in the low byte, as the fill writes them:
    // the channels keep their places.
    return kyColorRGBA(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

void ZnFloodFillTool::onPress(const ZnPenEvent& event)
{
    if (ZnPenClient* pad = colourPad())
        if (pad->onPenDown(event))
            return;
    if (!canFillCurrentLayer())
        return;
    // Made after the refusals, so a refused press does not show it; it lasts until the action has
    // been submitted.
    kyWaitCursor wait;
    int x = 0, y = 0;
    fillPoint(event, x, y);
    const float tolerance = brushEditorParameters().parameterValue(0) / 255.0f;
    // Opaque black is the colour when the brush tool's id does not yield a ZnBrush.
    kyColorRGBA colour(0.0f, 0.0f, 0.0f, 1.0f);
    if (auto* brush = dynamic_cast<ZnBrush*>(manager->toolById(kBrushToolId)))
        colour = brush->color;
    // The action keeps canvas pixels, so a replay fills the same place.
    float cx = float(x), cy = float(y);
    if (paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetCurrentLayerStack())
        stack->ViewToImage(&cx, &cy);
    // The floor rounds the same way on both sides of zero, which a cast does not: -3.7 gives -4,
    // while int(-3.7 + 0.5) gives -3.
    kyActionManager::instance().submitAction(
        new ZnFloodFillAction(int(std::floor(cx + 0.5f)), int(std::floor(cy + 0.5f)), tolerance, fillColor(colour),
                              m_allLayers),
        true);
}
