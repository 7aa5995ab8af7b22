#include "tools/core/scroll_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "services/actions/action_manager.h"
#include "tools/core/scroll_action.h"
#include "tools/core/sketch_tool_manager.h"

ZnScrollTool::~ZnScrollTool()
{
    // The action manager lists the action as in progress (and maybe as its
    // current one): it takes the action back rather than keep a dangling
    // pointer, and files or deletes it.
    if (ZnScrollAction* action = m_scrollAction) {
        m_scrollAction = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
}

bool ZnScrollTool::activate()
{
    if (!connected) {
        ZnSketchToolManager* tools = managerAsSketchToolManager();
        m_scrollBarConnection =
            tools->scrollBarMoved.connect(kyRTB::bind(this, &ZnScrollTool::onScrollBar), connections);
        m_sizeConnection =
            tools->canvasSizeChanged.connect(kyRTB::bind(this, &ZnScrollTool::updateScrollBars), connections);
        connected = true;
    }
    if (!m_scrollAction)
        m_scrollAction = new ZnScrollAction(true);
    return true;
}

bool ZnScrollTool::deactivate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    tools->scrollBarMoved.disconnect(m_scrollBarConnection);
    tools->canvasSizeChanged.disconnect(m_sizeConnection);
    m_scrollBarConnection = m_sizeConnection = nullptr;
    connected = false;
    if (ZnScrollAction* action = m_scrollAction) {
        m_scrollAction = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
    return true;
}

void ZnScrollTool::onScrollBar(const ZnScrollBarMessage& message)
{
    if (message.action >= ZnScrollBarMessage::kLineUp && message.action <= ZnScrollBarMessage::kThumbTrack &&
        m_scrollAction)
        m_scrollAction->recordScroll(message.bar, message.action, message.position);
}

void ZnScrollTool::scrollView(int bar, int action, float position)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->applyScrollBar(ZnScrollBarMessage(bar, action, position));
}

void ZnScrollTool::updateScrollBars()
{
    // As the view's preference says: bars only when it asks for them.
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->syncScrollBars();
}
