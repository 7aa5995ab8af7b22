#pragma once
// ZnWin32BrushPreview: the dialog item in which the current brush draws its
// sample strokes (or one stamp of its texture) into the window's own
// paint-core stack. Painting is skipped while the renderer draws, so a
// half-drawn stack is never shown.
#include "brush_editor/preview/brush_preview_renderer.h"
#include "windows/paint_windows/paint_core_window.h"

#include <memory>

class ZnWin32BrushPreview : public ZnWin32PaintCoreWindow {
public:
    ZnWin32BrushPreview() : ZnWin32PaintCoreWindow(1, 1) {}
    ~ZnWin32BrushPreview() override;

    // The renderer is made once the stack exists.
    void initialize() override;
    void onPaint() override;

    // Sample strokes, drawn and shown at once.
    void redraw();
    // One stamp of the texture; shown with the next paint.
    void redrawTexture();
    void setTracking(bool on);

    ZnBrushPreviewRenderer* renderer() const { return m_renderer.get(); }
    bool isBusy() const { return m_busy; }

private:
    std::unique_ptr<ZnBrushPreviewRenderer> m_renderer;
    bool m_busy = false;
};
