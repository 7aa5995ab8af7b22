/*
 * Answers the canvas's window questions with Win32 calls on the view's handle, which exists once
 * attachToWindow has made the window. Cursor requests arrive through the router's callback, pass
 * from refreshCursor to slotCursor, and end in a handle kept for the controller's lifetime. Canvas
 * coordinates have y pointing up and Win32 has it pointing down, so the conversions flip y by the
 * client height.
 */
#include "canvas/window/win_sketch_view_controller.h"

#include "canvas/view/layer_stack_view.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/scroll_bar_metrics.h"
#include "services/resources/resource_manager.h"

#include <cmath>

using namespace w32;

// Both callbacks hold this, so the controller must stay at its address for as long as the router
// may call them.
ZnWinSketchViewController::ZnWinSketchViewController() : m_view(this)
{
    m_router.refreshCursor = [this] { refreshCursor(); };
    m_router.clientToScreen = [this](float* x, float* y) { clientToScreen(x, y); };
}

ZnWinSketchViewController::~ZnWinSketchViewController()
{
    // The system arrow is not among these handles, since its slot has no resource name and
    // slotCursor returns before storing anything.
    for (HCURSOR& cursor : m_cursors)
        if (cursor)
            DestroyCursor(cursor);
}

HCURSOR ZnWinSketchViewController::slotCursor(int id)
{
    const char16_t* name = toolCursorResource(id, showBrushCursor(), m_view.usesInkInput());
    if (!name)
        return nullptr;
    // Slot 0 has two possible names, brush.cur and empty.cur, so the first letter tells them
    // apart. The test on id keeps the eyedropper pictures, which also start with e, in their own
    // slots.
    const bool empty = id == 0 && name[0] == u'e';
    // A reference, so the load below fills the array. The empty picture goes to index 17 and the
    // brush to index 0; a failed load stays null and is tried again at the next call.
    HCURSOR& cursor = m_cursors[empty ? kToolCursorSlots : id];
    if (!cursor)
        if (auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()))
            cursor = resources->loadCursor(name);
    return cursor;
}

void ZnWinSketchViewController::refreshCursor()
{
    const int id = m_router.cursorId();
    if (id < 0 || id >= kToolCursorSlots)
        return;
    // slotCursor gives null for the arrow slot, which would leave the old cursor showing, so the
    // arrow is fetched here.
    const HCURSOR cursor = id == kArrowCursorSlot ? LoadCursorW(nullptr, IDC_ARROW) : slotCursor(id);
    // A cursor missing from the resources leaves the shown one.
    if (cursor)
        SetCursor(cursor);
}

int ZnWinSketchViewController::clientWidth() const
{
    // A client rectangle starts at (0, 0), so its right edge is the width; if the call fails the
    // width stays 0.
    RECT client{};
    GetClientRect(m_view.handle(), &client);
    return client.right;
}

int ZnWinSketchViewController::clientHeight() const
{
    RECT client{};
    GetClientRect(m_view.handle(), &client);
    return client.bottom;
}

bool ZnWinSketchViewController::attachToWindow(HWND parent) { return m_view.create(parent); }

void ZnWinSketchViewController::viewSize(int* width, int* height) const
{
    // The window with the room its scroll bars take when shown.
    RECT window{};
    // This rectangle is in screen coordinates, so the size has to be taken as a difference.
    GetWindowRect(m_view.handle(), &window);
    *width = window.right - window.left;
    *height = window.bottom - window.top;
}

void ZnWinSketchViewController::viewImageSize(int* width, int* height) const
{
    // Without a stack view, or without an image in it, the size is reported as 0 by 0.
    ZnLayerStackView* view = m_view.stackView();
    ilImage* image = view ? view->viewImage() : nullptr;
    *width = image ? image->getXsize() : 0;
    *height = image ? image->getYsize() : 0;
}

void ZnWinSketchViewController::setScrollBars(float hPosition, float hSize, float vPosition, float vSize)
{
    // Showing or hiding a bar resizes the window, which sets the bars again.
    if (m_settingScrollBars)
        return;
    // The nested call arrives while the view is still working, so the flag must go up before the
    // call and come down after it.
    m_settingScrollBars = true;
    m_view.setScrollBars(hPosition, hSize, vPosition, vSize);
    m_settingScrollBars = false;
}

void ZnWinSketchViewController::scrollBarThickness(int* width, int* height) const
{
    *width = GetSystemMetrics(SM_CXVSCROLL);
    *height = GetSystemMetrics(SM_CYHSCROLL);
}

void ZnWinSketchViewController::clientToScreen(float* x, float* y) const
{
    // Rounds first and flips afterwards: with a client height of 150, y 10.4 becomes 10 and then
    // 140. screenToClient turns 140 back into 10, so the fraction is lost.
    POINT point{LONG(std::lround(*x)), LONG(clientHeight() - std::lround(*y))};
    ClientToScreen(m_view.handle(), &point);
    *x = float(point.x);
    *y = float(point.y);
}

void ZnWinSketchViewController::screenToClient(float* x, float* y) const
{
    POINT point{LONG(std::lround(*x)), LONG(std::lround(*y))};
    ScreenToClient(m_view.handle(), &point);
    *x = float(point.x);
    *y = float(clientHeight() - point.y);
}

bool ZnWinSketchViewController::setDisabled(bool disabled)
{
    // The base class gives the previous state, so the picture is frozen or released just when the
    // state changes, and repeating a value does neither.
    const bool previous = ZnSketchViewController::setDisabled(disabled);
    if (m_view.handle() && !m_view.usesOpenGL()) {
        if (disabled && !previous)
            m_view.freezePicture();
        else if (!disabled && previous)
            m_view.releasePicture();
    }
    return previous;
}
