/*
 * Runs a modal dialog for a new canvas size, passing its input to the model in the base class and
 * showing what the model sends back. run sets m_dialog before the modal loop, because the dialog's
 * start-up calls back into initialise, which fills the unit lists before the model's own
 * initialise. Typing is reported at each change and committed when the field loses focus; the
 * typed flags join the two steps, and the updating flag keeps the program's own writes out of
 * them. Arrow codes wait in arrowCodes until the grid's buttons are drawn.
 */
#include "dialogs/image/win_canvas_size_controller.h"

#include "dialogs/image/size_units.h"
#include "dialogs/image/unit_fields.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <algorithm>
#include <memory>

using namespace image_dialog_fields;

namespace {

constexpr int kTemplate = 2500;
constexpr int kCurrentWidth = 1000;
constexpr int kCurrentHeight = 1001;
constexpr int kCurrentMemory = 1002;
constexpr int kWidthField = 1003;
constexpr int kWidthUnit = 1004;
constexpr int kHeightField = 1005;
constexpr int kHeightUnit = 1006;
constexpr int kNewMemory = 1007;
// The nine anchor buttons have consecutive ids, row by row from the top left, so id minus
// kFirstAnchor gives the cell: 1012 is cell 4, the centre.
constexpr int kFirstAnchor = 1008;
constexpr int kLastAnchor = 1016;

// The picture for each arrow code.
const char16_t* const kArrowNames[10] = {
    nullptr, u"arrow_left_up.png", u"arrow_up.png",        u"arrow_right_up.png", u"arrow_left.png",
    nullptr, u"arrow_right.png",   u"arrow_left_down.png", u"arrow_down.png",     u"arrow_right_down.png"};

}  // namespace

// The dialog owns the pictures loaded here and deletes them in its destructor. Codes without a
// name, or a missing resource manager, leave null entries, which delete accepts.
ZnWin32CanvasSizeDialog::ZnWin32CanvasSizeDialog(ZnWinCanvasSizeController* controller) : m_controller(controller)
{
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::instance());
    if (!resources)
        return;
    for (int code = 0; code < 10; ++code)
        if (kArrowNames[code])
            m_arrows[code] = resources->loadGdiplusImage(kArrowNames[code]);
}

ZnWin32CanvasSizeDialog::~ZnWin32CanvasSizeDialog()
{
    for (Gdiplus::Bitmap* arrow : m_arrows)
        delete arrow;
}

int ZnWin32CanvasSizeDialog::onInitDialog()
{
    // The grid's cells are squares of the first button's height, sharing
    // one pixel of border with their neighbours.
    w32::RECT first{};
    if (itemRect(item(kFirstAnchor), first)) {
        const int side = first.bottom - first.top;
        // Steps of side - 1 make neighbouring borders overlap. With a side of 21, cell 5 (column
        // 2, row 1) lies 40 pixels right of the first button and 20 below it.
        for (int i = 0; i < 9; ++i) {
            const int x = first.left + (i % 3) * (side - 1);
            const int y = first.top + (i / 3) * (side - 1);
            w32::MoveWindow(item(kFirstAnchor + i), x, y, side, side, w32::FALSE);
        }
    }
    if (m_controller)
        m_controller->initialise();
    return 1;
}

void ZnWin32CanvasSizeDialog::setEditValue(int id, float value, int unit)
{
    writeField(*this, m_controller, id, value, unit);
}

int ZnWin32CanvasSizeDialog::onCommand(int notification, int controlId)
{
    // OK, Cancel and Help are answered first, so the switch sees just the ids that belong to this
    // dialog's own controls.
    if (answerButton(*this, m_controller, controlId))
        return 1;
    switch (controlId) {
    case kWidthField:
    case kHeightField:
        if (notification == w32::EN_CHANGE)
            onEditChange(controlId);
        else if (notification == w32::EN_KILLFOCUS)
            onEditKillFocus(controlId);
        else
            return 0;
        return 1;
    case kWidthUnit:
    case kHeightUnit:
        if (notification != w32::CBN_SELCHANGE)
            return 0;
        onUnitSelected(controlId);
        return 1;
    default:
        if (controlId >= kFirstAnchor && controlId <= kLastAnchor && notification == w32::BN_CLICKED) {
            onAnchorClicked(controlId);
            return 1;
        }
        return 0;
    }
}

void ZnWin32CanvasSizeDialog::onEditChange(int id)
{
    // Setting an edit control's text sends EN_CHANGE before the call returns, so updating is still
    // raised here when writeField caused the change. After a cancel the fields no longer matter.
    if (!m_controller || m_controller->updating || m_controller->cancelled)
        return;
    // A field that holds no readable number is reported to the model as -1.
    const float value = fieldValue(*this, id, -1.0f);
    if (id == kWidthField) {
        m_controller->widthTyped = true;
        m_controller->widthTextChanged(value);
    } else {
        m_controller->heightTyped = true;
        m_controller->heightTextChanged(value);
    }
}

void ZnWin32CanvasSizeDialog::onEditKillFocus(int id)
{
    if (!m_controller || m_controller->cancelled)
        return;
    bool& typed = id == kWidthField ? m_controller->widthTyped : m_controller->heightTyped;
    if (!typed)
        return;
    // Lowered before the commit, so that another loss of focus while the commit runs, for instance
    // through an error shown on a field, does not commit a second time. New typing raises it
    // again.
    typed = false;
    const float value = fieldValue(*this, id, -1.0f);
    if (id == kWidthField)
        m_controller->commitWidth(value);
    else
        m_controller->commitHeight(value);
}

void ZnWin32CanvasSizeDialog::onUnitSelected(int id)
{
    if (!m_controller || m_controller->cancelled)
        return;
    const int field = id == kWidthUnit ? kWidthField : kHeightField;
    if (id == kWidthUnit)
        m_controller->setWidthUnit(selectedUnit(*this, id));
    else
        m_controller->setHeightUnit(selectedUnit(*this, id));
    // Focus goes from the list to the number it belongs to, so the user can type on at once.
    w32::SetFocus(item(field));
}

void ZnWin32CanvasSizeDialog::onAnchorClicked(int id)
{
    if (!m_controller)
        return;
    const int index = id - kFirstAnchor;
    // Cells become directions from -1 to 1, with y pointing up: cell 0 (top left) gives (-1, 1),
    // cell 4 gives (0, 0) and cell 8 gives (1, -1).
    m_controller->setAnchor(index % 3 - 1, 1 - index / 3);
}

int ZnWin32CanvasSizeDialog::arrowCodeAt(int index) const
{
    return m_controller ? m_controller->arrowCodes[size_t(index)] : ZnCanvasSizeController::kNoArrow;
}

int ZnWin32CanvasSizeDialog::onDrawItem(w32::DRAWITEMSTRUCT* drawn)
{
    const int id = static_cast<int>(drawn->CtlID);
    if (id < kFirstAnchor || id > kLastAnchor)
        return 0;
    const int code = arrowCodeAt(id - kFirstAnchor);
    const w32::RECT& r = drawn->rcItem;
    // System colour brushes belong to the system and must not be deleted; the old brush is put
    // back because the device context is just lent for this drawing.
    const w32::HGDIOBJ oldBrush = w32::SelectObject(
        drawn->hDC,
        w32::GetSysColorBrush(code == ZnCanvasSizeController::kAnchor ? w32::COLOR_WINDOW : w32::COLOR_BTNFACE));
    w32::Rectangle(drawn->hDC, r.left, r.top, r.right, r.bottom);
    w32::SelectObject(drawn->hDC, oldBrush);
    // The range check protects the index into m_arrows, which has ten entries.
    if (code > 0 && code < 10 && code != ZnCanvasSizeController::kNoArrow)
        drawImageCentred(drawn, m_arrows[size_t(code)]);
    return 1;
}

ZnWinCanvasSizeController* ZnWinCanvasSizeController::create() { return new ZnWinCanvasSizeController(); }

bool ZnWinCanvasSizeController::run(ZnSketchWindowController* owner)
{
    const w32::HWND parent = ownerWindow(owner);
    if (!parent)
        return false;
    // The same controller may be run again, so flags left from an earlier run must not count as
    // typing in this one.
    updating = widthTyped = heightTyped = false;
    auto dialog = std::make_unique<ZnWin32CanvasSizeDialog>(this);
    m_dialog = dialog.get();
    const w32::INT_PTR result = dialog->runModal(w32::MAKEINTRESOURCEW(kTemplate), parent);
    // Cleared while the dialog object still exists, so that view calls after the run find null
    // instead of a dangling pointer.
    m_dialog = nullptr;
    return result == w32::IDOK;
}

void ZnWinCanvasSizeController::initialise()
{
    if (m_dialog) {
        // The rows must exist before showNewSize selects one of them.
        fillUnitCombo(*m_dialog, kWidthUnit, true);
        fillUnitCombo(*m_dialog, kHeightUnit, true);
    }
    ZnCanvasSizeController::initialise();
}

void ZnWinCanvasSizeController::showCurrentSize(const kyString::IString& width, const kyString::IString& height,
                                                const kyString::IString& memory)
{
    if (!m_dialog)
        return;
    m_dialog->setItemText(kCurrentWidth, width.c_str());
    m_dialog->setItemText(kCurrentHeight, height.c_str());
    m_dialog->setItemText(kCurrentMemory, memory.c_str());
}

void ZnWinCanvasSizeController::showNewSize(float width, int widthUnit, float height, int heightUnit)
{
    if (!m_dialog)
        return;
    // The numbers go through setEditValue and so do not count as typing. Selecting a unit needs no
    // such guard, since CB_SETCURSEL sends no CBN_SELCHANGE.
    m_dialog->setEditValue(kWidthField, width, widthUnit);
    selectUnit(*m_dialog, kWidthUnit, widthUnit);
    m_dialog->setEditValue(kHeightField, height, heightUnit);
    selectUnit(*m_dialog, kHeightUnit, heightUnit);
}

void ZnWinCanvasSizeController::readNewSize(float& width, int& widthUnit, float& height, int& heightUnit)
{
    // Without a dialog the sizes are -1; with one, an unreadable field reads as 0 instead.
    if (!m_dialog) {
        width = height = -1.0f;
        widthUnit = heightUnit = 0;
        return;
    }
    width = fieldValue(*m_dialog, kWidthField, 0.0f);
    height = fieldValue(*m_dialog, kHeightField, 0.0f);
    widthUnit = selectedUnit(*m_dialog, kWidthUnit);
    heightUnit = selectedUnit(*m_dialog, kHeightUnit);
}

void ZnWinCanvasSizeController::showNewMemory(const kyString::IString& text)
{
    if (m_dialog)
        m_dialog->setItemText(kNewMemory, text.c_str());
}

void ZnWinCanvasSizeController::showAnchorArrows(const int codes[9])
{
    if (!m_dialog)
        return;
    // Copied because onDrawItem needs the codes later, whenever a button is painted.
    for (size_t i = 0; i < 9; ++i)
        arrowCodes[i] = codes[i];
    w32::RECT first{}, last{};
    if (!m_dialog->itemRect(m_dialog->item(kFirstAnchor), first) ||
        !m_dialog->itemRect(m_dialog->item(kLastAnchor), last))
        return;
    // The first and last buttons are opposite corners of the grid, so the rectangle around both
    // covers all nine cells.
    const w32::RECT both{std::min(first.left, last.left), std::min(first.top, last.top),
                         std::max(first.right, last.right), std::max(first.bottom, last.bottom)};
    w32::InvalidateRect(m_dialog->hwnd(), &both, w32::FALSE);
}

void ZnWinCanvasSizeController::showWidthError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kWidthField, title, message);
}

void ZnWinCanvasSizeController::showHeightError(const kyString::IString& title, const kyString::IString& message)
{
    if (m_dialog)
        showFieldError(*m_dialog, kHeightField, title, message);
}
