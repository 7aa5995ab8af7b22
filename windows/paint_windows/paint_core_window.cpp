/*
 * Gives a window its own paint-core layer stack and shows it. The stack composites straight into
 * the memory of a DIB, which then goes to the screen either as one OpenGL frame or by a GDI copy
 * of the painted part. Drawing happens only inside WM_PAINT: a request from elsewhere just
 * invalidates the window, and the paint that follows comes back to the same method with a box to
 * draw. The DIB, the stack's render target and the viewer record must change together, since the
 * latter two point into the first.
 */
#include "windows/paint_windows/paint_core_window.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/paint_ops.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"
#include "windows/paint_windows/canvas_gl_context.h"
#include "windows/paint_windows/gl_driver_check.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace w32;
using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

bool defaultOpenGLViewQuery()
{
    // The fault flag is read at each call, so a fault noted after the first window turns later
    // ones to the DIB.
    const ZnGLDriverCheck& check = ZnGLDriverCheck::instance();
    return check.hasAcceleratedDriver() && !check.faulted();
}

ZnWin32PaintCoreWindow::OpenGLViewQuery g_openGLQuery = defaultOpenGLViewQuery;

// Said once per process: every later window takes the same road silently.
void reportDibRoadOnce()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::printf("ZnWin32PaintCoreWindow -- no OpenGL view, drawing through the DIB\n");
    std::fflush(stdout);
}

ilTile clientBox(int width, int height) { return ilTile(0, 0, 0, width, height, 1); }

}  // namespace

void ZnWin32PaintCoreWindow::setOpenGLViewQuery(OpenGLViewQuery query)
{
    // Null brings the default query back, which lets a caller undo its own setting.
    g_openGLQuery = query ? query : defaultOpenGLViewQuery;
}

ZnWin32PaintCoreWindow::ZnWin32PaintCoreWindow(int viewWidth, int viewHeight)
    : m_viewWidth(viewWidth), m_viewHeight(viewHeight)
{}

ZnWin32PaintCoreWindow::~ZnWin32PaintCoreWindow()
{
    PaintManager& manager = PaintManager::Instance();
    if (manager.IsStrokeActive()) {
        if (LayerStack* stack = manager.GetLayerStack(m_stack))
            if (paintcore::PaintOps* ops = stack->GetCurrentPaintOps())
                ops->end_stroke();
        manager.SetStrokeActive(false);
        manager.ClearStrokePending();
    }
    // A window destroyed without being closed still gives its context back.
    releaseOpenGL();
    // The deleted stack lives on in the undo history, and deleting it shows
    // its copy in its view again: the view must not keep the bitmap freed
    // here.
    if (ViewerParms* parms = m_stack >= 0 ? manager.GetStackViewerParms(m_stack) : nullptr)
        parms->dib = nullptr;
    // The bitmap goes only after the view's pointer to it was cleared above.
    m_dib.reset();
    m_parms.releaseImage();
    if (m_stack >= 0) {
        // The earlier stack becomes current before this one is deleted, so the manager is not left
        // with a deleted stack as its current one.
        manager.SetCurrentLayerStack(m_previousStack);
        manager.DeleteLayerStack(m_stack);
    }
}

ViewerParms& ZnWin32PaintCoreWindow::viewerParms()
{
    // The record the manager holds for the stack comes first, and the member serves only while
    // there is none. Changes to a live view must go through here to reach the record the stack
    // uses.
    ViewerParms* parms = PaintManager::Instance().GetStackViewerParms(m_stack);
    return parms ? *parms : m_parms;
}

void ZnWin32PaintCoreWindow::initialize()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The client size replaces the view size given to the constructor, which showImage scales by;
    // onCreated makes the view without this step.
    m_viewWidth = client.right - client.left;
    m_viewHeight = client.bottom - client.top;
    createView();
}

void ZnWin32PaintCoreWindow::onCreated() { createView(); }

bool ZnWin32PaintCoreWindow::setUpOpenGL(int width, int height)
{
    // The set-up overwrites both handles, so an earlier context must be given back first.
    releaseOpenGL();
    if (setUpCanvasGL(m_hwnd, makeCanvasGLContext, m_dc, m_glContext) != ZnCanvasGLSetUp::Ready)
        return false;
    // The GL calls need a current context, which only a Ready result promises.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    return true;
}

void ZnWin32PaintCoreWindow::releaseOpenGL() { releaseCanvasGL(m_hwnd, m_dc, m_glContext); }

void ZnWin32PaintCoreWindow::presentWithOpenGL()
{
    // Another window may have made its own context current since the last frame.
    if (!wglMakeCurrent(m_dc, m_glContext))
        return;
    const int w = m_dib->width();
    const int h = m_dib->height();
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The DIB's rows run bottom-up in paint-core words, red in the lowest
    // byte: GL reads RGBA rows from the lower left corner the same way.
    glRasterPos2f(-1.0f, -1.0f);
    // Pixels of four bytes make each row a multiple of 4, so no padding is read: 3 pixels take
    // exactly 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_dib->bits());
    SwapBuffers(m_dc);
}

void ZnWin32PaintCoreWindow::replaceViewImage(int width, int height)
{
    ViewerParms& parms = viewerParms();
    // The new image is stored through the field address that releaseImage returns, so it lands in
    // the record the view uses, and it is given a reference there.
    ilImage** field = parms.releaseImage();
    *field = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    (*field)->ref();
}

void ZnWin32PaintCoreWindow::createView()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, w, h, &bits);
    m_dib->setUseGdi(false);

    // A window whose OpenGL set-up fails keeps working on the DIB; the
    // program goes on.
    if (g_openGLQuery() && !setUpOpenGL(w, h))
        reportDibRoadOnce();

    m_parms.window = m_hwnd;
    m_parms.dib = m_dib.get();
    m_parms.height = h;
    m_parms.releaseImage();
    m_parms.viewImage = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    m_parms.viewImage->ref();

    PaintManager& manager = PaintManager::Instance();
    // Undo is suspended so that building the stack and its layer leaves no steps for the user to
    // undo. The former state is put back at the end, not simply false, so a caller that had
    // suspended undo itself keeps it so.
    const bool undoWasSuspended = manager.SetUndoSuspended(true);
    // Read before the new stack is made, because the new one becomes current and the old index
    // would be lost.
    m_previousStack = manager.GetCurrentStackIndex();
    m_stack = manager.CreateLayerStack(&m_parms);
    if (LayerStack* stack = manager.GetLayerStack(m_stack)) {
        stack->AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        // From here the stack writes into the DIB's own memory, so the DIB may not be replaced
        // without setting a new target.
        manager.SetStackRenderTarget(bits, w, h, m_stack);
        stack->ClearLayer();
        manager.AddDirtyRect(clientBox(w, h), PaintManager::kCurrentStack);
        manager.InvalidateCurrentStack(1, 1);
        manager.SetStackDisplayFlags(m_stack, 1, 1);
    }
    manager.SetCurrentLayerStack(m_previousStack);
    manager.SetUndoSuspended(undoWasSuspended);
}

void ZnWin32PaintCoreWindow::resizeView()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A minimised window has an empty client area: 0 by 0 becomes 1 by 1, so the DIB and the view
    // image always have at least one pixel.
    const int w = client.right - client.left > 0 ? client.right - client.left : 1;
    const int h = client.bottom - client.top > 0 ? client.bottom - client.top : 1;
    if (m_dib && m_dib->width() == w && m_dib->height() == h)
        return;
    void* bits = nullptr;
    // The assignment frees the old DIB while the stack still has its bits as target. Nothing may
    // render until SetStackRenderTarget has named the new ones.
    m_dib = std::make_unique<kyWinDIB>(32, w, h, &bits);
    m_dib->setUseGdi(false);
    PaintManager& manager = PaintManager::Instance();
    manager.SetStackRenderTarget(bits, w, h, m_stack);
    ViewerParms& parms = viewerParms();
    parms.window = m_hwnd;
    parms.dib = m_dib.get();
    parms.height = h;
    replaceViewImage(w, h);
    manager.AttachStackView(&parms, m_stack);
    manager.SetStackDisplayFlags(m_stack, 1, 1);
}

void ZnWin32PaintCoreWindow::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    ViewerParms& parms = viewerParms();
    // This device context is valid only until EndPaint; drawDibOnScreen takes it from the record.
    parms.deviceContext = dc;
    parms.window = m_hwnd;
    RECT box = paint.rcPaint;
    // An empty paint rectangle is widened to the whole client area, so the view is still drawn.
    if (box.right <= box.left || box.bottom <= box.top)
        GetClientRect(m_hwnd, &box);
    PaintManager& manager = PaintManager::Instance();
    if (manager.GetStackView(m_stack)) {
        // Marks for presentView that a paint is running. It points to a local variable and must be
        // null again before this method returns.
        m_paintBox = &box;
        manager.AddDirtyRect(parms.paintBox(box.left, box.top, box.right, box.bottom), m_stack);
        presentView();
        m_paintBox = nullptr;
    }
    EndPaint(m_hwnd, &paint);
}

void ZnWin32PaintCoreWindow::presentView()
{
    // Without a paint box there is nothing to draw into yet: the invalidation leads to onPaint,
    // which calls here again with the box set.
    if (!m_paintBox || !m_dib) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    PaintManager::Instance().RenderStackImage(m_stack, 1);
    if (m_glContext)
        presentWithOpenGL();
    else
        drawDibOnScreen();
}

void ZnWin32PaintCoreWindow::redrawStack()
{
    if (LayerStack* stack = PaintManager::Instance().GetLayerStack(m_stack)) {
        stack->Invalidate(true, true);
        // The whole canvas is marked dirty, since the layers may have changed anywhere.
        stack->AddDirtyBox(stack->GetCanvasBox());
    }
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, FALSE);
}

namespace {

// Turns red and blue of the box's pixels in a bottom-up 32-bit DIB.
void swapRedBlueInBox(std::uint32_t* words, int width, int height, const w32::RECT& box)
{
    // Clipping to the DIB keeps a box that reaches past the picture from touching memory outside
    // it.
    const int left = std::max(0, static_cast<int>(box.left));
    const int right = std::min(width, static_cast<int>(box.right));
    const int top = std::max(0, static_cast<int>(box.top));
    const int bottom = std::min(height, static_cast<int>(box.bottom));
    // A negative width would turn into a huge count when cast to size_t below.
    if (left >= right)
        return;
    // Window rows count from the top and DIB rows from the bottom. With a height of 100, a width
    // of 50 and left at 10, row 0 starts at word 99 * 50 + 10 = 4960.
    for (int y = top; y < bottom; ++y)
        Gdiplus::swapRedBlue(words + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + left,
                             static_cast<std::size_t>(right - left));
}

}  // namespace

void ZnWin32PaintCoreWindow::drawDibOnScreen()
{
    // The stack renders paint-core words (red in the low byte) into the
    // DIB, while the screen takes red in bits 16-23: the painted box's words
    // are turned for the copy and back for the next render.
    auto* words = static_cast<std::uint32_t*>(m_dib->bits());
    // Opaque red, 0xFF0000FF in the stack's order, becomes 0xFFFF0000 for the screen. The exchange
    // undoes itself when repeated, so both calls must cover the same box; otherwise part of the
    // DIB would keep swapped colours that the next composite builds on.
    swapRedBlueInBox(words, m_dib->width(), m_dib->height(), *m_paintBox);
    m_dib->drawRect(viewerParms().deviceContext, m_paintBox->left, m_paintBox->top, m_paintBox->right,
                    m_paintBox->bottom);
    swapRedBlueInBox(words, m_dib->width(), m_dib->height(), *m_paintBox);
}

void ZnWin32PaintCoreWindow::onClose()
{
    // Released while the window still exists, because the device context is given back by window
    // handle. The stack itself stays until the destructor.
    releaseOpenGL();
    PaintManager::Instance().SetCurrentLayerStack(m_previousStack);
    DestroyWindow(m_hwnd);
}

void ZnWin32PaintCoreWindow::clearLayer()
{
    if (LayerStack* stack = PaintManager::Instance().GetLayerStack(m_stack))
        stack->ClearLayer();
}

void ZnWin32PaintCoreWindow::showImage(ilImage* image)
{
    PaintManager& manager = PaintManager::Instance();
    if (!image || !manager.GetViewTransform(m_stack))
        return;
    paintcore::ViewTransform transform = *manager.GetViewTransform(m_stack);
    // Each axis gets its own scale, so the proportions may change: a view of 200 by 200 shows an
    // image of 400 by 100 at 0.5 and 2.
    transform.scaleX = static_cast<float>(m_viewWidth) / static_cast<float>(image->getXsize());
    transform.scaleY = static_cast<float>(m_viewHeight) / static_cast<float>(image->getYsize());
    transform.Update();
    manager.SetViewTransform(&transform, m_stack);
    if (LayerStack* stack = manager.GetCurrentLayerStack())
        if (paintcore::Layer* layer = stack->GetCurrentLayer())
            // A picture the layer cannot take is not shown; neither is the
            // old one, which is not the picture asked for.
            if (!stack->ReplaceLayerImage(image, layer->GetHandle()))
                stack->ClearLayer();
}

void ZnWin32PaintCoreWindow::copyLayerInto(ilImage* image)
{
    PaintManager& manager = PaintManager::Instance();
    LayerStack* stack = manager.GetLayerStack(m_stack);
    if (!image || !stack || !manager.GetViewTransform(m_stack))
        return;
    paintcore::ViewTransform transform = *manager.GetViewTransform(m_stack);
    // Only the scales are reset, and they stay at 1 on the stack after the copy.
    transform.scaleX = 1.0f;
    transform.scaleY = 1.0f;
    transform.Update();
    manager.SetViewTransform(&transform, m_stack);
    paintcore::Layer* layer = stack->GetCurrentLayer();
    if (!layer || !layer->GetColorImage())
        return;
    paintcore::PaintOps ops(image, true);
    // The image's size sets the extent of the copy, starting at the layer's origin.
    ops.rect_copy(0, 0, image->getXsize(), image->getYsize(), layer->GetColorImage(), 0, 0, nullptr, 1.0f, 1.0f);
}
