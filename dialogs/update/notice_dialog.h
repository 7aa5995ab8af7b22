#pragma once
// The update monitor's modal notices (templates 5551 to 5554): each shows
// its texts and ends with the id of the pressed button, or 3 when it is
// closed.
#include "windows/dialog/win32_dialog.h"

class ZnWin32NoticeDialog : public ZnWin32Dialog {
public:
    static const int kClosed = 3;

    int onCommand(int notification, int controlId) override;
    int onClose() override;

    // The notice that runs, or null.
    static ZnWin32NoticeDialog* current();
};

// Runs the notice modally over the parent: the pressed button's id, 3 when
// closed, -1 when the template is missing.
int runNoticeDialog(int templateId, w32::HWND parent);
