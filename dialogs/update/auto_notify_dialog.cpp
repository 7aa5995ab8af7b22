#include "dialogs/update/auto_notify_dialog.h"

#include "brushes/library/localized_text.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

namespace {

const int kTemplate = 5500;
const int kPicture = 5501;
const int kCheckBox = 5502;
const int kOk = 5503;
const w32::POINT kCheckBoxOrigin{92, 393};

kyWinResourceManager* winResources() { return dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()); }

w32::SIZE sizeOf(const w32::RECT& rect) { return w32::SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

ZnAutoNotifyLayout autoNotifyLayout(int pictureWidth, int pictureHeight, int baseUnitX, int baseUnitY,
                                    w32::SIZE okButton)
{
    const int mx = 3 * baseUnitX / 4;
    const int my = 3 * baseUnitY / 8;
    ZnAutoNotifyLayout layout{};
    layout.client = w32::SIZE{pictureWidth, pictureHeight + okButton.cy + 2 * my};
    layout.picture = w32::RECT{0, 0, pictureWidth, pictureHeight};
    layout.okButton = w32::POINT{(pictureWidth - 2 * mx) / 2 + mx - okButton.cx / 2, pictureHeight + my};
    layout.checkBox = kCheckBoxOrigin;
    return layout;
}

ZnAutoNotifyController*& ZnAutoNotifyController::currentSlot()
{
    static ZnAutoNotifyController* running = nullptr;
    return running;
}

ZnAutoNotifyController* ZnAutoNotifyController::current() { return currentSlot(); }

bool ZnAutoNotifyController::runAsCurrent(w32::HWND parent)
{
    currentSlot() = this;
    const bool accepted = run(parent);
    currentSlot() = nullptr;
    return accepted;
}

ZnWin32AutoNotifyDialog::ZnWin32AutoNotifyDialog(ZnUpdateOptInPort& optIn) : m_optIn(optIn)
{
    if (kyWinResourceManager* resources = winResources())
        m_picture = resources->loadGdiplusImage(u"AutoNotification_Purchased.jpg");
}

ZnWin32AutoNotifyDialog::~ZnWin32AutoNotifyDialog() { delete m_picture; }

int ZnWin32AutoNotifyDialog::onInitDialog()
{
    kyString::IString caption;
    caption.format(localizedText(u"%S Automatic Update Notification").c_str(), m_optIn.productName().c_str());
    setTitle(caption.c_str());
    layOut();
    setItemChecked(kCheckBox, m_optIn.wantsUpdateNotification());
    return 1;
}

void ZnWin32AutoNotifyDialog::layOut()
{
    w32::RECT picture{};
    w32::RECT ok{};
    w32::RECT checkBox{};
    itemRect(item(kPicture), picture);
    itemRect(item(kOk), ok);
    itemRect(item(kCheckBox), checkBox);
    // Without its picture the dialog keeps the template's picture area, so
    // the check box and OK still have their places.
    w32::SIZE pictureSize = sizeOf(picture);
    if (m_picture)
        pictureSize = w32::SIZE{static_cast<int>(m_picture->GetWidth()), static_cast<int>(m_picture->GetHeight())};
    const w32::LONG baseUnits = w32::GetDialogBaseUnits();
    const ZnAutoNotifyLayout layout =
        autoNotifyLayout(pictureSize.cx, pictureSize.cy, w32::LOWORD(baseUnits), w32::HIWORD(baseUnits), sizeOf(ok));
    setClientSizeCentred(layout.client.cx, layout.client.cy);
    moveItemRect(item(kPicture), layout.picture, true);
    moveItemTo(item(kOk), layout.okButton.x, layout.okButton.y, true);
    moveItemTo(item(kCheckBox), layout.checkBox.x, layout.checkBox.y, true);
}

int ZnWin32AutoNotifyDialog::onCommand(int, int controlId)
{
    if (controlId == kOk) {
        m_optIn.storeAnswer(isItemChecked(kCheckBox));
        w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    }
    if (controlId == w32::IDCANCEL) {
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    }
    return 0;
}

int ZnWin32AutoNotifyDialog::onClose()
{
    w32::EndDialog(m_hwnd, w32::IDCANCEL);
    return 1;
}

int ZnWin32AutoNotifyDialog::onDrawItem(w32::DRAWITEMSTRUCT* item)
{
    if (item->CtlID != kPicture || !m_picture)
        return 0;
    drawImageCentred(item, m_picture);
    return 1;
}

bool ZnWinAutoNotifyController::run(w32::HWND parent)
{
    return m_dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), parent) == w32::IDOK;
}

void ZnWinAutoNotifyController::close() { w32::EndDialog(m_dialog.hwnd(), w32::IDOK); }

bool runAutoNotify(w32::HWND parent, ZnUpdateOptInPort& optIn)
{
    ZnWinAutoNotifyController controller(optIn);
    return controller.runAsCurrent(parent);
}
