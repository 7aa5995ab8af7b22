#pragma once
// ZnWinColorPaletteDibWindow: the child window of the colour editor that
// shows the custom colour palette from a DIB section (the image's top rows
// at the window's top edge, as tall as the dialog lets it be), makes a
// clicked slot's colour current (WM_APP + 10, lParam 8, to the dialog) and
// takes colours dragged from the swatch: a drop on a slot stores the colour
// there, a drop on the right part of a filled slot before another filled
// one inserts it after the slot.
#include "colour/editor/color_palette.h"
#include "colour/editor/color_swatch.h"
#include "platform/w32/core/messages.h"
#include "windows/paint_windows/dib_window.h"

#include <memory>

class ZnWinColorPaletteDibWindow : public ZnWin32DibWindow, public kyColorSwatch::DragTarget {
public:
    static constexpr w32::UINT kNotify = w32::WM_APP + 10;
    static constexpr int kSlotClicked = 8;
    static constexpr int kPlainCursor = 0;
    static constexpr int kInsertCursor = 2;

    explicit ZnWinColorPaletteDibWindow(w32::HWND dialog);
    ZnWinColorPaletteDibWindow(w32::HWND dialog, const ZnCustomPaletteLayout& layout);
    ~ZnWinColorPaletteDibWindow() override;

    // A visible child of the dialog at (x, y), 144 wide and as tall as the
    // palette; none when the window cannot be made.
    static std::unique_ptr<ZnWinColorPaletteDibWindow> create(int x, int y, w32::HWND dialog);
    static std::unique_ptr<ZnWinColorPaletteDibWindow> create(int x, int y, w32::HWND dialog,
                                                              const ZnCustomPaletteLayout& layout);

    void onCreated() override;
    // The palette drawn again into a new image over the same DIB.
    void rebuildBackground();
    void refresh();
    void setVisibleHeight(int height) { m_visibleHeight = height; }
    int visibleHeight() const { return m_visibleHeight; }
    kyColorRGBA currentColor() const;
    void setCurrentColor(const kyColorRGBA& color);
    void beginColorDrag();
    bool isDragging() const { return m_dragging; }
    // A 32 x 32 cursor of the current colour; the insert kind (2) carries
    // a right-pointing triangle outline.
    void makeDragCursor(w32::HCURSOR& slot, int kind);
    w32::HCURSOR plainDragCursor() const { return m_plainCursor; }
    w32::HCURSOR insertDragCursor() const { return m_insertCursor; }
    kyColorPalette& palette() { return *m_palette; }
    // A point of the window (y up from its bottom edge) in the image.
    void imagePoint(const ZnPenEvent& event, int& x, int& y) const;

    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenLeave() override;
    void onHover(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    bool onSetCursor() override;

    // The swatch hands the drag over.
    w32::HWND dragWindow() const override { return m_hwnd; }
    void colorDragMoved(const ZnPenEvent& event) override { onPenDrag(event); }
    void colorDragReleased(const ZnPenEvent& event) override { onPenUp(event); }
    void colorDragCancelled() override { endColorDrag(); }

private:
    void endColorDrag();

    w32::HWND m_dialog;
    std::unique_ptr<kyColorPalette> m_palette;
    int m_visibleHeight;
    bool m_dragging = false;
    w32::HCURSOR m_plainCursor = nullptr;
    w32::HCURSOR m_insertCursor = nullptr;
};
