#pragma once
// ZnWin32DibWindow: a program window that draws into an off-screen 32-bit
// DIB of its client size and copies it to the screen when painted.

#include "windows/window/win32_window.h"

#include <memory>

class kyWinDIB;

class ZnWin32DibWindow : public ZnWin32Window {
public:
    ZnWin32DibWindow();
    ~ZnWin32DibWindow() override;

    void onCreated() override;
    void onPaint() override;

    kyWinDIB* dib() const { return m_dib.get(); }

protected:
    std::unique_ptr<kyWinDIB> m_dib;
};
