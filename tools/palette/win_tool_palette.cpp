/*
 * Puts the palette on screen as three layers: a controller made on first use, a modeless dialog
 * that it owns, and a child window in the dialog that shows the button row. A pen press goes from
 * the child window through ZnToolsImage::press to the dialog and then the controller; button looks
 * come back the other way and end in redraw. Tooltips start in the picture, pass through the
 * controller and dialog, and land on the child window, so that window must be stored before its
 * buttons are built. Positions are saved in onMove and read in placeOnScreen.
 */
#include "tools/palette/win_tool_palette.h"

#include "canvas/document/view_actions.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/shell/win_dib.h"
#include "tools/layout/tool_layout.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/window/tablet_pen_service.h"

#include <algorithm>

using namespace w32;
using kyString::IString;

namespace {

// Read when instance() first makes the controller; setting it after that does not move or recreate
// the palette.
HWND s_mainWindow = nullptr;
std::unique_ptr<ZnWinToolPaletteController>& palette()
{
    static std::unique_ptr<ZnWinToolPaletteController> controller;
    return controller;
}

const char16_t* const kToolsWindowClass = u"ZnToolsDibWindow";
// Below the top of the main window's client area when never placed.
constexpr int kUnplacedTop = 16;

// Pen coordinates become integers by adding 0.5 and truncating.
int penCoordinate(float value) { return int(value + 0.5f); }

}  // namespace

// ---- the controller ----

ZnToolPaletteController* ZnToolPaletteController::instance()
{
    if (!palette())
        palette() = std::make_unique<ZnWinToolPaletteController>(s_mainWindow);
    return palette().get();
}

bool ZnToolPaletteController::exists() { return palette() != nullptr; }

void ZnWinToolPaletteController::setMainWindow(HWND window) { s_mainWindow = window; }

ZnWinToolPaletteController::ZnWinToolPaletteController(HWND mainWindow)
    : m_dialog(std::make_unique<ZnWin32ToolPaletteDialog>(this))
{
    // Creating the window builds the buttons, and their tooltips come back through m_dialog, so
    // m_dialog must be set by then. A null or dead owner leaves the controller without a window.
    if (mainWindow && IsWindow(mainWindow))
        m_dialog->create(mainWindow);
}

ZnWinToolPaletteController::~ZnWinToolPaletteController()
{
    // DestroyWindow sends its messages before it returns, so the dialog object must still exist to
    // handle them.
    destroyWindow();
    m_dialog.reset();
}

bool ZnWinToolPaletteController::hasWindow() const
{
    return m_dialog && m_dialog->hwnd() && IsWindow(m_dialog->hwnd());
}

void ZnWinToolPaletteController::show()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_SHOW);
    ZnToolPaletteController::show();
}

void ZnWinToolPaletteController::hide()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_HIDE);
    ZnToolPaletteController::hide();
}

bool ZnWinToolPaletteController::isVisible() { return hasWindow() && IsWindowVisible(m_dialog->hwnd()); }

void ZnWinToolPaletteController::destroyWindow()
{
    if (hasWindow())
        DestroyWindow(m_dialog->hwnd());
}

void ZnWinToolPaletteController::setButtonState(int id, bool down)
{
    if (ZnToolLayout::instance().flagsFor(id) & kMomentary)
        return;
    m_dialog->setButtonPressed(id, down);
}

void ZnWinToolPaletteController::setButtonEnabled(int id, bool enabled)
{
    if (!(ZnToolLayout::instance().flagsFor(id) & kHasDisabledImage))
        return;
    m_dialog->setButtonEnabled(id, enabled);
}

void ZnWinToolPaletteController::addToolTip(int x, int y, int width, int height, const IString& text)
{
    m_dialog->addToolTip(x, y, width, height, text);
}

void ZnWinToolPaletteController::removeToolTips() { m_dialog->destroyToolTipWindow(); }

void ZnWinToolPaletteController::afterReset(int)
{
    // show() and hide() write the same value back; the call matters for bringing the window in
    // line with the reset preferences.
    if (ZnModelessDialogManager::instance().isToolPaletteVisible())
        show();
    else
        hide();
    m_dialog->placeOnScreen();
}

void ZnWinToolPaletteController::onClose()
{
    kyActionManager::instance().submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kTools), true);
}

// ---- the dialog ----

ZnWin32ToolPaletteDialog::ZnWin32ToolPaletteDialog(ZnWinToolPaletteController* controller) : m_controller(controller) {}

ZnWin32ToolPaletteDialog::~ZnWin32ToolPaletteDialog() = default;

bool ZnWin32ToolPaletteDialog::create(HWND owner) { return createModeless(MAKEINTRESOURCEW(kTemplate), owner); }

int ZnWin32ToolPaletteDialog::onInitDialog()
{
    // The result is stored before initButtons because addToolTip drops its tip while m_toolsWindow
    // is null. If creation fails, the dialog still opens, without the button row.
    m_toolsWindow = ZnWin32ToolsDibWindow::createToolsWindow(0, 0, this, m_controller);
    if (!m_toolsWindow)
        return 1;
    SetWindowPos(m_toolsWindow->handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_toolsWindow->initButtons();
    m_toolsWindow->restoreAndShow();
    // A press and hold on a button is a press, not a right click.
    setTabletPenServiceProperty(m_hwnd, false, true);
    // The size has to be final before placing, since placeOnScreen centres by the window's width.
    fitToToolsWindow();
    placeOnScreen();
    return 1;
}

int ZnWin32ToolPaletteDialog::onClose()
{
    if (m_controller)
        m_controller->onClose();
    return 1;
}

void ZnWin32ToolPaletteDialog::onMove(int, int)
{
    // placeOnScreen moves the window too, so a corrected position is stored like one chosen by the
    // user.
    RECT rect{};
    if (windowRect(rect))
        ZnModelessDialogManager::instance().setToolPalettePosition(rect.left, rect.top);
}

void ZnWin32ToolPaletteDialog::onDestroy()
{
    // The child's window goes after the parent hears of its end: its object
    // leaves the window map before it is deleted.
    if (m_toolsWindow)
        ZnWin32Window::forgetHandle(m_toolsWindow->handle());
    m_toolsWindow.reset();
    m_nextToolTipId = 0;
}

void ZnWin32ToolPaletteDialog::addToolTip(int x, int y, int width, int height, const IString& text)
{
    if (!m_toolsWindow || !m_toolsWindow->handle())
        return;
    addPictureToolTip(m_toolsWindow->handle(), ZnWin32ToolsDibWindow::toolPaletteHeight(), x, y, width, height,
                      text.c_str(), m_nextToolTipId);
}

void ZnWin32ToolPaletteDialog::onButtonPressed(int id, bool down)
{
    if (m_controller)
        m_controller->onButtonPressed(id, down);
}

void ZnWin32ToolPaletteDialog::setButtonPressed(int id, bool down)
{
    if (m_toolsWindow)
        m_toolsWindow->setButtonPressed(id, down);
}

void ZnWin32ToolPaletteDialog::setButtonEnabled(int id, bool enabled)
{
    if (m_toolsWindow)
        m_toolsWindow->setButtonEnabled(id, enabled);
}

void ZnWin32ToolPaletteDialog::fitToToolsWindow()
{
    if (!m_toolsWindow || !m_hwnd)
        return;
    RECT window{}, client{}, tools{};
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    GetWindowRect(m_toolsWindow->handle(), &tools);
    const int toolsWidth = tools.right - tools.left, toolsHeight = tools.bottom - tools.top;
    // The frame is the window size less the client size. For a tools window 924 wide, a dialog 300
    // wide with a client width of 284 becomes 300 + 924 - 284 = 940.
    const int width = (window.right - window.left) + toolsWidth - (client.right - client.left);
    const int height = (window.bottom - window.top) + toolsHeight - (client.bottom - client.top);
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    MoveWindow(m_toolsWindow->handle(), 0, 0, toolsWidth, toolsHeight, TRUE);
}

void ZnWin32ToolPaletteDialog::placeOnScreen()
{
    if (!m_hwnd)
        return;
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().toolPalettePosition(x, y);
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    RECT proposed{x, y, x + width, y + height};
    POINT place{x, y};
    // The stored position is kept when the title bar would be on screen there. Otherwise the
    // window is centred near the top of the owner's client area: 1600 wide with a window of 940
    // gives x = 330 and y = 16, in client units until ClientToScreen turns them.
    if (!isTitleBarOnScreen(&proposed)) {
        HWND owner = parent();
        RECT area{};
        if (owner)
            GetClientRect(owner, &area);
        place = POINT{area.left + ((area.right - area.left) - width) / 2, std::max(0, area.top + kUnplacedTop)};
        if (owner)
            ClientToScreen(owner, &place);
    }
    SetWindowPos(m_hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// ---- the tools window ----

ZnWin32ToolsDibWindow::ZnWin32ToolsDibWindow(ZnWin32ToolPaletteDialog* dialog, ZnToolPaletteController* controller)
    : m_dialog(dialog), m_image(std::make_unique<ZnToolsImage>(controller, false))
{}

ZnWin32ToolsDibWindow::~ZnWin32ToolsDibWindow() = default;

int ZnWin32ToolsDibWindow::toolPaletteHeight() { return ZnToolsImage::kButtonSize; }

// Summed from the table and not from the built row, so the window size does not depend on which
// icons load: 23 buttons and 4 separators make 23 * 40 + 4 = 924.
int ZnWin32ToolsDibWindow::toolPaletteWidth()
{
    const ZnToolLayout& table = ZnToolLayout::instance();
    int width = 0;
    for (int position = 0; position < table.count(); ++position)
        width += table.idAt(position) == ZnToolLayout::kSeparator ? ZnToolsImage::kSeparatorWidth
                                                                  : ZnToolsImage::kButtonSize;
    return width;
}

std::unique_ptr<ZnWin32ToolsDibWindow> ZnWin32ToolsDibWindow::createToolsWindow(int x, int y,
                                                                                ZnWin32ToolPaletteDialog* dialog,
                                                                                ZnToolPaletteController* controller)
{
    auto window = std::make_unique<ZnWin32ToolsDibWindow>(dialog, controller);
    static bool registered = false;
    // The class is registered once per process; a failed attempt leaves the flag false, so the
    // next call tries again.
    if (!registered)
        registered = window->registerClass(kToolsWindowClass, nullptr, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    const RECT rect{x, y, x + toolPaletteWidth(), y + toolPaletteHeight()};
    if (!window->create(kToolsWindowClass, dialog ? dialog->hwnd() : nullptr, nullptr, rect, WS_CHILD | WS_VISIBLE, 0,
                        u""))
        return nullptr;
    return window;
}

void ZnWin32ToolsDibWindow::onCreated()
{
    const int width = toolPaletteWidth(), height = toolPaletteHeight();
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, width, height, &bits);
    // The picture is drawn in the paint core's word order; redraw turns the
    // words for the screen's DIB.
    m_image->setTargetImage(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
}

void ZnWin32ToolsDibWindow::initButtons()
{
    m_image->buildButtons();
    // This sets only the look; no command runs for it.
    m_image->setButtonPressed(m_image->buttonById(ZnToolPaletteController::kFreeButton), true);
    redraw();
}

void ZnWin32ToolsDibWindow::redraw()
{
    auto* picture = dynamic_cast<ilMemoryImg*>(m_image->image());
    // The copy counts words from the DIB's size, so a picture of another size would be read past
    // its end or with shifted rows.
    if (m_dib && m_dib->bits() && picture && picture->getWidth() == m_dib->width() &&
        picture->getHeight() == m_dib->height())
        Gdiplus::copySwappingRedBlue(static_cast<uint32_t*>(m_dib->bits()),
                                     static_cast<const uint32_t*>(picture->getBuffer()),
                                     size_t(m_dib->width()) * size_t(m_dib->height()));
    if (m_hwnd) {
        // FALSE leaves the background unerased, and UpdateWindow paints at once instead of waiting
        // for the message queue.
        InvalidateRect(m_hwnd, nullptr, FALSE);
        UpdateWindow(m_hwnd);
    }
}

void ZnWin32ToolsDibWindow::onPenDown(const ZnPenEvent& event)
{
    // With the capture held, the pen's release arrives here even when it is lifted outside the
    // window; onPenUp gives it back.
    setCapture();
    ZnStateIcon* button = m_image->buttonAt(penCoordinate(event.x()), penCoordinate(event.y()));
    if (button && m_image->press(button)) {
        // The state is read after press(), so it is the new one: a button that was down and came
        // up reports false, and so does a momentary button that was up.
        if (m_dialog)
            m_dialog->onButtonPressed(button->id(), button->state() == ZnStateIcon::Pressed);
        redraw();
    }
}

void ZnWin32ToolsDibWindow::onHover(const ZnPenEvent& event)
{
    if (m_image->setHovered(m_image->buttonAt(penCoordinate(event.x()), penCoordinate(event.y()))))
        redraw();
}

void ZnWin32ToolsDibWindow::onPenLeave()
{
    if (m_image->setHovered(nullptr))
        redraw();
}

void ZnWin32ToolsDibWindow::onPenUp(const ZnPenEvent&) { releaseCapture(); }

void ZnWin32ToolsDibWindow::setButtonPressed(int id, bool down)
{
    // An unknown id gives a null button, for which the picture returns false and nothing is drawn.
    if (m_image->setButtonPressed(m_image->buttonById(id), down))
        redraw();
}

void ZnWin32ToolsDibWindow::setButtonEnabled(int id, bool enabled)
{
    // False also when the button already has that setting, so repeated undo signals do not
    // repaint.
    if (m_image->setButtonEnabled(m_image->buttonById(id), enabled))
        redraw();
}
