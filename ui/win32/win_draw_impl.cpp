#include "ui/win32/win_draw_impl.h"

#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"
#include "ui/image.h"
#include "ui/win32/layered_windows.h"

namespace kyUI {

IWinDrawImpl::~IWinDrawImpl() = default;

WinDibDrawImpl::WinDibDrawImpl() = default;

WinDibDrawImpl::~WinDibDrawImpl()
{
    releaseMemoryDC();
    m_image.reset();
    m_dib.reset();
}

void WinDibDrawImpl::releaseMemoryDC()
{
    if (!m_memoryDC)
        return;
    w32::SelectObject(m_memoryDC, m_previousBitmap);
    w32::DeleteDC(m_memoryDC);
    m_memoryDC = nullptr;
    m_previousBitmap = nullptr;
}

bool WinDibDrawImpl::resize(w32::HWND hwnd)
{
    w32::RECT r{};
    w32::GetWindowRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (m_dib && m_dib->width() == width && m_dib->height() == height)
        return false;
    releaseMemoryDC();
    m_image.reset();
    m_dib.reset();
    void* bits = nullptr;
    m_dib.reset(new kyWinDIB(32, width, height, &bits));
    if (bits)
        m_image = Image::createImage(width, height, bits);
    memoryDC();
    return true;
}

w32::HDC WinDibDrawImpl::memoryDC()
{
    if (!m_memoryDC && m_dib && m_dib->bitmap()) {
        m_memoryDC = w32::CreateCompatibleDC(nullptr);
        m_previousBitmap = w32::SelectObject(m_memoryDC, m_dib->bitmap());
    }
    return m_memoryDC;
}

int WinDibDrawImpl::setAlpha(int alpha)
{
    if (alpha > 0) {
        alpha %= 255;
        if (alpha == 0)
            alpha = 254;
    }
    if (alpha != m_alpha) {
        m_alpha = alpha;
        m_alphaChanged = true;
    }
    return m_alpha;
}

int WinDibDrawImpl::draw(w32::HWND hwnd, w32::HDC dc, const w32::RECT& rect, bool perPixelAlpha, bool layered)
{
    if (!m_dib || !memoryDC())
        return 0;
    if (layered && perPixelAlpha) {
        w32::RECT window{};
        w32::GetWindowRect(hwnd, &window);
        const w32::POINT position{window.left, window.top};
        const w32::SIZE size{window.right - window.left, window.bottom - window.top};
        const w32::POINT source{0, 0};
        w32::BLENDFUNCTION blend{};
        blend.BlendOp = w32::AC_SRC_OVER;
        blend.SourceConstantAlpha = static_cast<w32::BYTE>(m_alpha);
        blend.AlphaFormat = w32::AC_SRC_ALPHA;
        w32::UpdateLayeredWindow(hwnd, dc, &position, &size, m_memoryDC, &source, 0, &blend, w32::ULW_ALPHA);
        m_alphaChanged = false;
        return static_cast<int>(w32::GetLastError());
    }
    if (layered && m_alphaChanged) {
        m_alphaChanged = false;
        applyLayeredAlpha(hwnd, m_alpha);
    }
    m_dib->drawRect(m_memoryDC, rect.left, rect.top, rect.right, rect.bottom);
    // Reading one pixel flushes pending drawing on the memory DC.
    w32::GetPixel(m_memoryDC, 0, 0);
    w32::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_memoryDC, rect.left,
                rect.top, w32::SRCCOPY);
    return static_cast<int>(w32::GetLastError());
}

}  // namespace kyUI
