/*
 * Runs a resizable modal dialog that adjusts image colours with sliders, number fields and a live
 * preview. Input on a slider or field becomes a value number and goes to the controller's
 * setValue; values come back through showValue, which sets both controls and renders the preview
 * again. The preview's renderer holds the controller, whose check box queries read the dialog's
 * items directly. Layout works by differences: onSize compares the new client size with the last
 * one, so the template's size must be recorded before the stored size is restored. Size and place
 * are written to preferences as the window changes, not when it closes.
 */
#include "dialogs/image/win_image_color_controller.h"

#include "dialogs/image/size_units.h"
#include "dialogs/image/unit_fields.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"

#include <algorithm>

namespace {

constexpr int kRightHandedTemplate = 7700;
constexpr int kLeftHandedTemplate = 7001;
// The mode is added to this id: mode 2 takes template 7727.
constexpr int kFirstPage = 7725;
constexpr int kApplyToGrey = 7740;
constexpr int kApply = 7741;
constexpr int kReset = 7742;
constexpr int kPreviewArea = 7743;
constexpr int kPreviewBox = 7744;
constexpr int kShowAll = 7745;
constexpr int kPagePlace = 7724;
// The controls that follow the dialog's corner.
constexpr int kMovingControls[] = {w32::IDOK, w32::IDCANCEL, kReset, kApply, kPreviewBox, kShowAll, kApplyToGrey};

// Slider and field of each value.
constexpr int kSliders[ZnImageColorController::kValueCount] = {7704, 7707, 7710, 7713, 7716, 7734, 7735, 7736};
// Both tables are indexed by value number and must stay in step. The last three fields run against
// the sliders: slider 7734 belongs to field 7739 and slider 7736 to field 7737.
constexpr int kFields[ZnImageColorController::kValueCount] = {7705, 7708, 7711, 7714, 7717, 7739, 7738, 7737};

const char16_t* const kTitles[3] = {u"Brightness/Contrast", u"Hue/Saturation", u"Color Balance"};

// Marks a preference that was never written; isNothing wants both coordinates to match, so a point
// with just one of them at 32767 still counts as stored.
constexpr w32::POINT kNothingStored{32767, 32767};

// The pointer leads to the preference's own value: onMove writes the new place through it.
w32::POINT* storedPosition()
{
    return kyUserPreferencePoint::registerOrGet(u"Image Color Editor Position", kNothingStored);
}

w32::POINT* storedSize() { return kyUserPreferencePoint::registerOrGet(u"Image Color Editor Size", kNothingStored); }

bool isNothing(const w32::POINT& point) { return point.x == kNothingStored.x && point.y == kNothingStored.y; }

// Gives -1 for an id outside the table, which callers take as a control that carries no value.
int valueOfControl(const int (&ids)[ZnImageColorController::kValueCount], int id)
{
    for (int value = 0; value < ZnImageColorController::kValueCount; ++value)
        if (ids[value] == id)
            return value;
    return -1;
}

}  // namespace

// The preview

ZnWin32ImageColorPreview::ZnWin32ImageColorPreview(const ZnImageColorController* controller)
    : ZnWin32PaintCoreWindow(1, 1), m_controller(controller)
{}

ZnWin32ImageColorPreview::~ZnWin32ImageColorPreview() { m_renderer.reset(); }

void ZnWin32ImageColorPreview::initialize()
{
    ZnWin32PaintCoreWindow::initialize();
    // Made after the base class has initialised, since it takes the view size and the stack index
    // from it.
    m_renderer = std::make_unique<ZnImageColorPreviewRenderer>(viewWidth(), viewHeight(), stackIndex(), m_controller);
}

void ZnWin32ImageColorPreview::onPaint()
{
    // A paint that arrives while the renderer is updating is dropped; refresh redraws the window
    // itself once the update is done.
    if (m_rendering)
        return;
    ZnWin32PaintCoreWindow::onPaint();
    if (m_showAgain && w32::IsWindowVisible(m_hwnd)) {
        // Lowered before the window is invalidated, so the extra paint happens once and does not
        // ask for another. A hidden window keeps the flag for a later paint.
        m_showAgain = false;
        w32::InvalidateRect(m_hwnd, nullptr, w32::FALSE);
    }
}

void ZnWin32ImageColorPreview::onSize(int width, int height)
{
    // Sizes that arrive before initialize have no renderer to go to.
    if (!m_renderer)
        return;
    m_viewWidth = width;
    m_viewHeight = height;
    m_renderer->resize(width, height);
    // The preview stack's canvas follows the window, so the whole picture
    // shows; the view takes it at its new size, so that the first picture
    // already fills every row.
    if (paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetLayerStack(stackIndex()))
        stack->SetCanvasBox(ilTile(0, 0, 0, std::max(width, 1), std::max(height, 1), 1), 0);
    resizeView();
    m_showAgain = true;
    refresh();
}

void ZnWin32ImageColorPreview::refresh()
{
    if (!m_renderer)
        return;
    // The flag covers just the update. It must be down before RedrawWindow below, because
    // RDW_UPDATENOW paints before returning and onPaint would otherwise skip that picture.
    m_rendering = true;
    m_renderer->update();
    m_rendering = false;
    redrawStack();
    w32::RedrawWindow(m_hwnd, nullptr, nullptr, w32::RDW_INVALIDATE | w32::RDW_UPDATENOW);
}

void ZnWin32ImageColorPreview::rebuildSource()
{
    if (m_renderer)
        m_renderer->buildSource();
}

// The dialog

ZnWin32ImageColorDialog::ZnWin32ImageColorDialog(ZnWinImageColorController* controller, int templateId)
    : m_template(templateId), m_controller(controller)
{}

ZnWin32ImageColorDialog::~ZnWin32ImageColorDialog()
{
    // The preview goes first: its window is an item of this dialog.
    m_preview.reset();
}

int ZnWin32ImageColorDialog::onInitDialog()
{
    if (!m_controller)
        return 0;
    m_preview = std::make_unique<ZnWin32ImageColorPreview>(m_controller);
    m_preview->attachToDialogItem(m_hwnd, kPreviewArea);
    const int mode = std::clamp(m_controller->mode(), 0, 2);
    m_page.createChild(this, w32::MAKEINTRESOURCEW(kFirstPage + mode));
    setTitle(image_dialog_units::localized(kTitles[mode]).c_str());
    if (mode == ZnImageColorController::kColorBalance)
        enableItem(kApplyToGrey, true);
    else
        showItem(kApplyToGrey, true);
    w32::RECT place{};
    if (itemRect(item(kPagePlace), place))
        moveItemTo(m_page.hwnd(), place.left, place.top, false);
    w32::ShowWindow(m_page.hwnd(), w32::SW_SHOW);
    setItemChecked(kPreviewBox, true);
    setItemChecked(kShowAll, true);
    w32::RECT client{};
    w32::GetClientRect(m_hwnd, &client);
    // Records the template's client size before restoreSize changes it. Until then both members
    // are 0 and onSize returns at once; afterwards the resize moves the controls by the difference
    // from the template.
    m_clientWidth = client.right - client.left;
    m_clientHeight = client.bottom - client.top;
    restoreSize();
    // Placed after the size is final, since centring and the title bar check use the window's
    // current width and height.
    restorePosition();
    m_controller->initialise();
    return 1;
}

void ZnWin32ImageColorDialog::restoreSize()
{
    w32::RECT frame{}, client{};
    w32::GetWindowRect(m_hwnd, &frame);
    w32::GetClientRect(m_hwnd, &client);
    int width = 0, height = 0;
    const w32::POINT stored = *storedSize();
    if (isNothing(stored)) {
        w32::RECT parentClient{};
        w32::GetClientRect(parent(), &parentClient);
        width = (parentClient.right - parentClient.left) / 2;
        height = (parentClient.bottom - parentClient.top) / 2;
    } else {
        // The stored size is that of the client area, so the frame is added: a stored width of 700
        // with a 616 wide window around a 600 wide client gives 716.
        width = stored.x + (frame.right - frame.left) - (client.right - client.left);
        height = stored.y + (frame.bottom - frame.top) - (client.bottom - client.top);
    }
    w32::SetWindowPos(m_hwnd, nullptr, 0, 0, width, height,
                      w32::SWP_NOMOVE | w32::SWP_NOZORDER | w32::SWP_NOREDRAW | w32::SWP_NOACTIVATE);
}

void ZnWin32ImageColorDialog::restorePosition()
{
    w32::RECT frame{};
    w32::GetWindowRect(m_hwnd, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const w32::POINT stored = *storedPosition();
    w32::RECT proposed{stored.x, stored.y, stored.x + width, stored.y + height};
    // A stored place is dropped when the title bar would be off the screen, for instance after a
    // monitor was removed; the dialog is then centred on its parent.
    if (isNothing(stored) || !isTitleBarOnScreen(&proposed)) {
        w32::RECT parentClient{};
        w32::GetClientRect(parent(), &parentClient);
        // A 700 wide dialog over a 1200 wide client starts at 250. A dialog larger than the parent
        // gets 0, the parent's own corner, rather than a negative offset.
        w32::POINT corner{std::max(0, int(parentClient.right - parentClient.left - width) / 2),
                          std::max(0, int(parentClient.bottom - parentClient.top - height) / 2)};
        w32::ClientToScreen(parent(), &corner);
        proposed = {corner.x, corner.y, corner.x + width, corner.y + height};
    }
    w32::SetWindowPos(m_hwnd, nullptr, proposed.left, proposed.top, 0, 0,
                      w32::SWP_NOSIZE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
}

void ZnWin32ImageColorDialog::onSize(int width, int height)
{
    if (m_clientWidth == 0 && m_clientHeight == 0)
        return;
    const int dx = width - m_clientWidth, dy = height - m_clientHeight;
    const int count = int(sizeof(kMovingControls) / sizeof(kMovingControls[0]));
    // With the controls on the left they follow just the bottom edge. Otherwise they and the
    // slider page also move with the right edge, and in both layouts the preview takes up the
    // growth.
    if (m_template == kLeftHandedTemplate) {
        offsetItems(count, kMovingControls, 0, dy, false);
    } else {
        w32::RECT pageRect{};
        if (itemRect(m_page.hwnd(), pageRect))
            moveItemTo(m_page.hwnd(), pageRect.left + dx, pageRect.top, false);
        offsetItems(count, kMovingControls, dx, dy, false);
    }
    w32::RECT previewRect{};
    const w32::HWND previewItem = item(kPreviewArea);
    if (itemRect(previewItem, previewRect))
        w32::MoveWindow(previewItem, previewRect.left, previewRect.top, previewRect.right - previewRect.left + dx,
                        previewRect.bottom - previewRect.top + dy, w32::FALSE);
    // The new size becomes the base for the next difference; leaving it out would apply the same
    // movement again at the next resize.
    m_clientWidth = width;
    m_clientHeight = height;
    *storedSize() = w32::POINT{width, height};
    // The controls' side is drawn again.
    if (itemRect(previewItem, previewRect)) {
        // The strip beside the preview, measured after the preview was resized. The items were
        // moved without redrawing, so their old images are erased here.
        const w32::RECT side = m_template == kLeftHandedTemplate ? w32::RECT{0, 0, previewRect.left, height}
                                                                 : w32::RECT{previewRect.right, 0, width, height};
        w32::InvalidateRect(m_hwnd, &side, w32::TRUE);
    }
}

void ZnWin32ImageColorDialog::onMove(int, int)
{
    w32::RECT frame{};
    if (w32::GetWindowRect(m_hwnd, &frame))
        *storedPosition() = w32::POINT{frame.left, frame.top};
}

void ZnWin32ImageColorDialog::onGetMinMaxInfo(void* record)
{
    auto* info = static_cast<w32::MINMAXINFO*>(record);
    if (!info)
        return;
    // These limits are for the whole window, frame included. On a 1920 by 1080 screen the largest
    // size is 1280 by 720.
    info->ptMinTrackSize = w32::POINT{560, 330};
    info->ptMaxTrackSize =
        w32::POINT{w32::GetSystemMetrics(w32::SM_CXSCREEN) * 2 / 3, w32::GetSystemMetrics(w32::SM_CYSCREEN) * 2 / 3};
}

int ZnWin32ImageColorDialog::onCommand(int notification, int controlId)
{
    if (!m_controller)
        return 0;
    switch (controlId) {
    case w32::IDOK:
        if (m_controller->onOK())
            w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    case w32::IDCANCEL:
        m_controller->onCancel();
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    // The box states are not passed on here; the controller's queries read them from the dialog
    // when asked.
    case kApplyToGrey:
    case kPreviewBox:
    case kShowAll:
        refreshPreview();
        return 1;
    case kApply:
        // The order matters: the preview takes the current layer again after apply, so that it
        // starts from the applied result, and then the values are reset.
        m_controller->apply();
        if (m_preview)
            m_preview->rebuildSource();
        m_controller->reset();
        return 1;
    case kReset:
        m_controller->reset();
        return 1;
    default:
        break;
    }
    const int value = valueOfControl(kFields, controlId);
    // A typed number takes effect when the field loses focus, not at each key.
    if (value >= 0 && notification == w32::EN_KILLFOCUS) {
        m_controller->setValue(value, fieldValue(value));
        return 1;
    }
    return 0;
}

int ZnWin32ImageColorDialog::onHScroll(int, int, w32::HWND control)
{
    if (!m_controller || !control)
        return 0;
    const int value = valueOfControl(kSliders, w32::GetDlgCtrlID(control));
    if (value < 0)
        return 0;
    // The position is read from the slider itself, so the scroll message's own arguments are not
    // needed. For contrast, -80 on the slider becomes -40; an odd position rounds towards zero, -3
    // giving -1.
    int position = m_page.getSliderPos(kSliders[value]);
    // The contrast slider's negative half has twice the travel.
    if (value == ZnImageColorController::kContrast && position < 0)
        position /= 2;
    m_controller->setValue(value, position);
    return 1;
}

void ZnWin32ImageColorDialog::showValue(int value, int slider)
{
    // The reverse of the halving in onHScroll: a contrast of -40 puts the slider at -80 while the
    // field shows -40.
    const int position = value == ZnImageColorController::kContrast && slider < 0 ? slider * 2 : slider;
    m_page.setSliderPos(kSliders[value], position);
    w32::SetDlgItemInt(m_page.hwnd(), kFields[value], static_cast<w32::UINT>(slider), w32::TRUE);
    refreshPreview();
}

int ZnWin32ImageColorDialog::fieldValue(int value)
{
    w32::BOOL read = w32::FALSE;
    const int number = static_cast<int>(w32::GetDlgItemInt(m_page.hwnd(), kFields[value], &read, w32::TRUE));
    // Empty or unreadable text counts as 0.
    return read ? number : 0;
}

void ZnWin32ImageColorDialog::setValueRange(int value, int min, int max)
{
    const int id = kSliders[value];
    // Makes room for the doubled negative half: a range of -50 to 100 becomes -100 to 100 on the
    // slider.
    if (value == ZnImageColorController::kContrast)
        min *= 2;
    m_page.setSliderRange(id, min, max);
    const int ticks = value >= ZnImageColorController::kCyanRed ? 11 : 5;
    m_page.clearSliderTicks(id, false);
    // Sets just the inner ticks, as a trackbar draws its two end ticks itself. For -100 to 100
    // with 5 ticks the step is 50, giving -50, 0 and 50; with 11 the step is 20. The division
    // drops any remainder.
    for (int i = 1; i <= ticks - 2; ++i)
        m_page.setSliderTick(id, min + i * ((max - min) / (ticks - 1)));
}

void ZnWin32ImageColorDialog::refreshPreview()
{
    if (m_preview)
        m_preview->refresh();
}

// The controller

ZnWinImageColorController* ZnWinImageColorController::create(int mode)
{
    // The mode is limited to 0..2, the range of the titles and page templates. The caller owns the
    // new controller.
    return new ZnWinImageColorController(std::clamp(mode, 0, 2));
}

bool ZnWinImageColorController::run(ZnSketchWindowController* owner)
{
    const w32::HWND parent = image_dialog_fields::ownerWindow(owner);
    if (!parent)
        return false;
    const bool leftHanded = *kyUserPreferenceBool::registerOrGet(u"Left Handed", false);
    const int templateId = leftHanded ? kLeftHandedTemplate : kRightHandedTemplate;
    // The dialog gets the same template id as runModal, because onSize chooses the layout by it.
    auto dialog = std::make_unique<ZnWin32ImageColorDialog>(this, templateId);
    m_dialog = dialog.get();
    const w32::INT_PTR result = dialog->runModal(w32::MAKEINTRESOURCEW(templateId), parent);
    // From here on the view methods do nothing, and the queries answer 0 or false.
    m_dialog = nullptr;
    return result == w32::IDOK;
}

void ZnWinImageColorController::setValueRange(int value, int min, int max)
{
    if (m_dialog)
        m_dialog->setValueRange(value, min, max);
}

void ZnWinImageColorController::showValue(int value, int slider)
{
    if (m_dialog)
        m_dialog->showValue(value, slider);
}

int ZnWinImageColorController::fieldValue(int value) const { return m_dialog ? m_dialog->fieldValue(value) : 0; }

// False without a dialog, so the three queries below can be asked at any time.
bool ZnWinImageColorController::isChecked(int id) const { return m_dialog && m_dialog->isItemChecked(id); }

bool ZnWinImageColorController::isPreviewOn() const { return isChecked(kPreviewBox); }

bool ZnWinImageColorController::isApplyToGreyOn() const { return isChecked(kApplyToGrey); }

bool ZnWinImageColorController::isShowAllOn() const { return isChecked(kShowAll); }
