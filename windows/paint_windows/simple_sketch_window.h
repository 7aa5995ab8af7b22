#pragma once
// ZnWin32SimpleSketchWindow: a small pad with its own layer stack that the
// user draws on with the pen (the layer name editor). Its stack is current
// only while the pen is over it; the cursor tells whether drawing is
// possible and whether the brush outline is shown.

#include "paintcore/ops/paint_parms.h"
#include "windows/paint_windows/pad_pen_stroke.h"
#include "windows/paint_windows/paint_core_window.h"

enum class ZnSketchCursor { Brush, Empty, Forbidden };

// Drawing disabled: forbidden; "Show Brush Cursor" 0, or 2 while Ink draws
// its own feedback: empty; else the brush.
ZnSketchCursor sketchCursorFor(bool drawingEnabled, int showBrushCursor, bool inkInUse);

class ZnWin32SimpleSketchWindow : public ZnWin32PaintCoreWindow {
public:
    static constexpr const char16_t* kClassName = u"ZnWin32SimpleSketchWindow";

    ZnWin32SimpleSketchWindow(int viewWidth, int viewHeight);
    ~ZnWin32SimpleSketchWindow() override;

    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    void onPenEnter() override;
    void onPenLeave() override;
    void onEraserSide() override;
    void onTipSide() override;

    // The pad's own brushes: a fine black pen, and an eraser that paints
    // transparency; both keep the paint core's size and opacity ranges.
    void usePenBrush();
    void useEraserBrush();

    // Turns press-and-hold off, then Ink, else Wintab.
    void enableTabletInput();
    void updateCursor();

    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    bool isEraserInUse() const { return m_eraserInUse; }
    bool isInkInUse() const { return m_inkInUse; }
    ZnSketchCursor currentCursor() const;

private:
    w32::HCURSOR cursor(ZnSketchCursor kind);

    int* m_showBrushCursor;
    // What was in force when the pen entered, given back when it leaves.
    int m_enteredBrushCommand = 0;
    std::unique_ptr<paintcore::PaintParms> m_savedPaintParms;
    w32::HCURSOR m_cursors[3] = {nullptr, nullptr, nullptr};
    bool m_drawingEnabled = false;
    bool m_eraserInUse = false;
    bool m_inkInUse = false;
    ZnPadPenStroke m_stroke;
};

// Registers the class once, makes the pad as a visible bordered child in
// (x, y, x + width, y + height) and sets up its tablet input and cursor. The
// object comes back even when the window could not be made.
ZnWin32SimpleSketchWindow* createSimpleSketchWindow(int x, int y, int width, int height, w32::HWND parent);
