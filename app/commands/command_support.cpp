/*
 * Gives the command domains one way to reach the tools, the document and the action maker. Each
 * call reads the slots again, so a target installed later takes effect with the next command. An
 * empty slot leads to no action or to a neutral answer.
 */
#include "app/commands/command_support.h"

#include "services/actions/action_manager.h"

namespace command_support {

ZnCommandTargets& targets() { return ZnCommandTargets::installed(); }

void commit()
{
    if (ZnCommandTools* tools = targets().tools)
        tools->finishPendingOperations();
}

void submit(const ZnActionRequest& request)
{
    ZnActionMaker* maker = targets().actions;
    if (!maker)
        return;
    if (kyAction* action = maker->make(request))
        kyActionManager::instance().submitAction(action, true);
}

void submit(ZnActionKind kind) { submit(ZnActionRequest(kind)); }

void submitFlip(bool vertical, bool layerOnly)
{
    commit();
    ZnActionRequest request(ZnActionKind::Flip);
    request.flipVertical = vertical;
    request.flipLayerOnly = layerOnly;
    submit(request);
}

ZnLayerState currentLayer()
{
    ZnCommandDocument* document = targets().document;
    // The default state is not visible, so isPaintable() is false without a document.
    return document && document->exists() ? document->currentLayer() : ZnLayerState();
}

int currentSelectionTool()
{
    ZnCommandTools* tools = targets().tools;
    if (!tools)
        return kToolNone;
    int id = tools->currentToolId();
    // Tools 2 and 8 answer with their own number; 16, for example, gives -1.
    return id == kToolRectangleSelection || id == kToolSecondSelection ? id : kToolNone;
}

}  // namespace command_support
