/*
 * Puts a native dialog behind the window operations of a personalisation controller. run() creates
 * the dialog on the stack and keeps m_dialog pointing at it only while the modal loop lasts;
 * outside that time the setters do nothing and the readers answer an empty string. Control also
 * flows the other way: the dialog hands its start-up, OK, Cancel, Help, list and check box events
 * to the controller, which may call straight back to fill or read controls. The previews live from
 * onInitDialog() to onDestroy().
 */
#include "brush_editor/dialogs/brush_personalization_dialog.h"

#include "platform/w32/w32.h"
#include "services/shell/help.h"

#include <vector>

using namespace w32;
using kyString::IString;

namespace {

// The order is the index that setPreview() takes: 0 normal, 1 over, 2 pressed. It also matches the
// slots of m_previews, so the two arrays must change together.
constexpr int kPreviewIds[3] = {ZnWin32BrushPersonalizationDialog::kPreviewNormal,
                                ZnWin32BrushPersonalizationDialog::kPreviewOver,
                                ZnWin32BrushPersonalizationDialog::kPreviewPressed};

// Reads a list row of unknown length by asking for the length first. A bad index gives LB_ERR and
// so an empty string; a row of 4 characters gets a buffer of 5, the last one for the terminator.
IString listText(HWND list, LRESULT index)
{
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR)
        return IString();
    std::vector<char16_t> text(std::size_t(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return IString(text.data());
}

}  // namespace

// The controller

bool ZnWinBrushPersonalizationController::run()
{
    if (!m_owner)
        return false;
    ZnWin32BrushPersonalizationDialog dialog(this);
    m_dialog = &dialog;
    const INT_PTR end = dialog.runModal(MAKEINTRESOURCEW(ZnWin32BrushPersonalizationDialog::kTemplate), m_owner);
    // The dialog object dies when run() returns, so the pointer is cleared here and later calls
    // find null instead of a dangling address.
    m_dialog = nullptr;
    // A cancelled dialog and a failed start (-1) both come out as false.
    return end == IDOK;
}

void ZnWinBrushPersonalizationController::showHelp()
{
    if (kyHelp* help = kyHelp::instance())
        help->showTopic(IString(u"application help document"));
}

void ZnWinBrushPersonalizationController::setNameText(const IString& text)
{
    if (m_dialog)
        m_dialog->setItemText(ZnWin32BrushPersonalizationDialog::kNameEdit, text.c_str());
}

IString ZnWinBrushPersonalizationController::readNameText()
{
    return m_dialog ? m_dialog->getItemText(ZnWin32BrushPersonalizationDialog::kNameEdit, 1024) : IString();
}

void ZnWinBrushPersonalizationController::addIconName(const IString& name)
{
    if (m_dialog)
        SendMessageW(m_dialog->item(ZnWin32BrushPersonalizationDialog::kIconList), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(name.c_str()));
}

IString ZnWinBrushPersonalizationController::readSelectedIcon()
{
    if (!m_dialog)
        return IString();
    HWND list = m_dialog->item(ZnWin32BrushPersonalizationDialog::kIconList);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Row 0 stands for no icon of its own, so it gives the same empty string as no selection
    // (LB_ERR, -1). Only rows from 1 up give their text.
    return selected > 0 ? listText(list, selected) : IString();
}

void ZnWinBrushPersonalizationController::selectIcon(const IString& name)
{
    if (!m_dialog)
        return;
    HWND list = m_dialog->item(ZnWin32BrushPersonalizationDialog::kIconList);
    // A start of -1 searches the whole list from the top, and the match ignores case, so "leaf"
    // finds "Leaf".
    LRESULT found = name.isEmpty()
                        ? LB_ERR
                        : SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name.c_str()));
    // An empty or unknown name falls back to row 0. LB_SETCURSEL sends no LBN_SELCHANGE, so this
    // call does not reach updateIconPreview() through onCommand().
    SendMessageW(list, LB_SETCURSEL, found == LB_ERR ? 0 : WPARAM(found), 0);
}

void ZnWinBrushPersonalizationController::refreshSelectedIcon()
{
    if (!m_dialog)
        return;
    HWND list = m_dialog->item(ZnWin32BrushPersonalizationDialog::kIconList);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    // The text is copied out before the row is deleted, because the row is put back from this
    // copy. LB_INSERTSTRING takes an explicit index and does not sort, so the row keeps its place.
    const IString text = listText(list, selected);
    SendMessageW(list, LB_DELETESTRING, WPARAM(selected), 0);
    SendMessageW(list, LB_INSERTSTRING, WPARAM(selected), reinterpret_cast<LPARAM>(text.c_str()));
}

bool ZnWinBrushPersonalizationController::setPreview(int index, const IString& imageName, const IString& toolTip)
{
    // The slot is null until onInitDialog() has filled it and again after onDestroy(). The index
    // itself is not range-checked; callers pass 0 to 2.
    if (!m_dialog || !m_dialog->preview(index))
        return false;
    const bool loaded = m_dialog->preview(index)->load(imageName);
    // The tooltip is set even when the picture failed to load; the result reports the loading
    // alone.
    m_dialog->setItemToolTip(kPreviewIds[index], toolTip.c_str());
    return loaded;
}

bool ZnWinBrushPersonalizationController::setPreviewNormal(const IString& imageName, const IString& toolTip)
{
    return setPreview(0, imageName, toolTip);
}

bool ZnWinBrushPersonalizationController::setPreviewOver(const IString& imageName, const IString& toolTip)
{
    return setPreview(1, imageName, toolTip);
}

bool ZnWinBrushPersonalizationController::setPreviewPressed(const IString& imageName, const IString& toolTip)
{
    return setPreview(2, imageName, toolTip);
}

void ZnWinBrushPersonalizationController::enableOk(bool on)
{
    if (m_dialog)
        m_dialog->enableItem(IDOK, on);
}

void ZnWinBrushPersonalizationController::enableIconList(bool on)
{
    if (m_dialog)
        m_dialog->enableItem(ZnWin32BrushPersonalizationDialog::kIconList, on);
}

void ZnWinBrushPersonalizationController::enableTextureOption(bool on)
{
    if (m_dialog)
        m_dialog->enableItem(ZnWin32BrushPersonalizationDialog::kTextureOption, on);
}

void ZnWinBrushPersonalizationController::setTextureOptionChecked(bool on)
{
    if (m_dialog)
        m_dialog->setItemChecked(ZnWin32BrushPersonalizationDialog::kTextureOption, on);
}

// The dialog

int ZnWin32BrushPersonalizationDialog::onInitDialog()
{
    // The previews must be attached before initDialog() runs, since the controller may set
    // pictures from there and setPreview() refuses an empty slot.
    for (int i = 0; i < 3; ++i) {
        m_previews[i] = std::make_unique<ZnWin32MediaTypeImage>();
        m_previews[i]->attachToDialogItem(m_hwnd, kPreviewIds[i]);
    }
    if (m_controller)
        m_controller->initDialog();
    SetFocus(item(kNameEdit));
    // Zero is the WM_INITDIALOG answer for a dialog that has placed the focus itself; otherwise
    // Windows would move it to the default control.
    return 0;
}

int ZnWin32BrushPersonalizationDialog::onCommand(int notification, int controlId)
{
    switch (controlId) {
    case IDOK:
        // The controller can refuse OK: the dialog then stays open, yet the command still counts
        // as handled. Without a controller, OK simply closes.
        if (!m_controller || m_controller->acceptDialog())
            EndDialog(m_hwnd, IDOK);
        return 1;
    case IDCANCEL:
        if (m_controller)
            m_controller->markCancelled();
        EndDialog(m_hwnd, IDCANCEL);
        return 1;
    case kHelp:
        if (m_controller)
            m_controller->showHelp();
        return 1;
    case kIconList:
        // A list box may send other notifications too, such as focus changes; those are left
        // unhandled.
        if (notification != LBN_SELCHANGE || !m_controller)
            return 0;
        m_controller->updateIconPreview();
        return 1;
    case kTextureOption:
        if (notification != BN_CLICKED || !m_controller)
            return 0;
        m_controller->setUseTextureAsIcon(isItemChecked(kTextureOption));
        return 1;
    default:
        return 0;
    }
}

void ZnWin32BrushPersonalizationDialog::onDestroy()
{
    for (auto& preview : m_previews) {
        // The handle is forgotten while the preview object still exists to supply it; only then is
        // the object destroyed.
        if (preview && preview->handle())
            ZnWin32Window::forgetHandle(preview->handle());
        preview.reset();
    }
}
