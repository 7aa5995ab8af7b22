/*
 * Gives a layers test its whole environment as members whose declaration order matters: the stack
 * and undo wiring first, then the scripted model, then the pane that forwards to it. Constructing
 * them fills process-wide slots for the paint services, undo manager, undo document, layer pane
 * and layer UI. The teardown empties the undo, pane and UI slots while the objects they point to
 * still exist. A test sets the model's answers beforehand and reads its counters and log
 * afterwards.
 */
#pragma once
// A real paint-core stack of 64 x 48 on the fake host, its undo records
// under the document's undo stack, and a layers editor model whose window
// operations, menus, warnings and text editor are scripted by the test. The
// model is also the layer pane the actions reach.
#include "actions/undo/layer_actions.h"
#include "actions/undo/layer_ui_port.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/undo_actions.h"
#include "actions/undo/undo_document_port.h"
#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace layers_testing {

using paintcore::PaintManager;

// Stands in for the window side of the controller. Each override returns a preset answer, records
// the call or does nothing, so no real window is opened and no test waits for input.
class ScriptedController : public ZnLayersEditorController {
public:
    void rowScreenPosition(int position, int& x, int& y) override
    {
        // The position is folded into y, so position 3 gives 203 and a test can tell which row was
        // asked for.
        x = 100;
        y = 200 + position;
    }
    void updateCursor() override { ++cursorUpdates; }
    void destroyWindow() override {}
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isVisible() override { return visible; }
    void refresh(bool rebuild, bool force) override
    {
        ++refreshes;
        // Appends both flags without a separator: rebuild without force reads "refresh(10);".
        // Successive calls therefore form one string that shows their order.
        log += std::string("refresh(") + (rebuild ? "1" : "0") + (force ? "1" : "0") + ");";
    }
    void menuScreenPosition(void*, float&, float&) override {}
    int popupMenu(kyMarkingMenu& menu, float, float, bool) override
    {
        // Keeps the address, not a copy, so it can be read only as long as the caller's menu
        // exists.
        shownMenu = &menu;
        return menuAnswer;
    }
    bool confirmWarning(const kyString::IString& text, const kyString::IString&) override
    {
        warnings.push_back(text.asChar(kyString::UTF8Encoding));
        return warningAnswer;
    }
    bool runTextEditor(paintcore::LayerTextObj*& text) override
    {
        // Counted before the script is looked up, so a request is seen even when no editor is set
        // and the answer is false.
        ++textEdits;
        if (!textEditor)
            return false;
        return textEditor(text);
    }
    bool runNameLayer(ZnLayerNameEdit& edit) override { return nameLayer ? nameLayer(edit) : false; }

    bool visible = true;
    int cursorUpdates = 0;
    int refreshes = 0;
    std::string log;
    kyMarkingMenu* shownMenu = nullptr;
    int menuAnswer = -1;
    std::vector<std::string> warnings;
    bool warningAnswer = true;
    int textEdits = 0;
    std::function<bool(paintcore::LayerTextObj*&)> textEditor;
    std::function<bool(ZnLayerNameEdit&)> nameLayer;
};

// The pane as the actions reach it: the model's own dispatcher.
class ModelPane : public ZnLayerPaneLink {
public:
    explicit ModelPane(ZnLayersEditorController& model) : m_model(model) { install(this); }
    ~ModelPane() override { install(nullptr); }
    ZnLayersEditorController& controller() override { return m_model; }
    int performLayerOperation(int operation, int position, const kyString::IString& text) override
    {
        return m_model.performOperation(operation, position, text);
    }
    void moveLayer(int source, int destination) override { m_model.reorderLayers(source, destination); }
    void refreshLayers() override {}
    bool isPaneVisible() override { return true; }
    void rowScreenPosition(int position, int& x, int& y) override { m_model.rowScreenPosition(position, x, y); }

private:
    ZnLayersEditorController& m_model;
};

// Counts every call of setModified, whether it sets or clears the mark.
struct Document : ZnUndoDocumentPort {
    kyUndo::Manager* undoManager() override { return kyUndo::Manager::global(); }
    void setModified(bool) override { ++marks; }
    void setUndoInProgress(bool) override {}
    int marks = 0;
};

// Builds the paint core before the model, which reads the current stack.
struct PaintCoreStack {
    PaintCoreStack()
    {
        // The services come first because the calls below work on this manager. The undo manager
        // is installed before the document, whose undoManager() returns that global one.
        PaintManagerServices::install(&paint);
        paint.CreateLayerStack(nullptr);
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        setUndoDocument(&document);
        addLayer();
    }
    ~PaintCoreStack()
    {
        // Runs before the members are destroyed, so the document is withdrawn while it still
        // exists.
        setUndoDocument(nullptr);
        kyUndo::Manager::setGlobal(nullptr);
    }
    // A layer above the current one, without undo; it becomes current.
    int addLayer() { return paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1); }

    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    Document document;
};

class LayersTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the model's port is ready. The destructor
    // clears it before the model goes.
    LayersTest() { setLayerUI(&model.layerUIPort()); }
    ~LayersTest() override { setLayerUI(nullptr); }

    // count layers in all, the top one current.
    void makeLayers(int count)
    {
        // Adds layers but removes none. The stack starts with one, so makeLayers(4) adds three and
        // makeLayers(1) adds nothing.
        while (core.paint.GetLayerCount(-2) < count)
            core.addLayer();
    }
    int current() { return core.paint.GetCurrentLayerPosition(-2); }
    int count() { return core.paint.GetLayerCount(-2); }
    int handle(int position) { return core.paint.GetLayerHandle(position, -2); }
    void fill(int position, uint32_t word)
    {
        // The position must name an existing layer, because the result is used without a check.
        // The tile spans the full 64 x 48 stack.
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
    ScriptedController model;
    ModelPane pane{model};
};

}  // namespace layers_testing
