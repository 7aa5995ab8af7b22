#include "app/program/layer_list_wiring.h"

#include "actions/undo/layer_ui_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "dialogs/layers/layers_intro.h"
#include "paintcore/manager/paint_manager.h"

ZnLayerListWiring::ZnLayerListWiring(w32::HWND frame)
{
    m_model.setDialogOwner(frame);
    // The layers introduction opens over the frame when the layer list first shows.
    ZnWinLayersIntroController::setMainWindow(frame);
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
    followCurrentDocument();
    const int result = m_model.performOperation(operation, position, text);
    // Without rows to refresh, the canvas shows what changed.
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
    return result;
}

void ZnLayerListWiring::moveLayer(int source, int destination)
{
    followCurrentDocument();
    m_model.reorderLayers(source, destination);
}

// The list shows the current document's stack, as the pane will keep it.
void ZnLayerListWiring::followCurrentDocument()
{
    m_model.stackIndex = paintcore::PaintManager::Instance().GetCurrentStackIndex();
}

void ZnLayerListWiring::rowScreenPosition(int, int& x, int& y) { x = y = 0; }

void ZnLayerListWiring::performMarkingMenuCommand(int command)
{
    followCurrentDocument();
    m_model.performCommand(unsigned(command));
}

bool ZnLayerListWiring::handleCommand(int id)
{
    followCurrentDocument();
    if (id == kAddLayerCommand)
        m_model.runNewLayerOperation();
    else if (id == kMergeDownCommand)
        m_model.requestMergeDown();
    else
        return false;
    return true;
}
