#pragma once
// The about box: product name, version, build and the copyright text over
// the banner picture. With "QMP_DRX_TEST" set, closing it raises an
// access-violation exception nothing catches, to try the crash reporter.
#include "platform/gdiplus/gdiplus.h"
#include "windows/dialog/win32_dialog.h"

class ZnWin32AboutBoxDialog : public ZnWin32Dialog {
public:
    ZnWin32AboutBoxDialog();
    ~ZnWin32AboutBoxDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onClose() override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;

private:
    Gdiplus::Bitmap* m_banner = nullptr;
};

class ZnWinAboutBoxController {
public:
    // True when the box ended with a non-zero result.
    bool run(w32::HWND parent);
    void close();
    void setEnabled(bool enabled);

    ZnWin32AboutBoxDialog& dialog() { return m_dialog; }
    // The box that runs, or null.
    static ZnWinAboutBoxController* current();

private:
    ZnWin32AboutBoxDialog m_dialog;
};

void showAboutBox(w32::HWND parent);
