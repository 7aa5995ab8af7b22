// The brush pane's pointer handling: presses, double clicks, moves and
// releases on its cells, bars and library.
#include "panes/brush_pane/brush_pane.h"

#include "panes/brush_pane/brush_pane_item_looks.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "ui/cursor.h"
#include "ui/factory.h"
#include "ui/widgets/resize_bar.h"

#include <cmath>

using brush_pane_looks::setRepState;

namespace {

// Vertical travel at which a press on a palette brush stops being a click: 14 still selects the
// brush, 15 only scrolls.
constexpr int kClickTolerance = 15;

}  // namespace

bool ZnBrushPane::onMouseEvent(kyUI::MouseEvent& event)
{
    // Cells are being replaced during a reload, so the event is swallowed and the hover item
    // dropped before any handler can act on it.
    if (m_reloadingLibrary) {
        clearHoverItem();
        return true;
    }
    if (m_libraryShown && m_libraryScrollBar && m_libraryScrollBar->handleMouseEvent(event)) {
        invalidateItem(m_libraryScrollBar.get(), true, false);
        return true;
    }
    // The second test keeps a null hover item from matching a bar that does not exist. Double
    // clicks are left to the general path below.
    if (hoverItem() == m_bottomBar.get() && m_bottomBar && event.clickCount() != 2) {
        ZnPane::onMouseEvent(event);
        if (kyUI::Factory* factory = kyUI::Factory::instance())
            setCursor(factory->standardCursor(5));
        m_bottomBar->onMouseEvent(event);
        return true;
    }
    return ZnPane::onMouseEvent(event);
}

// Decides what the rest of the gesture means. A library brush starts a drag, a palette brush
// starts a scroll that may still turn out to be a click, and other items act at once. mouseMoved
// and mouseReleased go by the members set here.
bool ZnBrushPane::mousePressed(kyUI::MouseEvent& event)
{
    const bool handled = ZnPane::mousePressed(event);
    kyUI::WindowLayoutItem* item = hoverItem();
    if (!item)
        return handled;
    // A click left over from an earlier press must not select anything when this one is released.
    m_clickPending = false;
    // A press on a text item leaves the name editor open, as does one with another button held.
    if (!dynamic_cast<ZnPanEditableTextItem*>(item) && event.button() == kyUI::ButtonLeft &&
        event.buttons() == kyUI::ButtonLeft)
        closeNameEditor();
    if (auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item)) {
        m_pressedBrushItem = cell;
        // An empty cell takes the press but starts neither a selection nor a drag.
        if (cell->brushId() < 0)
            return true;
        if (!isInPalette(cell)) {
            // A library brush is chosen at once and may be dragged.
            selectPressedBrush();
            m_dragging = true;
            return true;
        }
        // The line under the pointer and its view at this moment are kept. Later moves are
        // measured from that view, so small steps do not add up errors.
        m_dragScrollLine = -1;
        for (int i = 0; i < int(m_brushLines.size()); ++i) {
            kyUI::Rectangle r;
            if (itemFrameInWindow(this, m_brushLines[i], r) && r.contains(event.localPoint())) {
                m_dragScrollLine = i;
                lineViewport(i, m_dragScrollStart);
            }
        }
        m_pressY = event.localPoint().y;
        // Selection waits for the release, because the same press may become a scroll.
        m_clickPending = true;
        return true;
    }
    m_pressedBrushItem = nullptr;
    if (item == m_columnToggle.get()) {
        toggleColumns();
    } else if (item == m_libraryToggle.get()) {
        toggleLibrary();
        // Set after the toggle, since the text depends on the new state.
        m_libraryToggle->setLabel(libraryToggleText().asUTF8());
        kyUI::Window::relayout();
    } else if (item == m_propertyToggle.get()) {
        brushController()->toggleBrushEditor();
        m_propertyToggle->setLabel(propertyToggleText().asUTF8());
        kyUI::Window::relayout();
    }
    if (item->rep() && item->rep()->state() != 2) {
        item->rep()->setState(2);
        invalidateItem(item, true, false);
    }
    return true;
}

bool ZnBrushPane::mouseDoubleClicked(kyUI::MouseEvent& event)
{
    if (auto* text = dynamic_cast<ZnPanEditableTextItem*>(hoverItem())) {
        // A refused rename leaves the item as it was.
        if (mayRename(text)) {
            text->onMouseEvent(event);
            invalidateItem(text, true, false);
        }
        return true;
    }
    auto* cell = dynamic_cast<ZnBrushLayoutItem*>(hoverItem());
    if (!cell)
        return ZnPane::mouseDoubleClicked(event);
    m_pressedBrushItem = cell;
    // The double click is finished as an ordinary release: with the click marked pending,
    // mouseReleased selects the brush before the editor opens. An empty cell selects nothing, yet
    // the editor is still shown.
    m_clickPending = cell->brushId() >= 0;
    mouseReleased(event);
    brushController()->showBrushEditor();
    return true;
}

// Scrolls the pressed line so that its content follows the pointer. From a view at 100 and a press
// at 200, a pointer at 170 gives 130. If the content is 300 high and the view 200, that would pass
// the end, so the view stops at 100.
void ZnBrushPane::scrollLinesTo(double y)
{
    if (m_dragScrollLine < 0)
        return;
    const kyUI::Rectangle& v = m_dragScrollStart;
    ZnBrushLineLayout* line = m_brushLines[m_dragScrollLine];
    double newY = std::max(0.0, v.y() - (y - m_pressY));
    if (line->contentHeight() < newY + v.height())
        newY = line->contentHeight() - v.height();
    m_scrollManager->scrollView(line, kyUI::Rectangle(v.x(), newY, v.width(), v.height()));
    kyUI::Window::relayout();
}

bool ZnBrushPane::mouseMoved(kyUI::MouseEvent& event, bool buttonDown)
{
    const bool handled = ZnPane::mouseMoved(event, buttonDown);
    if (!buttonDown)
        return handled;
    // Scrolling a palette line comes before dragging, so a brush in the palette is not picked up
    // by this gesture.
    if (m_dragScrollLine >= 0 && m_pressedBrushItem) {
        scrollLinesTo(event.localPoint().y);
        return true;
    }
    if (m_dragging) {
        showDragCursor(event.localPoint());
        // The next update pass draws the marker at the new place.
        m_lastDragPoint = event.localPoint();
        m_hasDragPoint = true;
        invalidate(false, nullptr);
        return true;
    }
    return handled;
}

bool ZnBrushPane::mouseReleased(kyUI::MouseEvent& event)
{
    bool handled = ZnPane::mouseReleased(event);
    if (m_dragging) {
        // The drop place is looked up while the drag is still marked as running; the flags are
        // cleared only afterwards.
        const DropPlace place = dropPlaceAt(event.localPoint());
        m_dragging = false;
        m_hasDragPoint = false;
        if (m_dragCursor) {
            if (kyUI::Factory* factory = kyUI::Factory::instance())
                setCursor(factory->standardCursor(0));
            m_dragCursor = nullptr;
        }
        const int dragged = m_pressedBrushItem ? m_pressedBrushItem->brushId() : -1;
        // A palette cell under the pointer wins over a library set.
        if (place.paletteCell)
            moveBrushInPalette(dragged, place.paletteCell->brushId());
        else if (place.set)
            moveBrushToSet(dragged, place.set, place.before);
        else
            invalidate(false, nullptr);  // the marker goes
        return true;
    }
    bool click = m_clickPending;
    m_clickPending = false;
    if (m_dragScrollLine >= 0) {
        const double d = event.localPoint().y - m_pressY;
        // The travel is rounded to whole rows, and a row counts once the pointer is within 20 of
        // completing it. A travel of -(2 * kRow - 20) gives two rows, so k is -2 and the view ends
        // two rows further on than at the press.
        const double rows = std::floor((std::fabs(d) + 20) / kRow);
        const double k = d <= 0 ? -rows : rows;
        click = click && std::fabs(d) < kClickTolerance;
        // scrollLinesTo subtracts m_pressY again, so it is added here to pass the pure row
        // distance.
        scrollLinesTo(kRow * k + m_pressY);
        m_dragScrollLine = -1;
        handled = true;
    }
    if (m_propertyToggle)
        setRepState(m_propertyToggle.get(), 0);
    // For a palette brush this is where the selection held back by mousePressed takes place.
    if (click && m_pressedBrushItem) {
        selectPressedBrush();
        return true;
    }
    return handled;
}
