/*
 * Forwards the action's recorded events to the transform-layer tool: activation begins a
 * transform, pen events press, drag and release it, and deactivation ends it. The tool is looked
 * up again for each event, and an event that finds none skips the tool call. The puck offsets
 * travel with the action through its property dictionary.
 */
#include "tools/transform/transform_layer_action.h"

#include "actions/core/action_properties.h"
#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/transform/transform_layer_tool.h"

namespace {

// The transform-layer tool of the manager at the moment a hook runs.
ZnTransformLayerTool* transformTool()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    // The cast gives null when the id yields no tool or one of another type, so callers must test
    // the result.
    return dynamic_cast<ZnTransformLayerTool*>(ZnSketchToolManager::instance()->toolById(kTransformLayerToolId));
}

}  // namespace

void ZnTransformLayerAction::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnTransformLayerTool* tool = transformTool())
        tool->beginTransform(this);
}

void ZnTransformLayerAction::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnTransformLayerTool* tool = transformTool())
        tool->endTransform();
}

void ZnTransformLayerAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnTransformLayerTool* tool = transformTool())
        tool->press(event.x, event.y);
    // Set even when no tool was found, so that it pairs with the unconditional clearing in
    // onPenUp.
    kyActionManager::instance().setInteractionActive(true);
}

void ZnTransformLayerAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnTransformLayerTool* tool = transformTool())
        tool->drag(event.x, event.y);
}

void ZnTransformLayerAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnTransformLayerTool* tool = transformTool())
        tool->release(event.x, event.y);
    // Cleared only after the release has run, so the tool finishes its gesture while the
    // interaction still counts as active.
    kyActionManager::instance().setInteractionActive(false);
}

kyDictionary* ZnTransformLayerAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    // The keys must stay the same as those setProperties reads, or the offsets are lost on the way
    // back.
    writeNumber(*d, u"puckOffsetX", puckOffsetX);
    writeNumber(*d, u"puckOffsetY", puckOffsetY);
    return d;
}

void ZnTransformLayerAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"puckOffsetX", puckOffsetX);
    readInt(d, u"puckOffsetY", puckOffsetY);
}

kyPersistentAction* ZnTransformLayerAction::createEmpty()
{
    auto* part = new ZnTransformLayerAction(false);
    part->puckOffsetX = puckOffsetX;
    part->puckOffsetY = puckOffsetY;
    return part;
}
