/*
 * Connects the floating palette's window to the image it shows and to the brush library. The
 * controller owns the dialog, the dialog owns the drawing window, and the drawing window owns the
 * image. Pen events arrive at the drawing window, are turned into icon and set numbers by hit
 * tests, and end as a brush chosen or dropped through the controller or as a set opened or closed
 * in the library. When sets change, the image is rebuilt and laid out, the current brush pressed,
 * the surface matched and the dialog fitted before painting.
 */
#include "brush_editor/palette_window/win_brush_palette.h"

#include "brush_editor/palette/brush_persistence_handler.h"
#include "brushes/apply/brush_application.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/localized_text.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/data_resources.h"
#include "services/shell/message_box.h"
#include "services/shell/win_dib.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cstdlib>

using namespace w32;
using kyString::IString;

namespace {

// Where the drawing window is made; fitting the dialog moves it to the
// client area's corner.
constexpr int kChildX = 1, kChildY = 22;
// A never-placed palette: this far below the top of the parent's client
// area and from its side.
constexpr int kUnplacedTop = 16, kUnplacedSide = 4;
// The hot spot of a drag cursor made from a 40-pixel brush icon.
constexpr int kCursorHotSpot = 20;
// Reset kinds: the brush palette, the window layout.
constexpr int kBrushPaletteReset = 0x01, kLayoutReset = 0x10;
// showMessageBox's warning icon.
constexpr int kWarningIcon = 1;

// Not an owner: the constructor sets it and the destructor clears it. It serves paletteWindow(),
// which takes no arguments and has no other way to the controller.
ZnWinBrushPaletteController* s_controller = nullptr;

ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

// Pen coordinates become integers by adding 0.5 and truncating.
int penCoordinate(float value) { return int(value + 0.5f); }

// The file dialogs of an import or export are owned by the palette.
HWND paletteWindow() { return s_controller && s_controller->hasWindow() ? s_controller->dialog().hwnd() : nullptr; }

// The result has no owner yet. Callers wrap it in a reference or hand it to the image at once. One
// pixel is one 32-bit word, which paint() counts on when it copies.
ilMBMemoryImg* newImage(int width, int height)
{
    return new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
}

// Returns null when any step fails, and a cursor that the caller must destroy otherwise. The
// bitmaps made on the way are freed here.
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
    // FALSE asks for a cursor, for which the hot spot counts. The same bitmap serves as mask and
    // as colours.
    ICONINFO info{FALSE, kCursorHotSpot, kCursorHotSpot, handle, handle};
    HCURSOR cursor = CreateIconIndirect(&info);
    // The system copies the bitmap into the cursor, so this handle is freed whether or not a
    // cursor was made.
    DeleteObject(handle);
    return cursor;
}

// Takes over the new cursor and destroys the one it replaces. With null the slot keeps what it
// had, so a failed attempt does not lose a working cursor.
void replaceCursor(HCURSOR& slot, HCURSOR made)
{
    if (!made)
        return;
    if (slot)
        DestroyCursor(slot);
    slot = made;
}

// The set whose arrow has the id (arrows count two per set).
int setOfArrow(int id) { return (id - ZnBrushTablet::kFirstArrowId) / 2; }

}  // namespace

// ---- the controller ----

ZnWinBrushPaletteController::ZnWinBrushPaletteController(HWND mainWindow)
    : m_dialog(std::make_unique<ZnWin32BrushPaletteDialog>(*this))
{
    // Both pointers are set before the dialog is created, because creation already runs
    // onInitDialog(), which builds the image and calls back into this controller.
    setInstance(this);
    s_controller = this;
    // Without a valid main window no dialog window is made. The object still works then, and its
    // methods test hasWindow() before they use the handle.
    if (mainWindow && IsWindow(mainWindow))
        m_dialog->createModeless(MAKEINTRESOURCEW(ZnWin32BrushPaletteDialog::kTemplate), mainWindow);
}

ZnWinBrushPaletteController::~ZnWinBrushPaletteController()
{
    setInstance(nullptr);
    s_controller = nullptr;
    // The window is destroyed while the dialog object is still there, so that onDestroy() can run
    // on it. Deleting the dialog first would leave the handler without its object.
    destroyWindow();
    m_dialog.reset();
}

bool ZnWinBrushPaletteController::hasWindow() const
{
    // A stored handle is not enough: the window may have gone together with its owner, so the
    // system is asked as well.
    return m_dialog && m_dialog->hwnd() && IsWindow(m_dialog->hwnd());
}

void ZnWinBrushPaletteController::addToolTip(int x, int y, int width, int height, const IString& text)
{
    m_dialog->addImageToolTip(x, y, width, height, text);
}

void ZnWinBrushPaletteController::clearToolTips() { m_dialog->clearImageToolTips(); }

void ZnWinBrushPaletteController::destroyWindow()
{
    if (hasWindow())
        DestroyWindow(m_dialog->hwnd());
}

void ZnWinBrushPaletteController::show()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_SHOW);
    // The base class is told even when there is no window, so its own bookkeeping does not depend
    // on one.
    ZnBrushPaletteController::show();
}

void ZnWinBrushPaletteController::hide()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_HIDE);
    ZnBrushPaletteController::hide();
}

bool ZnWinBrushPaletteController::isShown() { return hasWindow() && IsWindowVisible(m_dialog->hwnd()); }

void ZnWinBrushPaletteController::refresh(bool rebuild)
{
    // Before the drawing window is made, and after it has gone, a refresh does nothing.
    if (ZnWin32BrushesDibWindow* window = m_dialog->dibWindow())
        window->redraw(rebuild);
}

void ZnWinBrushPaletteController::fitWindow() { m_dialog->fitToImage(); }

// Starts from the brush that is applied, not from the one last clicked here, and derives the set
// from it. The rebuild that follows presses both, so they have to be stored first.
void ZnWinBrushPaletteController::syncToCurrentBrush()
{
    m_currentBrush = appliedBrushCommand();
    m_currentBrushSet = library().groupIndexOfCommand(m_currentBrush);
    refresh(true);
}

bool ZnWinBrushPaletteController::chooseImportFile(IString& path, int kind)
{
    // The handler gets the function and not a handle, so the owner window can be looked up when a
    // file dialog needs one.
    return ZnWin32BrushPersistenceHandler(paletteWindow).chooseImportFile(path, kind);
}

bool ZnWinBrushPaletteController::chooseExportFile(IString& path, int kind)
{
    return ZnWin32BrushPersistenceHandler(paletteWindow).chooseExportFile(path, kind);
}

void ZnWinBrushPaletteController::nameEditorOrigin(int& x, int& y)
{
    // A point 3 units inside the dialog's client corner, turned into screen coordinates. Without a
    // window it stays at (3, 3).
    POINT point{3, 3};
    if (hasWindow())
        ClientToScreen(m_dialog->hwnd(), &point);
    x = point.x;
    y = point.y;
}

void ZnWinBrushPaletteController::warnCaptureMode()
{
    showMessageBox(localizedText(IString(u"Please quit the capture mode before you switch to the other brush.")),
                   IString(), kWarningIcon, 0, kyAnswerOK, IString());
}

HWND ZnWinBrushPaletteController::dialogOwner() { return hasWindow() ? m_dialog->parent() : nullptr; }

void ZnWinBrushPaletteController::afterReset(int kind)
{
    // The kind is a set of bits, and one matching bit is enough: 0x10 and 0x11 pass, while 0x02
    // leaves the palette as it is.
    if (!(kind & (kBrushPaletteReset | kLayoutReset)) || !hasWindow())
        return;
    // The dialog manager's flag decides, so a palette hidden before the reset can come back here.
    if (ZnModelessDialogManager::instance().isBrushPaletteVisible())
        show();
    else
        hide();
    // The library may have gone back to its factory sets.
    m_currentBrush = appliedBrushCommand();
    // Looked up before rebuildImage(), which presses whatever brush and set are stored at that
    // moment.
    m_currentBrushSet = library().groupIndexOfCommand(m_currentBrush);
    if (ZnWin32BrushesDibWindow* window = m_dialog->dibWindow()) {
        window->rebuildImage();
        // The reset may have dropped the stored place too, so the dialog is placed anew and not
        // just resized.
        m_dialog->fitAndPlace();
        window->paint();
    }
}

// ---- the dialog ----

ZnWin32BrushPaletteDialog::ZnWin32BrushPaletteDialog(ZnWinBrushPaletteController& controller) : m_controller(controller)
{}

ZnWin32BrushPaletteDialog::~ZnWin32BrushPaletteDialog() = default;

int ZnWin32BrushPaletteDialog::onInitDialog()
{
    m_dibWindow = ZnWin32BrushesDibWindow::create(*this, m_controller, kChildX, kChildY);
    // The dialog stays open without a picture if the drawing window cannot be made. The methods
    // that can be called in that state therefore check m_dibWindow.
    if (!m_dibWindow)
        return 1;
    // The image was already built once inside create(), but m_dibWindow was not set then and any
    // tips from that time were dropped. Building it again here registers them.
    m_dibWindow->rebuildImage();
    m_dibWindow->restoreAndShow();
    fitAndPlace();
    m_dibWindow->paint();
    return 1;
}

int ZnWin32BrushPaletteDialog::onClose()
{
    // The decision is left to the controller, and the window is not destroyed here.
    m_controller.requestClose();
    return 1;
}

void ZnWin32BrushPaletteDialog::onMove(int, int)
{
    // The arguments are ignored because placement() uses the stored point as the corner of the
    // whole frame in screen coordinates, and this is the rectangle that gives it.
    RECT rect{};
    if (windowRect(rect))
        ZnModelessDialogManager::instance().setBrushPalettePosition(rect.left, rect.top);
}

void ZnWin32BrushPaletteDialog::onDestroy()
{
    // The child's window goes after the parent hears of its end: its object
    // leaves the window map before it is deleted.
    if (m_dibWindow)
        ZnWin32Window::forgetHandle(m_dibWindow->handle());
    m_dibWindow.reset();
    m_toolTipCount = 0;
}

void ZnWin32BrushPaletteDialog::addImageToolTip(int x, int y, int width, int height, const IString& text)
{
    // Tips are attached to the drawing window, so they are dropped while it does not exist, as
    // during its own construction.
    if (!m_dibWindow || !m_dibWindow->handle())
        return;
    // The picture's height goes along because the rectangle counts y upwards and the window counts
    // it downwards.
    addPictureToolTip(m_dibWindow->handle(), m_dibWindow->image().scaledHeight(), x, y, width, height, text.c_str(),
                      m_toolTipCount);
}

void ZnWin32BrushPaletteDialog::clearImageToolTips()
{
    destroyToolTipWindow();
    m_toolTipCount = 0;
}

// Adds to the frame the difference between the picture and the present client area, so borders and
// title bar need not be known. For a frame 200 high with a client area of 170 and a picture of 300
// the result is 200 + 300 - 170 = 330. Both windows must exist; the callers check that.
SIZE ZnWin32BrushPaletteDialog::fittedSize() const
{
    const int imageWidth = m_dibWindow->image().scaledWidth(), imageHeight = m_dibWindow->image().scaledHeight();
    RECT window{}, client{};
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    return SIZE{(window.right - window.left) + imageWidth - (client.right - client.left),
                (window.bottom - window.top) + imageHeight - (client.bottom - client.top)};
}

void ZnWin32BrushPaletteDialog::fitChild()
{
    // Moves the drawing window from the spot where it was made to the client corner and gives it
    // the picture's exact size.
    MoveWindow(m_dibWindow->handle(), 0, 0, m_dibWindow->image().scaledWidth(), m_dibWindow->image().scaledHeight(),
               TRUE);
}

void ZnWin32BrushPaletteDialog::fitToImage()
{
    if (!m_dibWindow || !m_hwnd)
        return;
    const SIZE size = fittedSize();
    // The zeros are no position: SWP_NOMOVE makes the call ignore them, so the palette stays where
    // the user has put it.
    SetWindowPos(m_hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    fitChild();
}

void ZnWin32BrushPaletteDialog::fitAndPlace()
{
    if (!m_dibWindow || !m_hwnd)
        return;
    const SIZE size = fittedSize();
    // The size is worked out first, because a palette placed at the right edge needs its new width
    // to find its left side.
    const POINT place = placement(size);
    SetWindowPos(m_hwnd, nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER);
    fitChild();
}

void ZnWin32BrushPaletteDialog::placeOnScreen()
{
    if (!m_hwnd)
        return;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    // Uses the present size and leaves it alone, so no drawing window is needed for this.
    const POINT place = placement(SIZE{rect.right - rect.left, rect.bottom - rect.top});
    SetWindowPos(m_hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Returns the stored place if the title bar could be reached there, and otherwise a place beside
// the owner's edge. The size matters for both: it forms the rectangle that is tested and sets the
// distance from the right edge.
POINT ZnWin32BrushPaletteDialog::placement(const SIZE& size)
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().brushPalettePosition(x, y);
    const int width = size.cx, height = size.cy;
    const RECT proposed{x, y, x + width, y + height};
    POINT place{x, y};
    if (!isTitleBarOnScreen(&proposed)) {
        HWND owner = parent();
        RECT area{};
        if (owner)
            GetClientRect(owner, &area);
        const bool* leftHanded = kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false);
        // For an owner with a client area 800 wide and a palette 145 wide, a left-handed user gets
        // 800 - 145 - 4 = 651 and others get 4, both 16 down. These are client coordinates until
        // the conversion below.
        place = POINT{*leftHanded ? area.right - width - kUnplacedSide : area.left + kUnplacedSide,
                      area.top + kUnplacedTop};
        if (owner)
            ClientToScreen(owner, &place);
    }
    return place;
}

// ---- the drawing window ----

ZnWin32BrushesDibWindow::ZnWin32BrushesDibWindow(ZnWin32BrushPaletteDialog& dialog,
                                                 ZnWinBrushPaletteController& controller)
    : m_dialog(dialog), m_controller(controller), m_image(std::make_unique<ZnBrushPaletteImage>(1))
{
    // The tool tip controller is set before the first layout, and the layout is done here because
    // create() needs the picture's size for the window.
    m_image->setToolTipController(&controller);
    m_image->rebuild(false);
    m_image->layout();
}

// The two cursors are the handles this class frees itself. The surface and the image are released
// by their own holders.
ZnWin32BrushesDibWindow::~ZnWin32BrushesDibWindow()
{
    if (m_dragCursor)
        DestroyCursor(m_dragCursor);
    if (m_copyCursor)
        DestroyCursor(m_copyCursor);
}

std::unique_ptr<ZnWin32BrushesDibWindow> ZnWin32BrushesDibWindow::create(ZnWin32BrushPaletteDialog& dialog,
                                                                         ZnWinBrushPaletteController& controller, int x,
                                                                         int y)
{
    auto window = std::make_unique<ZnWin32BrushesDibWindow>(dialog, controller);
    static bool registered = false;
    // The window class is registered once for the process, and a failed attempt is repeated next
    // time. CS_DBLCLKS is needed for onDoubleClick(), as Windows sends no double clicks to a class
    // without it.
    if (!registered)
        registered = window->registerClass(kClassName, nullptr, nullptr, nullptr, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    const RECT rect{x, y, x + window->m_image->scaledWidth(), y + window->m_image->scaledHeight()};
    // The base class is named because the static create() of this class hides its method. On
    // failure the object is deleted on return and the caller gets null.
    if (!window->ZnWin32Window::create(kClassName, dialog.hwnd(), nullptr, rect, WS_CHILD | WS_VISIBLE, 0, u""))
        return nullptr;
    return window;
}

void ZnWin32BrushesDibWindow::onCreated() { recreateSurface(); }

void ZnWin32BrushesDibWindow::recreateSurface()
{
    const int width = m_image->scaledWidth(), height = m_image->scaledHeight();
    // An unchanged size keeps both the DIB and the target image, so most refreshes do not allocate
    // anything.
    if (m_dib && m_dib->width() == width && m_dib->height() == height)
        return;
    // The old bitmap is freed before the new one is made, so the two do not exist side by side.
    m_dib.reset();
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, width, height, &bits);
    // The image renders in the paint core's word order into its target;
    // paint() turns the words for the screen's DIB.
    m_image->setTargetImage(newImage(width, height));
    // The new target holds no drawing yet, so the image is told to render again before paint()
    // copies from it.
    m_image->iconChanged();
}

void ZnWin32BrushesDibWindow::pressCurrentBrush()
{
    const int brush = m_controller.currentBrush(), set = m_controller.currentBrushSet();
    m_image->pressIcon(set, brush);
    m_image->activateTablet(set);
}

// The order matters: the rebuild replaces the icons, so the brush is pressed after it, and the
// surface takes its size from the finished layout. Nothing is painted or resized on the screen
// here; the callers do that.
void ZnWin32BrushesDibWindow::rebuildImage()
{
    m_image->rebuild(false);
    m_image->layout();
    pressCurrentBrush();
    recreateSurface();
}

void ZnWin32BrushesDibWindow::redraw(bool rebuild)
{
    if (rebuild) {
        rebuildImage();
        if (m_hwnd) {
            RECT rect{};
            GetClientRect(m_hwnd, &rect);
            // A client rectangle starts at (0, 0), so right and bottom are its width and height.
            // The dialog is fitted just when they differ, which saves moving windows on a plain
            // refresh.
            if (rect.right != m_image->scaledWidth() || rect.bottom != m_image->scaledHeight())
                m_controller.fitWindow();
        }
    }
    m_image->iconChanged();
    paint();
}

void ZnWin32BrushesDibWindow::paint()
{
    // The reference holds the rendered image while its words are being copied.
    ilImageRef shown = m_image->image();
    auto* picture = dynamic_cast<ilMemoryImg*>(shown.get());
    // The copy below counts words by the DIB's size alone, so a picture of another size would be
    // read past its end. In that case the old contents stay.
    if (m_dib && m_dib->bits() && picture && picture->getWidth() == m_dib->width() &&
        picture->getHeight() == m_dib->height())
        Gdiplus::copySwappingRedBlue(static_cast<uint32_t*>(m_dib->bits()),
                                     static_cast<const uint32_t*>(picture->getBuffer()),
                                     size_t(m_dib->width()) * size_t(m_dib->height()));
    if (m_hwnd) {
        // The picture covers the whole window, so the background is not erased, which avoids
        // flicker. UpdateWindow() then paints at once instead of waiting for the queue.
        InvalidateRect(m_hwnd, nullptr, FALSE);
        UpdateWindow(m_hwnd);
    }
}

void ZnWin32BrushesDibWindow::onPenDown(const ZnPenEvent& event)
{
    // Tested before the capture and before any state changes, so a refused press leaves nothing to
    // undo.
    if (!m_controller.canChangeBrush()) {
        m_controller.warnCaptureMode();
        return;
    }
    // With the capture, the drag and the release arrive here even when the pen leaves the window.
    setCapture();
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int id = m_image->hitTest(x, y), set = m_image->tabletIndexAt(x, y);
    m_pressedId = id;
    m_dragging = m_copying = false;
    if (id == -1)
        return;
    if (m_image->isMenuButtonId(id)) {
        // The picture counts y from the bottom and the window from the top: in a client area 400
        // high, y = 390 becomes 10. The menu needs screen coordinates, hence the conversion.
        POINT point{x, clientHeight() - y};
        ClientToScreen(m_hwnd, &point);
        m_image->showContextMenu(&m_controller, point.x, point.y);
        // The menu has finished by now, so a release that still arrives must find nothing pressed.
        m_pressedId = -1;
        return;
    }
    if (m_image->isResizeButtonId(id)) {
        m_image->onResizeButton();
        paint();
        // The header buttons act on the press. The stored id is not an item, so later drag and
        // release events pass over it.
        return;
    }
    if (m_image->isEditButtonId(id)) {
        m_image->onEditButton(true);
        paint();
        return;
    }
    // An arrow is pressed and acts when the pen comes up; it is no brush.
    if (!m_image->isArrowId(id)) {
        // The brush becomes current on the press, because onPenDrag() asks whether the current
        // brush can be moved.
        m_controller.selectBrush(id, set, true);
        makeDragCursors(id);
    }
    // The drag distance is measured from this point, not from the previous event.
    m_pressX = x;
    m_pressY = y;
    if (m_image->pressIcon(set, id))
        paint();
}

void ZnWin32BrushesDibWindow::onDoubleClick(const ZnPenEvent& event)
{
    // A double click on an arrow, a header button or a gap is ignored. On a brush it just shows
    // the editor and does not toggle it, and there may be no editor installed.
    const int id = m_image->hitTest(penCoordinate(event.x()), penCoordinate(event.y()));
    if (!m_image->isItemId(id))
        return;
    if (ZnEditorController* editor = ZnEditorControllers::installed().brushEditor)
        editor->show();
}

void ZnWin32BrushesDibWindow::onPenDrag(const ZnPenEvent& event)
{
    if (m_pressedId == -1 || !m_image->isItemId(m_pressedId))
        return;
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    // The set under the pen is marked even before the drag distance is reached. Off the sets the
    // index is -1, the value that onPenUp() uses to clear the mark.
    m_image->highlightTablet(m_image->tabletIndexAt(x, y));
    paint();
    // Distances along both axes are added: 13 across and 4 down count as 17. Once the flag is set
    // it stays set until the release, even if the pen returns to its start.
    if (!m_dragging && m_controller.isCurrentBrushMovable() &&
        std::abs(x - m_pressX) + std::abs(y - m_pressY) >= kDragDistance)
        m_dragging = true;
    if (m_dragging) {
        // The high bit says that the key is down now. It is read anew with each event, so Shift
        // can be pressed or let go during the drag.
        m_copying = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HCURSOR cursor = m_copying ? m_copyCursor : m_dragCursor)
            SetCursor(cursor);
    }
}

void ZnWin32BrushesDibWindow::onHover(const ZnPenEvent& event)
{
    // Painting is limited to real changes, since hover events arrive with every small move. Over a
    // gap there is no icon, and the old hover mark is taken away.
    if (m_image->setHoverIcon(m_image->iconAt(penCoordinate(event.x()), penCoordinate(event.y()))))
        paint();
}

void ZnWin32BrushesDibWindow::onPenLeave()
{
    if (m_image->setHoverIcon(nullptr))
        paint();
}

void ZnWin32BrushesDibWindow::onPenUp(const ZnPenEvent& event)
{
    releaseCapture();
    const int x = penCoordinate(event.x()), y = penCoordinate(event.y());
    const int id = m_image->hitTest(x, y), set = m_image->tabletIndexAt(x, y);
    // The state is copied and cleared first, so every way out below leaves the window ready for
    // the next press.
    const int pressed = m_pressedId;
    const bool dragged = m_dragging;
    m_pressedId = -1;
    m_dragging = m_copying = false;
    if (m_image->isArrowPressed()) {
        m_image->releaseIcon(id);
        // The release counts over the arrow that was pressed.
        if (id != pressed || !m_image->isArrowId(id)) {
            paint();
            return;
        }
        // The ids come in pairs: offsets 0 and 1 belong to set 0, offsets 2 and 3 to set 1.
        const int arrowSet = setOfArrow(id);
        // The direction comes from the library's state and not from which arrow of the pair was
        // hit: a collapsed set is opened, an open one is collapsed.
        const bool expand = library().isGroupCollapsed(arrowSet);
        library().setGroupCollapsed(arrowSet, !expand);
        if (expand)
            m_controller.collapseOtherSets(arrowSet);
        // The picture's height has changed, so a full rebuild is needed. It fits the window and
        // presses the current brush, which the arrow had displaced.
        redraw(true);
        return;
    }
    if (pressed == -1 || !m_image->isItemId(pressed))
        return;
    // A release within the drag distance, or off the sets, moves nothing.
    if (dragged && set >= 0)
        m_controller.dropBrush(id, set);
    m_image->activateTablet(set);
    // Takes away the mark that the drag put on the set under the pen.
    m_image->highlightTablet(-1);
    paint();
}

bool ZnWin32BrushesDibWindow::onSetCursor()
{
    // Keeps the drag or copy cursor while a drag is on. If it could not be made, the arrow stands
    // in. Returning true tells the caller that the cursor is settled.
    HCURSOR cursor = m_dragging ? (m_copying ? m_copyCursor : m_dragCursor) : nullptr;
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
    return true;
}

void ZnWin32BrushesDibWindow::makeDragCursors(int brushId)
{
    ZnStateIcon* icon = m_image->iconById(brushId);
    // The normal picture is taken, so the cursor does not show the pressed look. Without a picture
    // both cursors stay as they were.
    ilImage* picture = icon ? icon->image(ZnStateIcon::Normal) : nullptr;
    if (!picture)
        return;
    replaceCursor(m_dragCursor, cursorFromImage(picture));
    ilImageRef badge = ZnWinBrushPresetIconManager::instance().loadImage(IString(u"palette_CopyBrush.png"));
    ilImageRef copy(newImage(picture->getXsize(), picture->getYsize()));
    paintcore::ImageBlender blender(copy.get());
    // The icon goes into the fresh image first and the badge over it, both from the same corner.
    // In the other order the icon would cover the badge.
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(0, 0, picture->getXsize(), picture->getYsize(), picture, 0, 0, nullptr);
    // Without the badge picture the copy cursor is still made and shows the plain icon.
    if (badge)
        blender.Blend(0, 0, badge->getXsize(), badge->getYsize(), badge.get(), 0, 0, nullptr);
    replaceCursor(m_copyCursor, cursorFromImage(copy.get()));
}
