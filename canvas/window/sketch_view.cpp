/*
 * Runs the canvas child window: it builds the window's bitmap and layer stack, paints the stack
 * through OpenGL or through the bitmap, chooses the tablet input and hands pen, scroll and menu
 * events to the controller's router. m_glContext decides the way of painting: with a context
 * onSize renews texture and bitmap, without one onPaint keeps the bitmap at the client size. The
 * stack renders into the memory of m_dib, so the bitmap, the render target and the view's
 * parameters have to change together. The tooltip is driven by a single timer whose id tells which
 * step comes next.
 */
#include "canvas/window/sketch_view.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/pen_input/pen_pointer_handler.h"
#include "canvas/pen_input/wintab_receiver.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/controls/tooltip.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/scroll_bar_metrics.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "services/shell/win_dib.h"
#include "windows/paint_windows/canvas_gl_context.h"
#include "windows/paint_windows/gl_driver_check.h"
#include "windows/records/pen_event.h"
#include "windows/records/scroll_bar_message.h"
#include "windows/records/viewer_parms.h"
#include "windows/window/input_handlers.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace w32;
using paintcore::PaintManager;

namespace {

bool* enableRotateCanvas()
{
    // The preference is looked up on the first call only. Callers get a pointer to the value
    // itself, so setUpOpenGL can switch rotation off through it.
    static bool* value = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Enable Rotate Canvas"), true);
    return value;
}

bool defaultRotationQuery()
{
    const ZnGLDriverCheck& check = ZnGLDriverCheck::instance();
    return *enableRotateCanvas() && check.hasAcceleratedDriver() && !check.faulted();
}

// Neither of these two pointers is ever null, as the setters put the default back when given null;
// the calls therefore need no check.
ZnWin32SketchView::RotationQuery g_rotationQuery = defaultRotationQuery;
ZnWin32SketchView::ContextMaker g_contextMaker = makeCanvasGLContext;

// Said once per run: every later canvas takes the same road silently.
void reportBitmapRoadOnce()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::printf("ZnWin32SketchView -- the OpenGL pixel format cannot be set, drawing through the bitmap\n");
    std::fflush(stdout);
}

void reportDriverFault()
{
    // The English sentence is itself the key for the translation and is shown as it stands when
    // there is no resource manager.
    kyResourceManager* resources = kyResourceManager::instance();
    const kyString::IString detail(
        u"The video driver may not be installed correctly, canvas rotation has been turned off. Please restart the "
        u"application to take effect.");
    showMessageBox(kyString::IString(), resources ? resources->localizedString(detail) : detail, 1, 0, kyAnswerOK,
                   kyString::IString());
}

}  // namespace

void ZnWin32SketchView::setCanvasRotationQuery(RotationQuery query)
{
    g_rotationQuery = query ? query : defaultRotationQuery;
}

void ZnWin32SketchView::setContextMaker(ContextMaker maker) { g_contextMaker = maker ? maker : makeCanvasGLContext; }

// What a stack made without a window picture renders into until a window
// shows it: one pixel nobody reads.
static std::uint32_t g_dummyTarget = 0;

// Frames are counted when QMP_FPS exists in the environment, whatever its value.
ZnWin32SketchView::ZnWin32SketchView(ZnSketchViewController* controller)
    : m_controller(controller), m_countFrames(std::getenv("QMP_FPS") != nullptr)
{}

ZnWin32SketchView::~ZnWin32SketchView()
{
    // Pen input and OpenGL are shut down while the window still exists, since the release takes
    // its handle. The stack is deleted here in the body, before the member m_dib frees the pixels
    // that the stack renders into.
    m_frozen = nullptr;
    if (wintabHandler())
        wintabHandler()->close();
    releaseOpenGL();
    if (m_stack >= 0)
        PaintManager::Instance().DeleteLayerStack(m_stack);
    // Windows destroys child windows together with their parent, so the handle may already be dead
    // by now.
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    m_controller = nullptr;
}

bool ZnWin32SketchView::create(HWND parent)
{
    if (!registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, CS_HREDRAW | CS_VREDRAW))
        return false;
    RECT client{};
    GetClientRect(parent, &client);
    // For a child window the menu argument is its identifier, here 1. An empty parent still gives
    // a window of 1 x 1.
    if (!createAt(kClassName, u"", reinterpret_cast<HMENU>(1), WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                  parent, 0, 0, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1)))
        return false;
    // An empty range hides a standard scroll bar, so both stay away until setScrollBars is given
    // sizes that need them.
    SetScrollRange(m_hwnd, SB_HORZ, 0, 0, FALSE);
    SetScrollRange(m_hwnd, SB_VERT, 0, 0, FALSE);
    // Press-and-hold and the pen's flicks would eat the start of strokes.
    disablePressAndHold(false);
    chooseTabletInput();
    if (m_countFrames)
        m_frameWatch.start();
    return true;
}

// Tries the inputs in order and stops at the first that works: the pointer handler, then Wintab,
// then Ink. Setting QMP_USE_MSINK puts Ink before Wintab. The answer is true only for Ink; false
// stands for the pointer handler, for Wintab and for no tablet input at all.
bool ZnWin32SketchView::chooseTabletInput()
{
    m_inkInput = false;
    ZnPenPointerInputHandler* handler = penPointerHandler();
    // A handler that is already enabled is accepted whatever its type; only a ZnPenPointerHandler
    // can be switched on here.
    auto* pointer = dynamic_cast<ZnPenPointerHandler*>(handler);
    if (handler && (handler->isEnabled() || (pointer && pointer->enablePointerPen())))
        return false;
    auto tryInk = [this] { return inkHandler() && inkHandler()->enableInk(); };
    auto tryWintab = [this] { return wintabHandler() && wintabHandler()->open(); };
    if (std::getenv("QMP_USE_MSINK")) {
        std::printf("Try using Ink first.\n");
        m_inkInput = tryInk();
        if (!m_inkInput)
            tryWintab();
    } else if (!tryWintab()) {
        m_inkInput = tryInk();
    }
    if (m_inkInput)
        std::printf("using Ink.\n");
    std::fflush(stdout);
    return m_inkInput;
}

void ZnWin32SketchView::discardPendingPenInput()
{
    // In Ink mode the two window messages are discarded; otherwise the Wintab receiver drops its
    // own packets. A handler of another type is left alone.
    if (m_inkInput) {
        discardMessages(WM_APP + 3);
        discardMessages(WM_APP + 5);
    } else if (auto* wintab = dynamic_cast<ZnWintabReceiver*>(wintabHandler())) {
        wintab->discardPressedPackets();
    }
}

// The scroll bars' thickness is added so that the picture also fills the space they leave when
// hidden. A client area of 783 x 583 with bars of 17 gives 800 x 600, and one of 300 x 200 gives
// 512 x 512.
void ZnWin32SketchView::firstCanvasSize(int clientWidth, int clientHeight, int barWidth, int barHeight, int* width,
                                        int* height)
{
    *width = std::max(clientWidth + barWidth, 512);
    *height = std::max(clientHeight + barHeight, 512);
}

void ZnWin32SketchView::onCreated()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int width = 0, height = 0;
    firstCanvasSize(client.right, client.bottom, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL), &width,
                    &height);
    m_stack = createCanvas(width, height);
    // The new canvas starts with nothing to undo.
    PaintManager::Instance().ClearUndoHistory();
    // The view learns the size it was made at: a later change of size then
    // keeps the picture where it was in the view, not at its lower-left.
    if (m_controller && client.right > 0 && client.bottom > 0)
        m_controller->onResize(client.right, client.bottom);
}

std::unique_ptr<kyWinDIB> ZnWin32SketchView::makeBitmap(int width, int height, void** bits) const
{
    auto dib = std::make_unique<kyWinDIB>(32, width, height, bits);
    dib->setUseGdi(false);
    return dib;
}

bool ZnWin32SketchView::setUpOpenGL(int width, int height)
{
    // Only Ready goes on to the texture. The other results answer false, and the canvas is then
    // shown through the bitmap.
    switch (setUpCanvasGL(m_hwnd, g_contextMaker, m_dc, m_glContext)) {
    case ZnCanvasGLSetUp::Ready:
        break;
    case ZnCanvasGLSetUp::NoPixelFormat:
        // Without the format the bitmap canvas still shows the picture.
        reportBitmapRoadOnce();
        return false;
    case ZnCanvasGLSetUp::DriverFault:
        // Either of the two, the fault mark or the cleared preference, makes defaultRotationQuery
        // answer no, so later canvases do not try OpenGL again.
        ZnGLDriverCheck::instance().setFaulted();
        reportDriverFault();
        *enableRotateCanvas() = false;
        return false;
    case ZnCanvasGLSetUp::Failed:
        return false;
    }
    // initGLView writes a new name into m_texture, so the old texture has to be deleted first or
    // its name would be lost.
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    initGLView(width, height, &m_texture, &m_textureWidth, &m_textureHeight);
    // glGetError hands out one recorded error per call; the loop empties them so that a later
    // check does not see errors from this set-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

void ZnWin32SketchView::releaseOpenGL() { releaseCanvasGL(m_hwnd, m_dc, m_glContext); }

int ZnWin32SketchView::createCanvas(int width, int height)
{
    void* bits = nullptr;
    // The bitmap is needed with OpenGL as well, because the stack renders into its memory. That is
    // also why the result of setUpOpenGL can be ignored here.
    m_dib = makeBitmap(width, height, &bits);
    if (g_rotationQuery())
        setUpOpenGL(width, height);
    return makeStack(width, height, bits, true);
}

int ZnWin32SketchView::createStack(int width, int height) { return makeStack(width, height, nullptr, false); }

// Creates a layer stack with one cleared layer and answers its index, or a negative number on
// failure. With a bitmap, `bits` must be the pixels of m_dib at this same width and height;
// without one, the stack gets the one-pixel target until switchToStack shows it.
int ZnWin32SketchView::makeStack(int width, int height, void* bits, bool withBitmap)
{
    ViewerParms parms;
    parms.window = m_hwnd;
    parms.height = height;
    parms.dib = withBitmap ? m_dib.get() : nullptr;
    parms.viewImage = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    // This reference belongs to `parms` and is given back by releaseImage at the end, whether or
    // not a stack was made.
    parms.viewImage->ref();

    PaintManager& manager = PaintManager::Instance();
    // Building the stack must not leave undo steps. The earlier setting is put back rather than a
    // plain false, so a caller that had already suspended undo stays suspended.
    const bool undoWasSuspended = manager.SetUndoSuspended(true);
    const int stack = manager.CreateLayerStack(&parms);
    if (stack >= 0) {
        if (paintcore::LayerStack* layers = manager.GetLayerStack(stack)) {
            layers->AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0,
                             false);
            if (withBitmap)
                manager.SetStackRenderTarget(bits, width, height, stack);
            else
                manager.SetStackRenderTarget(&g_dummyTarget, 1, 1, stack);
            layers->ClearLayer();
        }
        manager.AddDirtyRect(ilTile(0, 0, 0, width, height, 1), PaintManager::kCurrentStack);
        manager.InvalidateCurrentStack(1, 1);
        manager.SetStackDisplayFlags(PaintManager::kCurrentStack, 1, 1);
    }
    manager.SetUndoSuspended(undoWasSuspended);
    parms.releaseImage();
    return stack;
}

// Shows another stack in this window. It does nothing when the stack is already shown or when
// either stack has no viewer parameters.
void ZnWin32SketchView::switchToStack(int stack)
{
    PaintManager& manager = PaintManager::Instance();
    const ViewerParms* old = manager.GetStackViewerParms(m_stack);
    const ViewerParms* shown = manager.GetStackViewerParms(stack);
    if (!old || !shown || stack == m_stack)
        return;
    const bool undoWasSuspended = manager.SetUndoSuspended(true);
    // The window's parameters go with it; the picture is the new stack's.
    ViewerParms parms;
    parms.window = old->window;
    parms.deviceContext = old->deviceContext;
    parms.dib = old->dib;
    parms.height = old->height;
    parms.viewImage = shown->viewImage;
    if (parms.viewImage)
        parms.viewImage->ref();
    // The old picture's size is noted so that its whole area is marked for repainting with the new
    // stack.
    const ilTile bounds = old->viewImage ? ilTile(0, 0, 0, old->viewImage->getXsize(), old->viewImage->getYsize(), 1)
                                         : ilTile(0, 0, 0, 0, 0, 0);
    // m_stack and the manager's current stack change together, since the calls below name the
    // stack partly by number and partly as the current one.
    m_stack = stack;
    manager.SetCurrentLayerStack(stack);
    // The stack rendered into a one-pixel stand-in until now; its damage is
    // clipped to what it renders into, so it takes the window's picture.
    if (parms.dib && parms.dib->bits())
        manager.SetStackRenderTarget(parms.dib->bits(), parms.dib->width(), parms.dib->height(), stack);
    manager.AttachStackView(&parms, stack);
    manager.AddDirtyRect(bounds, PaintManager::kCurrentStack);
    manager.InvalidateCurrentStack(1, 1);
    manager.UpdateCurrentView();
    manager.SetStackDisplayFlags(PaintManager::kCurrentStack, 1, 1);
    parms.releaseImage();
    manager.SetUndoSuspended(undoWasSuspended);
    // Steps recorded before the switch are dropped, so undo cannot reach back to the stack shown
    // earlier.
    manager.ClearUndoHistory();
    redraw();
}

ZnLayerStackView* ZnWin32SketchView::stackView() const
{
    // The answer can be null, and the callers here test it before use.
    return static_cast<ZnLayerStackView*>(PaintManager::Instance().GetStackView(m_stack));
}

// Replaces the bitmap when the client size has changed. The bitmap way of painting calls this for
// every paint, so an unchanged size returns early.
void ZnWin32SketchView::updateWindowBitmap()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int w = std::max<int>(client.right, 1), h = std::max<int>(client.bottom, 1);
    ZnLayerStackView* view = stackView();
    if (!view || (m_dib && m_dib->width() == w && m_dib->height() == h))
        return;
    void* bits = nullptr;
    std::unique_ptr<kyWinDIB> dib = makeBitmap(w, h, &bits);
    if (bits)
        *static_cast<std::uint32_t*>(bits) = 0;
    PaintManager& manager = PaintManager::Instance();
    manager.SetStackRenderTarget(bits, w, h, m_stack);
    ViewerParms& parms = view->viewerParms();
    parms.window = m_hwnd;
    parms.height = h;
    parms.dib = dib.get();
    manager.AttachStackView(&parms, m_stack);
    // The old bitmap is freed only here, when the render target and the view already point at the
    // new one; freeing it earlier would leave both with dead pixels.
    m_dib = std::move(dib);
    manager.SetStackDisplayFlags(m_stack, 1, 1);
}

// Answers the previous setting so that a caller can put it back afterwards. Without a view nothing
// is stored and the answer is false.
bool ZnWin32SketchView::setDrawingBlocked(bool blocked)
{
    ZnLayerStackView* view = stackView();
    if (!view)
        return false;
    const bool previous = view->isDrawBlocked();
    view->setDrawBlocked(blocked);
    return previous;
}

bool ZnWin32SketchView::isDrawingBlocked() const
{
    ZnLayerStackView* view = stackView();
    return view && view->isDrawBlocked();
}

void ZnWin32SketchView::redraw()
{
    if (isDrawingBlocked() || !m_hwnd)
        return;
    // UpdateWindow sends the paint message directly, so onPaint has run by the time this returns.
    InvalidateRect(m_hwnd, nullptr, TRUE);
    UpdateWindow(m_hwnd);
}

void ZnWin32SketchView::invalidateBox(int x, int y, int width, int height, bool now)
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The box counts y upwards from the bottom of the client area, while Windows counts down from
    // the top. In a client 600 high, y 100 with height 50 becomes top 450 and bottom 500.
    const RECT rect{x, client.bottom - (y + height), x + width, client.bottom - y};
    InvalidateRect(m_hwnd, &rect, TRUE);
    if (now)
        UpdateWindow(m_hwnd);
}

void ZnWin32SketchView::setScrollBars(float hPosition, float hSize, float vPosition, float vSize)
{
    // The size is the visible share of the canvas: 0.4 shows the bar, while 1 or more and 0 or
    // less hide it.
    const bool hShow = hSize > 0.0f && hSize < 1.0f;
    const bool vShow = vSize > 0.0f && vSize < 1.0f;
    if (hShow)
        setScrollBar(false, hPosition, hSize);
    else
        hideScrollBar(false);
    if (vShow)
        setScrollBar(true, vPosition, vSize);
    else
        hideScrollBar(true);
    // Showing or hiding a bar changes the client area, so the controller has to hear of the new
    // size. The flags are stored before that call; if it leads back here with the same visibility,
    // no further change is found.
    const bool changed = hShow != m_hBarShown || vShow != m_vBarShown;
    m_hBarShown = hShow;
    m_vBarShown = vShow;
    if (changed && m_controller) {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        m_controller->onResize(client.right, client.bottom);
    }
}

void ZnWin32SketchView::onSize(int width, int height)
{
    // A minimised window reports 0 x 0; returning keeps the texture, the bitmap and the controller
    // at their last real size.
    if (width == 0 || height == 0)
        return;
    // The texture calls act on the current context, so this window's context must be made current
    // first.
    if (m_glContext && wglMakeCurrent(m_dc, m_glContext)) {
        if (m_texture)
            glDeleteTextures(1, &m_texture);
        initGLView(width, height, &m_texture, &m_textureWidth, &m_textureHeight);
        updateWindowBitmap();
    }
    // The controller is told last, when the OpenGL texture and bitmap already have the new size.
    if (m_controller)
        m_controller->onResize(width, height);
}

void ZnWin32SketchView::resize(int parentWidth, int parentHeight)
{
    MoveWindow(m_hwnd, 0, 0, std::max(parentWidth, 1), std::max(parentHeight, 1), TRUE);
}

// Counts the frame; answers the frames of the second that just ended (the
// frame that crosses it is not counted), else 0.
int ZnWin32SketchView::countFrame()
{
    if (m_frameWatch.elapsed() <= 1.0) {
        ++m_frameCount;
        return 0;
    }
    // With 60 calls inside the second, the next call answers 60 and the new count starts at 0.
    m_frameWatch.start();
    const int rate = m_frameCount;
    m_frameCount = 0;
    return rate;
}

// Paints in one of three ways: through OpenGL when its context can be made current, else from the
// stack through the bitmap, or, while the controller is disabled, from the picture kept by
// freezePicture.
void ZnWin32SketchView::onPaint()
{
    int rate = 0;
    if (!m_glContext)
        updateWindowBitmap();
    else if (m_countFrames)
        rate = countFrame();
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint enclose everything, even when there is no view: without them the
    // area would stay invalid and Windows would go on asking for a paint.
    HDC dc = BeginPaint(m_hwnd, &paint);
    ZnLayerStackView* view = stackView();
    if (view && m_controller) {
        ViewerParms& parms = view->viewerParms();
        // This device context is valid only until EndPaint, so it is set anew for every paint.
        parms.deviceContext = dc;
        parms.window = m_hwnd;
        RECT box = paint.rcPaint;
        // An empty paint rectangle is taken to mean the whole client area.
        if (box.right <= box.left || box.bottom <= box.top)
            GetClientRect(m_hwnd, &box);
        if (m_glContext && wglMakeCurrent(m_dc, m_glContext)) {
            if (rate != 0)
                view->showFPS(true, rate, view->windowImageBounds());
            // Fresh tiles hold nothing: the whole canvas goes up into them.
            if (m_controller->texturesDirty())
                if (paintcore::LayerStack* layers = PaintManager::Instance().GetLayerStack(m_stack))
                    layers->AddDirtyBox(layers->GetCanvasBox());
            m_controller->prepareFrame();
            view->drawGL();
            // OpenGL presents through the window's own m_dc, not through the context from
            // BeginPaint.
            SwapBuffers(m_dc);
        } else if (!m_controller->isDisabled()) {
            view->drawRaster(parms.paintBox(box.left, box.top, box.right, box.bottom));
        } else if (m_frozen && parms.dib && m_frozen->getXsize() == parms.dib->width() &&
                   m_frozen->getYsize() == parms.dib->height()) {
            // While disabled the picture taken when it began stands still.
            std::memcpy(parms.dib->bits(), static_cast<ilMBMemoryImg*>(m_frozen.get())->getBuffer(),
                        std::size_t(parms.dib->width()) * std::size_t(parms.dib->height()) * 4);
            // This is reached only when the kept picture and the bitmap have equal sizes, because
            // the copy takes 4 bytes for each bitmap pixel: 1,920,000 bytes for 800 x 600. With
            // other sizes nothing is drawn.
            RECT client{};
            GetClientRect(m_hwnd, &client);
            parms.dib->drawRect(dc, client.left, client.top, client.right, client.bottom);
        }
    }
    EndPaint(m_hwnd, &paint);
}

void ZnWin32SketchView::freezePicture()
{
    // The old picture goes first, so a rendering that answers null leaves none behind instead of
    // an outdated one.
    m_frozen = nullptr;
    if (ilImage* rendered = PaintManager::Instance().RenderStackImage(m_stack, 1))
        m_frozen = duplicate(rendered);
}

void ZnWin32SketchView::releasePicture() { m_frozen = nullptr; }

void ZnWin32SketchView::stopTipTimer()
{
    // An id of 0 means that no tip timer runs.
    if (m_tipTimer != 0)
        KillTimer(m_hwnd, UINT_PTR(m_tipTimer));
    m_tipTimer = 0;
}

void ZnWin32SketchView::startTipTimer(int id, unsigned milliseconds)
{
    // There is room for one id only, so a running timer has to be stopped before this call; the
    // callers here all arrive with m_tipTimer at 0.
    m_tipTimer = id;
    SetTimer(m_hwnd, UINT_PTR(id), milliseconds, nullptr);
}

void ZnWin32SketchView::setToolTip(const kyString::IString& text)
{
    // Repeating the same text leaves the timer and the tip as they are.
    if (text == m_tipText)
        return;
    m_tipText = text;
    if (m_tipTimer != 0) {
        // The tip is still waiting to appear: only its text changes, and the 1.5 seconds are not
        // started again.
        if (m_tipTimer == kShowTipTimer)
            return;
        // Another timer belongs to a tip already on screen, so the new text appears at once and
        // its display time starts afresh.
        stopTipTimer();
        showTip();
    } else if (m_tipShown) {
        showTip();
    } else {
        startTipTimer(kShowTipTimer, 1500);
    }
}

// Hides at once, or half a second later, which gives a following setToolTip time to reuse the
// visible tip.
void ZnWin32SketchView::hideToolTip(bool immediately)
{
    if (immediately) {
        stopTipTimer();
        if (m_tipShown)
            hideTip();
        return;
    }
    // The delay already runs; starting it again with each request would keep the tip on screen.
    if (m_tipTimer == kHideTipTimer)
        return;
    // This also cancels a tip that was still waiting to appear.
    stopTipTimer();
    if (m_tipShown)
        startTipTimer(kHideTipTimer, 500);
}

void ZnWin32SketchView::onTimer(WPARAM timerId)
{
    // Timers with other ids belong to the base class.
    if (m_tipTimer == 0 || timerId != WPARAM(m_tipTimer)) {
        ZnWin32Window::onTimer(timerId);
        return;
    }
    // The id is saved because stopTipTimer sets it to 0. Stopping is needed because a Windows
    // timer repeats until it is killed, and each step here must run once.
    const int id = m_tipTimer;
    stopTipTimer();
    if (id == kShowTipTimer)
        showTip();
    else if (id == kHideTipTimer)
        hideTip();
    else
        hideToolTip(false);
}

void ZnWin32SketchView::showTip()
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // A tracked tip appears and moves only by message, not by itself under the mouse. TTF_IDISHWND
    // says that uId is a window handle.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    // The tip window is made on first use and kept. If that fails, m_tipShown stays false and no
    // timer starts.
    if (!m_tipWindow) {
        m_tipWindow =
            CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                            0, 0, m_hwnd, nullptr, nullptr, nullptr);
        if (!m_tipWindow)
            return;
        SendMessageW(m_tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Off screen while its text changes, so the old size never flashes.
    SendMessageW(m_tipWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(32000, 32000));
    // lpszText needs a writable pointer, hence the copy, which must live until the update message
    // has returned.
    std::u16string text(m_tipText.asWChar(), m_tipText.length());
    tool.lpszText = text.data();
    SendMessageW(m_tipWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tipWindow, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT tip{};
    // The size is read only after the new text is set and the tip is active, since the text
    // decides how large it is.
    GetWindowRect(m_tipWindow, &tip);
    const int w = tip.right - tip.left, h = tip.bottom - tip.top;
    int x = cursor.x, y = cursor.y + 24;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        if (x < work.left + 4)
            x = work.left + 4;
        else if (x + w > work.right - 4)
            x = work.right - 4 - w;
        // A tip that would not fit below goes above the cursor. With the cursor at 1050, a height
        // of 20 and the work area ending at 1080, y is 1074 and would reach 1094, past 1076, so it
        // becomes 1014.
        if (y + h > work.bottom - 4)
            y = cursor.y - h - 16;
    }
    SendMessageW(m_tipWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    m_tipShown = true;
    // When this runs out, onTimer asks for the delayed hiding, so an untouched tip disappears
    // after about 2.5 seconds.
    startTipTimer(kTipShownTimer, 2000);
}

void ZnWin32SketchView::hideTip()
{
    if (m_tipWindow) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // Window and id must be the same pair as in showTip, as together they name the tool.
        tool.hwnd = m_hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
        SendMessageW(m_tipWindow, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    // With the text emptied, setToolTip takes the same words as new and can show them again.
    m_tipText = kyString::IString();
    m_tipShown = false;
}

void ZnWin32SketchView::onDestroy()
{
    // The handle is still valid during this message, so OpenGL and the timer are released before
    // the base class finishes.
    releaseOpenGL();
    stopTipTimer();
    if (m_tipWindow) {
        DestroyWindow(m_tipWindow);
        m_tipWindow = nullptr;
    }
    ZnWin32Window::onDestroy();
}

void ZnWin32SketchView::onScrollBar(const ZnScrollBarMessage& message)
{
    // The scroll tool applies it, through the tool manager's signal.
    if (m_controller)
        m_controller->router().onScrollBar(message);
}

void ZnWin32SketchView::onPenDown(const ZnPenEvent& event)
{
    // Capture keeps the drags coming when the pen leaves the window; onPenUp gives it back.
    SetCapture(m_hwnd);
    if (m_controller)
        m_controller->router().onPenDown(event);
}

void ZnWin32SketchView::onPenDrag(const ZnPenEvent& event)
{
    if (m_controller)
        m_controller->router().onPenDrag(event);
}

void ZnWin32SketchView::onHover(const ZnPenEvent& event)
{
    // Keys go to the main window while the pen rests over the canvas.
    if (HWND parent = GetParent(m_hwnd))
        SetActiveWindow(parent);
    if (m_controller)
        m_controller->router().onPenHover(event);
}

void ZnWin32SketchView::onPenUp(const ZnPenEvent& event)
{
    // Capture is given back even when there is no controller to take the event.
    ReleaseCapture();
    if (m_controller)
        m_controller->router().onPenUp(event);
}

void ZnWin32SketchView::onEraserSide()
{
    if (m_controller)
        m_controller->router().onEraserEnd();
}

void ZnWin32SketchView::onTipSide()
{
    if (m_controller)
        m_controller->router().onTipEnd();
}

void ZnWin32SketchView::onPenLeave()
{
    if (m_controller)
        m_controller->router().onPointerLeave();
}

void ZnWin32SketchView::onRightButtonDown(LPARAM position, WPARAM)
{
    if (!m_controller)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int x = GET_X_LPARAM(position), y = GET_Y_LPARAM(position);
    // Pen events count y upwards from the bottom: a click at 100 from the top of a client 600 high
    // becomes 500.
    m_controller->router().openMarkingMenuAt(ZnPenEvent(x, client.bottom - y, 0.0f, 0, ZnPenEvent::kMouse, 1.0f));
}

void ZnWin32SketchView::onMouseWheel(LPARAM position, WPARAM keys)
{
    // The wheel message carries screen coordinates, so it can go to the parent unchanged.
    if (HWND parent = GetParent(m_hwnd))
        SendMessageW(parent, WM_MOUSEWHEEL, keys, position);
}

bool ZnWin32SketchView::onSetCursor()
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(m_hwnd, &point);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The scroll bars lie outside the client area, so the pointer over them gets the arrow.
    const bool overCanvas =
        point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
    if (!overCanvas || !m_controller) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return true;
    }
    m_controller->refreshCursor();
    // True says that the cursor has been set, so the default handling does not replace it.
    return true;
}
