#pragma once
// The palette form of the layer list: a modeless "Layers" tool window with
// up to eight layer rows, a vertical scroll bar, row dragging to reorder
// layers with auto-scroll, and the opacity drag in a row. The program runs
// the layer pane instead and never makes one; it is built and tested on its
// own.
#include "dialogs/layers/layers_editor_controller.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/dib_window.h"

#include <array>
#include <memory>

class ZnWin32LayersEditorDialog;
class ZnWinLayersEditorController;

// One row: the picture of one listed layer, with the pointer gestures on it.
class ZnWin32LayerDibWindow : public ZnWin32DibWindow {
public:
    static constexpr const char16_t* kClassName = u"ZnWin32LayerDibWindow";

    ZnWin32LayerDibWindow(ZnWin32LayersEditorDialog& dialog, int index);

    void onCreated() override;
    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    void onHover(const ZnPenEvent& event) override;

    // Draws the row picture of the bound position into the window.
    void paintRow(bool rebuild);

    int position;  // the row index 0-7 until a position is bound
    bool hover = false;
    bool wasCurrent = false;
    bool dragged = false;
    bool dragMoved = false;
    bool markEdgeHigh = false;
    bool markEdgeLow = false;

private:
    ZnWin32LayersEditorDialog& m_dialog;
    void* m_bits = nullptr;
    int m_width = 0, m_height = 0;
};

class ZnWin32LayersEditorDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2003;
    static constexpr int kRows = 8;
    static constexpr w32::UINT_PTR kAutoScrollTimer = 2003;

    explicit ZnWin32LayersEditorDialog(ZnWinLayersEditorController& controller);
    ~ZnWin32LayersEditorDialog() override;

    int onInitDialog() override;
    int onClose() override;
    void onMove(int x, int y) override;
    int onTimer(w32::WPARAM timerId) override;
    int onVScroll(int code, int position, w32::HWND control) override;
    void onGetMinMaxInfo(void* minMaxInfo) override;
    void onSize(int width, int height) override;

    // Sizes: the controller's row metrics plus 2 (the row's border).
    int rowWidth() const;
    int rowHeight() const;
    bool isGlass() const;
    int windowWidth() const;
    int windowHeightFor(int rows) const;
    int preferredHeight() const;

    // Binds the rows to positions and paints them, with the scroll bar.
    void layout(bool rebuild);
    // The row of a position, or null when it is not shown.
    ZnWin32LayerDibWindow* rowOf(int position) const;
    ZnWin32LayerDibWindow* row(int index) const { return m_rows[std::size_t(index)].get(); }
    void rowScreenPosition(int position, int& x, int& y) const;
    void place();
    int firstRow() const { return m_firstRow; }
    void setFirstRow(int row);

    // The gestures of the rows; y in window pixels from the row's bottom.
    void pressRow(ZnWin32LayerDibWindow& row, float x, float y);
    void dragRow(ZnWin32LayerDibWindow& row, float x, float y);
    void releaseRow(ZnWin32LayerDibWindow& row, float x, float y);
    void hoverRow(ZnWin32LayerDibWindow& row, float x, float y);
    bool isRowDragging() const { return m_dragging; }
    int dragTarget() const { return m_dragTarget; }
    // The row drag follows a pointer at y in the dialog's client (y down).
    void followDrag(int pointerY);

    ZnWinLayersEditorController& controller() { return m_controller; }

private:
    void updateScrollBar();
    void startRowDrag(ZnWin32LayerDibWindow& row);
    void endRowDrag();
    void clearMarks();
    int listedCount() const;

    ZnWinLayersEditorController& m_controller;
    int m_firstRow = 0;
    std::array<std::unique_ptr<ZnWin32LayerDibWindow>, kRows> m_rows;
    int m_dragTarget = -1;
    int m_dragStartY = 0;
    int m_pointerY = 0;
    int m_firstRowAtDragStart = 0;
    int m_draggedRowY = 0;
    bool m_dragging = false;
    w32::UINT_PTR m_timer = 0;
    bool m_rowScrollMode = true;
    int m_pixelRemainder = 0;
    int m_pixelScroll = 0;
    bool m_pixelMode = false;
    w32::HMODULE m_uxTheme = nullptr;
};

class ZnWinLayersEditorController : public ZnLayersEditorController {
public:
    // Becomes ZnLayersEditorController::instance; the window is made over
    // the owner (none without one).
    explicit ZnWinLayersEditorController(w32::HWND owner);
    ~ZnWinLayersEditorController() override;

    void afterReset(int kind) override;
    void rowScreenPosition(int position, int& x, int& y) override;
    void updateCursor() override;
    void destroyWindow() override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    void refresh(bool rebuild, bool force) override;
    void menuScreenPosition(void* rowWindow, float& x, float& y) override;
    w32::HWND dialogOwner() override;

    // The close box: asks for the layers editor to be toggled (editor 1)
    // through the installed request, else hides the window.
    void requestShowLayersEditor();
    using EditorRequest = void (*)(int editor);
    static void setEditorRequest(EditorRequest request);

    ZnWin32LayersEditorDialog& dialog() { return *m_dialog; }

private:
    std::unique_ptr<ZnWin32LayersEditorDialog> m_dialog;
    w32::HCURSOR m_cursors[3] = {};
};
