/*
 * Hands the warp action's pen events to the warp tool, which is looked up again for each event and
 * passed over when the lookup gives null. Press and release also switch the action manager's
 * interaction flag on and off, with or without a tool, so the two stay paired.
 */
#include "guides/warp/warp_action.h"

#include "guides/warp/warp_tool.h"

#include "foundation/log/log_channels.h"
#include "services/actions/action_manager.h"

void ZnWarpAction::onActivate(const ZnSimpleFloatEvent&)
{
    ZnWarpTool* tool = ZnWarpTool::ofToolManager();
    // Null is tested first, so m_began ends false both without a tool and when beginWarp declines.
    m_began = tool && tool->beginWarp();
    // The user was told why an open warp could not be set aside; the
    // pen work that follows goes to that one.
    if (!m_began)
        kyLog::printf("Warp", "no new warp was begun\n");
}

void ZnWarpAction::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->endWarp();
}

void ZnWarpAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->press(event.x, event.y);
    kyActionManager::instance().setInteractionActive(true);
}

void ZnWarpAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->drag(event.x, event.y);
}

void ZnWarpAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->release(event.x, event.y);
    kyActionManager::instance().setInteractionActive(false);
}
