#pragma once
// The floating brush palette of the palette UI: the controller bound to its
// modeless dialog (template 2006, "Brushes"), the dialog, and its only child
// window, which owns the brush palette image, shows it through a DIB section
// and turns pen input into brush choices, set collapsing, header buttons,
// the context menu and drags that move a brush to another place. Tool tips
// are rectangles of the dialog's tooltip window.
#include "brush_editor/palette/brush_palette_controller.h"
#include "brush_editor/palette_image/palette_image.h"
#include "brush_editor/palette_image/tool_tip_controller.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/dib_window.h"

#include <memory>

class ZnWinBrushPaletteController;
class ZnWin32BrushesDibWindow;

class ZnWin32BrushPaletteDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2006;

    explicit ZnWin32BrushPaletteDialog(ZnWinBrushPaletteController& controller);
    ~ZnWin32BrushPaletteDialog() override;

    int onInitDialog() override;
    // The close box asks for the palette to be hidden through the recorded
    // editors action.
    int onClose() override;
    void onMove(int x, int y) override;
    void onDestroy() override;

    // A rectangle of the image (y upwards) as a tooltip of the drawing window.
    void addImageToolTip(int x, int y, int width, int height, const kyString::IString& text);
    void clearImageToolTips();
    // The client area made the drawing window's size, the corner kept.
    void fitToImage();
    // Fitted and placed in one step: the X server reports every change of a
    // top-level window's geometry back, and a second change made before the
    // report of the first would have the two reports fight.
    void fitAndPlace();
    // At "Brush Palette Position", or, when the title bar would lie on no
    // screen there, 16 pixels below the top of the parent's client area and
    // 4 from its left edge (its right edge when "Left Handed" is on).
    void placeOnScreen();

    ZnWin32BrushesDibWindow* dibWindow() const { return m_dibWindow.get(); }
    // The tool tips registered since the last clear.
    int toolTipCount() const { return int(m_toolTipCount); }

private:
    w32::SIZE fittedSize() const;
    void fitChild();
    // Where a window of the size opens.
    w32::POINT placement(const w32::SIZE& size);

    ZnWinBrushPaletteController& m_controller;
    std::unique_ptr<ZnWin32BrushesDibWindow> m_dibWindow;
    w32::UINT_PTR m_toolTipCount = 0;
};

class ZnWin32BrushesDibWindow : public ZnWin32DibWindow {
public:
    static constexpr const char16_t* kClassName = u"ZnBrushesDibWindow";
    // City-block distance from the press past which a press becomes a drag.
    static constexpr int kDragDistance = 21;

    ZnWin32BrushesDibWindow(ZnWin32BrushPaletteDialog& dialog, ZnWinBrushPaletteController& controller);
    ~ZnWin32BrushesDibWindow() override;

    // A visible child of the dialog at (x, y), the image's size; none on
    // failure.
    static std::unique_ptr<ZnWin32BrushesDibWindow> create(ZnWin32BrushPaletteDialog& dialog,
                                                           ZnWinBrushPaletteController& controller, int x, int y);

    void onCreated() override;
    void onPenDown(const ZnPenEvent& event) override;
    void onDoubleClick(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenLeave() override;
    void onHover(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    bool onSetCursor() override;

    // The image refilled from the library and laid out anew, with the
    // current brush pressed and its set active; the surface follows its size.
    void rebuildImage();
    // With rebuild, rebuildImage and the window fitted to the image; then
    // the image is drawn and shown.
    void redraw(bool rebuild);
    // Renders the image (when it changed) and shows it.
    void paint();

    ZnBrushPaletteImage& image() { return *m_image; }
    bool isDragging() const { return m_dragging; }
    bool isCopying() const { return m_copying; }
    w32::HCURSOR dragCursor() const { return m_dragCursor; }
    w32::HCURSOR copyCursor() const { return m_copyCursor; }

private:
    // A DIB and a target image of the image's size.
    void recreateSurface();
    void makeDragCursors(int brushId);
    void pressCurrentBrush();

    ZnWin32BrushPaletteDialog& m_dialog;
    ZnWinBrushPaletteController& m_controller;
    std::unique_ptr<ZnBrushPaletteImage> m_image;
    bool m_dragging = false;
    bool m_copying = false;
    w32::HCURSOR m_dragCursor = nullptr;
    w32::HCURSOR m_copyCursor = nullptr;
    int m_pressX = 0, m_pressY = 0;
    // The id under the pen when it went down (-1: none).
    int m_pressedId = -1;
};

class ZnWinBrushPaletteController : public ZnBrushPaletteController, public ZnToolTipController {
public:
    // Becomes ZnBrushPaletteController::instance while it lives; the dialog
    // is made hidden over the main window (none: no window).
    explicit ZnWinBrushPaletteController(w32::HWND mainWindow);
    ~ZnWinBrushPaletteController() override;

    void addToolTip(int x, int y, int width, int height, const kyString::IString& text) override;
    void clearToolTips() override;
    void destroyWindow() override;
    void show() override;
    void hide() override;
    bool isShown() override;
    void refresh(bool rebuild) override;
    void fitWindow() override;
    void syncToCurrentBrush() override;
    bool chooseImportFile(kyString::IString& path, int kind) override;
    bool chooseExportFile(kyString::IString& path, int kind) override;
    // The dialog's client point (3, 3) on the screen.
    void nameEditorOrigin(int& x, int& y) override;
    // The dialog's owner owns the palette's modal dialogs.
    w32::HWND dialogOwner() override;
    // A brush-palette (bit 0) or layout (bit 4) reset: shown or hidden as
    // "Brush Palette Visible" now says, rebuilt, fitted and placed again.
    void afterReset(int kind) override;

    // A press on a brush while the brush editor captures a stamp.
    void warnCaptureMode();

    ZnWin32BrushPaletteDialog& dialog() { return *m_dialog; }
    bool hasWindow() const;

private:
    std::unique_ptr<ZnWin32BrushPaletteDialog> m_dialog;
};
