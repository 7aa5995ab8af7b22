/*
 * Carries numbers and units between the controls of a modal image-size dialog and the model in the
 * base controller. run keeps a pointer to the dialog in m_dialog for as long as the modal loop
 * lasts, and the show and read methods work through that pointer, doing nothing or giving fixed
 * fallbacks without it. In the other direction, onCommand turns a control id into a field index
 * from 0 to 4, and that index picks the model's operation. The typed flags link two messages: a
 * change raises a field's flag, and the loss of focus commits the value only if it is raised.
 */
#include "dialogs/image/win_image_size_controller.h"

#include "dialogs/image/size_units.h"
#include "dialogs/image/unit_fields.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <memory>

using namespace image_dialog_fields;

namespace {

constexpr int kTemplate = 2600;
constexpr int kPixelGroup = 1000;
constexpr int kKeepProportions = 1013;
constexpr int kResample = 1014;
constexpr int kResolutionUnitList = 1012;

// The five number fields and the drop-down list beside each.
constexpr int kFields[5] = {1001, 1003, 1006, 1008, 1011};
// The order matches kFields and the enum below, so one index picks a field's edit box, its list
// and its entry in typed. A new field must go into all of them at the same place.
constexpr int kLists[5] = {1002, 1004, 1007, 1009, 1012};
enum { kPixelWidth, kPixelHeight, kDocumentWidth, kDocumentHeight, kResolution };

// Gives the place of a control id in one of the two tables, or -1 when it is not there; callers
// test for >= 0. For example, 1006 in kFields gives 2, which is kDocumentWidth.
int fieldIndex(int id, const int (&ids)[5])
{
    for (int i = 0; i < 5; ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

}  // namespace

void ZnWin32ImageSizeDialog::setEditValue(int id, float value, int unit)
{
    writeField(*this, m_controller, id, value, unit);
}

int ZnWin32ImageSizeDialog::onInitDialog()
{
    if (m_controller)
        m_controller->initialise();
    return 1;
}

int ZnWin32ImageSizeDialog::onCommand(int notification, int controlId)
{
    // Buttons are offered to answerButton first, and a message it takes goes no further.
    if (answerButton(*this, m_controller, controlId))
        return 1;
    switch (controlId) {
    case kKeepProportions:
        // The box's state is read after the click and passed as it is, so the model never has to
        // toggle a copy of its own.
        if (m_controller)
            m_controller->setKeepProportions(isItemChecked(kKeepProportions));
        return 1;
    case kResample:
        onResampleClicked();
        return 1;
    default:
        break;
    }
    // Edit boxes report more than changes and focus loss; those other notifications return 0 as
    // not handled.
    if (const int field = fieldIndex(controlId, kFields); field >= 0) {
        if (notification == w32::EN_CHANGE)
            onEditChange(field);
        else if (notification == w32::EN_KILLFOCUS)
            onEditKillFocus(field);
        else
            return 0;
        return 1;
    }
    // A list counts only when its selection changes. Its other notifications, such as opening or
    // closing, fall through to the final return of 0.
    if (const int field = fieldIndex(controlId, kLists); field >= 0 && notification == w32::CBN_SELCHANGE) {
        onUnitSelected(field);
        return 1;
    }
    return 0;
}

void ZnWin32ImageSizeDialog::onEditChange(int field)
{
    // Text written by the program also raises EN_CHANGE. The updating flag keeps such writes from
    // being marked as typed and sent back to the model.
    if (!m_controller || m_controller->updating || m_controller->cancelled)
        return;
    // Only the interim text is reported here; the flag leaves the commit to onEditKillFocus.
    m_controller->typed[field] = true;
    const float value = fieldValue(*this, kFields[field], -1.0f);
    switch (field) {
    case kPixelWidth:
        m_controller->pixelWidthTextChanged(value);
        break;
    case kPixelHeight:
        m_controller->pixelHeightTextChanged(value);
        break;
    case kDocumentWidth:
        m_controller->documentWidthTextChanged(value);
        break;
    case kDocumentHeight:
        m_controller->documentHeightTextChanged(value);
        break;
    default:
        m_controller->resolutionTextChanged(value);
        break;
    }
}

void ZnWin32ImageSizeDialog::onEditKillFocus(int field)
{
    // Tabbing through a field without typing commits nothing, because its flag was never raised.
    if (!m_controller || m_controller->cancelled || !m_controller->typed[field])
        return;
    // Lowered before the commit, so that a second loss of focus arriving during it, for instance
    // when an error message opens, does not commit the same entry again.
    m_controller->typed[field] = false;
    const float value = fieldValue(*this, kFields[field], -1.0f);
    switch (field) {
    case kPixelWidth:
        m_controller->commitPixelWidth(value);
        break;
    case kPixelHeight:
        m_controller->commitPixelHeight(value);
        break;
    case kDocumentWidth:
        m_controller->commitDocumentWidth(value);
        break;
    case kDocumentHeight:
        m_controller->commitDocumentHeight(value);
        break;
    default:
        m_controller->commitResolution(value);
        break;
    }
}

void ZnWin32ImageSizeDialog::onUnitSelected(int field)
{
    if (!m_controller || m_controller->cancelled)
        return;
    const int id = kLists[field];
    // The resolution list has three fixed entries in the order of the unit constants, so its index
    // is an offset: entry 2 gives kPixelsPerInch + 2. CB_GETCURSEL gives -1 when nothing is
    // selected, and then the model is not called. The other lists are read through selectedUnit.
    if (field == kResolution) {
        const auto index = static_cast<int>(w32::SendMessageW(item(id), w32::CB_GETCURSEL, 0, 0));
        if (index >= 0 && index < 3)
            m_controller->setResolutionUnit(image_dialog_units::kPixelsPerInch + index);
    } else {
        const int unit = selectedUnit(*this, id);
        if (field == kPixelWidth)
            m_controller->setPixelWidthUnit(unit);
        else if (field == kPixelHeight)
            m_controller->setPixelHeightUnit(unit);
        else if (field == kDocumentWidth)
            m_controller->setDocumentWidthUnit(unit);
        else
            m_controller->setDocumentHeightUnit(unit);
    }
    // Focus moves from the list to the number beside it, so that the user can go on typing there.
    w32::SetFocus(item(kFields[field]));
}

void ZnWin32ImageSizeDialog::onResampleClicked()
{
    if (!m_controller)
        return;
    const bool on = isItemChecked(kResample);
    m_controller->setResample(on);
    // Without resampling the pixel count stays fixed, so proportions are shown as kept and the box
    // and both pixel fields are disabled. Turning it on again enables all three, but nothing here
    // unchecks the proportions box.
    if (!on)
        setItemChecked(kKeepProportions, true);
    enableItem(kKeepProportions, on);
    enableItem(kFields[kPixelWidth], on);
    enableItem(kFields[kPixelHeight], on);
}

ZnWinImageSizeController* ZnWinImageSizeController::create() { return new ZnWinImageSizeController(); }

// Blocks until the dialog closes and returns true only for IDOK. Without a parent window no dialog
// is opened and the result is false.
bool ZnWinImageSizeController::run(ZnSketchWindowController* owner)
{
    const w32::HWND parent = ownerWindow(owner);
    if (!parent)
        return false;
    // Flags left by an earlier run would block or commit edits in this one.
    updating = false;
    for (bool& flag : typed)
        flag = false;
    auto dialog = std::make_unique<ZnWin32ImageSizeDialog>(this);
    // Must be set before runModal, because onInitDialog runs inside it and calls initialise, which
    // fills the lists through this pointer.
    m_dialog = dialog.get();
    const w32::INT_PTR result = dialog->runModal(w32::MAKEINTRESOURCEW(kTemplate), parent);
    // Cleared before the dialog is destroyed on return, so that later show and read calls find
    // null instead of a dead object.
    m_dialog = nullptr;
    return result == w32::IDOK;
}

void ZnWinImageSizeController::initialise()
{
    if (m_dialog) {
        fillUnitCombo(*m_dialog, kLists[kPixelWidth], false);
        fillUnitCombo(*m_dialog, kLists[kPixelHeight], false);
        fillUnitCombo(*m_dialog, kLists[kDocumentWidth], true);
        fillUnitCombo(*m_dialog, kLists[kDocumentHeight], true);
        // The order must follow the unit constants upwards from kPixelsPerInch, since the index is
        // used as the offset both when reading and when selecting.
        for (const char16_t* name : {u"pixels/inch", u"pixels/cm", u"pixels/mm"})
            w32::SendMessageW(m_dialog->item(kResolutionUnitList), w32::CB_ADDSTRING, 0,
                              reinterpret_cast<w32::LPARAM>(name));
    }
    // The base comes last, so that any unit it shows finds its entry already in the list.
    ZnImageSizeController::initialise();
}

// The shared path of the five show methods: writes the number, then selects the unit in the list
// beside it.
void ZnWinImageSizeController::showField(int field, float value, int unit)
{
    if (!m_dialog)
        return;
    m_dialog->setEditValue(kFields[field], value, unit);
    if (field == kResolution) {
        const int index = unit - image_dialog_units::kPixelsPerInch;
        // A unit outside the three becomes -1, which clears the selection. CB_SETCURSEL sends no
        // CBN_SELCHANGE, so this does not come back through onUnitSelected.
        w32::SendMessageW(m_dialog->item(kLists[field]), w32::CB_SETCURSEL,
                          static_cast<w32::WPARAM>(index >= 0 && index < 3 ? index : -1), 0);
    } else {
        selectUnit(*m_dialog, kLists[field], unit);
    }
}

void ZnWinImageSizeController::showPixelWidth(float value, int unit) { showField(kPixelWidth, value, unit); }

void ZnWinImageSizeController::showPixelHeight(float value, int unit) { showField(kPixelHeight, value, unit); }

void ZnWinImageSizeController::showDocumentWidth(float value, int unit) { showField(kDocumentWidth, value, unit); }

void ZnWinImageSizeController::showDocumentHeight(float value, int unit) { showField(kDocumentHeight, value, unit); }

void ZnWinImageSizeController::showResolution(float value, int unit) { showField(kResolution, value, unit); }

void ZnWinImageSizeController::readPixelSize(float& width, int& widthUnit, float& height, int& heightUnit)
{
    // Without a dialog both sizes read as -1 and both units as 0, so the outputs are set on either
    // path.
    if (!m_dialog) {
        width = height = -1.0f;
        widthUnit = heightUnit = 0;
        return;
    }
    width = fieldValue(*m_dialog, kFields[kPixelWidth], 0.0f);
    height = fieldValue(*m_dialog, kFields[kPixelHeight], 0.0f);
    widthUnit = selectedUnit(*m_dialog, kLists[kPixelWidth]);
    heightUnit = selectedUnit(*m_dialog, kLists[kPixelHeight]);
}

void ZnWinImageSizeController::readDocumentSize(float& width, int& widthUnit, float& height, int& heightUnit)
{
    if (!m_dialog) {
        width = height = -1.0f;
        widthUnit = heightUnit = 0;
        return;
    }
    width = fieldValue(*m_dialog, kFields[kDocumentWidth], 0.0f);
    height = fieldValue(*m_dialog, kFields[kDocumentHeight], 0.0f);
    widthUnit = selectedUnit(*m_dialog, kLists[kDocumentWidth]);
    heightUnit = selectedUnit(*m_dialog, kLists[kDocumentHeight]);
}

void ZnWinImageSizeController::readResolution(float& value, int& unit)
{
    if (!m_dialog) {
        value = -1.0f;
        unit = image_dialog_units::kPixelsPerInch;
        return;
    }
    value = fieldValue(*m_dialog, kFields[kResolution], 0.0f);
    const auto index =
        static_cast<int>(w32::SendMessageW(m_dialog->item(kResolutionUnitList), w32::CB_GETCURSEL, 0, 0));
    // With no selection the unit falls back to pixels per inch: index -1 adds 0, index 1 adds 1.
    unit = image_dialog_units::kPixelsPerInch + (index >= 0 && index < 3 ? index : 0);
}

void ZnWinImageSizeController::showPixelDimensionsLabel(const kyString::IString& text)
{
    if (m_dialog)
        m_dialog->setItemText(kPixelGroup, text.c_str());
}

void ZnWinImageSizeController::showKeepProportions(bool on)
{
    if (m_dialog)
        m_dialog->setItemChecked(kKeepProportions, on);
}

void ZnWinImageSizeController::showResample(bool on)
{
    if (m_dialog)
        m_dialog->setItemChecked(kResample, on);
}

void ZnWinImageSizeController::showPixelWidthError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kFields[kPixelWidth], title, message);
}

void ZnWinImageSizeController::showPixelHeightError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kFields[kPixelHeight], title, message);
}

void ZnWinImageSizeController::showDocumentWidthError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kFields[kDocumentWidth], title, message);
}

void ZnWinImageSizeController::showDocumentHeightError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kFields[kDocumentHeight], title, message);
}

void ZnWinImageSizeController::showResolutionError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kFields[kResolution], title, message);
}
