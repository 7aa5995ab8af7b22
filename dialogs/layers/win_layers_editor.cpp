/*
 * Shows the layer stack as a fixed set of reusable child windows inside a modeless dialog. The
 * controller owns the dialog, the dialog owns the rows, and the rows pass their pen events back to
 * the dialog, which keeps the scroll and drag state. Scrolling, resizing, refreshing and dragging
 * all end in layout(), which binds slots to layer positions and has each row copy a picture built
 * by the controller. A row drag merely tracks a target; the stack is reordered once, on release.
 * Visibility and window corner are kept in the modeless dialog manager.
 */
#include "dialogs/layers/win_layers_editor.h"

#include "dialogs/layers/layers_intro.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/scroll_bar_metrics.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "services/shell/win_dib.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using paintcore::PaintManager;

namespace {

PaintManager& paint() { return PaintManager::Instance(); }

// One hook shared by all controllers. While it is null, a request to show or close the editor
// simply hides the window.
ZnWinLayersEditorController::EditorRequest g_editorRequest = nullptr;

}  // namespace

// Rows

ZnWin32LayerDibWindow::ZnWin32LayerDibWindow(ZnWin32LayersEditorDialog& dialog, int index)
    : position(index), m_dialog(dialog)
{}

// Sizes the bitmap to the client area, which excludes the border: a 152 x 68 window with one-pixel
// borders leaves 150 x 66. The bitmap is made once, which is enough because layout() moves rows
// without resizing them.
void ZnWin32LayerDibWindow::onCreated()
{
    w32::RECT client{};
    w32::GetClientRect(m_hwnd, &client);
    m_width = client.right - client.left;
    m_height = client.bottom - client.top;
    m_dib = std::make_unique<kyWinDIB>(32, m_width, m_height, &m_bits);
}

// Builds the row's picture through the controller and copies it into the bitmap. The fields
// position, dragged, dragMoved and the edge marks must be set beforehand. Without rebuild it
// leaves the row untouched.
void ZnWin32LayerDibWindow::paintRow(bool rebuild)
{
    ZnWinLayersEditorController& model = m_dialog.controller();
    // While the canvas is busy the previous picture stays.
    if (!rebuild || model.isViewInteracting() || !m_bits)
        return;
    // Shifts the picture alone. The row's own position stays as listed, so gestures on the row
    // keep using that number.
    const int shown = model.isAboveTempSelectionLayer(position) ? position + 1 : position;
    ilImageRef picture = model.buildDialogRowImage(shown, dragged, dragMoved, markEdgeHigh, markEdgeLow);
    auto* target = static_cast<uint32_t*>(m_bits);
    // Clears the bitmap first, so a smaller picture leaves blank pixels around it instead of
    // remains of the last one. A picture that is not a memory image leaves the row blank.
    std::memset(target, 0, std::size_t(m_width) * std::size_t(m_height) * 4);
    if (auto* memory = dynamic_cast<ilMemoryImg*>(picture.get())) {
        // Copies the overlapping area only. Each side advances by its own width, since picture and
        // bitmap may differ in size. Red and blue change places because a 32-bit DIB stores blue
        // first.
        const int w = std::min(m_width, picture->getXsize()), h = std::min(m_height, picture->getYsize());
        const auto* source = static_cast<const uint32_t*>(memory->getBuffer());
        for (int y = 0; y < h; ++y)
            Gdiplus::copySwappingRedBlue(target + std::size_t(y) * std::size_t(m_width),
                                         source + std::size_t(y) * std::size_t(picture->getXsize()), std::size_t(w));
    }
    // The last argument leaves the background unerased, which avoids a flash before the new
    // picture is drawn.
    w32::InvalidateRect(m_hwnd, nullptr, 0);
}

void ZnWin32LayerDibWindow::onPenDown(const ZnPenEvent& event) { m_dialog.pressRow(*this, event.x(), event.y()); }
void ZnWin32LayerDibWindow::onPenDrag(const ZnPenEvent& event) { m_dialog.dragRow(*this, event.x(), event.y()); }
void ZnWin32LayerDibWindow::onPenUp(const ZnPenEvent& event) { m_dialog.releaseRow(*this, event.x(), event.y()); }
void ZnWin32LayerDibWindow::onHover(const ZnPenEvent& event) { m_dialog.hoverRow(*this, event.x(), event.y()); }

// The window

ZnWin32LayersEditorDialog::ZnWin32LayersEditorDialog(ZnWinLayersEditorController& controller)
    : m_controller(controller), m_uxTheme(w32::LoadLibraryW(u"UxTheme.dll"))
{}

ZnWin32LayersEditorDialog::~ZnWin32LayersEditorDialog()
{
    if (m_uxTheme)
        w32::FreeLibrary(m_uxTheme);
}

// The 2 is the one-pixel border on both sides, so the client area equals the picture size the
// controller reports.
int ZnWin32LayersEditorDialog::rowWidth() const { return m_controller.rowWidth() + 2; }
int ZnWin32LayersEditorDialog::rowHeight() const { return m_controller.rowHeight() + 2; }

// Tells whether the active visual style is an Aero one, which adds 8 pixels to the window's width
// and height. The theme functions are looked up at run time; a missing library or function,
// inactive themes or a failed query all count as no.
bool ZnWin32LayersEditorDialog::isGlass() const
{
    if (!m_uxTheme)
        return false;
    using IsThemeActive = int (*)();
    using GetCurrentThemeName = long (*)(char16_t*, int, char16_t*, int, char16_t*, int);
    auto active = reinterpret_cast<IsThemeActive>(w32::GetProcAddress(m_uxTheme, "IsThemeActive"));
    auto name = reinterpret_cast<GetCurrentThemeName>(w32::GetProcAddress(m_uxTheme, "GetCurrentThemeName"));
    if (!active || !name || !active())
        return false;
    char16_t file[100] = {};
    if (name(file, 100, nullptr, 0, nullptr, 0) != 0)
        return false;
    const std::u16string theme(file);
    const std::size_t at = theme.find(u"Aero");
    // The name is a file path, so "Aero" is expected after a folder part. A string that starts
    // with it does not count.
    return at != std::u16string::npos && at > 0;
}

int ZnWin32LayersEditorDialog::windowWidth() const
{
    return rowWidth() + 2 * w32::GetSystemMetrics(w32::SM_CXDLGFRAME) + w32::GetSystemMetrics(w32::SM_CXVSCROLL) + 4 +
           (isGlass() ? 8 : 0);
}

// Each row takes its height plus a gap of 4, so eight rows of 68 need 576 pixels before the
// caption and frames are added.
int ZnWin32LayersEditorDialog::windowHeightFor(int rows) const
{
    return rows * (rowHeight() + 4) + w32::GetSystemMetrics(w32::SM_CYCAPTION) +
           2 * w32::GetSystemMetrics(w32::SM_CYDLGFRAME) + (isGlass() ? 8 : 0);
}

int ZnWin32LayersEditorDialog::listedCount() const { return m_controller.listedLayerCount(); }

int ZnWin32LayersEditorDialog::preferredHeight() const { return windowHeightFor(std::min(listedCount(), kRows)); }

// Creates all the row windows once, spaced 72 pixels apart for a height of 68: y is 2, 74, 146 and
// so on. Their initial position is merely the slot index, and the layout at the end gives them
// real layers.
int ZnWin32LayersEditorDialog::onInitDialog()
{
    for (int i = 0; i < kRows; ++i) {
        m_rows[std::size_t(i)] = std::make_unique<ZnWin32LayerDibWindow>(*this, i);
        m_rows[std::size_t(i)]->registerClass(ZnWin32LayerDibWindow::kClassName, nullptr, nullptr, nullptr,
                                              w32::CS_HREDRAW | w32::CS_VREDRAW);
        const int y = i * (rowHeight() + 4) + 2;
        const w32::RECT rect{1, y, 1 + rowWidth(), y + rowHeight()};
        m_rows[std::size_t(i)]->create(ZnWin32LayerDibWindow::kClassName, m_hwnd, nullptr, rect,
                                       w32::WS_CHILD | w32::WS_VISIBLE | w32::WS_BORDER, 0, nullptr);
    }
    layout(true);
    return 1;
}

// Does not destroy the window. The request goes to the installed hook or, without one, hides the
// editor.
int ZnWin32LayersEditorDialog::onClose()
{
    m_controller.requestShowLayersEditor();
    return 1;
}

void ZnWin32LayersEditorDialog::onMove(int, int)
{
    // Stores the outer corner of the window in screen coordinates, the same kind of value place()
    // later hands to SetWindowPos.
    w32::RECT box{};
    if (windowRect(box))
        ZnModelessDialogManager::instance().setLayersEditorPosition(box.left, box.top);
}

void ZnWin32LayersEditorDialog::setFirstRow(int row)
{
    // Keeps the last page full: 12 listed layers allow first rows 0 to 4, and eight or fewer allow
    // just 0.
    m_firstRow = std::clamp(row, 0, std::max(0, listedCount() - kRows));
}

void ZnWin32LayersEditorDialog::updateScrollBar()
{
    const int count = listedCount();
    w32::SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = w32::SIF_RANGE | w32::SIF_PAGE | w32::SIF_POS;
    if (m_pixelMode) {
        w32::RECT client{};
        w32::GetClientRect(m_hwnd, &client);
        info.nMax = count * (rowHeight() + 4);
        info.nPage = w32::UINT(client.bottom - client.top);
        info.nPos = m_pixelScroll;
    } else {
        // The largest position Windows lets the thumb reach is nMax - nPage + 1, so 12 layers give
        // 11 - 8 + 1 = 4, the limit of setFirstRow(). With few layers nMax stays at 8, one unit
        // more than a page holds, so the bar remains visible in the width reserved for it.
        info.nMax = std::max(kRows, count - 1);
        info.nPage = kRows;
        info.nPos = m_firstRow;
    }
    w32::SetScrollInfo(m_hwnd, w32::SB_VERT, &info, 1);
}

// Binds slots to layers from the top down, then moves, shows and paints them. Call it after any
// change to the stack, the scroll state or the drag flags, since those take effect here.
void ZnWin32LayersEditorDialog::layout(bool rebuild)
{
    // Size messages can arrive while the dialog is being created, before the rows exist.
    if (!m_hwnd || !m_rows[0])
        return;
    // Clamps again because layers may have been removed since the last layout.
    setFirstRow(m_firstRow);
    // The part of a row step by which the rows slide up: 100 scrolled pixels with a step of 72
    // leave 28.
    m_pixelRemainder = m_pixelMode ? m_pixelScroll % (rowHeight() + 4) : 0;
    const int count = paint().GetLayerCount(m_controller.stackIndex);
    const int current = m_controller.currentPosition();
    int skipped = 0;
    for (int i = 0; i < kRows; ++i) {
        ZnWin32LayerDibWindow& row = *m_rows[std::size_t(i)];
        // Positions count from 1 at the bottom, so slot 0 starts at the highest. The skip count
        // carries over to later slots; otherwise the layer below a text layer would be listed
        // twice.
        int position = count - i - m_firstRow - skipped;
        while (position >= 1 && paint().IsTextLayer(position, m_controller.stackIndex)) {
            --position;
            ++skipped;
        }
        if (position < 1) {
            // A hidden row keeps its old position value, so a position match alone does not prove
            // that a row shows that layer.
            w32::ShowWindow(row.handle(), w32::SW_HIDE);
            continue;
        }
        const int y = i * (rowHeight() + 4) - m_pixelRemainder + 2;
        w32::SetWindowPos(row.handle(), nullptr, 1, y, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER);
        w32::ShowWindow(row.handle(), w32::SW_SHOW);
        row.position = position;
        // The drag makes its layer current, so the flag follows the layer and not the window when
        // the list scrolls beneath the pointer.
        row.dragged = m_dragging && position == current;
        row.dragMoved = row.dragged && m_dragTarget != position;
        row.paintRow(rebuild);
    }
    updateScrollBar();
}

// Checks visibility as well as position because hidden rows hold stale positions. The result is
// null for a layer scrolled out of view, and for every layer while the dialog is hidden.
ZnWin32LayerDibWindow* ZnWin32LayersEditorDialog::rowOf(int position) const
{
    for (const auto& row : m_rows)
        if (row && row->position == position && w32::IsWindowVisible(row->handle()))
            return row.get();
    return nullptr;
}

void ZnWin32LayersEditorDialog::rowScreenPosition(int position, int& x, int& y) const
{
    const int index = paint().GetLayerCount(m_controller.stackIndex) - position - m_firstRow;
    w32::POINT point{0, 0};
    // Beyond the eighth slot there is no row, and the caller receives 0, 0.
    if (index <= 7) {
        point = {1, index * (rowHeight() + 4) - m_pixelRemainder + 2};
        w32::ClientToScreen(m_hwnd, &point);
    }
    x = point.x;
    y = point.y;
}

int ZnWin32LayersEditorDialog::onVScroll(int code, int, w32::HWND)
{
    const int count = listedCount();
    w32::SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = w32::SIF_ALL;
    w32::GetScrollInfo(m_hwnd, w32::SB_VERT, &info);
    // Page codes move by the same single step as line codes: one row, or 72 pixels in pixel mode.
    const int step = m_pixelMode ? rowHeight() + 4 : 1;
    int at = m_pixelMode ? m_pixelScroll : m_firstRow;
    switch (code) {
    case w32::SB_LINEUP:
    case w32::SB_PAGEUP:
        at -= step;
        break;
    case w32::SB_LINEDOWN:
    case w32::SB_PAGEDOWN:
        at += step;
        break;
    case w32::SB_TOP:
        at = 0;
        break;
    case w32::SB_BOTTOM:
        // Overshoots on purpose; the clamping below brings it back to the last valid position.
        at = m_pixelMode ? count * (rowHeight() + 4) : count;
        break;
    case w32::SB_THUMBPOSITION:
    case w32::SB_THUMBTRACK:
        // The tracked position comes from the scroll info because the message itself carries just
        // 16 bits.
        at = info.nTrackPos;
        break;
    default:
        return 0;
    }
    if (m_pixelMode) {
        w32::RECT client{};
        w32::GetClientRect(m_hwnd, &client);
        // The limit is the content height less the visible height: five rows of 72 in a client
        // area of 200 stop at 360 - 200 = 160.
        m_pixelScroll = std::clamp(at, 0, std::max(0, count * (rowHeight() + 4) - (client.bottom - client.top)));
        m_firstRow = m_pixelScroll / (rowHeight() + 4);
    } else {
        setFirstRow(at);
    }
    layout(true);
    return 1;
}

void ZnWin32LayersEditorDialog::onGetMinMaxInfo(void* minMaxInfo)
{
    auto* info = static_cast<w32::MINMAXINFO*>(minMaxInfo);
    // Windows asks for size limits during creation, before there are any rows.
    if (!info || !m_rows[0])
        return;
    const int count = listedCount();
    // Equal minimum and maximum widths lock the width. The height may vary between two rows, or
    // one if fewer than two layers are listed, and at most eight.
    info->ptMinTrackSize = {windowWidth(), windowHeightFor(count < 2 ? 1 : 2)};
    info->ptMaxTrackSize = {windowWidth(), windowHeightFor(std::min(count, kRows))};
}

void ZnWin32LayersEditorDialog::onSize(int, int)
{
    w32::RECT box{};
    windowRect(box);
    // A window too short for its rows scrolls by pixels, so that rows can be partly visible. Back
    // at full height it scrolls by whole rows, and the pixel offset is dropped.
    m_pixelMode = box.bottom - box.top < preferredHeight();
    if (!m_pixelMode)
        m_pixelScroll = 0;
    layout(true);
}

// Sizes the window for its rows and uses the stored corner if the title bar would be on screen
// there. Otherwise it goes inside the owner's client area, 84 from the left or, with the
// left-handed preference, 84 from the right. The resulting move makes onMove() store the new
// corner.
void ZnWin32LayersEditorDialog::place()
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().layersEditorPosition(x, y);
    const int width = windowWidth(), height = preferredHeight();
    w32::RECT proposed{x, y, x + width, y + height};
    if (!isTitleBarOnScreen(&proposed)) {
        w32::HWND owner = w32::GetWindow(m_hwnd, w32::GW_OWNER);
        w32::RECT client{};
        if (owner)
            w32::GetClientRect(owner, &client);
        w32::POINT at{client.left + 84, client.top + 234};
        if (*kyUserPreferenceBool::registerOrGet(u"Left Handed", false))
            at.x = client.right - width - 84;
        if (owner)
            w32::ClientToScreen(owner, &at);
        x = at.x;
        y = at.y;
    }
    w32::SetWindowPos(m_hwnd, nullptr, x, y, width, height, w32::SWP_NOZORDER);
}

// Gestures

void ZnWin32LayersEditorDialog::pressRow(ZnWin32LayerDibWindow& row, float x, float y)
{
    // Finishes pending tool work before the selection below can change the current layer.
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->finishPendingOperations(true);
    // Has to be read before selectLayer(), which can change the answer. The controller gets it to
    // tell a press on the current row from one that selects it.
    row.wasCurrent = m_controller.isCurrentRow(row.position);
    m_controller.selectLayer(row.position);
    // Keeps drag and release events coming to this row after the pointer leaves it.
    row.setCapture();
    int menuResult = -1;
    // Passes the point as fractions of the row: 135, 10 in a 152 x 68 row becomes about 0.89,
    // 0.15. The result picks the gesture: 2 starts a row drag, and 1 is the one value that leaves
    // an opacity drag running.
    const int kind =
        m_controller.pressRow(&row, x / float(rowWidth()), y / float(rowHeight()), row.wasCurrent, menuResult);
    if (kind == 2)
        startRowDrag(row);
    if (kind != 1) {
        m_controller.endOpacityDrag();
        if (ZnWin32LayerDibWindow* current = rowOf(m_controller.currentPosition()))
            current->hover = false;
    }
}

void ZnWin32LayersEditorDialog::dragRow(ZnWin32LayerDibWindow& row, float x, float y)
{
    (void)x;
    if (m_dragging) {
        // Pen y counts up and window y counts down, so 10 in a row of 68 becomes 58. It then goes
        // through screen coordinates into the dialog's, where rows and pointer can be compared.
        w32::POINT point{0, int(float(rowHeight()) - y)};
        w32::ClientToScreen(row.handle(), &point);
        w32::ScreenToClient(m_hwnd, &point);
        followDrag(point.y);
        m_controller.setCursorKind(2);
    } else if (m_controller.isOpacityDragActive()) {
        // Leaves 4 pixels at either end: in a row of 68, y = 4 gives 0, 34 gives 0.5 and 64 gives
        // 1. The flag is false during the drag and true for the value at release.
        m_controller.setOpacity((y - 4.0f) / float(rowHeight() - 8), false);
        row.paintRow(true);
    }
}

void ZnWin32LayersEditorDialog::releaseRow(ZnWin32LayerDibWindow& row, float, float y)
{
    row.releaseCapture();
    // The row drag ends first, while its target is still known. The opacity is applied before
    // endOpacityDrag() clears the state tested here, and the layout comes last so that it draws
    // the final result.
    if (m_dragging)
        endRowDrag();
    if (m_controller.isOpacityDragActive())
        m_controller.setOpacity((y - 4.0f) / float(rowHeight() - 8), true);
    m_controller.endOpacityDrag();
    if (ZnWin32LayerDibWindow* current = rowOf(m_controller.currentPosition()))
        current->hover = false;
    layout(true);
}

void ZnWin32LayersEditorDialog::hoverRow(ZnWin32LayerDibWindow& row, float x, float y)
{
    row.hover = true;
    m_controller.hoverAt(x / float(rowWidth()), y / float(rowHeight()), m_controller.isCurrentRow(row.position));
}

void ZnWin32LayersEditorDialog::startRowDrag(ZnWin32LayerDibWindow& row)
{
    // The rest of the drag finds its layer through the current position, so the dragged row has to
    // be the current one.
    paint().SetCurrentLayer(row.position, m_controller.stackIndex, 1, 0);
    m_dragging = true;
    m_dragTarget = row.position;
    // The first row and the row's top at the start are the fixed reference for followDrag(),
    // whatever scrolls later.
    m_firstRowAtDragStart = m_firstRow;
    w32::RECT box{};
    w32::GetWindowRect(row.handle(), &box);
    w32::POINT top{box.left, box.top};
    w32::ScreenToClient(m_hwnd, &top);
    m_draggedRowY = top.y;
    m_timer = w32::SetTimer(m_hwnd, kAutoScrollTimer, 300, nullptr);
    layout(true);
}

void ZnWin32LayersEditorDialog::clearMarks()
{
    for (const auto& row : m_rows)
        if (row)
            row->markEdgeHigh = row->markEdgeLow = false;
}

// Turns the pointer's height into a target position. It runs for each drag event and again after
// each automatic scroll, as both change the distance.
void ZnWin32LayersEditorDialog::followDrag(int pointerY)
{
    m_pointerY = pointerY;
    // Distance in row steps, positive upward, from the middle of the row as it was at the start.
    // Each row scrolled down since then subtracts 1, because the same pointer height now lies over
    // a lower layer.
    const float offset = float(m_firstRowAtDragStart - m_firstRow) +
                         float(rowHeight() / 2 + m_draggedRowY - pointerY - m_pixelRemainder) / float(rowHeight() + 4);
    int steps = 0;
    // Within one step, moving up takes more than half a row and moving down more than a quarter.
    // Farther out the fraction is cut off, so -1.9 counts as one step down.
    if (offset > -1.0f && offset < 1.0f)
        steps = offset > 0.5f ? 1 : offset < -0.25f ? -1 : 0;
    else
        steps = int(offset);  // toward zero
    const int current = m_controller.currentPosition();
    const int target = std::clamp(current + steps, 1, paint().GetLayerCount(m_controller.stackIndex));
    if (target != m_dragTarget) {
        clearMarks();
        m_dragTarget = target;
        // The marks lie on both sides of the gap where the layer will land. From 4 down to 2 that
        // is the low edge of row 2 and the high edge of row 1; from 2 up to 3 it is the low edge
        // of row 4 and the high edge of row 3. A row out of view is left out.
        const int t = target + (steps > 0 ? 1 : 0);
        if (ZnWin32LayerDibWindow* row = rowOf(t))
            row->markEdgeLow = true;
        if (ZnWin32LayerDibWindow* row = rowOf(t - 1))
            row->markEdgeHigh = true;
    }
    layout(true);
}

int ZnWin32LayersEditorDialog::onTimer(w32::WPARAM timerId)
{
    if (timerId != kAutoScrollTimer)
        return 0;
    // Ending a drag does not stop the timer; the next tick finds no drag and stops it here.
    if (!m_dragging) {
        w32::KillTimer(m_hwnd, m_timer);
        m_timer = 0;
        return 1;
    }
    w32::RECT client{};
    w32::GetClientRect(m_hwnd, &client);
    // Scrolls one row per tick while the pointer is above or below the list. The stored height is
    // used because a pointer held still sends no drag events.
    if (m_pointerY < client.top && m_firstRow > 0)
        setFirstRow(m_firstRow - 1);
    else if (m_pointerY > client.bottom && m_firstRow < listedCount() - kRows)
        setFirstRow(m_firstRow + 1);
    else
        return 1;
    followDrag(m_pointerY);
    return 1;
}

void ZnWin32LayersEditorDialog::endRowDrag()
{
    // Cleared before the move is submitted, so a layout set off by it draws no dragged row. The
    // source is the current position, as the drag made its layer current. A target equal to the
    // source is submitted as well.
    m_dragging = false;
    clearMarks();
    const int source = m_controller.currentPosition();
    const int target = m_dragTarget;
    m_dragTarget = -1;
    m_controller.submitReorderLayers(source, target);
}

// The controller

ZnWinLayersEditorController::ZnWinLayersEditorController(w32::HWND owner)
    : m_dialog(std::make_unique<ZnWin32LayersEditorDialog>(*this))
{
    // Registered before the window is created, so code that runs during creation already finds
    // this controller. Without an owner no window is made, which is why the other methods test the
    // handle.
    setInstance(this);
    if (owner)
        m_dialog->createModeless(w32::MAKEINTRESOURCEW(ZnWin32LayersEditorDialog::kTemplate), owner);
}

ZnWinLayersEditorController::~ZnWinLayersEditorController()
{
    // The window goes while the dialog object still exists to receive its last messages. The
    // instance is cleared only if it is still this one, so a controller registered later stays in
    // place.
    destroyWindow();
    if (instance() == this)
        setInstance(nullptr);
}

void ZnWinLayersEditorController::afterReset(int kind)
{
    // Acts if either bit is set. Visibility is restored from the manager's stored flag, not from
    // the window's present state.
    if (!(kind & (0x8 | 0x10)) || !m_dialog->hwnd())
        return;
    w32::ShowWindow(m_dialog->hwnd(),
                    ZnModelessDialogManager::instance().isLayersEditorVisible() ? w32::SW_SHOW : w32::SW_HIDE);
    m_dialog->place();
}

void ZnWinLayersEditorController::rowScreenPosition(int position, int& x, int& y)
{
    m_dialog->rowScreenPosition(position, x, y);
}

void ZnWinLayersEditorController::updateCursor()
{
    const int kind = cursorKind();
    if (kind < 0 || kind > 2)
        return;
    // Loads each cursor on first use and keeps it. If loading fails the slot stays null, so the
    // pointer is left as it is and the next call tries again.
    if (!m_cursors[kind]) {
        if (kind == 0) {
            m_cursors[0] = w32::LoadCursorW(nullptr, w32::IDC_ARROW);
        } else if (auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance())) {
            m_cursors[kind] = resources->loadCursor(kind == 1 ? u"point.cur" : u"drag.cur");
        }
    }
    if (m_cursors[kind])
        w32::SetCursor(m_cursors[kind]);
}

void ZnWinLayersEditorController::destroyWindow()
{
    // Windows destroys an owned window together with its owner, so the handle may no longer name a
    // window.
    if (m_dialog->hwnd() && w32::IsWindow(m_dialog->hwnd()))
        w32::DestroyWindow(m_dialog->hwnd());
}

void ZnWinLayersEditorController::show()
{
    if (!m_dialog->hwnd())
        return;
    // Rows are bound before the window appears, so it does not open with outdated ones.
    m_dialog->layout(true);
    ZnLayersIntroController& introduction = ZnLayersIntroController::instance();
    if (introduction.needsCheck()) {
        // Cleared whatever the preference says, so one arming gives one check. The window is
        // placed in this branch only; other calls leave it where it is.
        introduction.setNeedsCheck(false);
        m_dialog->place();
        if (introduction.shouldShow())
            introduction.show();
    }
    w32::ShowWindow(m_dialog->hwnd(), w32::SW_SHOW);
    ZnModelessDialogManager::instance().setLayersEditorVisible(true);
}

void ZnWinLayersEditorController::hide()
{
    if (m_dialog->hwnd())
        w32::ShowWindow(m_dialog->hwnd(), w32::SW_HIDE);
    // Cleared even without a window, so a later reset does not show the editor again.
    ZnModelessDialogManager::instance().setLayersEditorVisible(false);
}

bool ZnWinLayersEditorController::isVisible() { return m_dialog->hwnd() && w32::IsWindowVisible(m_dialog->hwnd()); }

void ZnWinLayersEditorController::refresh(bool rebuild, bool force)
{
    // Force overrides the controller's wish to skip. Without rebuild the rows are bound and moved
    // but keep their pictures.
    if (!shouldSkipRefresh() || force)
        m_dialog->layout(rebuild);
}

void ZnWinLayersEditorController::menuScreenPosition(void* rowWindow, float& x, float& y)
{
    auto* row = static_cast<ZnWin32LayerDibWindow*>(rowWindow);
    if (!row)
        return;
    int sx = 0, sy = 0;
    rowScreenPosition(row->position, sx, sy);
    // The arguments come in as fractions of the row and go out as screen pixels: 0.5 in a 152-wide
    // row that starts at 101 gives 177. A null row leaves them unchanged.
    x = float(sx) + float(m_dialog->rowWidth()) * x;
    y = float(sy) + float(m_dialog->rowHeight()) * y;
}

w32::HWND ZnWinLayersEditorController::dialogOwner()
{
    return m_dialog->hwnd() ? w32::GetWindow(m_dialog->hwnd(), w32::GW_OWNER) : nullptr;
}

void ZnWinLayersEditorController::requestShowLayersEditor()
{
    // With a hook installed the decision is left to it, and this method does not hide the window
    // itself.
    if (g_editorRequest)
        g_editorRequest(1);
    else
        hide();
}

void ZnWinLayersEditorController::setEditorRequest(EditorRequest request) { g_editorRequest = request; }
