/*
 * Makes the off-screen bitmap once the window exists and copies only the invalid rectangle from it
 * at each paint.
 */
#include "windows/paint_windows/dib_window.h"

#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"

using namespace w32;

ZnWin32DibWindow::ZnWin32DibWindow() = default;
// Defined here because the unique_ptr needs the complete kyWinDIB to delete it.
ZnWin32DibWindow::~ZnWin32DibWindow() = default;

void ZnWin32DibWindow::onCreated()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, client.right - client.left, client.bottom - client.top, &bits);
}

void ZnWin32DibWindow::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    if (m_dib)
        m_dib->drawRect(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    EndPaint(m_hwnd, &paint);
}
