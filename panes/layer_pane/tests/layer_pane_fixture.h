#pragma once
// A real paint-core stack on the fake host with the document's undo stack,
// the Win32 toolkit over the headless window layer (pane_fixture.h), and a
// layer pane controller of the test's own whose menus are scripted.

#include "../../framework/tests/pane_fixture.h"
#include "actions/undo/layer_ui_port.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/undo_document_port.h"
#include "dialogs/layers/layers_intro.h"
#include "dialogs/layers/tests/layers_fixture.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "panes/layer_pane/layer_pane.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <memory>

namespace layer_pane_test {

using paintcore::PaintManager;

// The paint-core stack with the document's undo stack, as the layers
// editor's tests build it; before the controller, whose model reads it.
using layers_testing::PaintCoreStack;

class ScriptedController : public ZnLayerPaneController {
public:
    int popupMenu(kyMarkingMenu& menu, float, float, bool tapOpens) override
    {
        shownMenu = &menu;
        shownOnTap = tapOpens;
        return menuAnswer;
    }
    kyMarkingMenu* shownMenu = nullptr;
    bool shownOnTap = false;
    int menuAnswer = -1;
};

class LayerPaneTest : public panes_test::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        ZnLayersIntroController::instance().setShowIntroduction(false);
        ZnModelessDialogManager::instance().setLayersEditorPosition(32767, 32767);
        makeMainFrame(100, 100, 1000, 700);
        controller = std::make_unique<ScriptedController>();
    }
    void TearDown() override
    {
        controller->hidePane();
        ZnPaneMgr::instance().destroyPanes();
        controller.reset();
        PaneTest::TearDown();
    }
    // count layers in all, the top one current.
    void makeLayers(int count)
    {
        while (core.paint.GetLayerCount(-2) < count)
            core.addLayer();
    }
    void showPane()
    {
        controller->showPane();
        w32test::runUntilIdle();
        pane = controller->layerPane();
    }
    int count() { return core.paint.GetLayerCount(-2); }
    int current() { return core.paint.GetCurrentLayerPosition(-2); }
    int handle(int position) { return core.paint.GetLayerHandle(position, -2); }
    void fill(int position, uint32_t word)
    {
        paintcore::Layer* layer = core.paint.GetCurrentLayerStack()->FindLayerByHandle(handle(position));
        paintcore::FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 64, 48, 1), word);
    }
    uint32_t pixel(int position, int x, int y)
    {
        paintcore::Layer* layer = core.paint.GetCurrentLayerStack()->FindLayerByHandle(handle(position));
        return paintcore::PixelAt(layer->GetColorImage(), x, y);
    }
    kyUndo::Manager& undo() { return *kyUndo::Manager::global(); }

    PaintCoreStack core;
    std::unique_ptr<ScriptedController> controller;
    ZnLayerPane* pane = nullptr;
};

}  // namespace layer_pane_test
