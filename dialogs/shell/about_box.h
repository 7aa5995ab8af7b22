#pragma once
// The about box: product name, version, build and the copyright text over
// the banner picture. With "QMP_DRX_TEST" set, closing it raises an
// access-violation exception nothing catches, to try the crash reporter.
#include "foundation/strings/istring.h"
#include "platform/gdiplus/gdiplus.h"
#include "windows/dialog/win32_dialog.h"

// What the box says of the product; the program fills it from its version.
struct ZnAboutBoxFacts {
    kyString::IString companyName;
    kyString::IString productName;
    kyString::IString version;
    kyString::IString buildDate;
    kyString::IString buildNumber;
};

class ZnWin32AboutBoxDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32AboutBoxDialog(const ZnAboutBoxFacts& facts);
    ~ZnWin32AboutBoxDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onClose() override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;

private:
    ZnAboutBoxFacts m_facts;
    Gdiplus::Bitmap* m_banner = nullptr;
};

class ZnWinAboutBoxController {
public:
    explicit ZnWinAboutBoxController(const ZnAboutBoxFacts& facts) : m_dialog(facts) {}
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

void showAboutBox(w32::HWND parent, const ZnAboutBoxFacts& facts);
