/*
 * Lets a brush renderer draw into the window's paint-core stack and then brings the result to the
 * screen. initialize() must run first, because the drawing calls return at once without a
 * renderer. m_busy brackets each drawing, and onPaint() does nothing while it is set.
 */
#include "brush_editor/dialogs/brush_preview_window.h"

#include "platform/w32/w32.h"

ZnWin32BrushPreview::~ZnWin32BrushPreview() { m_renderer.reset(); }

void ZnWin32BrushPreview::initialize()
{
    ZnWin32PaintCoreWindow::initialize();
    m_renderer = std::make_unique<ZnBrushPreviewRenderer>(viewWidth(), viewHeight(), stackIndex());
}

void ZnWin32BrushPreview::onPaint()
{
    if (!m_busy)
        ZnWin32PaintCoreWindow::onPaint();
}

void ZnWin32BrushPreview::redraw()
{
    if (!m_renderer)
        return;
    m_busy = true;
    m_renderer->drawPreview();
    // The flag must drop before RedrawWindow, whose RDW_UPDATENOW paints within the call; with it
    // still set, onPaint() would skip that paint.
    m_busy = false;
    redrawStack();
    w32::RedrawWindow(m_hwnd, nullptr, nullptr, w32::RDW_INVALIDATE | w32::RDW_UPDATENOW);
}

void ZnWin32BrushPreview::redrawTexture()
{
    if (!m_renderer)
        return;
    m_busy = true;
    m_renderer->drawTexture(1);
    m_busy = false;
    redrawStack();
    w32::InvalidateRect(m_hwnd, nullptr, w32::FALSE);
}

void ZnWin32BrushPreview::setTracking(bool on)
{
    if (m_renderer)
        m_renderer->setTracking(on);
}
