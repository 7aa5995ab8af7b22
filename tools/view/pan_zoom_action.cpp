/*
 * Links the action system to the pan/zoom tool: the tool records pen events on this action, and
 * the hooks here call back into the tool, which changes the view. A replay comes through the same
 * hooks. The tool is looked up in each hook instead of being stored, so without a tool manager or
 * tool the view stays as it is.
 */
#include "tools/view/pan_zoom_action.h"

#include "actions/core/action_properties.h"
#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/view/pan_zoom_tool.h"

namespace {

// The pan/zoom tool of the manager at the moment a hook runs.
ZnPanZoomTool* panZoomTool()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnPanZoomTool*>(ZnSketchToolManager::instance()->toolById(kPanZoomToolId));
}

}  // namespace

void ZnPanZoomAction::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnPanZoomTool* tool = panZoomTool())
        tool->setupPuck(*this);
}

void ZnPanZoomAction::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnPanZoomTool* tool = panZoomTool())
        tool->hidePuck();
}

void ZnPanZoomAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnPanZoomTool* tool = panZoomTool())
        tool->press(event.x, event.y);
    // Set even when no tool was found, and cleared in the same way by onPenUp, so a pen-down must
    // be followed by a pen-up.
    kyActionManager::instance().setInteractionActive(true);
}

void ZnPanZoomAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnPanZoomTool* tool = panZoomTool())
        tool->move(event.x, event.y);
}

void ZnPanZoomAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnPanZoomTool* tool = panZoomTool())
        tool->release(event.x, event.y);
    kyActionManager::instance().setInteractionActive(false);
}

kyDictionary* ZnPanZoomAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"puckOffsetX", puckOffsetX);
    writeNumber(*d, u"puckOffsetY", puckOffsetY);
    return d;
}

void ZnPanZoomAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"puckOffsetX", puckOffsetX);
    readInt(d, u"puckOffsetY", puckOffsetY);
}

// Hands on the puck offsets, which setupPuck reads during playback, so the new action places the
// puck as this one does.
kyPersistentAction* ZnPanZoomAction::createEmpty()
{
    auto* part = new ZnPanZoomAction(false);
    part->puckOffsetX = puckOffsetX;
    part->puckOffsetY = puckOffsetY;
    return part;
}
