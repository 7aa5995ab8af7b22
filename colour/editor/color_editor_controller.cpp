/*
 * Links the colour editor dialog with the program's change-colour actions through one controller,
 * made on first request. A colour picked in the dialog enters setColor and is submitted as an
 * action; colours from actions come back through a listener to colorChanged or previewColor.
 * m_updating separates the two directions, so a colour being put into the dialog is not submitted
 * again. hide keeps the window for the next show, while close ends the controller and lets a later
 * show start afresh.
 */
#include "colour/editor/color_editor_controller.h"

#include "colour/editor/color_editor_dialog.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

// These are bits that afterReset tests with a mask: kind 18 holds both and kind 4 holds neither.
constexpr int kResetColors = 2;
constexpr int kResetEverything = 16;

// The holder is built on first use and returned by reference, so that instance() can fill it and
// close() can move the controller out.
std::unique_ptr<ZnColorEditorController>& instancePointer()
{
    static std::unique_ptr<ZnColorEditorController> controller;
    return controller;
}
// Set by show() once it tried to make the dialog, whether or not it could.
bool g_dialogCreated = false;

// Every change-colour action shows its colour in the editor, once the
// controller exists.
void listenToColorChanges()
{
    // The listener stays registered after close(), so it must be added once per process and not
    // once per controller; a second one would deliver each colour twice.
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    ZnChangeColorAction::listeners().push_back([](const kyColorRGBA& color, const void* owner) {
        // instance() would make a new controller here, so a colour change after close() has to
        // stop first.
        if (!ZnColorEditorController::exists())
            return;
        // The owner is compared by address alone, as a mark that tells a preview from a real
        // change.
        if (owner == ZnChangeColorAction::previewOwner())
            ZnColorEditorController::instance()->previewColor(color);
        else
            ZnColorEditorController::instance()->colorChanged(color, owner);
    });
}

}  // namespace

ZnColorEditorController* ZnColorEditorController::instance()
{
    std::unique_ptr<ZnColorEditorController>& controller = instancePointer();
    if (!controller) {
        controller = std::make_unique<ZnWinColorEditorController>();
        listenToColorChanges();
    }
    return controller.get();
}

bool ZnColorEditorController::exists() { return instancePointer() != nullptr; }

// The handler list is given this, so the destructor must take it out again or a later reset would
// reach a destroyed controller.
ZnColorEditorController::ZnColorEditorController() { kyPreferenceResetEventHandler::registerHandler(this); }

ZnColorEditorController::~ZnColorEditorController() { kyPreferenceResetEventHandler::unregisterHandler(this); }

void ZnColorEditorController::show(w32::HWND mainWindow)
{
    ZnColorEditorController* controller = instance();
    if (!g_dialogCreated) {
        controller->createDialog(mainWindow);
        g_dialogCreated = true;
    }
    controller->showDialog();
    ZnModelessDialogManager::instance().setColorEditorVisible(true);
}

void ZnColorEditorController::hide()
{
    // exists() comes first because instance() would create a controller merely to hide it.
    if (!exists() || !g_dialogCreated)
        return;
    instance()->hideDialog();
    ZnModelessDialogManager::instance().setColorEditorVisible(false);
}

void ZnColorEditorController::close()
{
    if (!exists() || !g_dialogCreated)
        return;
    // The controller goes when this returns.
    std::unique_ptr<ZnColorEditorController> going = std::move(instancePointer());
    // The holder is already empty at this point, so exists() is false while the window goes down:
    // colour changes arriving then are ignored, and a nested close() returns at once.
    going->destroyDialog();
    g_dialogCreated = false;
}

void ZnColorEditorController::setColor(const kyColorRGBA& color)
{
    // colorChanged raises this flag around its call to the dialog; a colour the dialog reports
    // back meanwhile would otherwise become a new action.
    if (m_updating)
        return;
    kyActionManager::instance().submitAction(new ZnChangeColorAction(color, this), true);
    // A colour chosen with the eyedropper or another tool current goes back
    // to the brush, flood fill or flood fill all tool of the brush.
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->selectDefaultToolForBrush();
}

// The Windows controller

ZnWinColorEditorController::ZnWinColorEditorController() = default;

// The window goes before the dialog object, so messages sent during its destruction still find the
// object. After close() the window is already gone and just the object is left to free.
ZnWinColorEditorController::~ZnWinColorEditorController()
{
    if (hasWindow())
        w32::DestroyWindow(m_dialog->hwnd());
    m_dialog.reset();
}

// The dialog object can outlive its window, as after destroyDialog(), so a handle that is merely
// set is not enough and IsWindow has to confirm it.
bool ZnWinColorEditorController::hasWindow() const
{
    return m_dialog && m_dialog->hwnd() && w32::IsWindow(m_dialog->hwnd());
}

bool ZnWinColorEditorController::isVisible() { return hasWindow() && w32::IsWindowVisible(m_dialog->hwnd()); }

void ZnWinColorEditorController::colorChanged(const kyColorRGBA& color, const void*)
{
    if (!hasWindow())
        return;
    m_updating = true;
    m_dialog->setColor(color);
    m_updating = false;
}

void ZnWinColorEditorController::previewColor(const kyColorRGBA& color)
{
    if (hasWindow())
        m_dialog->setNewColor(color);
}

void ZnWinColorEditorController::eyeDropperActivated()
{
    if (hasWindow())
        m_dialog->checkEyeDropperButton();
}

void ZnWinColorEditorController::eyeDropperDeactivated()
{
    if (hasWindow())
        m_dialog->uncheckEyeDropperButton();
}

// Brings the window in line with the visibility the dialog manager holds, then resets the layout,
// even for a hidden window.
void ZnWinColorEditorController::afterReset(int kind)
{
    if (!(kind & (kResetColors | kResetEverything)) || !hasWindow())
        return;
    if (ZnModelessDialogManager::instance().isColorEditorVisible())
        showDialog();
    else
        hideDialog();
    m_dialog->resetLayout();
}

bool ZnWinColorEditorController::createDialog(w32::HWND mainWindow)
{
    if (!mainWindow || !w32::IsWindow(mainWindow))
        return false;
    m_dialog = std::make_unique<ZnWin32ColorEditorDialog>(*this);
    if (m_dialog->createModeless(w32::MAKEINTRESOURCEW(ZnWin32ColorEditorDialog::kTemplate), mainWindow))
        return true;
    // Dropping the object after a failed creation makes hasWindow() false, so the other methods do
    // nothing.
    m_dialog.reset();
    return false;
}

void ZnWinColorEditorController::showDialog()
{
    if (hasWindow())
        w32::ShowWindow(m_dialog->hwnd(), w32::SW_SHOW);
}

void ZnWinColorEditorController::hideDialog()
{
    if (hasWindow())
        w32::ShowWindow(m_dialog->hwnd(), w32::SW_HIDE);
}

// Leaves m_dialog in place; the destructor frees it once the window is gone.
void ZnWinColorEditorController::destroyDialog()
{
    if (hasWindow())
        w32::DestroyWindow(m_dialog->hwnd());
}
