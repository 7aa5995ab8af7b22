#pragma once
// The layer pane's rows: the column of rows (one per layer of the current
// stack, row j standing for position j + 1, the first row lowest), each row
// showing the picture the layers editor model renders for its layer, with
// an eye, a colour label and, on the current row, the layers-menu icon, an
// opacity slider, a move handle and a transparency lock on top of it. Rows
// are made as the layer count grows and never removed; rows without a
// layer, and those of text layers and of the floating selection layer,
// are hidden but keep their slot. The rows hold no layer data: they ask the
// pane's controller and submit their commands through it.

#include "foundation/core/callback_signal.h"
#include "panes/layer_pane/layer_row_picture_key.h"
#include "ui/layout.h"

#include <string>
#include <vector>

namespace kyUI {
class MouseEvent;
}

class ZnLayerPane;
class ZnLayerPaneController;
class ZnLayersLayout;
class ZnPaneController;

// A plain row item that reports the mouse events it gets.
class ZnLayerLayoutItem : public kyUI::WindowLayoutItem {
public:
    using WindowLayoutItem::WindowLayoutItem;
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onMouseLeave() override { return false; }

    kyRTB::Signal toggled;  // bool: the value before the press
    kyRTB::Signal mouse;    // kyUI::MouseEvent&
};

// A two-state toggle with a rep for each state.
class ZnLayerDoubleStateLayoutItem : public ZnLayerLayoutItem {
public:
    using ZnLayerLayoutItem::ZnLayerLayoutItem;
    void setUncheckedRep(kyUI::WindowLayoutItemRep* rep);
    void setCheckedRep(kyUI::WindowLayoutItemRep* rep);
    void setChecked(bool checked);
    void toggle() { setChecked(!m_checked); }
    bool isChecked() const { return m_checked; }
    // A press toggles and then reports the value from before it.
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onMouseLeave() override;

private:
    ky::RefPtr<kyUI::WindowLayoutItemRep> m_unchecked;
    ky::RefPtr<kyUI::WindowLayoutItemRep> m_checked_rep;
    bool m_checked = false;
};

class ZnLayerLayout : public kyUI::WindowLayout {
public:
    explicit ZnLayerLayout(ZnLayersLayout* parent);

    // Renders its picture when it is new, or forced (the current row only
    // while refreshes are free), and sets its controls from the layer. A row
    // out of view only marks its picture for rendering when it next comes
    // into view; a row refreshed while the rows are laid out anew is
    // refreshed when it next comes into view.
    void refresh(bool force);
    // Makes the refresh or renders the picture a refresh left for later.
    void cameIntoView();
    bool isCurrentRow() const;
    void setShowsControls(bool shows) { m_showsControls = shows; }
    bool showsControls() const { return m_showsControls; }
    void setLayerPosition(int position) { m_position = position; }
    int layerPosition() const { return m_position; }
    // "LayerPane.layerLayout<position>" from the first refresh on (the
    // toolkit fixes an item's own name when it is made).
    const std::string& rowName() const { return m_rowName; }
    void setDropAfter(bool on) { m_dropAfter = on; }
    void setDropBefore(bool on) { m_dropBefore = on; }
    bool dropAfter() const { return m_dropAfter; }
    bool dropBefore() const { return m_dropBefore; }
    // Makes the row's rep on first use (true then); renews the tool tips.
    bool ensureThumbnailRep();
    // Draws the row's picture, unless the one shown was drawn from the same
    // layer state and row state.
    void renderThumbnail(bool highlight, bool flag);
    kyUI::Image* dragImage();
    void highlight();
    void resetMoveHandle();
    // The slider's fill and marker for an opacity of 0..1.
    void setOpacityDisplay(float opacity, bool redraw);
    void updateMoveHandle();
    void setColorTag(int tag);
    int colorTag() const { return m_colorTag; }
    // Left of the rightmost 45 units: the layer menu's part of the row.
    bool isInMenuArea(const kyUI::Point& local) const;

    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onMouseLeave() override;
    bool updateHook(kyUI::WindowUpdateContext& context) override;
    // A row out of view passes over what it holds when positions are
    // cleared: the layout that brings it into view places it again.
    bool customHook(kyUI::IWindowCustomVisitContext& context) override;

    ZnLayerDoubleStateLayoutItem* eye() const { return m_eye.get(); }
    ZnLayerDoubleStateLayoutItem* lock() const { return m_lock.get(); }
    ZnLayerLayoutItem* colorLabel() const { return m_colorLabel.get(); }
    ZnLayerLayoutItem* moveHandle() const { return m_moveHandle.get(); }
    kyUI::WindowLayout* opacitySlider() const { return m_opacitySlider.get(); }
    kyUI::WindowLayout* opacityFill() const { return m_opacityFill.get(); }
    kyUI::WindowLayoutItem* opacityMarker() const { return m_opacityMarker.get(); }
    const std::vector<kyUI::WindowLayoutItem*>& currentRowControls() const { return m_currentRowControls; }

private:
    void build();
    void renewToolTips();
    void onEyeToggled(bool wasHidden);
    void onLockToggled(bool wasLocked);
    void onColorLabelMouse(kyUI::MouseEvent& event);
    ZnLayerPaneController* controller() const;
    ZnLayerPane* pane() const;

    ZnLayersLayout* m_parent;
    bool m_showsControls = false;
    int m_position = 0;
    std::string m_rowName;
    int m_rowNamePosition = -1;  // the position m_rowName was made for
    ky::RefPtr<ZnLayerDoubleStateLayoutItem> m_eye;
    ky::RefPtr<ZnLayerDoubleStateLayoutItem> m_lock;
    ky::RefPtr<ZnLayerLayoutItem> m_layersMenuIcon;
    ky::RefPtr<kyUI::WindowLayout> m_opacitySlider;
    ky::RefPtr<kyUI::WindowLayout> m_opacityFill;
    ky::RefPtr<kyUI::WindowLayoutItem> m_opacityMarker;
    ky::RefPtr<ZnLayerLayoutItem> m_moveHandle;
    ky::RefPtr<ZnLayerLayoutItem> m_colorLabel;
    std::vector<kyUI::WindowLayoutItem*> m_currentRowControls;
    int m_colorTag = 0;
    // The states the tooltips were last worded for (-1: not yet).
    int m_tipsHidden = -1, m_tipsLocked = -1;
    bool m_dropAfter = false, m_dropBefore = false;
    bool m_picturePending = false;
    bool m_refreshPending = false, m_pendingRefreshForced = false;
    // What the picture shown was drawn from; none when it must be redrawn.
    std::optional<ZnLayerRowPictureKey> m_pictureKey;
    ky::RefPtr<kyUI::Image> m_dragImage;
};

class ZnLayersLayout : public kyUI::WindowLayout {
public:
    static constexpr int kRowsPerPage = 6;

    ZnLayersLayout(const std::string& name, ZnLayerPane* pane);

    void addRow();
    // Brings the rows up to date with the layer stack.
    void update();
    int currentIndex() const { return m_currentIndex; }
    ZnLayerLayout* rowAt(int position) const;
    ZnLayerLayout* currentRow() const { return rowAt(m_currentIndex); }
    // True when the position was not current.
    bool selectRow(int position);
    void setCurrentIndex(int position);
    void redrawRow(ZnLayerLayout* row);
    // Marks where the dragged (current) row would land.
    void setDropTarget(int position);

    int rowWidth() const;
    int rowHeight() const;
    int listWidth() const { return rowWidth() + 1; }
    int rowsPerPage() const { return kRowsPerPage; }
    int firstPosition() const { return 1; }
    int displayedLayerCount() const;
    // The height of n rows; n of 0, or beyond the displayed count, means all.
    int contentHeight(int n) const;
    bool layerCountChanged() const;
    bool layerCountChangedByMoreThanTwo() const;
    int layerCount() const { return m_layerCount; }
    const std::vector<ZnLayerLayout*>& rows() const { return m_rows; }

    // Scrolling by whole rows: how many displayed rows show, and how many
    // displayed rows lie above the first one shown.
    void setView(int visibleRows, int rowsAbove);
    int visibleRows() const { return m_visibleRows; }
    int rowsAbove() const { return m_rowsAbove; }
    bool isScrolling() const { return m_visibleRows < displayedLayerCount(); }
    bool fitsWithoutScrolling() const { return !isScrolling(); }
    bool scrollTowardFirstRow();
    bool scrollTowardLastRow();

    ZnLayerPane* pane() const { return m_pane; }
    ZnLayerPaneController* controller() const;
    // True while every row is refreshed for a new layout: the refreshes
    // wait until the rows in view are known.
    bool isLayingOutRows() const { return m_layingOutRows; }

private:
    void showRowsInView();

    ZnLayerPane* m_pane;
    std::vector<ZnLayerLayout*> m_rows;  // held by the layout's children
    int m_layerCount = 0;
    int m_currentIndex = -1;
    int m_visibleRows = kRowsPerPage;
    int m_rowsAbove = 0;
    bool m_layingOutRows = false;
    mutable ZnPaneController* m_castFrom = nullptr;
    mutable ZnLayerPaneController* m_controller = nullptr;
};

// The name of a row, by its layer position.
std::string layerRowName(int position);
