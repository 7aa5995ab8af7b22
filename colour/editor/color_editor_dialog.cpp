/*
 * Builds and runs the floating colour window: onInitDialog makes the controls, layout picks a
 * palette height u for a mode, and arrange turns u into the window's size and the places of its
 * controls. Notices from the child controls arrive in onAppMessage10; a committed colour goes out
 * to the controller, and setColor is the way a colour comes in. Sizes and positions are kept in
 * ZnModelessDialogManager, from which layout and placeWindow read them back. A grip drag bypasses
 * layout: it replaces the palette bar's window procedure, and endGrip has to restore it before the
 * bar goes.
 */
#include "colour/editor/color_editor_dialog.h"

#include "colour/editor/color_editor_controller.h"
#include "colour/editor/color_refs.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/process_bitmaps.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/window/tablet_pen_service.h"

#include <algorithm>

using namespace w32;
using kyString::IString;

namespace {

// A bit in the reset kind, which is a mask: a kind of 18 (2 + 16) includes it, 16 alone does not.
constexpr int kResetColors = 2;
constexpr int kBarWidth = 146;
constexpr int kBarHeight = 15;
constexpr int kPaletteWidth = kyColorPalette::kWidth;
// These two strings name both the bars made in onInitDialog and the preferences that beforeReset
// resets, so the two uses must stay the same.
const char16_t* const kShowColorWheel = u"show color wheel";
const char16_t* const kShowColorPalette = u"show color palette";

// The eyedropper button's pictures, loaded once for the process.
HBITMAP eyeDropperBitmap(bool checked)
{
    auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
    if (!resources)
        return nullptr;
    // Initialised on the first call that gets this far; a call made while there is no resource
    // manager returns null without spoiling a later one.
    static const kyProcessBitmaps pictures(*resources, {u"eyeDropper.png", u"eyeDropper_over.png"});
    return pictures.at(checked ? 1 : 0);
}

IString localized(const char16_t* key, const char16_t* fallback)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(IString(key), IString(fallback)) : IString(fallback);
}

RECT windowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The one dialog whose grip is being dragged.
ZnWin32ColorEditorDialog* g_gripDialog = nullptr;

}  // namespace

ZnWin32ColorEditorDialog::ZnWin32ColorEditorDialog(ZnColorEditorController& controller)
    : m_controller(controller), m_color(0.0f, 0.0f, 0.0f)
{
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnWin32ColorEditorDialog::~ZnWin32ColorEditorDialog()
{
    // Without this, gripProc could follow a pointer to a deleted dialog.
    if (g_gripDialog == this)
        g_gripDialog = nullptr;
    kyPreferenceResetEventHandler::unregisterHandler(this);
}

// Keeps the colour as hue, saturation and value even when there are no controls yet; onInitDialog
// reads m_color back for the wheel's and swatch's first colour. The null checks also cover the
// time after onDestroy has dropped the controls.
void ZnWin32ColorEditorDialog::setColor(const kyColorRGBA& color)
{
    kyLinear::Color3f::rgbToHsv(kyLinear::Color3f(color.r, color.g, color.b), m_color);
    if (m_wheel)
        m_wheel->setColor(color);
    if (m_swatch)
        m_swatch->setColor(colorToColorRef(color));
}

void ZnWin32ColorEditorDialog::setNewColor(const kyColorRGBA& color)
{
    if (m_swatch)
        m_swatch->setNewColor(colorToColorRef(color));
}

void ZnWin32ColorEditorDialog::checkEyeDropperButton()
{
    m_eyeDropperChecked = true;
    // No erase is asked for because onDrawItem fills the whole button itself; UpdateWindow paints
    // the new picture at once instead of when the queue is next idle.
    if (HWND button = item(kEyeDropperItem)) {
        InvalidateRect(button, nullptr, FALSE);
        UpdateWindow(button);
    }
}

void ZnWin32ColorEditorDialog::uncheckEyeDropperButton()
{
    m_eyeDropperChecked = false;
    if (HWND button = item(kEyeDropperItem)) {
        InvalidateRect(button, nullptr, FALSE);
        UpdateWindow(button);
    }
}

// The bar's state, not kyColorWheel's flag, decides here whether the wheel counts as shown.
// minimumHeight reads the flag instead, so setWheelShown must be called with this result whenever
// the bar changes.
bool ZnWin32ColorEditorDialog::wheelShownByBar() const
{
    return m_wheelBar && (m_wheelBar->state() == 2 || m_wheelBar->state() == 3);
}

// The picture sets the button's size and the height of the row it shares with the swatch. With no
// picture the row has height 0 and the rest of the layout still adds up.
SIZE ZnWin32ColorEditorDialog::eyeDropperSize() const
{
    BITMAP info{};
    if (HBITMAP picture = eyeDropperBitmap(false))
        if (GetObjectW(picture, sizeof info, &info))
            return SIZE{info.bmWidth, std::abs(info.bmHeight)};
    return SIZE{0, 0};
}

ZnWin32ColorEditorDialog::Frame ZnWin32ColorEditorDialog::frame() const
{
    // The caption is what the frame leaves of the window's height above
    // the client area, so the small caption of a tool window is measured
    // rather than assumed.
    const int border = GetSystemMetrics(SM_CYDLGFRAME);
    RECT window{}, client{};
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    // For example, a window 300 high with a client area of 271 and a border of 3 has a caption of
    // 300 - 271 - 6 = 23.
    const int caption = (window.bottom - window.top) - (client.bottom - client.top) - 2 * border;
    return Frame{border, std::max(0, caption)};
}

// Measures from the bar's top rather than the palette window's own height, so the result also
// holds during a grip drag, when followGrip keeps the palette window at its full height.
int ZnWin32ColorEditorDialog::paletteHeight() const
{
    if (!m_palette || !m_paletteBar || !m_palette->handle() || !m_paletteBar->handle())
        return 0;
    return windowRectOf(m_paletteBar->handle()).top - windowRectOf(m_palette->handle()).top;
}

// The 18 is the three gaps of 6 between the rows, and the two bar heights are the collapse bars at
// top and bottom. Together they make the same 48 that arrange adds up piecemeal.
int ZnWin32ColorEditorDialog::minimumHeight() const
{
    const Frame f = frame();
    return f.caption + 2 * f.border + 2 * kBarHeight + kyColorWheel::kLowerHeight + eyeDropperSize().cy + 18 +
           (kyColorWheel::isWheelShown() ? kyColorWheel::kWheelSize + kyColorWheel::kGapBelowWheel : 0);
}

// Chooses the palette height for the mode, lets arrange apply it and stores the resulting dialog
// size. An unknown mode changes nothing.
void ZnWin32ColorEditorDialog::layout(int mode)
{
    // The palette is the last control onInitDialog makes, so once it exists the swatch and both
    // bars, used below without a check, exist too.
    if (!m_hwnd || !m_wheel || !m_palette)
        return;
    const Frame f = frame();
    const SIZE eye = eyeDropperSize();
    const int hc = kyColorWheel::kLowerHeight + (wheelShownByBar() ? 138 : 0);
    const int fixed = f.caption + 2 * f.border + (hc + 6) + (kBarHeight + 6) + (eye.cy + 6) + kBarHeight;
    const int most = m_palette->palette().height();
    // Measured before arrange moves anything; kWheelToggled keeps this height and kCollapsePalette
    // stores it.
    const int current = paletteHeight();
    ZnModelessDialogManager& places = ZnModelessDialogManager::instance();
    int u = 0;
    switch (mode) {
    case kInitial: {
        int width = 0, height = 0;
        places.colorEditorSize(width, height);
        // The stored value is the height of the whole dialog, so the palette gets what the fixed
        // rows leave: with 500 stored and 248 fixed, u is 252, unless the full palette is smaller.
        u = std::min(height - fixed, most);
        int paletteWidth = 0, paletteHeight = 0;
        places.colorEditorPaletteSize(paletteWidth, paletteHeight);
        // A stored palette width of 0 makes the stored palette height count instead of the one
        // derived from the dialog. Writing kPaletteWidth back means that later initial layouts
        // take the dialog's height.
        if (paletteWidth == 0) {
            u = paletteHeight;
            places.setColorEditorPaletteSize(kPaletteWidth, u);
        }
        break;
    }
    case kWheelToggled:
        // The toggle changes the height of the wheel's row, while the palette keeps its height, so
        // the dialog itself grows or shrinks.
        kyColorWheel::setWheelShown(wheelShownByBar());
        u = current;
        break;
    case kCollapsePalette:
        // Saves the height before collapsing, because kExpandPalette reads it back. A bar in state
        // 0 opens the palette to its full height instead of closing it.
        places.setColorEditorPaletteSize(kPaletteWidth, current);
        u = m_paletteBar->state() != 0 ? 0 : most;
        break;
    case kExpandPalette: {
        int paletteWidth = 0, paletteHeight = 0;
        places.colorEditorPaletteSize(paletteWidth, paletteHeight);
        u = std::min(paletteHeight, most);
        break;
    }
    default:
        return;
    }
    // A stored size smaller than the fixed part would give a negative palette.
    u = std::clamp(u, 0, std::max(0, most));
    const SIZE size = arrange(u);
    places.setColorEditorSize(size.cx, size.cy);
}

// Stacks the rows from the top with gaps of 6: bar 0 to 15, wheel from 21 for hc, eyedropper and
// swatch from hc + 27, palette from hc + eye.cy + 33 for u, then the second bar directly below.
// The height in fixed is the sum of these parts, so a change to a row must be made in both places,
// and in layout and minimumHeight.
SIZE ZnWin32ColorEditorDialog::arrange(int u)
{
    const Frame f = frame();
    const SIZE eye = eyeDropperSize();
    const int hc = kyColorWheel::kLowerHeight + (wheelShownByBar() ? 138 : 0);
    const int width = 2 * f.border + kPaletteWidth;
    const int fixed = f.caption + 2 * f.border + (hc + 6) + (kBarHeight + 6) + (eye.cy + 6) + kBarHeight;
    const int swatchWidth = int(eye.cx * 1.33);
    const SIZE size{width, fixed + u};
    // While opening, the size is merely noted; placeWindow then applies it together with the
    // position.
    if (m_opening)
        m_openingSize = size;
    else
        SetWindowPos(m_hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    MoveWindow(m_wheelBar->handle(), 0, 0, kBarWidth, kBarHeight, TRUE);
    MoveWindow(m_wheel->handle(), width / 2 - 68, 21, kyColorWheel::kContentWidth, hc, TRUE);
    if (HWND button = item(kEyeDropperItem))
        MoveWindow(button, width / 2 - 68, hc + 27, eye.cx, eye.cy, TRUE);
    // The swatch is aligned by its right edge, at width / 2 + 65; its width is cut to whole
    // pixels, so a 30 pixel button gives int(39.9) = 39.
    MoveWindow(m_swatch->handle(), width / 2 + 65 - swatchWidth, hc + 27, swatchWidth, eye.cy, TRUE);
    MoveWindow(m_palette->handle(), 0, hc + eye.cy + 33, kPaletteWidth, u, TRUE);
    m_palette->setVisibleHeight(u);
    // Child positions are client coordinates, so the frame and caption come off the window height.
    // This equals hc + eye.cy + 33 + u, which is why paletteHeight later measures exactly u.
    MoveWindow(m_paletteBar->handle(), 0, size.cy - kBarHeight - 2 * f.border - f.caption, kBarWidth, kBarHeight, TRUE);
    return size;
}

// Uses m_openingSize during opening, since the window still has its old size then; at other times
// the current size serves for the screen test and SWP_NOSIZE leaves it alone.
void ZnWin32ColorEditorDialog::placeWindow()
{
    if (!m_hwnd)
        return;
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().colorEditorPosition(x, y);
    const RECT now = windowRectOf(m_hwnd);
    const SIZE size = m_opening ? m_openingSize : SIZE{now.right - now.left, now.bottom - now.top};
    const RECT proposed{x, y, x + size.cx, y + size.cy};
    if (!isTitleBarOnScreen(&proposed)) {
        HWND owner = parent();
        RECT area{};
        if (owner)
            GetClientRect(owner, &area);
        const int w = area.right - area.left, h = area.bottom - area.top;
        const bool* leftHanded = kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false);
        // A tenth of the owner's client area in from the right edge, or from the left for
        // left-handed users. With a 1000 by 800 area and a dialog 152 wide this is x = 748 or 100,
        // and y = 80, before conversion to screen coordinates.
        POINT place{*leftHanded ? area.left + w / 10 : area.right - w / 10 - size.cx, area.top + h / 10};
        if (owner)
            ClientToScreen(owner, &place);
        x = place.x;
        y = place.y;
    }
    SetWindowPos(m_hwnd, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | (m_opening ? 0 : SWP_NOSIZE));
}

void ZnWin32ColorEditorDialog::resetLayout()
{
    if (m_palette)
        m_palette->rebuildBackground();
    // The flag has to follow the bar before layout runs, so that the wheel and the rows measured
    // from the bar agree.
    kyColorWheel::setWheelShown(wheelShownByBar());
    layout(kInitial);
    placeWindow();
}

// Order matters here: the controls are attached to their dialog items first, the wheel flag is set
// before the layout, and the palette comes last because its presence is what lets layout run. If
// the palette cannot be made, the layout and placing steps are skipped.
int ZnWin32ColorEditorDialog::onInitDialog()
{
    m_wheel = std::make_unique<kyColorWheel>();
    m_swatch = std::make_unique<kyColorSwatch>();
    eyeDropperBitmap(false);
    m_wheelBar = std::make_unique<ZnWinCollapseButton>(IString(kShowColorWheel), ZnWinCollapseButton::kToggle, 2, 1,
                                                       true, IString());
    m_paletteBar = std::make_unique<ZnWinCollapseButton>(IString(kShowColorPalette),
                                                         ZnWinCollapseButton::kToggleAndGrip, 0, 1, true, IString());
    m_wheel->setLabels(localized(u"COLOR_WHEEL_RED_LABEL", u"R:"), localized(u"COLOR_WHEEL_GREEN_LABEL", u"G:"),
                       localized(u"COLOR_WHEEL_BLUE_LABEL", u"B:"));
    m_wheel->attachToDialogItem(m_hwnd, kWheelItem);
    m_swatch->attachToDialogItem(m_hwnd, kSwatchItem);
    m_wheelBar->attachToDialogItem(m_hwnd, kWheelBarItem);
    m_paletteBar->attachToDialogItem(m_hwnd, kPaletteBarItem);

    kyColorRGBA black;
    kyLinear::Color3f::hsvToRgb(m_color, black);
    m_wheel->setColor(black);
    kyColorWheel::setWheelShown(wheelShownByBar());
    m_swatch->setColor(colorToColorRef(black));
    m_palette = ZnWinColorPaletteDibWindow::create(0, 0, m_hwnd);

    if (m_palette) {
        // Sized and placed in one step: the X server reports each change of
        // a top-level window's geometry back.
        m_opening = true;
        layout(kInitial);
        placeWindow();
        m_opening = false;
    }
    m_paletteBar->updateImage();
    setTabletPenServiceProperty(m_hwnd, false, false);

    // The editor opens on the brush's colour.
    if (ZnSketchToolManager::exists())
        if (auto* brush = dynamic_cast<ZnBrush*>(ZnSketchToolManager::instance()->toolById(kBrushToolId)))
            setColor(brush->color);
    return 1;
}

int ZnWin32ColorEditorDialog::onClose()
{
    // Closing goes through the controller, which hides the window, so the controls and their state
    // survive until the next show.
    m_controller.hide();
    return 1;
}

int ZnWin32ColorEditorDialog::onCommand(int notification, int controlId)
{
    if (controlId != kEyeDropperItem || notification != BN_CLICKED)
        return 0;
    toggleEyeDropper();
    return 1;
}

void ZnWin32ColorEditorDialog::onMove(int, int)
{
    // Asks for the window's rectangle in screen coordinates, which is the form placeWindow
    // expects, instead of using the message's arguments.
    RECT rect{};
    if (windowRect(rect))
        ZnModelessDialogManager::instance().setColorEditorPosition(rect.left, rect.top);
}

void ZnWin32ColorEditorDialog::onDestroy()
{
    // Must come first: endGrip still needs the bar's window to restore its procedure and the
    // palette to measure its height.
    if (m_grip.active)
        endGrip();
    // The children's objects leave the window map before they are deleted;
    // their windows go after the dialog's.
    const ZnWin32Window* children[] = {m_wheel.get(), m_swatch.get(), m_palette.get(), m_wheelBar.get(),
                                       m_paletteBar.get()};
    for (const ZnWin32Window* window : children)
        if (window && window->handle())
            ZnWin32Window::forgetHandle(window->handle());
    m_palette.reset();
    m_wheel.reset();
    m_swatch.reset();
    m_wheelBar.reset();
    m_paletteBar.reset();
}

int ZnWin32ColorEditorDialog::onDrawItem(DRAWITEMSTRUCT* drawn)
{
    if (!drawn || drawn->CtlID != UINT(kEyeDropperItem))
        return 0;
    const RECT& r = drawn->rcItem;
    FillRect(drawn->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (HBITMAP picture = eyeDropperBitmap(m_eyeDropperChecked)) {
        HDC source = CreateCompatibleDC(drawn->hDC);
        HGDIOBJ old = SelectObject(source, picture);
        BitBlt(drawn->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, SRCCOPY);
        // The picture is shared by the whole process, so it has to be taken out of the temporary
        // device context before that is deleted.
        SelectObject(source, old);
        DeleteDC(source);
    }
    return 1;
}

// The codes of several control classes meet in this one switch, so their values must differ from
// each other.
bool ZnWin32ColorEditorDialog::onAppMessage10(WPARAM, LPARAM code)
{
    switch (code) {
    case kyColorWheel::kChanging:
        // While the wheel is being dragged just the swatch's right half follows; the current
        // colour stays as it is until kCommitted.
        setNewColor(m_wheel->color());
        return true;
    case kyColorWheel::kCommitted:
        m_controller.setColor(m_wheel->color());
        return true;
    case ZnWinColorPaletteDibWindow::kSlotClicked:
        m_controller.setColor(m_palette->currentColor());
        return true;
    case kyColorSwatch::kDragStarted:
        if (m_palette) {
            // The palette must have the colour before the drag starts, as this is what a drop
            // stores. The press began in the swatch, so the swatch passes the drag on to the
            // palette.
            m_palette->setCurrentColor(m_wheel->color());
            m_palette->beginColorDrag();
            m_swatch->forwardDragTo(m_palette.get());
        }
        return true;
    case ZnWinCollapseButton::kGripPressed:
        dragPaletteGrip();
        return true;
    case ZnWinCollapseButton::kToggled:
        layout(kWheelToggled);
        return true;
    case ZnWinCollapseButton::kUpArrowPressed:
        layout(kCollapsePalette);
        return true;
    case ZnWinCollapseButton::kDownArrowPressed:
        layout(kExpandPalette);
        return true;
    default:
        return false;
    }
}

// Resets the preferences alone; the controls are laid out afresh by resetLayout.
void ZnWin32ColorEditorDialog::beforeReset(int kind)
{
    if (!(kind & kResetColors))
        return;
    kyUserPreference::resetByName(IString(kShowColorWheel));
    kyUserPreference::resetByName(IString(kShowColorPalette));
}

void ZnWin32ColorEditorDialog::toggleEyeDropper()
{
    if (!ZnSketchToolManager::exists())
        return;
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    // While the eyedropper is in use as a temporary tool the button does nothing; any other
    // temporary tool is popped first, so that the test below sees the tool underneath.
    if (tools->isTemporaryTool(kEyeDropperToolId))
        return;
    tools->popTemporaryTool();
    if (tools->isToolActive(kEyeDropperToolId))
        tools->selectDefaultToolForBrush();
    else
        tools->setCurrentTool(kEyeDropperToolId);
    UpdateWindow(m_hwnd);
    // Gives the keyboard focus to the dialog after the tool change. The button's picture is not
    // touched here; checkEyeDropperButton and uncheckEyeDropperButton do that.
    SetFocus(m_hwnd);
}

// The grip: driven by the palette bar's own mouse messages while it holds
// the capture, so the message loop runs on and the drag ends however the
// button comes up.

void ZnWin32ColorEditorDialog::dragPaletteGrip()
{
    // A second press during a drag is ignored; otherwise gripProc would be saved as the bar's own
    // procedure and call itself without end.
    if (m_grip.active || !m_paletteBar || !m_palette)
        return;
    const RECT rect = windowRectOf(m_hwnd);
    m_grip.left = rect.left;
    m_grip.top = rect.top;
    m_grip.width = rect.right - rect.left;
    // Until the pointer moves the dialog keeps its height.
    m_grip.height = rect.bottom - rect.top;
    // Keeps the height from before the drag, which is what kExpandPalette goes back to after the
    // palette was dragged shut.
    ZnModelessDialogManager::instance().setColorEditorPaletteSize(kPaletteWidth, paletteHeight());
    m_grip.origin = POINT{0, 0};
    // The window's top left corner stays put during the drag, so the client origin is converted to
    // screen coordinates once.
    ClientToScreen(m_hwnd, &m_grip.origin);
    SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
    const Frame f = frame();
    m_grip.minimum = minimumHeight();
    m_grip.maximum = m_grip.minimum + m_palette->palette().height();
    // Distance from the window's full height to the bar's client y, the same sum as in arrange.
    m_grip.barOffset = kBarHeight + 2 * f.border + f.caption;
    m_grip.lastY = -1;
    const HWND bar = m_paletteBar->handle();
    // From here the bar's messages go to gripProc; the old procedure is kept to be called for what
    // gripProc passes on and to be put back by endGrip.
    m_grip.barProc = SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&gripProc));
    m_grip.active = true;
    g_gripDialog = this;
    if (GetCapture() != bar)
        SetCapture(bar);
}

// A static procedure has no object of its own, so it finds the dialog through g_gripDialog. Moves
// are swallowed; other messages go on to the bar's own procedure.
LRESULT ZnWin32ColorEditorDialog::gripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ZnWin32ColorEditorDialog* dialog = g_gripDialog;
    if (!dialog || !dialog->m_grip.active)
        return ZnWin32Window::windowProc(hwnd, message, wParam, lParam);
    const auto original = reinterpret_cast<WNDPROC>(dialog->m_grip.barProc);
    switch (message) {
    case WM_MOUSEMOVE:
        dialog->followGrip();
        return 0;
    case WM_LBUTTONUP:
        dialog->followGrip();
        // Ending before the message is passed on means that a capture change caused by the bar's
        // own handling of the release finds the drag already over.
        dialog->endGrip();
        break;
    case WM_CAPTURECHANGED:
        dialog->endGrip();
        break;
    default:
        break;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

void ZnWin32ColorEditorDialog::followGrip()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.y == m_grip.lastY)
        return;
    m_grip.lastY = cursor.y;
    // Places the bar under the pointer. With the client origin at 200, a border of 3 and a caption
    // of 23, a pointer at 500 gives h = 330; the bar then covers client y 286 to 301 and the
    // pointer is at 300.
    int h = cursor.y + 30 - m_grip.origin.y;
    if (h < m_grip.minimum) {
        h = m_grip.minimum;
        m_paletteBar->setState(3);
    } else {
        h = std::min(h, m_grip.maximum);
        m_paletteBar->setState(1);
    }
    m_grip.height = h;
    MoveWindow(m_hwnd, m_grip.left, m_grip.top, m_grip.width, h, TRUE);
    MoveWindow(m_paletteBar->handle(), 0, h - m_grip.barOffset, kBarWidth, kBarHeight, TRUE);
    RECT palette = windowRectOf(m_palette->handle());
    POINT at{palette.left, palette.top};
    ScreenToClient(m_hwnd, &at);
    // The palette window takes its full height during the drag, so rows uncovered by a growing
    // dialog are already there; endGrip cuts it to the visible height.
    MoveWindow(m_palette->handle(), at.x, at.y, kPaletteWidth, m_palette->palette().height(), TRUE);
    if (HWND owner = parent())
        InvalidateRect(owner, nullptr, FALSE);
    UpdateWindow(m_hwnd);
    if (HWND owner = parent())
        UpdateWindow(owner);
    m_paletteBar->updateImage();
}

void ZnWin32ColorEditorDialog::endGrip()
{
    if (!m_grip.active)
        return;
    // Cleared before any window call, so that a call that comes back here through a message
    // returns at once.
    m_grip.active = false;
    if (g_gripDialog == this)
        g_gripDialog = nullptr;
    if (m_paletteBar && m_paletteBar->handle())
        SetWindowLongPtrW(m_paletteBar->handle(), GWLP_WNDPROC, m_grip.barProc);
    if (!m_palette)
        return;
    const int height = paletteHeight();
    m_palette->setVisibleHeight(height);
    RECT palette = windowRectOf(m_palette->handle());
    POINT at{palette.left, palette.top};
    ScreenToClient(m_hwnd, &at);
    MoveWindow(m_palette->handle(), at.x, at.y, kPaletteWidth, height, TRUE);
    // Stores the whole dialog's height, from which the next initial layout works out the
    // palette's.
    ZnModelessDialogManager::instance().setColorEditorSize(m_grip.width, m_grip.height);
}
