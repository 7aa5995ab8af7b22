#pragma once
// ZnBrushPane: the floating pane the user picks brushes from, a narrow
// column of quick-access brush cells under a title bar and a bar of two
// toggles, with a bottom bar that changes the number of visible rows. It
// docks to the left or right edge of the toolkit's main window, keeps its
// place through its controller, and follows the current brush.
#include "panes/brush_pane/brush_cells.h"
#include "panes/brush_pane/brush_pane_link.h"
#include "panes/brush_pane/brush_preview_layout.h"
#include "panes/brush_pane/brush_set_layouts.h"
#include "panes/framework/pane.h"

#include <vector>

class ZnBrushLayoutItem;
class ZnMultiStateGenericItemRep;
class ZnPaneScrolledLayoutManager;
class ZnPaneScrollBar;

namespace kyUI {
class Cursor;
class EditBox;
class ResizeBar;
class Timer;
class ScrollBar;
}  // namespace kyUI

class ZnBrushPane : public ZnPane, public ZnBrushPaneLink {
public:
    static constexpr int kTitleHeight = 18, kToggleBarHeight = 40, kBottomBarHeight = 13;
    static constexpr int kUnplaced = 32767;
    // The width of the pane with two columns, and the height of a row of cells.
    static constexpr int kFullWidth = 83;
    static constexpr int kRow = ZnBrushLayoutItem::kCellSize;
    static constexpr int kDockLeft = 4, kDockRight = 8;

    // Links itself to the brush pane's controller, which it serves.
    ZnBrushPane();
    ~ZnBrushPane() override;

    static int columnsWidth(int n) { return 41 * n - 1; }
    static int columnWidth(int n) { return columnsWidth(n) + 2; }

    // The toolkit's and the pane framework's hooks.
    void beforeCreate() override;
    void afterCreate(kyUI::Window* window) override;
    bool windowMoved(kyUI::Window* window) override;
    // With the library open, a drag towards its side by more than 8 pixels
    // does not snap to a docking edge.
    bool adjustPosition(double& x, double& y) override;
    bool dragWindow(kyUI::MouseEvent& event) override;
    void hide() override;
    bool placeWindow() override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override;
    bool closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool dockChanging(kyUI::DockAttribute* attribute, bool docked) override;
    void updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item) override;
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseReleased(kyUI::MouseEvent& event) override;
    // On a brush: chosen as by a click, then the brush editor is shown.
    bool mouseDoubleClicked(kyUI::MouseEvent& event) override;
    bool mouseMoved(kyUI::MouseEvent& event, bool buttonDown) override;
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    // During a brush drag, after each update pass: the drop marker where
    // the release would put the brush.
    void postVisit(kyUI::ILayoutItemVisitContext& context) override;
    bool savedFrame(kyUI::Rectangle& frame) override;
    int dockCode() override;

    // What the controller asks of the pane.
    ZnPane* pane() override { return this; }
    w32::HWND nativeWindow() override;
    void refreshBrush(int brushId) override;
    void selectBrush(int brushId, bool updateNow) override;
    void refreshPreview() override;
    void hideLibrary() override;
    void reloadLibrary() override;
    void refresh() override;
    void relayout() override { kyUI::Window::relayout(); }
    void selectGroupAt(int index) override;
    kyUI::Rectangle paletteFrame() override;

    ZnBrushPaneController* brushController();
    void selectBrush(int brushId);
    void applyDockState(int edge, bool docked);
    void toggleColumns();
    void setPaneWidth(int width);
    void setPaneHeight(int height);
    void snapPaneHeight();
    int fixedColumnHeight() const { return kTitleHeight + kToggleBarHeight + kBottomBarHeight; }
    int visiblePaneHeight() const;
    int fullPaneHeight() const;
    void relayoutFixedParts();
    void reloadPaletteLines();

    // The library panel beside the column.
    static constexpr int kLibraryWidth = 778, kLibraryOpenWidth = 777, kLibraryBottomHeight = 8, kInfoHeight = 124;
    void showLibrary();
    // Opens the panel towards the main window's middle, or closes it.
    void toggleLibrary();
    bool isLibraryShown() const { return m_libraryShown; }
    int librarySide() const { return m_librarySide; }
    ZnBrushGroupContainer* setContainer() const { return m_setContainer.get(); }
    kyUI::WindowLayout* libraryContainer() const { return m_libraryContainer.get(); }
    kyUI::WindowLayoutItem* libraryToggle() const { return m_libraryToggle.get(); }

    kyString::IString propertyToggleText() const;
    kyString::IString libraryToggleText() const;
    kyString::IString brushTypePrefix() const;
    kyString::IString brushSetPrefix() const;

    // The selected library brush's stamp, type, name and set.
    void showBrushInfo(int brushId);
    // A non-empty new name of the selected brush renames it everywhere.
    void onBrushRenamed(const ZnPanEditableTextItem* item, const kyString::IString& text);
    ZnPanEditableTextItem* brushTypeItem() const { return m_brushTypeItem.get(); }
    ZnPanEditableTextItem* brushNameItem() const { return m_brushNameItem.get(); }
    ZnPanEditableTextItem* brushSetItem() const { return m_brushSetItem.get(); }
    ZnBrushLayoutItem* stampItem() const { return m_stampItem.get(); }
    ZnBrushPreviewLayout* previewLayout() const { return m_previewLayout.get(); }
    // The set area follows its scroll bar: fraction 0 shows the first sets,
    // 1 the last ones.
    void onLibraryScroll(kyUI::ScrollBar* bar, double fraction);
    void updateLibraryScrollBar();
    ZnPaneScrollBar* libraryScrollBar() const { return m_libraryScrollBar.get(); }
    bool wheelMoved(kyUI::WheelEvent& event) override;
    // After the set area scrolled, the next hover rebuilds the window's
    // tooltips once (their places moved with the cells).
    bool isTooltipRebuildPending() const { return m_tooltipRebuildPending; }
    kyUI::Timer* tooltipTimer() const { return m_tooltipTimer.get(); }
    kyUI::EditBox* nameEditor() const { return m_nameEditor.get(); }

    // For tests and the drawing: the parts built.
    ZnBrushLineContainerLayout* lineContainer() const { return m_lineContainer.get(); }
    kyUI::WindowLayout* titleItem() const { return m_titleItem.get(); }
    kyUI::WindowLayoutItem* propertyToggle() const { return m_propertyToggle.get(); }
    kyUI::ResizeBar* bottomBar() const { return m_bottomBar.get(); }
    ZnMultiStateGenericItemRep* titleRep() const { return m_titleRep.get(); }
    ZnMultiStateGenericItemRep* bottomBarRep() const { return m_bottomBarRep.get(); }
    ZnPaneScrolledLayoutManager* scrollManager() const { return m_scrollManager.get(); }
    int selectedBrushId() const { return m_selectedBrushId; }
    int columnCount() const { return m_columnCount; }
    bool isBuilt() const { return m_built; }

private:
    void buildPaletteColumn();
    void buildLibrary();
    kyUI::WindowLayout* buildBrushInfo();
    void setLibraryView(const kyUI::Rectangle& view);
    // The set area and the panel take a change d of the brush lines' height.
    void followPaneHeight(double d);
    void selectPressedBrush();
    bool isInPalette(ZnBrushLayoutItem* cell) const;
    // A palette cell its line's viewport leaves (part) outside; such cells
    // are not drawn.
    bool isHiddenByItsLine(ZnBrushLayoutItem* cell) const;
    // The dragged brush takes the palette slot of the target brush.
    void moveBrushInPalette(int draggedId, int targetId);
    // The set under the item (a set, one of its rows or cells), or null.
    ZnBrushGroupLayout* setUnder(kyUI::WindowLayoutItem* item) const;
    bool canDropOn(ZnBrushGroupLayout* set);
    // Where a brush dragged to the window point would go: a palette cell it
    // replaces, or a set and the brush it goes before (-1: at the end);
    // neither for a point where it is not taken (itself, a refusing set).
    struct DropPlace {
        ZnBrushLayoutItem* paletteCell = nullptr;
        ZnBrushGroupLayout* set = nullptr;
        int before = -1;
    };
    DropPlace dropPlaceAt(const kyUI::Point& point);
    void drawDropMarker();
    void onTooltipTimer(kyUI::Timer*);
    void showDragCursor(const kyUI::Point& point);
    // Hides the shared edit box, ending an edit in progress.
    void closeNameEditor();
    // Whether a double click may start editing the text item in place.
    bool mayRename(ZnPanEditableTextItem* item);
    // The dragged brush moves into the set before the target (-1: at the end).
    void moveBrushToSet(int draggedId, ZnBrushGroupLayout* set, int targetId);
    void scrollLinesTo(double y);
    bool lineViewport(int line, kyUI::Rectangle& view) const;
    void setLineViewport(int line, const kyUI::Rectangle& view);
    void markCell(int brushId, int state);
    // A brush drawn as selected keeps that look under the pointer.
    bool isHighlighted(kyUI::WindowLayoutItem* item) const;
    void showHoverState(kyUI::WindowLayoutItem* item, int state);
    void showTitleHover(bool over);
    // Brush-set parts that lie outside the set area's frame are not drawn.
    bool isOutsideSetArea(kyUI::WindowLayoutItem* item);
    void onBottomBarResized(int height) { setPaneHeight(height); }
    void onBottomBarReleased() { snapPaneHeight(); }

    bool m_built = false;
    ky::RefPtr<ZnBrushMainLayout> m_mainLayout;
    ky::RefPtr<ZnBrushPaletteLayout> m_paletteLayout;
    ky::RefPtr<kyUI::WindowLayout> m_titleItem;
    ky::RefPtr<ZnMultiStateGenericItemRep> m_titleRep;
    ky::RefPtr<kyUI::WindowLayoutItem> m_columnToggle;
    ky::RefPtr<ZnMultiStateGenericItemRep> m_columnToggleRep;
    ky::RefPtr<kyUI::WindowLayout> m_toggleBar;
    ky::RefPtr<kyUI::WindowLayoutItem> m_libraryToggle;
    ky::RefPtr<kyUI::WindowLayoutItem> m_propertyToggle;
    ky::RefPtr<ZnBrushLineContainerLayout> m_lineContainer;
    std::vector<ZnBrushLineLayout*> m_brushLines;
    ky::RefPtr<ZnMultiStateGenericItemRep> m_bottomBarRep;
    ky::RefPtr<kyUI::ResizeBar> m_bottomBar;
    ky::RefPtr<kyUI::ResizeBar> m_leftEdge;
    ky::RefPtr<kyUI::ResizeBar> m_rightEdge;
    ky::RefPtr<ZnPaneScrolledLayoutManager> m_scrollManager;
    ky::RefPtr<kyUI::WindowLayout> m_libraryContainer;
    ky::RefPtr<ZnBrushLibraryLayout> m_libraryLayout;
    ky::RefPtr<ZnBrushGroupContainer> m_setContainer;
    ky::RefPtr<ZnBrushLayoutItem> m_stampItem;
    ky::RefPtr<ZnPanEditableTextItem> m_brushTypeItem;
    ky::RefPtr<ZnPanEditableTextItem> m_brushNameItem;
    ky::RefPtr<ZnPanEditableTextItem> m_brushSetItem;
    ky::RefPtr<ZnBrushPreviewLayout> m_previewLayout;
    ky::RefPtr<ZnPaneScrollBar> m_libraryScrollBar;
    ky::RefPtr<kyUI::WindowLayout> m_scrollContainer;
    ky::RefPtr<kyUI::WindowLayout> m_libraryBody;
    ky::RefPtr<kyUI::WindowLayout> m_libraryBottomBar;
    ky::RefPtr<kyUI::WindowLayout> m_infoArea;
    bool m_libraryShown = false;
    bool m_reloadingLibrary = false;
    int m_librarySide = 1;
    std::vector<int> m_highlightedBrushes;
    ZnBrushLayoutItem* m_pressedBrushItem = nullptr;
    // The pointer's last place during a brush drag.
    kyUI::Point m_lastDragPoint;
    bool m_hasDragPoint = false;
    // The dragged brush's picture as the pointer, once it has left its cell.
    ky::RefPtr<kyUI::Cursor> m_dragCursor;
    ky::RefPtr<kyUI::Timer> m_tooltipTimer;
    ky::RefPtr<kyUI::EditBox> m_nameEditor;
    bool m_tooltipRebuildPending = false;
    int m_selectedBrushId = -1;
    int m_columnCount = 0;
    // The press that may become a drag-scroll of one brush line.
    int m_dragScrollLine = -1;
    kyUI::Rectangle m_dragScrollStart;
    double m_pressY = 0;
    bool m_clickPending = false;
    bool m_dragging = false;
    bool m_dockSnapAllowed = true;
    kyUI::Point m_dragPress, m_dragPointer;
};
