/*
 * Ends a modal notice with the clicked button's id, or with kClosed, and keeps the running notice
 * in one static pointer that runNoticeDialog sets around the modal loop.
 */
#include "dialogs/update/notice_dialog.h"

#include "platform/w32/w32.h"

namespace {

ZnWin32NoticeDialog*& running()
{
    static ZnWin32NoticeDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

int ZnWin32NoticeDialog::onCommand(int notification, int controlId)
{
    if (notification != w32::BN_CLICKED || controlId <= 0)
        return 0;
    w32::EndDialog(m_hwnd, controlId);
    return 1;
}

int ZnWin32NoticeDialog::onClose()
{
    w32::EndDialog(m_hwnd, kClosed);
    return 1;
}

ZnWin32NoticeDialog* ZnWin32NoticeDialog::current() { return running(); }

int runNoticeDialog(int templateId, w32::HWND parent)
{
    ZnWin32NoticeDialog dialog;
    // The previous pointer is put back afterwards, so a notice opened from inside another leaves
    // the outer one current.
    ZnWin32NoticeDialog* outer = running();
    running() = &dialog;
    const w32::INT_PTR result = dialog.runModal(w32::MAKEINTRESOURCEW(templateId), parent);
    running() = outer;
    return static_cast<int>(result);
}
