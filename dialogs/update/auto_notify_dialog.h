#pragma once
// The update notification opt-in (template 5500): the picture fills the top
// of the dialog, the check box sits on the picture's blank panel and OK is
// centred below it. OK stores the box's state and that the opt-in was seen;
// Escape and the close box end the dialog with IDCANCEL and store nothing.
// While the dialog runs its controller is the current one.
#include "dialogs/update/update_opt_in_port.h"
#include "platform/gdiplus/gdiplus.h"
#include "windows/dialog/win32_dialog.h"

// Where the dialog's parts go, in client pixels.
struct ZnAutoNotifyLayout {
    w32::SIZE client;
    w32::RECT picture;
    w32::POINT okButton;
    w32::POINT checkBox;
};

// The layout for a picture of width x height, the dialog base units and
// the OK button's size: margins of 3 dialog units on each side of the
// button row.
ZnAutoNotifyLayout autoNotifyLayout(int pictureWidth, int pictureHeight, int baseUnitX, int baseUnitY,
                                    w32::SIZE okButton);

class ZnAutoNotifyController {
public:
    virtual ~ZnAutoNotifyController() = default;
    // True when the dialog ended with OK.
    virtual bool run(w32::HWND parent) = 0;
    virtual void close() = 0;

    bool runAsCurrent(w32::HWND parent);
    static ZnAutoNotifyController* current();

private:
    static ZnAutoNotifyController*& currentSlot();
};

class ZnWin32AutoNotifyDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32AutoNotifyDialog(ZnUpdateOptInPort& optIn);
    ~ZnWin32AutoNotifyDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onClose() override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;

private:
    void layOut();

    ZnUpdateOptInPort& m_optIn;
    Gdiplus::Bitmap* m_picture = nullptr;
};

class ZnWinAutoNotifyController : public ZnAutoNotifyController {
public:
    explicit ZnWinAutoNotifyController(ZnUpdateOptInPort& optIn) : m_dialog(optIn) {}
    bool run(w32::HWND parent) override;
    // Ends the dialog with IDOK.
    void close() override;

    ZnWin32AutoNotifyDialog& dialog() { return m_dialog; }

private:
    ZnWin32AutoNotifyDialog m_dialog;
};

// Makes the controller, runs it as the current one and drops it; true when
// the user pressed OK.
bool runAutoNotify(w32::HWND parent, ZnUpdateOptInPort& optIn);
