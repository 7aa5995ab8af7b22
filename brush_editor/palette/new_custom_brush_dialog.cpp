/*
 * Asks what a new brush is to be made from and hands back the answer without touching the brush
 * library. The caller's copy flag and kind preset the radio buttons; OK turns the checked button
 * back into them, while Browse asks for a file and ends the dialog with its own code. The
 * controller copies the answers out for those two ends only, so a Cancel leaves the caller's
 * values unchanged.
 */
#include "brush_editor/palette/new_custom_brush_dialog.h"

#include "brush_editor/palette/brush_persistence_handler.h"
#include "platform/w32/w32.h"

#include <memory>

namespace {

// Both lookups walk the same table. A new row needs a button id between kFirstRadio and
// kCopyCurrentRadio, the range in which buttons are checked and read.
struct KindRadio {
    int radio;
    int kind;
};
// Brush, smear, marker, soft eraser, smudge, synthetic paint, clearmix.
constexpr KindRadio kKindRadios[] = {{1000, 2}, {1001, 5}, {1002, 4}, {1003, 9}, {1004, 20}, {1005, 21}, {1006, 22}};

}  // namespace

int ZnWin32NewCustomBrushDialog::radioForKind(int kind)
{
    for (const KindRadio& entry : kKindRadios)
        if (entry.kind == kind)
            return entry.radio;
    // A kind outside the table, such as the initial 0, checks the copy button.
    return kCopyCurrentRadio;
}

int ZnWin32NewCustomBrushDialog::kindForRadio(int radio)
{
    for (const KindRadio& entry : kKindRadios)
        if (entry.radio == radio)
            return entry.kind;
    return -1;
}

int ZnWin32NewCustomBrushDialog::onInitDialog()
{
    checkRadioButton(kFirstRadio, kCopyCurrentRadio, m_copyCurrent ? kCopyCurrentRadio : radioForKind(m_kind));
    return 1;
}

int ZnWin32NewCustomBrushDialog::onCommand(int, int controlId)
{
    switch (controlId) {
    case w32::IDOK: {
        const int kind = kindForRadio(firstCheckedButton(kFirstRadio, kCopyCurrentRadio));
        // The copy button gives -1, which sets the flag and keeps the earlier kind; button 1004
        // gives kind 20 and clears the flag.
        m_copyCurrent = kind < 0;
        if (kind >= 0)
            m_kind = kind;
        w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    }
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    case kBrowse:
        browse();
        return 1;
    default:
        return 0;
    }
}

void ZnWin32NewCustomBrushDialog::browse()
{
    ZnBrushFileQuestion question;
    question.owner = m_hwnd;
    question.filter =
        kyString::IString(u"Brush Files (*.zip, *.xml)|*.zip;*.xml|ZIP Files (*.zip)|*.zip|XML Files (*.xml)|*.xml||");
    question.filterIndex = 1;
    kyString::IString chosen;
    // A cancelled chooser leads back to the New Brush dialog, which is still open.
    if (!runBrushFileDialog(question, chosen))
        return;
    m_path = chosen;
    // The radio buttons are not read on this way out, so the copy flag and the kind come back as
    // they were preset.
    w32::EndDialog(m_hwnd, kBrowse);
}

bool ZnWinNewCustomBrushController::run(w32::HWND owner, bool& copyCurrent, int& kind, kyString::IString& path)
{
    if (!owner)
        return false;
    ZnWin32NewCustomBrushDialog dialog;
    dialog.setCopyCurrent(copyCurrent);
    dialog.setKind(kind);
    const w32::INT_PTR end = dialog.runModal(w32::MAKEINTRESOURCEW(ZnWin32NewCustomBrushDialog::kTemplate), owner);
    // A dialog that could not be made (-1) was never seen: that is no
    // answer, or the current brush would be copied unasked.
    if (end != w32::IDOK && end != ZnWin32NewCustomBrushDialog::kBrowse)
        return false;
    copyCurrent = dialog.copyCurrent();
    kind = dialog.kind();
    path = dialog.path();
    return true;
}

bool runNewCustomBrushDialog(w32::HWND owner, bool& copyCurrent, int& kind, kyString::IString& path)
{
    std::unique_ptr<ZnNewCustomBrushController> controller(new ZnWinNewCustomBrushController);
    return controller->run(owner, copyCurrent, kind, path);
}
