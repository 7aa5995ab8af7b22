/*
 * Runs the colour library window: a single controller makes a floating dialog on its first
 * showing, and the dialog holds one child window that draws everything. Pen events are hit-tested
 * against the rendered image, and the wheel steps through the sets of the current category; both
 * change state in the controller or the library and then repaint. A full redraw recreates the
 * drawing surface, lays the image out again and has the controller fit the dialog round it. The
 * dialog follows the image's size only after its first placement.
 */
#include "colour/marlo_window/win_marlo_library.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/marlo_images.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/data_resources.h"
#include "services/shell/win_dib.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cstdlib>

using namespace w32;
using kyString::IString;

namespace {

HWND s_mainWindow = nullptr;

const char16_t* const kDibWindowClass = u"ZnMarloLibraryDibWindow";
// The set bar and the complementary bar take x from 5 to 141.
constexpr int kBarLeft = 5;
constexpr int kBarRight = 141;
// City-block distance past which a press becomes a drag.
constexpr int kDragDistance = 20;
// Not among the layer's constants: the wheel's lines per notch.
constexpr UINT kGetWheelScrollLines = 0x0068;

ZnMarloColorLibrary& library() { return ZnMarloColorLibrary::inUse(); }

// Pen coordinates become integers by adding 0.5 and truncating.
int penCoordinate(float value) { return int(value + 0.5f); }

// Turns an image into a cursor by way of a GDI+ bitmap and a GDI bitmap. Both are freed here, and
// a failure at any step gives null. The caller owns the cursor and must destroy it.
HCURSOR cursorFromImage(ilImage* image)
{
    if (!image)
        return nullptr;
    Gdiplus::Bitmap* bitmap = ilImageToGdiplusBitmap(image, true);
    if (!bitmap)
        return nullptr;
    HBITMAP handle = gdiplusBitmapToHBITMAP(bitmap);
    delete bitmap;
    if (!handle)
        return nullptr;
    // FALSE asks for a cursor rather than an icon, with its hot spot at (14, 14). One bitmap
    // serves as both mask and colour; Windows copies it, so it can be deleted afterwards.
    ICONINFO info{FALSE, 14, 14, handle, handle};
    HCURSOR cursor = CreateIconIndirect(&info);
    DeleteObject(handle);
    return cursor;
}

}  // namespace

// The controller

ZnMarloLibraryController* ZnMarloLibraryController::instance()
{
    static std::unique_ptr<ZnWinMarloLibraryController> controller;
    if (!controller)
        controller = std::make_unique<ZnWinMarloLibraryController>(s_mainWindow);
    return controller.get();
}

void ZnWinMarloLibraryController::setMainWindow(HWND window) { s_mainWindow = window; }

ZnWinMarloLibraryController::ZnWinMarloLibraryController(HWND mainWindow)
    : m_dialog(std::make_unique<ZnWin32MarloLibraryDialog>(*this)), m_mainWindow(mainWindow)
{}

// Building the window's picture is a good part of the program's start, and
// most sessions never open the library: the window waits for its first
// showing. Everything it draws (the pick, the blender mode, the collapse
// preferences) is held here, so a window made late shows the same as one
// that had been following all along.
bool ZnWinMarloLibraryController::makeWindow()
{
    if (hasWindow())
        return true;
    if (!m_mainWindow || m_windowTried)
        return false;
    // Set before the dialog is created, so a failed attempt is not repeated and a call that
    // arrives during creation cannot start a second dialog.
    m_windowTried = true;
    return m_dialog->createModeless(MAKEINTRESOURCEW(ZnWin32MarloLibraryDialog::kTemplate), m_mainWindow) &&
           hasWindow();
}

ZnWinMarloLibraryController::~ZnWinMarloLibraryController()
{
    // The window goes while the dialog object still exists, because DestroyWindow sends its
    // messages at once and onDestroy() has to run on a live object.
    if (hasWindow())
        DestroyWindow(m_dialog->hwnd());
    m_dialog.reset();
}

bool ZnWinMarloLibraryController::hasWindow() const
{
    // The stored handle alone is not enough: IsWindow also rules out one whose window has already
    // been destroyed.
    return m_dialog && m_dialog->hwnd() && IsWindow(m_dialog->hwnd());
}

void ZnWinMarloLibraryController::addToolTip(int x, int y, int width, int height, const IString& text)
{
    m_dialog->addImageToolTip(x, y, width, height, text);
}

void ZnWinMarloLibraryController::clearToolTips() { m_dialog->destroyToolTipWindow(); }

void ZnWinMarloLibraryController::destroyWindow()
{
    if (hasWindow())
        DestroyWindow(m_dialog->hwnd());
}

void ZnWinMarloLibraryController::show()
{
    if (makeWindow()) {
        // Only the first showing sizes and places the window, before ShowWindow; later showings
        // leave it where it is.
        if (!m_dialog->isPlaced())
            m_dialog->fitAndPlace();
        ShowWindow(m_dialog->hwnd(), SW_SHOW);
    }
    ZnMarloLibraryController::show();
}

void ZnWinMarloLibraryController::hide()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_HIDE);
    ZnMarloLibraryController::hide();
}

bool ZnWinMarloLibraryController::isVisible() { return hasWindow() && IsWindowVisible(m_dialog->hwnd()); }

void ZnWinMarloLibraryController::fitWindow() { m_dialog->fitToImage(); }

void ZnWinMarloLibraryController::toolTipOrigin(int& x, int& y)
{
    POINT point{3, 3};
    if (hasWindow())
        ClientToScreen(m_dialog->hwnd(), &point);
    x = point.x;
    y = point.y;
}

void ZnWinMarloLibraryController::refresh(bool rebuild)
{
    // The drawing window exists only between the dialog's onInitDialog() and onDestroy(). Outside
    // that span there is nothing to refresh, since a new window builds its picture from the
    // current state.
    if (ZnWin32MarloLibraryDibWindow* window = m_dialog->dibWindow())
        window->redraw(rebuild);
}

void ZnWinMarloLibraryController::afterReset(int kind)
{
    if (!(kind & 0x12))
        return;
    const bool visible = ZnModelessDialogManager::instance().isMarloLibraryVisible();
    // A window not made yet is made only when the reset shows it.
    if (!hasWindow() && !(visible && makeWindow()))
        return;
    if (visible)
        show();
    else
        hide();
    // Runs for a hidden window too, so its picture and position already follow the reset when it
    // is next shown.
    m_dialog->refreshAndPlace();
}

// The dialog

ZnWin32MarloLibraryDialog::ZnWin32MarloLibraryDialog(ZnWinMarloLibraryController& controller) : m_controller(controller)
{}

ZnWin32MarloLibraryDialog::~ZnWin32MarloLibraryDialog() = default;

int ZnWin32MarloLibraryDialog::onInitDialog()
{
    m_dibWindow = ZnWin32MarloLibraryDibWindow::create(*this, m_controller);
    // Without a drawing window the dialog still opens, but tooltips, fitting and redraws then do
    // nothing.
    if (!m_dibWindow)
        return 1;
    SetWindowPos(m_dibWindow->handle(), HWND_BOTTOM, 50, 23, 0, 0, SWP_NOSIZE);
    m_dibWindow->image().relayout();
    m_dibWindow->paint();
    m_dibWindow->restoreAndShow();
    m_dibWindow->paint();
    // Sized and placed when first shown, in one step: the X server reports
    // every change of a top-level window's geometry back, and a second
    // change before the report of the first (the dialog manager's) would
    // have the two reports fight.
    m_placed = false;
    return 1;
}

int ZnWin32MarloLibraryDialog::onClose()
{
    // The program's editor toggle hides the window; without one it hides
    // itself, so the close box always works.
    if (ZnMarloLibraryController::host())
        m_controller.requestToggle();
    else
        m_controller.hide();
    return 1;
}

int ZnWin32MarloLibraryDialog::onCommand(int, int) { return 1; }

int ZnWin32MarloLibraryDialog::onHScroll(int, int, HWND) { return 1; }

bool ZnWin32MarloLibraryDialog::onAppMessage10(WPARAM, LPARAM lParam) { return lParam == 7 || lParam == 8; }

void ZnWin32MarloLibraryDialog::onMove(int, int)
{
    RECT rect{};
    if (windowRect(rect))
        ZnModelessDialogManager::instance().setMarloLibraryPosition(rect.left, rect.top);
}

void ZnWin32MarloLibraryDialog::onDestroy()
{
    // The parent hears of its end first; the child's window goes after, so
    // its object leaves the window map before it is deleted.
    if (m_dibWindow)
        ZnWin32Window::forgetHandle(m_dibWindow->handle());
    m_dibWindow.reset();
    m_nextToolId = 0;
}

void ZnWin32MarloLibraryDialog::addImageToolTip(int x, int y, int width, int height, const IString& text)
{
    if (!m_dibWindow)
        return;
    // The height is passed in window pixels, scale included, because the rectangle's y counts
    // upwards from the bottom of the picture.
    const int imageHeight = m_dibWindow->image().height() * m_dibWindow->image().scale();
    addPictureToolTip(m_dibWindow->handle(), imageHeight, x, y, width, height, text.c_str(), m_nextToolId);
}

// The frame's thickness is the window size less the client size, and adding the child's size gives
// the outer size that just holds it. With a 220 by 440 window, a 204 by 400 client area and a 146
// by 500 child, the result is 162 by 540. Callers must have checked that both windows exist.
SIZE ZnWin32MarloLibraryDialog::fittedSize()
{
    m_dibWindow->fitHeight();
    RECT window{}, client{}, child{};
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    GetWindowRect(m_dibWindow->handle(), &child);
    const int childWidth = child.right - child.left, childHeight = child.bottom - child.top;
    return SIZE{(window.right - window.left) + childWidth - (client.right - client.left),
                (window.bottom - window.top) + childHeight - (client.bottom - client.top)};
}

void ZnWin32MarloLibraryDialog::fitChild()
{
    RECT child{};
    GetWindowRect(m_dibWindow->handle(), &child);
    MoveWindow(m_dibWindow->handle(), 0, 0, child.right - child.left, child.bottom - child.top, TRUE);
}

void ZnWin32MarloLibraryDialog::fitAndPlace()
{
    if (!m_dibWindow || !m_hwnd)
        return;
    const SIZE size = fittedSize();
    const POINT place = placement(size);
    SetWindowPos(m_hwnd, nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER);
    fitChild();
    m_placed = true;
}

void ZnWin32MarloLibraryDialog::fitToImage()
{
    // A redraw may ask for a fit before the first placement; it is ignored then, because
    // fitAndPlace() measures the window itself.
    if (!m_dibWindow || !m_hwnd || !m_placed)
        return;
    const SIZE size = fittedSize();
    SetWindowPos(m_hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    fitChild();
}

// The stored position wins while a title bar there would be on a screen. Otherwise the window
// opens an eighth of the way down the parent's client area, at its right edge, or an eighth in
// from the left for left-handed users. In a 1600 by 800 area a window 200 wide goes to (1399,
// 100), or to (200, 100) when left-handed, before the conversion to screen coordinates.
POINT ZnWin32MarloLibraryDialog::placement(const SIZE& size)
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().marloLibraryPosition(x, y);
    RECT proposed{x, y, x + size.cx, y + size.cy};
    if (isTitleBarOnScreen(&proposed))
        return POINT{x, y};
    HWND owner = parent();
    RECT area{};
    if (owner)
        GetClientRect(owner, &area);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    POINT place{0, area.top + areaHeight / 8};
    const bool* leftHanded = kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false);
    place.x = *leftHanded ? area.left + areaWidth / 8 : area.right - size.cx - 1;
    if (owner)
        ClientToScreen(owner, &place);
    return place;
}

void ZnWin32MarloLibraryDialog::placeWindow()
{
    if (!m_hwnd)
        return;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    const POINT place = placement(SIZE{rect.right - rect.left, rect.bottom - rect.top});
    SetWindowPos(m_hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void ZnWin32MarloLibraryDialog::refreshAndPlace()
{
    // Redrawn first, because a rebuild can change the window's height and placement() needs the
    // final size.
    if (m_dibWindow)
        m_dibWindow->redraw(true);
    placeWindow();
}

// The drawing window

ZnWin32MarloLibraryDibWindow::ZnWin32MarloLibraryDibWindow(ZnWin32MarloLibraryDialog& dialog,
                                                           ZnWinMarloLibraryController& controller)
    : m_dialog(dialog), m_controller(controller), m_image(std::make_unique<ZnMarloLibraryImage>(controller, 1))
{
    m_image->build();
}

ZnWin32MarloLibraryDibWindow::~ZnWin32MarloLibraryDibWindow()
{
    if (m_dragCursor)
        DestroyCursor(m_dragCursor);
    if (m_copyDragCursor)
        DestroyCursor(m_copyDragCursor);
}

std::unique_ptr<ZnWin32MarloLibraryDibWindow> ZnWin32MarloLibraryDibWindow::create(
    ZnWin32MarloLibraryDialog& dialog, ZnWinMarloLibraryController& controller)
{
    auto window = std::make_unique<ZnWin32MarloLibraryDibWindow>(dialog, controller);
    static bool registered = false;
    if (!registered)
        registered =
            window->registerClass(kDibWindowClass, nullptr, nullptr, nullptr, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    const int scale = window->m_image->scale();
    const RECT rect{0, 0, window->m_image->width() * scale, window->m_image->height() * scale};
    if (!window->ZnWin32Window::create(kDibWindowClass, dialog.hwnd(), nullptr, rect, WS_CHILD | WS_VISIBLE, 0, u""))
        return nullptr;
    return window;
}

void ZnWin32MarloLibraryDibWindow::onCreated() { recreateSurface(); }

void ZnWin32MarloLibraryDibWindow::recreateSurface()
{
    const int scale = m_image->scale();
    const int width = m_image->width() * scale, height = m_image->height() * scale;
    m_dib.reset();
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, width, height, &bits);
    // The image renders in the paint core's word order into its own target;
    // paint() turns the words for the screen's DIB.
    m_image->setTarget(newMarloImage(width, height));
}

void ZnWin32MarloLibraryDibWindow::paint()
{
    m_image->render();
    ilImage* target = m_image->target();
    // The pixels are copied only when the DIB and the target agree in size, since the count comes
    // from the DIB alone and a smaller target would be read past its end.
    if (m_dib && m_dib->bits() && target && target->getWidth() == m_dib->width() &&
        target->getHeight() == m_dib->height())
        Gdiplus::copySwappingRedBlue(static_cast<uint32_t*>(m_dib->bits()), marloPixels(target),
                                     size_t(m_dib->width()) * size_t(m_dib->height()));
    if (m_hwnd) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        UpdateWindow(m_hwnd);
    }
}

void ZnWin32MarloLibraryDibWindow::redraw(bool rebuild)
{
    if (rebuild) {
        // The preferences are applied first, because the new surface takes its size from the image
        // as it then stands.
        m_image->applyCollapsePreferences();
        recreateSurface();
        if (const ZnMarloColorEntry* current = library().currentEntry())
            m_controller.submitPick(current->color());
        m_image->relayout();
        m_controller.fitWindow();
    }
    paint();
}

void ZnWin32MarloLibraryDibWindow::fitHeight()
{
    if (!m_hwnd)
        return;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    const int height = m_image->height() * m_image->scale();
    if (rect.bottom - rect.top == height)
        return;
    // MoveWindow takes a child's position relative to its parent, so the screen corner is
    // converted; otherwise the child would jump by the parent's place on the screen.
    POINT origin{rect.left, rect.top};
    if (HWND parentWindow = GetParent(m_hwnd))
        ScreenToClient(parentWindow, &origin);
    MoveWindow(m_hwnd, origin.x, origin.y, rect.right - rect.left, height, FALSE);
}

void ZnWin32MarloLibraryDibWindow::onPenDown(const ZnPenEvent& event)
{
    // Captured before the hit test, so a press that hits nothing is still paired with the release
    // in onPenUp().
    setCapture();
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int e = m_image->hitTest(x, y), f = m_image->panelAt(x, y);
    m_dragging = false;
    if (e == -1 && f == -1)
        return;
    m_controller.setPressedId(e);
    // A press on a colour picks it at once.
    m_controller.select(e, f);
    // Made now from the colour just selected, so that both cursors are ready when onPenDrag()
    // needs them.
    makeDragCursors();
    m_pressX = x;
    m_pressY = y;
    if (m_image->press(f, e) || m_controller.complementaryPressed) {
        if (m_controller.tabPressed) {
            m_image->clickAt(f, e);
            redraw(true);
        } else if (m_controller.setBarPressed) {
            if (x < kBarLeft || x > kBarRight)
                return;
            if (x != m_controller.setBarX) {
                m_controller.setBarX = x;
                m_image->clickAt(f, e);
                redraw(true);
            }
        } else if (m_controller.complementaryPressed) {
            if (x < kBarLeft || x > kBarRight)
                return;
            m_controller.complementaryBarX = x;
            m_image->clickAt(f, e);
            redraw(true);
        }
        paint();
    }
    // Collapse buttons and the set bar at its stored place act on the press.
    if (m_image->clickAt(f, e)) {
        redraw(true);
        m_image->setDropHighlight(f);
    }
}

void ZnWin32MarloLibraryDibWindow::onDoubleClick(const ZnPenEvent&) {}

void ZnWin32MarloLibraryDibWindow::onPenDrag(const ZnPenEvent& event)
{
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int e = m_image->hitTest(x, y), f = m_image->panelAt(x, y);
    if ((f != ZnMarloLibraryController::kStandardPanel || m_controller.setBarPressed) && m_image->press(f, e))
        paint();
    m_image->setDropHighlight(m_image->panelAt(x, y));
    // The distance is the sum of both axes: from (100, 100) a pen at (110, 110) makes 20 and is
    // still a press, while (112, 109) makes 21 and starts a drag. Once set, m_dragging stays set
    // until the pen goes up, even if it comes back.
    if (m_controller.isPressedColor() && std::abs(m_pressY - y) + std::abs(m_pressX - x) > kDragDistance) {
        m_dragging = true;
        // Shift is read at each move, so pressing or letting go of it in mid-drag changes the
        // cursor with the next move.
        const bool copying = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
        SetCursor(copying ? m_copyDragCursor : m_dragCursor);
        return;
    }
    if (m_controller.setBarPressed && 4 < x && x < 142 && x != m_controller.setBarX) {
        m_controller.setBarX = x;
        m_image->clickAt(f, e);
        redraw(true);
    }
}

void ZnWin32MarloLibraryDibWindow::onPenLeave() {}

void ZnWin32MarloLibraryDibWindow::onHover(const ZnPenEvent& event)
{
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int e = m_image->hitTest(x, y);
    if (ZnMarloColorBar* bar = m_image->colorInfoView()->complementaryBar()) {
        if (bar->isBarId(e)) {
            if (x < kBarLeft || x > kBarRight)
                return;
            const int index = bar->indexAt(x);
            if (index != bar->pointer) {
                bar->pointer = index;
                paint();
            }
        } else if (bar->pointer != -1) {
            // -1 means the pen points at no part of the bar; testing for it first avoids a repaint
            // on every move elsewhere.
            bar->pointer = -1;
            paint();
        }
    }
    if (m_image->setHoverIcon(m_image->iconFor(e)))
        paint();
}

void ZnWin32MarloLibraryDibWindow::onPenUp(const ZnPenEvent& event)
{
    releaseCapture();
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int e = m_image->hitTest(x, y), f = m_image->panelAt(x, y);
    // Kept in a local and cleared before drop(), so whatever the drop sets off finds no drag in
    // progress.
    const bool dragged = m_dragging;
    m_dragging = false;
    bool overWindow = false;
    // A release that hits nothing lies either on the dialog's frame or beyond the window. Only the
    // second can still drop, with f below zero; panel 0 never takes a drop, and higher panels only
    // when they are drop targets.
    if (e == -1 && f == -1) {
        // Released over the dialog but on no panel (its caption or border):
        // nothing happens.
        RECT rect{};
        GetWindowRect(m_dialog.hwnd(), &rect);
        // Pen y counts upwards and Windows counts downwards: with a client height of 400, y = 390
        // becomes 10.
        POINT point{x, clientHeight() - y};
        ClientToScreen(m_hwnd, &point);
        overWindow = point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
    }
    // A release within the drag distance of the press drops nothing.
    if (!overWindow && dragged && (f < 0 || (f > 0 && m_image->isDropTarget(f))))
        m_controller.drop(e, f);
    if (!overWindow) {
        // Presses the selected item again, because the drag may have moved the press to whatever
        // lay under the pen.
        if (!m_image->isSetBarId(m_controller.selectedId()))
            m_image->press(f, m_controller.selectedId());
        m_image->setDropHighlight(f);
        paint();
    }
    // These flags belong to one stroke. Clearing them on every release keeps the next press from
    // being taken for a tab or bar drag.
    m_controller.tabPressed = false;
    m_controller.setBarPressed = false;
    m_controller.complementaryPressed = false;
}

bool ZnWin32MarloLibraryDibWindow::onSetCursor()
{
    // Windows sends no cursor message while the mouse is captured, so this does not replace the
    // drag cursor; the arrow returns after the release.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return true;
}

void ZnWin32MarloLibraryDibWindow::onMouseWheel(LPARAM, WPARAM wParam)
{
    UINT lines = 3;
    if (!SystemParametersInfoW(kGetWheelScrollLines, 0, &lines, 0))
        lines = 3;
    // Zero means the wheel is set to scroll nothing, and it would also divide by zero below.
    if (lines == 0)
        return;
    // With 3 lines the step is 40. The page-scroll setting, all bits set, becomes -1 and a step of
    // -120, and the two signs cancel in notches.
    const int step = 120 / int(lines);
    // More lines than a notch's units: no notch moves a set.
    if (step == 0)
        return;
    // Only the sign is used, so one event steps by one set at most. With 3 lines a delta of 120
    // gives 9 and -120 gives -9, while 30 is less than a step and gives 0.
    const int notches = (short(HIWORD(wParam)) / step) * int(lines);
    ZnMarloColorLibrary& colors = library();
    ZnMarloColorSet* category = colors.currentCategorySet();
    if (!category || notches == 0)
        return;
    const int count = category->childCount();
    int index = category->selectedChildIndex();
    // An index past the end restarts at the first set. Otherwise the steps stop at either end
    // without wrapping, and a positive turn goes to the higher index.
    if (index >= count)
        index = 0;
    else if (notches > 0 && index < count - 1)
        ++index;
    else if (notches < 0 && index > 0)
        --index;
    colors.selectSetIndex(index);
    redraw(true);
}

void ZnWin32MarloLibraryDibWindow::makeDragCursors()
{
    const int id = m_controller.selectedId();
    if (!m_controller.isColor(id))
        return;
    ZnStateIcon* icon = m_image->iconFor(id);
    ilImage* cell = icon ? icon->image(0) : nullptr;
    if (!cell)
        return;
    if (HCURSOR cursor = cursorFromImage(cell)) {
        if (m_dragCursor)
            DestroyCursor(m_dragCursor);
        m_dragCursor = cursor;
    }
    // The colour cell is blended into this picture, so the work is done on a copy and not on the
    // icon manager's own image.
    ilImageRef copy = marloImageCopy(ZnWinBrushPresetIconManager::instance().loadImage(u"palette_CopyBrush.png").get());
    if (!copy)
        copy = newMarloImage(40, 40);
    paintcore::ImageBlender blender(copy.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(0, 0, cell->getWidth(), cell->getHeight(), cell, 0, 0, nullptr);
    if (HCURSOR cursor = cursorFromImage(copy.get())) {
        if (m_copyDragCursor)
            DestroyCursor(m_copyDragCursor);
        m_copyDragCursor = cursor;
    }
}
