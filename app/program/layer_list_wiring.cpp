#include "app/program/layer_list_wiring.h"

#include "actions/undo/layer_ui_port.h"
#include "canvas/controller/sketch_view_controller.h"

ZnLayerListWiring::ZnLayerListWiring(w32::HWND frame)
{
    m_model.setDialogOwner(frame);
    install(this);
    setLayerUI(&m_model.layerUIPort());
}

ZnLayerListWiring::~ZnLayerListWiring()
{
    setLayerUI(nullptr);
    if (instance() == this)
        install(nullptr);
    m_model.deleteMarkingMenus();
}

int ZnLayerListWiring::performLayerOperation(int operation, int position, const kyString::IString& text)
{
    const int result = m_model.performOperation(operation, position, text);
    // Without rows to refresh, the canvas shows what changed.
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
    return result;
}

void ZnLayerListWiring::rowScreenPosition(int, int& x, int& y) { x = y = 0; }

bool ZnLayerListWiring::handleCommand(int id)
{
    if (id == kAddLayerCommand)
        m_model.runNewLayerOperation();
    else if (id == kMergeDownCommand)
        m_model.requestMergeDown();
    else
        return false;
    return true;
}
