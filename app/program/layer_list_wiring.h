#pragma once
// The layer list in the program until the layer pane exists: the layers
// editor model the pane will own (its proxy), standing in for the pane with
// no window of its own. The recorded layer actions reach it as the pane;
// it is the undo commands' layer user interface; the Add Layer and Merge
// With Below accelerators (Ctrl+L, Ctrl+E) run its requests.
#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_proxy.h"
#include "platform/w32/core/types.h"

class ZnLayerListWiring : public ZnLayerPaneLink {
public:
    static constexpr int kAddLayerCommand = 33135;
    static constexpr int kMergeDownCommand = 33136;

    // Installs itself as the pane and its model as the layer user interface;
    // the model's dialogs open over the frame.
    explicit ZnLayerListWiring(w32::HWND frame);
    ~ZnLayerListWiring() override;
    ZnLayerListWiring(const ZnLayerListWiring&) = delete;
    ZnLayerListWiring& operator=(const ZnLayerListWiring&) = delete;

    ZnLayersEditorController& controller() override { return m_model; }
    int performLayerOperation(int operation, int position, const kyString::IString& text) override;
    void moveLayer(int source, int destination) override;
    void refreshLayers() override {}
    bool isPaneVisible() override { return false; }
    void rowScreenPosition(int position, int& x, int& y) override;

    // True when the command was one of the two layer accelerators.
    bool handleCommand(int id);
    // A layer command of the marking menus (590-603, 613-616, 621).
    void performMarkingMenuCommand(int command);

private:
    void followCurrentDocument();

    ZnLayersEditorControllerProxy m_model{*this};
};
