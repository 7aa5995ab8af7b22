#pragma once
// ZnLayersEditorControllerProxy: the layers editor model that the layer pane
// owns and runs in the program. Its window operations go to the pane: row
// positions, whether the pane shows, and the pane's refresh; showing,
// hiding, the cursor and menu positions are the pane's own business.
#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_controller.h"

class ZnLayersEditorControllerProxy : public ZnLayersEditorController {
public:
    explicit ZnLayersEditorControllerProxy(ZnLayerPaneLink& pane) : m_pane(pane) {}

    void afterReset(int) override { m_pane.resetPlacement(); }
    void rowScreenPosition(int position, int& x, int& y) override { m_pane.rowScreenPosition(position, x, y); }
    void updateCursor() override {}
    void destroyWindow() override {}
    void show() override {}
    void hide() override {}
    bool isVisible() override { return m_pane.isPaneVisible(); }
    // Both flags are the pane's to judge: it refreshes its layers.
    void refresh(bool, bool) override { m_pane.refreshLayers(); }
    void menuScreenPosition(void*, float&, float&) override {}
    w32::HWND dialogOwner() override { return m_owner; }
    void setDialogOwner(w32::HWND owner) { m_owner = owner; }

private:
    ZnLayerPaneLink& m_pane;
    w32::HWND m_owner = nullptr;
};
