#include "app/program/sketch_window.h"

#include "app/application/application.h"
#include "app/startup/dde_server.h"
#include "platform/w32/w32.h"
#include "services/win_dib.h"

#include <algorithm>
#include <cstdint>

using namespace w32;

void ZnSketchCanvasArea::onCreated()
{
    ZnWin32DibWindow::onCreated();
    fill();
}

void ZnSketchCanvasArea::resize(int parentWidth, int parentHeight)
{
    const int width = std::max(parentWidth, 1);
    const int height = std::max(parentHeight, 1);
    MoveWindow(m_hwnd, 0, 0, width, height, TRUE);
    if (m_dib && m_dib->width() == width && m_dib->height() == height)
        return;
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, width, height, &bits);
    fill();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ZnSketchCanvasArea::fill()
{
    if (!m_dib || !m_dib->bits())
        return;
    auto* pixels = static_cast<std::uint32_t*>(m_dib->bits());
    std::fill(pixels, pixels + static_cast<std::size_t>(m_dib->width()) * m_dib->height(), kCanvasColor);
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

    RECT client{};
    GetClientRect(m_hwnd, &client);
    m_canvas = std::make_unique<ZnSketchCanvasArea>();
    m_canvas->registerClass(ZnSketchCanvasArea::kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr,
                            CS_DBLCLKS);
    if (!m_canvas->createWindow(ZnSketchCanvasArea::kClassName, u"", nullptr, WS_CHILD | WS_VISIBLE, 0, m_hwnd, 0, 0,
                                std::max<int>(client.right - client.left, 1),
                                std::max<int>(client.bottom - client.top, 1)))
        return false;

    ShowWindow(m_hwnd, SW_SHOW);
    UpdateWindow(m_hwnd);
    return true;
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
