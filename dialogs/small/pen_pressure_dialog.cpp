/*
 * Lets the user tune a pen pressure multiplier through a slider that writes straight to a float
 * owned elsewhere. The controller registers itself in a single slot when constructed and leaves it
 * when destroyed, and the free functions at the end work through that slot. Slider messages go
 * from the dialog to the controller, which stores the value and has the host rebuild its curves.
 * The controller also remembers whether the brush reacts to pressure, and the dialog's texts and
 * enabled state follow that stored flag.
 */
#include "dialogs/small/pen_pressure_dialog.h"

#include "brushes/brush_preset_parameters.h"
#include "dialogs/small/slider_scroll.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

namespace {

const int kTemplate = 1003;
const int kSlider = 1000;
const int kSliderHelp = 1001;
const int kBrushHelp = 1002;
const int kLessLabel = 1004;
const int kMoreLabel = 1005;

ZnPenPressureController*& instanceSlot()
{
    static ZnPenPressureController* controller = nullptr;
    return controller;
}

kyString::IString localized(const char16_t* key)
{
    return kyResourceManager::createInstance()->localizedString(kyString::IString(key));
}

}  // namespace

ZnPenPressureController::ZnPenPressureController(float* multiplier, ZnPenPressureHost& host)
    : m_multiplier(multiplier), m_host(host), m_brushWasPressureSensitive(false)
{
    // Gives refreshIfChanged a first state to compare with.
    m_brushWasPressureSensitive = isBrushPressureSensitive();
    instanceSlot() = this;
}

ZnPenPressureController::~ZnPenPressureController()
{
    // The slot is cleared only if it still names this object, so a controller registered later is
    // not dropped.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

ZnPenPressureController* ZnPenPressureController::instance() { return instanceSlot(); }

bool ZnPenPressureController::isBrushPressureSensitive() const
{
    const kyBrushPresetParameters* brush = m_host.currentBrushParameters();
    // No brush in use counts as not pressure-sensitive.
    return brush && brush->isPressureSensitive();
}

void ZnPenPressureController::refreshIfChanged()
{
    const bool sensitive = isBrushPressureSensitive();
    if (sensitive == m_brushWasPressureSensitive)
        return;
    // Stored before refresh, because the dialog reads this flag and does not ask the host again.
    m_brushWasPressureSensitive = sensitive;
    refresh();
}

void ZnPenPressureController::setPressureMultiplier(float value)
{
    *m_multiplier = value;
    // Comes after the write, so that the curves are rebuilt with the new multiplier.
    m_host.updatePressureCurves();
}

// The scale runs backwards: 2 is position 0, 1.5 is 50 and 1 is 100. The cast cuts fractions, so
// 1.255 lands on 74.
int ZnPenPressureController::positionFor(float multiplier) { return static_cast<int>((2 - multiplier) * 100); }

// Inverse of positionFor for whole positions: 50 gives 1.5.
float ZnPenPressureController::multiplierAt(int position) { return 2 - position * 0.01f; }

int ZnWin32PenPressureDialog::onInitDialog()
{
    setSliderRange(kSlider, 0, 100);
    setSliderPos(kSlider, ZnPenPressureController::positionFor(m_controller.pressureMultiplier()));
    return 1;
}

int ZnWin32PenPressureDialog::onHScroll(int code, int, w32::HWND)
{
    // Moves apply the value at once; the end of a drag is only reported as handled, as there is
    // nothing left to store.
    if (isSliderMove(code)) {
        m_controller.setPressureMultiplier(ZnPenPressureController::multiplierAt(getSliderPos(kSlider)));
        return 1;
    }
    return isSliderEnd(code) ? 1 : 0;
}

int ZnWin32PenPressureDialog::onClose()
{
    // The controller contains this dialog as a member, so this ends the dialog object too, and no
    // member may be used after it.
    delete &m_controller;
    return 1;
}

void ZnWin32PenPressureDialog::refresh()
{
    const bool sensitive = m_controller.brushWasPressureSensitive();
    const kyString::IString brushHelp =
        sensitive ? localized(
                        u"To make your brush more pressure-sensitive, create a do-it-yourself brush, and change "
                        u"the size and opacity.\n\nTest the stylus on the canvas until it feels right.")
                  : localized(
                        u"You need a pressure-sensitive brush to see its effects.\n\nSee Help for more "
                        u"information.");
    setItemText(kBrushHelp, brushHelp.c_str());
    setItemText(kSliderHelp,
                localized(u"This slider will change how the stylus responds to pressure in the program.").c_str());
    // The slider and both of its end labels are greyed together when the brush ignores pressure.
    for (int id : {kSlider, kLessLabel, kMoreLabel})
        enableItem(id, sensitive);
}

ZnWinPenPressureController::ZnWinPenPressureController(float* multiplier, ZnPenPressureHost& host)
    : ZnPenPressureController(multiplier, host), m_dialog(*this)
{}

// The window is destroyed here because m_dialog is gone by the time the base destructor runs. That
// destructor then clears the slot.
ZnWinPenPressureController::~ZnWinPenPressureController()
{
    // The window may have gone already with its owner.
    if (hasWindow())
        w32::DestroyWindow(m_dialog.hwnd());
}

bool ZnWinPenPressureController::create(w32::HWND owner)
{
    if (!owner)
        return false;
    return m_dialog.createModeless(w32::MAKEINTRESOURCEW(kTemplate), owner);
}

void ZnWinPenPressureController::show()
{
    // Covers a controller whose create failed: it stays registered but has nothing to show.
    if (!hasWindow())
        return;
    // Texts and enabled state are set first, so the window never appears with old ones.
    refresh();
    w32::ShowWindow(m_dialog.hwnd(), w32::SW_SHOW);
}

void showPenPressureDialog(w32::HWND owner, float* multiplier, ZnPenPressureHost& host)
{
    ZnPenPressureController* controller = ZnPenPressureController::instance();
    if (!controller) {
        // The constructor puts the object in the slot, which is what keeps it reachable. It lives
        // until the dialog is closed or deletePenPressureDialog runs. While it exists, later calls
        // ignore their multiplier and host, so those of the first call must stay valid that long.
        controller = new ZnWinPenPressureController(multiplier, host);
        controller->create(owner);
    }
    controller->show();
}

void refreshPenPressureDialog()
{
    if (ZnPenPressureController* controller = ZnPenPressureController::instance())
        controller->refreshIfChanged();
}

// Deleting null does nothing, so this may be called when no dialog exists.
void deletePenPressureDialog() { delete ZnPenPressureController::instance(); }

// The stored handle can outlast its window, since Windows destroys owned windows along with their
// owner; IsWindow catches that.
bool ZnWinPenPressureController::hasWindow() const { return m_dialog.hwnd() && w32::IsWindow(m_dialog.hwnd()); }
