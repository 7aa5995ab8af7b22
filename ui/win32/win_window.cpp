#include "ui/win32/win_window.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "ui/color.h"
#include "ui/events.h"
#include "ui/image.h"
#include "ui/layout.h"
#include "ui/rep.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/layout_item_tips.h"
#include "ui/win32/native_controls_container.h"
#include "ui/win32/notification_reflection.h"
#include "ui/win32/pen_service_property.h"
#include "ui/win32/tablet_receivers.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_draw_impl.h"
#include "ui/win32/win_fake_window.h"
#include "ui/win32/windows_ghosting.h"
#include "ui/window.h"

namespace kyUI {

namespace {

constexpr w32::DWORD kPanelStyle = 0x90010000;  // popup, visible, tab stop
constexpr w32::DWORD kPanelExtraStyle = 0x00020000;
constexpr w32::UINT kHScroll = 0x0114;
constexpr w32::UINT kVScroll = 0x0115;

}  // namespace

const char16_t* WinWindow::className()
{
    static const char16_t* const name = [] {
        static const char16_t kName[] = u"kyUI.WinWindow";
        w32::WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = w32::CS_VREDRAW | w32::CS_HREDRAW | w32::CS_DBLCLKS;
        wc.lpfnWndProc = &WinWindow::procedure;
        wc.hInstance = w32::GetModuleHandleW(nullptr);
        wc.lpszClassName = kName;
        w32::RegisterClassExW(&wc);
        return kName;
    }();
    return name;
}

WinWindow::WinWindow(Window* owner, bool deleteOnFinalMessage)
    : m_owner(owner), m_drawImpl(new WinDibDrawImpl), m_deleteOnFinalMessage(deleteOnFinalMessage)
{
    gdiplusAcquire();
    static const bool ghostingDisabled = (disableWindowsGhosting(), true);
    (void)ghostingDisabled;
}

WinWindow::~WinWindow()
{
    releaseTabletInput();
    destroyTooltips();
    destroyControlsContainer();
    if (m_hwnd && w32::IsWindow(m_hwnd)) {
        // The handle must not reach a deleted object.
        w32::SetWindowLongPtrW(m_hwnd, w32::GWLP_USERDATA, 0);
        const w32::HWND hwnd = m_hwnd;
        m_hwnd = nullptr;
        w32::DestroyWindow(hwnd);
    }
    delete m_drawImpl;
    gdiplusRelease();
}

bool WinWindow::isLive() const { return m_hwnd && w32::IsWindow(m_hwnd); }

w32::HWND WinWindow::createWindow(w32::DWORD exStyle, const char16_t* title, w32::DWORD style, const w32::RECT& rect,
                                  w32::HWND parent)
{
    return w32::CreateWindowExW(exStyle, className(), title, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, w32::GetModuleHandleW(nullptr), this);
}

w32::LRESULT WinWindow::procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message == w32::WM_NCCREATE) {
        auto* create = reinterpret_cast<const w32::CREATESTRUCTW*>(lParam);
        auto* self = static_cast<WinWindow*>(create->lpCreateParams);
        self->m_hwnd = hwnd;
        w32::SetWindowLongPtrW(hwnd, w32::GWLP_USERDATA, reinterpret_cast<w32::LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WinWindow*>(w32::GetWindowLongPtrW(hwnd, w32::GWLP_USERDATA));
    if (!self)
        return w32::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == w32::WM_NCDESTROY) {
        const w32::LRESULT result = w32::DefWindowProcW(hwnd, message, wParam, lParam);
        w32::SetWindowLongPtrW(hwnd, w32::GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        self->onFinalMessage(hwnd);
        return result;
    }
    return self->processWindowMessage(message, wParam, lParam);
}

void WinWindow::onFinalMessage(w32::HWND)
{
    releaseTabletInput();
    if (!m_deleteOnFinalMessage)
        return;
    if (m_modalDepth > 0) {
        m_deletePending = true;
        return;
    }
    delete this;
}

w32::LRESULT WinWindow::processWindowMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    switch (message) {
    case w32::WM_DESTROY:
        destroyControlsContainer();
        // A modal loop on a window that goes away ends instead of running on.
        if (m_modalDepth > 0 && !m_modalDone) {
            m_modalDone = true;
            m_modalResult = -1;
        }
        destroyTooltips();
        return 1;
    case w32::WM_CREATE:
        setUpDrawing();
        setPenServiceProperty(m_hwnd);
        enableTabletInput();
        return 1;
    case w32::WM_PRINTCLIENT:
        m_printing = true;
        w32::SendMessageW(m_hwnd, w32::WM_PAINT, wParam, lParam);
        m_printing = false;
        return 1;
    case w32::WM_PAINT:
        return onPaint(wParam);
    case w32::WM_ERASEBKGND:
        return 1;
    case w32::WM_ACTIVATE: {
        const int state = w32::LOWORD(wParam);
        if (state == w32::WA_ACTIVE || state == w32::WA_CLICKACTIVE) {
            w32::InvalidateRect(m_hwnd, nullptr, 0);
            w32::UpdateWindow(m_hwnd);
            if (m_owner)
                m_owner->onActivationChanged(true);
        } else if (state == w32::WA_INACTIVE && m_owner) {
            m_owner->onActivationChanged(false);
        }
        return 1;
    }
    case w32::WM_LBUTTONDBLCLK:
    case w32::WM_MOUSEMOVE:
    case w32::WM_MOUSEWHEEL:
    case w32::WM_LBUTTONDOWN:
    case w32::WM_LBUTTONUP:
        return onMouseMessage(message, wParam, lParam);
    case w32::WM_MOUSELEAVE:
        m_trackingLeave = false;
        if (m_owner)
            m_owner->handleMouseLeave();
        return 1;
    case w32::WM_SYSKEYDOWN:
        // System keys (Alt+F4, Alt+Space, menu keys) do nothing here.
        return 1;
    case w32::WM_ENABLE:
        if (m_controlsContainer)
            w32::EnableWindow(m_controlsContainer->hwnd(), static_cast<w32::BOOL>(wParam));
        return w32::DefWindowProcW(m_hwnd, message, wParam, lParam);
    case w32::WM_MOVE:
        if (m_controlsContainer) {
            w32::SetWindowPos(m_controlsContainer->hwnd(), nullptr, w32::GET_X_LPARAM(lParam),
                              w32::GET_Y_LPARAM(lParam), 0, 0, w32::SWP_NOZORDER | w32::SWP_NOSIZE);
            m_controlsContainer->redrawChildren();
        }
        return w32::DefWindowProcW(m_hwnd, message, wParam, lParam);
    case w32::WM_SIZE:
        if (m_controlsContainer)
            w32::SetWindowPos(m_controlsContainer->hwnd(), nullptr, 0, 0, w32::LOWORD(lParam), w32::HIWORD(lParam),
                              w32::SWP_NOZORDER | w32::SWP_NOMOVE);
        return 1;
    case kHScroll:
    case kVScroll:
        return 1;
    default: {
        w32::LRESULT reflected = 0;
        if (reflectNotification(message, wParam, lParam, &reflected))
            return reflected;
        return w32::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
    }
}

w32::HWND WinWindow::nativeControlsParent()
{
    if (!m_controlsContainer && isLive()) {
        auto* container = new WinNativeControlsContainerWindow(m_owner, this);
        if (!container->create(m_hwnd)) {
            container->forgetHost();
            delete container;
            return nullptr;
        }
        m_controlsContainer = container;
    }
    return m_controlsContainer ? m_controlsContainer->hwnd() : nullptr;
}

void WinWindow::destroyControlsContainer()
{
    // The container deletes itself when its handle goes.
    WinNativeControlsContainerWindow* container = m_controlsContainer;
    m_controlsContainer = nullptr;
    if (!container)
        return;
    container->forgetHost();
    if (container->isLive())
        w32::DestroyWindow(container->hwnd());
}

void WinWindow::controlsContainerGone(WinNativeControlsContainerWindow* container)
{
    if (m_controlsContainer == container)
        m_controlsContainer = nullptr;
}

w32::LRESULT WinWindow::onPaint(w32::WPARAM wParam)
{
    renderBackBuffer();
    ++m_paintCount;
    w32::PAINTSTRUCT paint{};
    w32::HDC dc;
    w32::RECT rect{};
    if (m_printing) {
        dc = reinterpret_cast<w32::HDC>(wParam);
        w32::GetClientRect(m_hwnd, &rect);
    } else {
        dc = w32::BeginPaint(m_hwnd, &paint);
        rect = paint.rcPaint;
    }
    present(dc, rect);
    if (!m_printing)
        w32::EndPaint(m_hwnd, &paint);
    return 1;
}

w32::LRESULT WinWindow::onMouseMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    switch (message) {
    case w32::WM_MOUSEMOVE: {
        if (!m_trackingLeave) {
            w32::TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = w32::TME_LEAVE;
            track.hwndTrack = m_hwnd;
            w32::TrackMouseEvent(&track);
            m_trackingLeave = true;
            if (m_owner)
                m_owner->handleMouseEnter();
        }
        if (m_owner) {
            MouseEvent event = makeMouseEvent(message, wParam, lParam);
            m_owner->handleMouseMove(event);
        }
        return 1;
    }
    case w32::WM_MOUSEWHEEL:
        if (m_owner) {
            WheelEvent event = makeWheelEvent(wParam, lParam);
            m_owner->handleWheelEvent(event);
        }
        return 1;
    case w32::WM_LBUTTONDOWN:
        w32::SetCapture(m_hwnd);
        if (m_owner) {
            MouseEvent event = makeMouseEvent(message, wParam, lParam);
            m_owner->handleMouseEvent(event);
        }
        return 1;
    case w32::WM_LBUTTONUP: {
        if (m_owner) {
            MouseEvent event = makeMouseEvent(message, wParam, lParam);
            m_owner->handleMouseEvent(event);
        }
        w32::ReleaseCapture();
        // Over a controls popup the popup tracks the leave; a drag that ends
        // outside the window has left it.
        w32::RECT client{};
        w32::GetClientRect(m_hwnd, &client);
        const int x = w32::GET_X_LPARAM(lParam), y = w32::GET_Y_LPARAM(lParam);
        if (m_controlsContainer && m_trackingLeave &&
            (x < client.left || x >= client.right || y < client.top || y >= client.bottom)) {
            m_trackingLeave = false;
            if (m_owner)
                m_owner->handleMouseLeave();
        }
        return 1;
    }
    default:  // the double click
        if (m_owner) {
            MouseEvent event = makeMouseEvent(message, wParam, lParam);
            m_owner->handleMouseEvent(event);
        }
        return 1;
    }
}

w32::LRESULT WinWindow::onForwardedMouse(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message == w32::WM_MOUSEMOVE && !m_trackingLeave) {
        m_trackingLeave = true;
        if (m_owner)
            m_owner->handleMouseEnter();
    }
    return processWindowMessage(message, wParam, lParam);
}

MouseEvent WinWindow::makeMouseEvent(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    const int x = w32::GET_X_LPARAM(lParam), y = w32::GET_Y_LPARAM(lParam);
    const double frameHeight = m_owner ? m_owner->frame().height() : 0;
    const Point local(x, frameHeight - y - 1);
    const Point window(x, y);
    w32::POINT onScreen{x, y};
    w32::ClientToScreen(m_hwnd, &onScreen);
    const Point screen = flipScreenPoint(m_hwnd, Point(onScreen.x, onScreen.y));
    const bool left =
        message == w32::WM_LBUTTONDOWN || message == w32::WM_LBUTTONUP || message == w32::WM_LBUTTONDBLCLK;
    const unsigned keys = w32::LOWORD(wParam);
    return MouseEvent(local, window, screen, left ? ButtonLeft : 0, mouseButtonsFromKeys(keys),
                      message == w32::WM_LBUTTONDBLCLK ? 2 : 0, modifiersFromKeys(keys));
}

WheelEvent WinWindow::makeWheelEvent(w32::WPARAM wParam, w32::LPARAM lParam)
{
    w32::POINT client{w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam)};
    w32::ScreenToClient(m_hwnd, &client);
    const MouseEvent base = makeMouseEvent(w32::WM_MOUSEWHEEL, wParam, w32::MAKELPARAM(client.x, client.y));
    return WheelEvent(w32::GET_WHEEL_DELTA_WPARAM(wParam) / 8.0, true, base.localPoint(), base.windowPoint(),
                      base.screenPoint(), base.buttons(), base.modifiers());
}

void WinWindow::invalidate(bool erase, const Rectangle* area)
{
    // A pending redraw of the whole window stays whole: a rectangle recorded
    // now would shrink it to that rectangle.
    const bool wholePending = m_dirty && m_dirtyRects.empty();
    m_dirty = true;
    if (wholePending || !area || area->width() < 1 || area->height() < 1) {
        m_dirtyRects.clear();
        w32::InvalidateRect(m_hwnd, nullptr, erase ? 1 : 0);
        return;
    }
    w32::RECT r = toClientRect(m_hwnd, *area);
    // One pixel more on every side covers anti-aliased edges.
    r.left -= 1;
    r.top -= 1;
    r.right += 1;
    r.bottom += 1;
    w32::InvalidateRect(m_hwnd, &r, erase ? 1 : 0);
    m_dirtyRects.push_back(*area);
}

void WinWindow::setShown(bool show)
{
    if (!isLive())
        return;
    if (!show && m_owner)
        m_owner->onHiding();
    w32::ShowWindow(m_hwnd, show ? w32::SW_SHOW : w32::SW_HIDE);
    if (m_controlsContainer)
        w32::ShowWindow(m_controlsContainer->hwnd(), show ? w32::SW_SHOW : w32::SW_HIDE);
    if (show) {
        w32::EnableWindow(m_hwnd, 1);
        if (m_owner)
            m_owner->onShown();
    }
}

int WinWindow::runModalLoop()
{
    setShown(true);
    const bool outerDone = m_modalDone;
    const int outerResult = m_modalResult;
    m_modalDone = false;
    m_modalResult = -1;
    ++m_modalDepth;
    while (!m_modalDone) {
        w32::MSG msg;
        bool handled = false;
        while (!m_modalDone && w32::PeekMessageW(&msg, nullptr, 0, 0, w32::PM_REMOVE)) {
            handled = true;
            if (msg.message == w32::WM_QUIT) {
                m_modalDone = true;
                w32::PostMessageW(nullptr, w32::WM_QUIT, 0, 0);
                break;
            }
            if (w32::IsDialogMessageW(m_hwnd, &msg))
                continue;
            w32::TranslateMessage(&msg);
            w32::DispatchMessageW(&msg);
        }
        if (!m_modalDone && !m_hwnd) {
            // The window died without a WM_DESTROY reaching this loop.
            m_modalDone = true;
            m_modalResult = -1;
        }
        if (!m_modalDone && !handled)
            w32::WaitMessage();
    }
    --m_modalDepth;
    const int result = m_modalResult;
    m_modalDone = outerDone;
    m_modalResult = outerResult;
    return result;
}

void WinWindow::endModalLoop(int result)
{
    m_modalDone = true;
    m_modalResult = result;
}

bool WinWindow::onMainWindowMoving(w32::HWND mainHandle, const w32::RECT* proposed)
{
    if (!m_owner || !proposed || !m_owner->style() || !m_owner->style()->followsMainWindow)
        return true;
    w32::RECT current{};
    w32::GetWindowRect(mainHandle, &current);
    const int dx = proposed->left - current.left, dy = proposed->top - current.top;
    const Rectangle frame = m_owner->frame();
    m_owner->setFrame(Rectangle(frame.x() + dx, frame.y() - dy, frame.width(), frame.height()));
    return true;
}

void WinWindow::setUpDrawing()
{
    if (!m_hwnd)
        return;
    m_drawImpl->resize(m_hwnd);
    if (m_owner && m_owner->style())
        m_drawImpl->setAlpha(static_cast<int>(m_owner->style()->opacity * 255 + 0.5f));
    rebuildTooltips();
}

void WinWindow::destroyTooltips()
{
    const w32::HWND tooltip = m_tooltipWindow;
    m_tooltipWindow = nullptr;
    if (tooltip && w32::IsWindow(tooltip))
        w32::DestroyWindow(tooltip);
}

void WinWindow::rebuildTooltips()
{
    destroyTooltips();
    if (!m_owner || !m_owner->rootLayout() || !isLive())
        return;
    ky::RefPtr<LayoutItemTipVisitContext> context(new LayoutItemTipVisitContext(this));
    m_owner->rootLayout()->accept(*context);
    m_tooltipWindow = context->tooltipWindow();
}

bool WinWindow::acceptsTabletInput() { return m_owner && m_owner->wantsTabletInput(); }

bool WinWindow::isWintabOpen() { return m_wintabReceiver && m_wintabReceiver->isOpen(); }

void WinWindow::enableTabletInput()
{
    TabletReceiverFactory* factory = TabletReceiverFactory::current();
    if (!factory || !acceptsTabletInput())
        return;
    m_inkReceiver = factory->makeInkReceiver(*this);
    if (m_inkReceiver && m_inkReceiver->enableInk())
        return;
    m_inkReceiver.reset();
    // Kept whether or not it opens: the relay reports its open flag.
    m_wintabReceiver = factory->makeWintabReceiver(*this);
    if (m_wintabReceiver)
        m_wintabReceiver->open();
}

void WinWindow::releaseTabletInput()
{
    m_inkReceiver.reset();
    if (m_wintabReceiver) {
        m_wintabReceiver->close();
        m_wintabReceiver.reset();
    }
}

void WinWindow::renderBackBuffer()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // A new image after a change of size holds nothing yet: all of it is drawn.
    if (m_drawImpl->resize(m_hwnd))
        m_dirtyRects.clear();
    Image* image = m_drawImpl->image();
    if (w32::HDC memory = m_drawImpl->memoryDC()) {
        // Transparent key colour: what no item covers stays see-through.
        static ky::RefPtr<Color> clear = [] {
            ky::RefPtr<Color> color;
            makeColor(color, w32::GetRValue(colorKey), w32::GetGValue(colorKey), w32::GetBValue(colorKey), 0);
            return color;
        }();
        // A square frame's fill covers every pixel, so nothing is cleared
        // under it; rounded corners leave pixels outside the arcs.
        if (!frameCoversBackBuffer()) {
            if (m_dirtyRects.empty())
                Image::fill(image, clear.get(), true);
            else
                for (const Rectangle& area : m_dirtyRects)
                    Image::fillRect(image, clear.get(), area, true);
        }
        drawFrame(memory, 0);
    }
    if (!m_owner) {
        m_dirtyRects.clear();
        return;
    }
    ky::RefPtr<WindowUpdateContext> context(new WindowUpdateContext(m_owner, image));
    context->dirtyRects.swap(m_dirtyRects);
    m_owner->traverse(*context);
}

namespace {
// The current colour of the root layout's rep, if any.
Color* rootColor(Window* owner)
{
    if (!owner || !owner->rootLayout() || !owner->rootLayout()->rep())
        return nullptr;
    return owner->rootLayout()->rep()->color();
}
}  // namespace

int WinWindow::present(w32::HDC dc, const w32::RECT& rect)
{
    if (!m_drawImpl->image())
        return 0;
    const bool perPixelAlpha = !rootColor(m_owner) && !m_printing;
    if (perPixelAlpha)
        drawOverlay(m_drawImpl->memoryDC(), rect);
    return m_drawImpl->draw(m_hwnd, dc, rect, perPixelAlpha, isLayeredWindow(m_owner));
}

bool WinWindow::frameCoversBackBuffer() const
{
    if (!m_drawImpl->image() || !m_owner || !m_owner->style() || !rootColor(m_owner))
        return false;
    const int* radii = m_owner->style()->cornerRadii;
    return radii[0] == 0 && radii[1] == 0 && radii[2] == 0 && radii[3] == 0;
}

void WinWindow::drawFrame(w32::HDC dc, int mode)
{
    Image* image = m_drawImpl->image();
    if (!image || !m_owner || !m_owner->style())
        return;
    const int* radii = m_owner->style()->cornerRadii;
    const w32::RECT rect{0, 0, image->pixelWidth(), image->pixelHeight()};
    drawRoundedFrame(dc, rect, mode, radii[0], radii[1], radii[2], radii[3]);
}

void WinWindow::drawRoundedFrame(w32::HDC dc, const w32::RECT& rect, int mode, int topLeft, int bottomLeft,
                                 int topRight, int bottomRight)
{
    Color* color = rootColor(m_owner);
    if (!color)
        return;
    int rgba[4];
    color->getComponents(rgba);
    const bool outline = mode == 0 || mode == 1, fill = mode == 0 || mode == 2;
    const w32::HBRUSH brush = fill ? w32::CreateSolidBrush(w32::RGB(rgba[0], rgba[1], rgba[2])) : nullptr;
    const w32::HPEN pen = outline ? w32::CreatePen(w32::PS_INSIDEFRAME, 1, w32::RGB(168, 168, 168)) : nullptr;
    const w32::HGDIOBJ oldBrush = brush ? w32::SelectObject(dc, brush) : nullptr;
    const w32::HGDIOBJ oldPen = pen ? w32::SelectObject(dc, pen) : nullptr;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    w32::BeginPath(dc);
    w32::MoveToEx(dc, l + topLeft, t, nullptr);
    if (topLeft > 0)
        w32::AngleArc(dc, l + topLeft, t + topLeft, topLeft, 90, 90);
    w32::LineTo(dc, l, b - bottomLeft);
    if (bottomLeft > 0)
        w32::AngleArc(dc, l + bottomLeft, b - bottomLeft, bottomLeft, 180, 90);
    w32::LineTo(dc, r - bottomRight, b);
    if (bottomRight > 0)
        w32::AngleArc(dc, r - bottomRight, b - bottomRight, bottomRight, 270, 90);
    w32::LineTo(dc, r, t + topRight);
    if (topRight > 0)
        w32::AngleArc(dc, r - topRight, t + topRight, topRight, 0, 90);
    w32::LineTo(dc, l + topLeft, t);
    w32::CloseFigure(dc);
    w32::EndPath(dc);
    w32::SetPolyFillMode(dc, w32::WINDING);
    if (outline && fill)
        w32::StrokeAndFillPath(dc);
    else if (outline)
        w32::StrokePath(dc);
    else
        w32::FillPath(dc);
    if (pen) {
        w32::SelectObject(dc, oldPen);
        w32::DeleteObject(pen);
    }
    if (brush) {
        w32::SelectObject(dc, oldBrush);
        w32::DeleteObject(brush);
    }
}

WinPanelWindow::WinPanelWindow(PanelWindow* panel) : WinWindow(panel, true), m_panel(panel)
{
    m_ownerConnection = panel->destroyedSignal.connect(kyRTB::bind(this, &WinPanelWindow::onOwnerDestroyed));
}

WinPanelWindow::~WinPanelWindow()
{
    if (m_ownerConnection)
        m_panel->destroyedSignal.disconnect(m_ownerConnection);
}

void WinPanelWindow::onOwnerDestroyed(Entity*)
{
    m_ownerConnection = nullptr;
    forgetOwner();
    // The dying window must not hear of this object's end.
    implDestroyedSignal.disconnectAll();
    if (isLive())
        w32::DestroyWindow(hwnd());
}

void WinPanelWindow::create()
{
    if (isLive())
        return;
    WinFakeMainWindow* fakeMain = WinFakeMainWindow::current();
    const w32::HWND ownerHandle = fakeMain ? fakeMain->windowHandle() : nullptr;
    const w32::RECT rect = toRect(flipScreenRect(ownerHandle, owner()->frame()));
    const w32::DWORD exStyle = isLayeredWindow(owner()) ? w32::WS_EX_LAYERED : w32::WS_EX_TOOLWINDOW;
    const w32::HWND handle = createWindow(exStyle, u"PanelWindow", kPanelStyle, rect, ownerHandle);
    if (!handle)
        return;
    const w32::LONG style = w32::GetWindowLongW(handle, w32::GWL_STYLE);
    w32::SetWindowLongW(handle, w32::GWL_STYLE,
                        static_cast<w32::LONG>((static_cast<w32::DWORD>(style) & ~w32::WS_CAPTION) | kPanelExtraStyle));
    if (fakeMain)
        fakeMain->registerWindow(handle, this);
    w32::RedrawWindow(handle, nullptr, nullptr, w32::RDW_UPDATENOW | w32::RDW_ERASE | w32::RDW_INVALIDATE);
}

void WinPanelWindow::show() { setShown(true); }
void WinPanelWindow::hide() { setShown(false); }

int WinPanelWindow::runModal()
{
    WinFakeMainWindow* fakeMain = WinFakeMainWindow::current();
    const w32::HWND handle = hwnd();
    if (fakeMain)
        fakeMain->beginModal(handle);
    const int result = runModalLoop();
    if (fakeMain && fakeMain == WinFakeMainWindow::current())
        fakeMain->endModal();
    if (m_deletePending && m_modalDepth == 0)
        delete this;
    return result;
}

void WinPanelWindow::endModal(int result) { endModalLoop(result); }

void WinPanelWindow::setFrame(const Rectangle& frame)
{
    if (!isLive())
        return;
    const w32::RECT wanted = toRect(flipScreenRect(hwnd(), frame));
    w32::RECT old{};
    w32::GetWindowRect(hwnd(), &old);
    const bool moved = wanted.left != old.left || wanted.top != old.top;
    const bool sized =
        wanted.right - wanted.left != old.right - old.left || wanted.bottom - wanted.top != old.bottom - old.top;
    if (!moved && !sized)
        return;
    if (sized)
        WinWindow::invalidate(true, nullptr);
    if (isLayeredWindow(owner())) {
        w32::MoveWindow(hwnd(), wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                        sized ? 1 : 0);
        return;
    }
    w32::SetWindowPos(hwnd(), nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                      w32::SWP_NOZORDER | w32::SWP_SHOWWINDOW);
    w32::UpdateWindow(hwnd());
}

void WinPanelWindow::relayout()
{
    if (!isLive())
        return;
    setUpDrawing();
    WinWindow::invalidate(true, nullptr);
    w32::UpdateWindow(hwnd());
    w32::RedrawWindow(hwnd(), nullptr, nullptr, w32::RDW_UPDATENOW | w32::RDW_ERASE | w32::RDW_INVALIDATE);
}

void WinPanelWindow::invalidate(bool erase, const Rectangle* area)
{
    if (isLive())
        WinWindow::invalidate(erase, area);
}

void WinPanelWindow::flipY(Point& point)
{
    if (isLive())
        point = flipScreenPoint(hwnd(), point);
}

void WinPanelWindow::workAreaFrame(Rectangle& frame) { frame = fromRect(workAreaRect(hwnd())); }

void WinPanelWindow::workAreaSize(int& width, int& height) { kyUI::workAreaSize(hwnd(), width, height); }

void WinPanelWindow::update()
{
    if (isLive())
        w32::UpdateWindow(hwnd());
}

void WinPanelWindow::onFinalMessage(w32::HWND handle)
{
    if (WinFakeMainWindow* fakeMain = WinFakeMainWindow::current())
        fakeMain->unregisterWindow(handle);
    WinWindow::onFinalMessage(handle);
}

}  // namespace kyUI
