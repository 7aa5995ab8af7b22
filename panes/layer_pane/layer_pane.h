#pragma once
// ZnLayerPane: the floating window that lists the current document's layers
// as rows under a title bar and the layer buttons, with a scroll bar beside
// the rows and a resize bar at the bottom. It routes hover and presses to
// the rows' items, drags a row's opacity slider (one undo entry at the
// release) and its move handle (reordering after the release, scrolling
// while the pointer is above or below the pane), and rebuilds the rows when
// its controller asks. It is placed 10 units in from the main window's
// right edge, centred vertically, until the user moves it.

#include "panes/framework/pane.h"

namespace kyUI {
class ResizeBar;
class ScrollBar;
class Timer;
}  // namespace kyUI

class ZnLayerLayout;
class ZnLayerPaneController;
class ZnLayerPaneFooterLayout;
class ZnLayerPaneTitleLayout;
class ZnLayersLayout;
class ZnPaneScrollBar;

class ZnLayerPane : public ZnPane {
public:
    static constexpr int kWidth = 169;
    static constexpr int kTitleHeight = 18;
    static constexpr int kFooterHeight = 68;
    static constexpr int kResizeBarHeight = 13;
    static constexpr int kScrollBarWidth = 16;

    ZnLayerPane();
    ~ZnLayerPane() override;

    void updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item) override;
    bool windowMoved(kyUI::Window* window) override;
    void beforeCreate() override;
    bool itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override;
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;
    bool preMouseEvent(kyUI::MouseEvent& event) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseReleased(kyUI::MouseEvent& event) override;
    bool mouseMoved(kyUI::MouseEvent& event, bool dragging) override;
    bool wheelMoved(kyUI::WheelEvent& event) override;
    bool defaultPosition(kyUI::Point& point) override;
    bool onMouseLeave() override;

    // Rebuilds or updates the rows and fits the pane to them; a forced or
    // structural change with keepTop shows the topmost page.
    void refreshRows(bool force, bool keepTop);
    int rowWidth() const;
    int rowHeight() const;
    int fixedHeight() const;
    int rowsAreaHeight(int paneHeight) const { return paneHeight - fixedHeight(); }
    // Lays the pane out again, keeping its top edge where it is.
    void relayoutPane();
    void updateScrollBar();
    // The origin of the row of a layer position in screen units; false when
    // no row shows it.
    bool rowOrigin(int position, int& x, int& y);
    // The opacity under the pointer on the slider item (0..1), shown on the
    // current row; -1 when there is none.
    float opacityFromPointer(kyUI::WindowLayoutItem* item, const kyUI::Point& point);
    void setCurrentRow(int position);
    void invalidateFooter();
    // The pane's new height from the resize bar.
    void onResize(int height);
    void onAutoscrollTimer(kyUI::Timer* timer);
    void onDropTimer(kyUI::Timer* timer);

    bool isBuilt() const { return m_built; }
    ZnLayerPaneTitleLayout* title() const { return m_title.get(); }
    ZnLayerPaneFooterLayout* footer() const { return m_footer.get(); }
    ZnLayersLayout* rows() const { return m_rows.get(); }
    ZnPaneScrollBar* scrollBar() const { return m_scrollBar.get(); }
    kyUI::ResizeBar* resizeBar() const { return m_resizeBar.get(); }
    kyUI::Timer* autoscrollTimer() const { return m_autoscrollTimer.get(); }
    kyUI::Timer* dropTimer() const { return m_dropTimer.get(); }
    int dropTarget() const { return m_dropTarget; }
    bool isRowDragging() const { return m_rowDrag; }
    bool isOpacityDragging() const { return m_opacityDrag; }

private:
    ZnLayerPaneController* layerController() const;
    bool enterItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item);
    bool pressItem(kyUI::MouseEvent& event, kyUI::WindowLayoutItem* item);
    void onScroll(kyUI::ScrollBar* bar, double fraction);
    void onScrollLine(kyUI::ScrollBar* bar, double fraction);
    void onScrollLineBack(kyUI::ScrollBar* bar, double fraction);
    void fitToRows();
    void fillContainerAroundRows(kyUI::WindowUpdateContext& context);
    void stopAutoscroll();
    // The drop target for a row dragged to y (pane coordinates).
    void followDragTo(double y);

    bool m_built = false;
    ky::RefPtr<ZnLayerPaneTitleLayout> m_title;
    ky::RefPtr<ZnLayerPaneFooterLayout> m_footer;
    ky::RefPtr<kyUI::WindowLayout> m_container;
    ky::RefPtr<kyUI::WindowLayout> m_rowsContainer;
    ky::RefPtr<ZnLayersLayout> m_rows;
    ky::RefPtr<ZnPaneScrollBar> m_scrollBar;
    ky::RefPtr<kyUI::ResizeBar> m_resizeBar;
    ky::RefPtr<kyUI::Timer> m_autoscrollTimer;
    ky::RefPtr<kyUI::Timer> m_dropTimer;
    kyUI::WindowLayoutItem* m_hovered = nullptr;
    ZnLayerLayout* m_lastRow = nullptr;
    bool m_opacityDrag = false, m_rowDrag = false;
    bool m_opacityDragAllowed = true;
    bool m_autoscrollTowardLast = false, m_autoscrollTowardFirst = false;
    bool m_firstUpdateDone = false, m_firstRowUpdateDone = false;
    double m_dragStartCentre = -1;
    int m_dropTarget = -1;
    int m_scrollSinceDragStart = 0;
    int m_dragStartRowsAbove = 0;
};
