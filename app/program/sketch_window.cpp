#include "app/program/sketch_window.h"

#include "app/application/application.h"
#include "app/startup/dde_server.h"
#include "platform/w32/w32.h"

#include <algorithm>

using namespace w32;

ZnSketchCanvasArea::ZnSketchCanvasArea(int width, int height) : ZnWin32SimpleSketchWindow(width, height) {}

bool ZnSketchCanvasArea::createIn(HWND parent)
{
    RECT client{};
    GetClientRect(parent, &client);
    registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, CS_DBLCLKS);
    if (!createWindow(kClassName, u"", nullptr, WS_CHILD | WS_VISIBLE, 0, parent, 0, 0,
                      std::max<int>(client.right - client.left, 1), std::max<int>(client.bottom - client.top, 1)))
        return false;
    setDrawingEnabled(true);
    enableTabletInput();
    updateCursor();
    return true;
}

void ZnSketchCanvasArea::resize(int parentWidth, int parentHeight)
{
    MoveWindow(m_hwnd, 0, 0, std::max(parentWidth, 1), std::max(parentHeight, 1), TRUE);
    resizeView();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

ZnWin32SketchWindow::ZnWin32SketchWindow() = default;

ZnWin32SketchWindow::~ZnWin32SketchWindow()
{
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

bool ZnWin32SketchWindow::createFrame(int width, int height)
{
    registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, CS_DBLCLKS);
    if (!createWindow(kClassName, u"Quillmarch", LoadMenuW(nullptr, MAKEINTRESOURCEW(1001)),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, width, height))
        return false;

    m_commands = std::make_unique<ZnMainFrameCommands>(*this);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    m_canvas = std::make_unique<ZnSketchCanvasArea>(client.right - client.left, client.bottom - client.top);
    if (!m_canvas->createIn(m_hwnd))
        return false;
    m_commands->attachCanvas(*m_canvas);

    ShowWindow(m_hwnd, SW_SHOW);
    UpdateWindow(m_hwnd);
    return true;
}

void ZnWin32SketchWindow::onCommand(int id, int)
{
    if (m_commands)
        m_commands->dispatch(id);
}

void ZnWin32SketchWindow::onDestroy()
{
    ZnWin32Window::onDestroy();
    PostQuitMessage(0);
}

LRESULT ZnWin32SketchWindow::onAppMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message == ZnDDEServer::kOpenFileMessage) {
        std::unique_ptr<ZnOpenFileRequest> request(reinterpret_cast<ZnOpenFileRequest*>(lParam));
        if (request)
            ZnApplication::instance()->openFile(request->path);
    } else if (message == ZnDDEServer::kImageMessage) {
        GlobalFree(reinterpret_cast<HGLOBAL>(lParam));
    }
    return 0;
}
