// Dragging a brush in the brush pane: onto another quick slot or into a
// set of the library, with the drop marker where it would land.
#include "panes/brush_pane/brush_pane.h"

#include "panes/framework/pane_helpers.h"
#include "ui/cursor.h"
#include "windows/hidpi/resource_scale_scope.h"

// A brush can have one cell in the palette and another in the library, so the cells themselves are
// compared: a library cell whose id the palette also holds is still not a palette cell.
bool ZnBrushPane::isInPalette(ZnBrushLayoutItem* cell) const
{
    return m_lineContainer && m_lineContainer->findCell(cell->brushId()) == cell;
}

void ZnBrushPane::moveBrushInPalette(int draggedId, int targetId)
{
    if (!brushController()->placeQuickBrush(draggedId, targetId))
        return;
    reloadPaletteLines();
    // The recorded selection is cleared so that selectBrush does not start from the id noted
    // before the lines were reloaded.
    m_selectedBrushId = -1;
    selectBrush(draggedId, true);
    kyUI::Window::relayout();
}

// The place comes back untouched, meaning no drop, when nothing is pressed, when the pressed cell
// is empty (a negative id), or when the cell under the point holds the dragged brush itself, in
// the palette or in a set. An empty palette slot gives no place either.
ZnBrushPane::DropPlace ZnBrushPane::dropPlaceAt(const kyUI::Point& point)
{
    DropPlace place;
    kyUI::WindowLayoutItem* under = itemAt(point);
    auto* target = dynamic_cast<ZnBrushLayoutItem*>(under);
    const int dragged = m_pressedBrushItem ? m_pressedBrushItem->brushId() : -1;
    if (dragged < 0 || (target && target->brushId() == dragged))
        return place;
    if (target && isInPalette(target)) {
        if (target->brushId() >= 0)
            place.paletteCell = target;
    } else if (ZnBrushGroupLayout* set = setUnder(under)) {
        // Past the last brush of a set (an empty cell or the set itself)
        // the brush goes to its end.
        if (canDropOn(set)) {
            place.set = set;
            place.before = target && target->brushId() >= 0 ? target->brushId() : -1;
        }
    }
    return place;
}

void ZnBrushPane::showDragCursor(const kyUI::Point& point)
{
    kyUI::Rectangle pressed;
    // The cursor is made once per drag, and not before the point has left the pressed cell's
    // frame, so a small movement during a click leaves the cursor alone.
    if (m_dragCursor || !m_pressedBrushItem || !m_pressedBrushItem->rep() ||
        !itemFrameInWindow(this, m_pressedBrushItem, pressed) || pressed.contains(point))
        return;
    auto* rep = dynamic_cast<kyUI::GenericLayoutItemRep*>(m_pressedBrushItem->rep());
    kyUI::Image* image = rep ? rep->stateImage() : m_pressedBrushItem->rep()->image();
    if (!image)
        return;
    // The hot spot is the picture's centre in window units: 60 pixels at scale 2 give 60 / (2 * 2)
    // = 15.
    const double scale = scaleFactor();
    m_dragCursor = new kyUI::Cursor(kyString::IString(u"BrushPane.Preview"), image,
                                    kyUI::Point(image->pixelWidth() / (2 * scale), image->pixelHeight() / (2 * scale)));
    setCursor(m_dragCursor.get());
}

void ZnBrushPane::postVisit(kyUI::ILayoutItemVisitContext& context)
{
    ZnPane::postVisit(context);
    // The marker comes after the base visit so that it lies over the items, and in drawing visits
    // only, since other kinds of visit also pass through here.
    if (m_dragging && m_hasDragPoint && dynamic_cast<kyUI::WindowUpdateContext*>(&context))
        drawDropMarker();
}

void ZnBrushPane::drawDropMarker()
{
    const DropPlace place = dropPlaceAt(m_lastDragPoint);
    // A palette slot is framed; in a set a bar stands before the brush the
    // dragged one would precede, or after the set's last brush.
    ZnBrushLayoutItem* cell = place.paletteCell;
    const char16_t* picture = u"palette_brush_drop_preview.png";
    double dx = 0;
    if (place.set) {
        picture = u"palette_brush_insert_preview.png";
        dx = -5;
        // With no brush to precede, the set's last hit-testable cell is taken. If it holds a brush
        // the bar moves one kRow on, to kRow - 5, and so stands behind it; if it is empty the bar
        // stays 5 before it.
        cell = place.before >= 0 ? m_setContainer->findCell(place.before) : place.set->lastHitTestableCell();
        if (cell && place.before < 0 && cell->brushId() >= 0)
            dx += kRow;
    }
    kyUI::Rectangle frame;
    if (!cell || !paneImage() || !itemFrameInWindow(this, cell, frame))
        return;
    // Only over a cell shown whole, as the cells themselves are drawn.
    if (place.set ? isOutsideSetArea(cell) : isHiddenByItsLine(cell))
        return;
    // The scope has to be in force when the picture is loaded below, as it sets the resolution for
    // loading.
    ZnResourceScaleScope scale(isWindowDoubleResolution(this) ? 1 : 0);
    paneImage()->drawImageAt(cell, loadToolkitImage(picture), frame.x() + dx, frame.y());
}

// Positions are relative to the line, so a cell that sticks out even partly at the top or bottom
// counts as hidden. A cell in no line, such as a library cell, gives false.
bool ZnBrushPane::isHiddenByItsLine(ZnBrushLayoutItem* cell) const
{
    for (ZnBrushLineLayout* line : m_brushLines) {
        const auto& cells = line->cells();
        if (std::find(cells.begin(), cells.end(), cell) != cells.end())
            return cell->position().y < 0 || cell->position().y + cell->size().y > line->size().y;
    }
    return false;
}

ZnBrushGroupLayout* ZnBrushPane::setUnder(kyUI::WindowLayoutItem* item) const
{
    if (!item || !m_setContainer)
        return nullptr;
    for (ZnBrushGroupLayout* set : m_setContainer->groups()) {
        if (!set->isVisible())
            continue;
        if (item == set)
            return set;
        for (ZnBrushSubgroupLayout* row : set->rows()) {
            const auto& cells = row->cells();
            if (item == row || std::find(cells.begin(), cells.end(), item) != cells.end())
                return set;
        }
    }
    return nullptr;
}

bool ZnBrushPane::canDropOn(ZnBrushGroupLayout* set)
{
    ZnBrushPaneController* linked = brushController();
    const int index = set->groupIndex();
    // The source is the current brush's set, not the pressed cell's, so the dragged brush has to
    // be current before this is asked.
    return linked->groupAcceptsBrushes(index) && linked->groupReleasesBrushes(linked->palette().currentBrushSet()) &&
           !linked->isGroupFull(index);
}

// A targetId of -1 puts the brush at the set's end, as dropPlaceAt reports it.
void ZnBrushPane::moveBrushToSet(int draggedId, ZnBrushGroupLayout* set, int targetId)
{
    if (!brushController()->moveBrush(draggedId, set->groupIndex(), targetId))
        return;
    reloadLibrary();
    m_selectedBrushId = -1;
    selectBrush(draggedId, true);
    kyUI::Window::relayout();
}

void ZnBrushPane::selectPressedBrush()
{
    if (!m_pressedBrushItem || m_pressedBrushItem->brushId() < 0)
        return;
    selectBrush(m_pressedBrushItem->brushId());
    m_pressedBrushItem->selectBrush();
}
