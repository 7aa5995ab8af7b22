#pragma once
// ZnLayerPaneController: the layer pane's controller and, while the panes
// are in use, the program's one entry point for layer operations. It owns
// the layers editor model (its proxy, whose window operations reach this
// pane), answers the rows' questions about the layers of the current
// stack, submits their commands as recorded actions, performs the numbered
// layer operations those actions carry, and refreshes the rows after every
// change. Positions are the paint core's, from 1 (the bottom layer); -2
// stands for the current layer or stack. Main thread only.

#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_proxy.h"
#include "foundation/core/callback_signal.h"
#include "panes/framework/pane_controller.h"
#include "panes/layer_pane/layer_row_picture_key.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZnLayerPane;
class kyMarkingMenu;
class ZnMarkingMenu;

class ZnLayerPaneController : public ZnPaneController, public ZnLayerPaneLink {
public:
    // The colour-label operations: no colour, then red to grey.
    static constexpr int kFirstColorLabel = 639;
    static constexpr int kLastColorLabel = 646;
    // The same labels shown without the mark of the current colour.
    static constexpr int kFirstUnmarkedColorLabel = 647;
    static constexpr int kAddImageCommand = 544;

    // The program's controller, built on first use; it installs itself as
    // the layer pane the layer actions reach.
    static ZnLayerPaneController& instance();
    ZnLayerPaneController();
    ~ZnLayerPaneController() override;

    // ZnPaneController
    void afterReset(int) override {}
    void showPane() override;
    void hidePane() override;
    void closeRequested() override;
    void paneMoved() override;
    ZnPane* pane() override;
    virtual ZnLayerPane* layerPane();

    // ZnLayerPaneLink
    ZnLayersEditorController& controller() override { return m_model; }
    int performLayerOperation(int operation, int position, const kyString::IString& text) override;
    void moveLayer(int source, int destination) override;
    void refreshLayers() override { refreshLayers(false); }
    bool isPaneVisible() override { return isPaneShown(); }
    void rowScreenPosition(int position, int& x, int& y) override;
    void resetPlacement() override;

    ZnLayersEditorControllerProxy& model() { return m_model; }

    // Queries on the current stack.
    int layerCount() const;
    int currentLayerPosition() const;
    // The stored value (paintcore::LayerBlendMode).
    int currentLayerBlendMode() const;
    int layerColorTag(int position) const;
    bool isLayerLocked(int position) const;
    bool isLayerHidden(int position) const;
    bool isTransparencyLocked(int position) const;
    bool isTextLayer(int position) const;
    bool isCurrentLayer(int position) const;
    // The position of the row shown as current: under a floating selection's
    // layer, the layer below it.
    int currentRowPosition() const;
    int tempSelectionLayerPosition() const
    {
        return m_held ? m_heldTempSelection : m_model.tempSelectionLayerPosition();
    }
    int displayedLayerCount() const { return m_held ? m_heldDisplayedCount : m_model.listedLayerCount(); }
    // While the pane refreshes its rows the layers stay as they are: the
    // count of listed layers and the floating selection's layer, walks of
    // the stack, are found once for the outermost of nested holds, and
    // which layers are text layers is asked once each.
    class RowsRefreshHold {
    public:
        explicit RowsRefreshHold(ZnLayerPaneController& c);
        ~RowsRefreshHold();
        RowsRefreshHold(const RowsRefreshHold&) = delete;
        RowsRefreshHold& operator=(const RowsRefreshHold&) = delete;

    private:
        ZnLayerPaneController& m_controller;
        bool m_outermost;
    };
    bool isRefreshBlocked() const { return m_model.isRefreshBlocked(); }
    float currentLayerOpacity() const { return m_model.currentLayerOpacity(); }
    ilImageRef layerThumbnail(int position, bool highlight, bool flag, bool dropAfter, bool dropBefore, bool forDrag);
    // What layerThumbnail would draw the row's picture from (not for a drag).
    std::optional<ZnLayerRowPictureKey> rowPictureKey(int position, bool highlight, bool flag, bool dropAfter,
                                                      bool dropBefore) const;
    int rowWidth() const { return m_model.rowWidth(); }
    int rowHeight() const { return m_model.rowHeight(); }
    // The pane is hidden, refreshes are blocked, or its stack is not current.
    bool mayRowsSkipRefresh();
    bool hasManyStaleLayers() const;
    bool isStrokeActive() const;
    void setStack(int stack) { m_model.stackIndex = stack; }

    bool canDeleteLayer() const;
    bool canMergeDown() const;
    bool canMergeAll() const;
    bool canEditTextLayer() const;
    bool canRasterizeTextLayer() const;

    // Commands.
    void refreshLayers(bool force);
    static void finishPendingOperations();
    void updateSelectionTool(int position, bool force);
    // A selection kept across a press on a layer row: remembered before the
    // commit, then lifted again from the layer at position when that takes
    // paint (unlocked and visible), else forgotten.
    void rememberSelection();
    void restoreRememberedSelection(int position);
    void discardRememberedSelection();
    void selectLayer(int position);
    void selectLayerAbove() { m_model.selectLayerAbove(); }
    void selectLayerBelow() { m_model.selectLayerBelow(); }
    void addLayer();
    void addImage();
    void addTextLayer();
    void clearLayer();
    void deleteLayer();
    void mergeDown();
    void mergeAll();
    void rasterizeTextLayer();
    void mergeDownWithChecks() { m_model.requestMergeDown(); }
    void setLayerLocked(bool lock, int position);
    void setLayerHidden(bool hide, int position);
    void lockTransparency(int position);
    void unlockTransparency(int position);
    void setColorLabel(int command, int position);
    // On the current layer, then the rows refresh.
    void runLayerOperation(int operation);
    // Submits the reorder as a recorded action (which moves the layer).
    void reorderLayers(int source, int destination);
    bool beginOpacityChange() { return m_model.beginOpacityDrag(); }
    void setLayerOpacity(float value, bool final) { m_model.setOpacity(value, final); }
    void endOpacityChange() { m_model.endOpacityDrag(); }
    void blockRefresh(bool block, bool refreshWhenFree);
    void setLayerColorTag(int position, int tag);
    void setCurrentRow(int position);
    bool rowOrigin(int position, int& x, int& y);
    // The chosen command, or -1.
    int showColorLabelMenu(int position, float x, float y, bool flag);
    int showLayerMenu(int position, float x, float y, bool flag);
    void updateScale();
    void releaseMenus();

    // Shows a marking menu and waits for its command (-1 for none); a test
    // may script it.
    virtual int popupMenu(kyMarkingMenu& menu, float x, float y, bool flag);

    ZnMarkingMenu* colorLabelMenu() const { return m_colorLabelMenu.get(); }
    ZnMarkingMenu* textLayerMenu() const { return m_textLayerMenu.get(); }
    // Sets the commands of the menus for the layer, as they are shown.
    void prepareColorLabelMenu(int position);
    void prepareTextLayerMenu(int position);

private:
    void followCurrentStack();
    void performMarkingMenuCommand(int command);
    void submitOperation(int operation, int position);
    void updateToolCursor();

    kyRTB::Signal m_tracking;
    ZnLayersEditorControllerProxy m_model{*this};
    std::unique_ptr<ZnMarkingMenu> m_colorLabelMenu;
    std::unique_ptr<ZnMarkingMenu> m_textLayerMenu;
    bool m_held = false;
    int m_heldDisplayedCount = 0;
    int m_heldTempSelection = -1;
    mutable std::vector<int8_t> m_heldTextLayers;  // by position: -1 not asked yet
};
