#include "app/program/pane_wiring.h"

#include "app/preferences/app_preference_keys.h"
#include "brush_editor/palette/brush_palette_controller.h"
#include "canvas/document/sketch_document.h"
#include "dialogs/small/steady_stroke_dialog.h"
#include "marking_menus/dispatch/mm_services.h"
#include "panes/brush_pane/brush_pane_controller.h"
#include "panes/framework/pane_manager.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "panes/tool_pane/tool_pane_controller.h"
#include "services/preferences/user_preference.h"
#include "tools/core/sketch_tool_manager.h"
#include "ui/factory.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

// A pane as the editors' slots see it.
class PaneSlot : public ZnEditorController {
public:
    explicit PaneSlot(ZnPaneController& controller) : m_controller(controller) {}
    bool isShown() override { return m_controller.isPaneShown(); }
    void show() override { m_controller.showPane(); }
    void hide() override { m_controller.hidePane(); }

private:
    ZnPaneController& m_controller;
};

}  // namespace

struct ZnPaneWiring::Slots {
    PaneSlot tools{ZnToolPaneController::instance()};
    PaneSlot layers{ZnLayerPaneController::instance()};
    PaneSlot brushes{ZnBrushPaneController::instance()};
};

ZnPaneWiring::ZnPaneWiring(w32::HWND frame)
{
    auto* factory = dynamic_cast<kyUI::WinFactory*>(kyUI::Factory::instance());
    if (!factory || !frame)
        return;
    createFakeMainWindow();
    factory->fakeMainWindow()->attachToHandle(frame);
    m_attached = true;

    ZnToolPaneController& tools = ZnToolPaneController::instance();
    tools.openSteadyStroke = [frame] {
        showSteadyStroke(frame, kyUserPreferenceFloat::valueFor(kSteadyStrokeSmoothness));
    };
    if (ZnSketchToolManager::exists()) {
        ZnSketchToolManager* manager = ZnSketchToolManager::instance();
        manager->highlightTool = [before = manager->highlightTool](int id, bool on) {
            if (before)
                before(id, on);
            ZnToolPaneController::instance().highlightTool(id, on);
        };
        // A press on the canvas closes the brush pane's library panel.
        manager->port().penPressed.connect([](const ZnPenEvent&) {
            if (isPaneUIEnabled())
                ZnBrushPaneController::instance().onPenDown();
        });
    }
    // Choosing a stroke shape (or free drawing) leaves a flood-fill brush.
    ZnMMServices::installed().leaveFloodFillBrush = [] {
        if (isPaneUIEnabled())
            ZnBrushPaneController::instance().onStrokeShapeChosen();
        else
            ZnBrushPaletteController::leaveFillBrush();
    };
    // A new document's undo stack: the pane's undo and redo buttons follow it.
    ZnSketchDocument::connectUndoListeners = [before = ZnSketchDocument::connectUndoListeners] {
        if (before)
            before();
        ZnToolPaneController::instance().connectUndoManager();
    };

    m_slots = std::make_unique<Slots>();
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    editors.toolPane = &m_slots->tools;
    editors.layerPane = &m_slots->layers;
    editors.brushPane = &m_slots->brushes;
    if (!isPaneUIEnabled())
        return;
    const ZnModelessDialogManager& preferences = ZnModelessDialogManager::instance();
    if (preferences.isToolPaletteVisible())
        m_slots->tools.show();
    if (preferences.isLayersEditorVisible())
        m_slots->layers.show();
    if (preferences.isBrushPaletteVisible())
        m_slots->brushes.show();
}

ZnPaneWiring::~ZnPaneWiring() { shutDown(); }

void ZnPaneWiring::shutDown()
{
    if (!m_attached)
        return;
    m_attached = false;
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    if (editors.toolPane == &m_slots->tools)
        editors.toolPane = nullptr;
    if (editors.layerPane == &m_slots->layers)
        editors.layerPane = nullptr;
    if (editors.brushPane == &m_slots->brushes)
        editors.brushPane = nullptr;
    ZnToolPaneController::instance().openSteadyStroke = nullptr;
    ZnMMServices::installed().leaveFloodFillBrush = nullptr;
    // Closing the panes keeps the visibility the preferences recorded.
    ZnPaneMgr::instance().destroyPanes();
    releaseFakeMainWindow();
    if (auto* factory = dynamic_cast<kyUI::WinFactory*>(kyUI::Factory::instance()))
        factory->releaseFakeMainWindow();
}
