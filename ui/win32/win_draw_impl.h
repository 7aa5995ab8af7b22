#pragma once
// The back buffer of a toolkit window: a 32-bit bottom-up DIB that the
// layout items draw into as a toolkit image, put on the screen with a blit
// or, for layered windows, with per-pixel or constant alpha.

#include "foundation/core/reference_count.h"
#include "platform/w32/core/types.h"
#include "platform/w32/gdi/gdi_types.h"

#include <memory>

class kyWinDIB;

namespace kyUI {

class Image;

class IWinDrawImpl {
public:
    virtual ~IWinDrawImpl();
    virtual int draw(w32::HWND hwnd, w32::HDC dc, const w32::RECT& rect, bool perPixelAlpha, bool layered) = 0;
    // True when the image was made anew (its old pixels are gone).
    virtual bool resize(w32::HWND hwnd) = 0;
    virtual int setAlpha(int alpha) = 0;
    virtual w32::HDC memoryDC() { return nullptr; }

    Image* image() const { return m_image.get(); }

protected:
    ky::RefPtr<Image> m_image;
};

class WinDibDrawImpl : public IWinDrawImpl {
public:
    WinDibDrawImpl();
    ~WinDibDrawImpl() override;

    int draw(w32::HWND hwnd, w32::HDC dc, const w32::RECT& rect, bool perPixelAlpha, bool layered) override;
    bool resize(w32::HWND hwnd) override;
    // Above 0 taken modulo 255 with 0 read as 254, so 255 never arrives.
    int setAlpha(int alpha) override;
    w32::HDC memoryDC() override;

    int alpha() const { return m_alpha; }
    kyWinDIB* dib() const { return m_dib.get(); }

private:
    void releaseMemoryDC();

    std::unique_ptr<kyWinDIB> m_dib;
    w32::HDC m_memoryDC = nullptr;
    w32::HGDIOBJ m_previousBitmap = nullptr;
    int m_alpha = 254;
    bool m_alphaChanged = true;
};

}  // namespace kyUI
