// The brush pane's looks by dock edge and column count, and the hover
// states of its title, close button and items.
#include "panes/brush_pane/brush_pane.h"

#include "panes/framework/pane_helpers.h"
#include "ui/timer.h"

bool ZnBrushPane::dockChanging(kyUI::DockAttribute* attribute, bool docked)
{
    applyDockState(attribute ? attribute->edges() : 0, docked);
    return true;
}

void ZnBrushPane::applyDockState(int edge, bool docked)
{
    const int oneColumn = m_columnCount == 1 ? 3 : 0;
    int look = -1;
    if (!docked)
        look = 0;
    else if (edge == kDockLeft)
        look = 1;
    else if (edge == kDockRight)
        look = 2;
    if (look >= 0)
        for (ZnMultiStateGenericItemRep* rep : {m_titleRep.get(), m_bottomBarRep.get()})
            if (rep)
                rep->selectStateRep(look + oneColumn);
    if (closeButton())
        closeButton()->setVisible(!docked);
    invalidate(true, nullptr);
}

void ZnBrushPane::updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item)
{
    // A brush line shows the cells inside its viewport, which the scroll
    // manager has moved into the line's frame; the rest stay undrawn.
    if (auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item))
        if (isHiddenByItsLine(cell))
            return;
    if (isOutsideSetArea(item))
        return;
    ZnPane::updateItem(context, item);
}

bool ZnBrushPane::isOutsideSetArea(kyUI::WindowLayoutItem* item)
{
    // The parts of the brush sets, which the set area's viewport moves; the
    // palette's cells are handled by their lines.
    static const std::vector<std::string> parts = {"BrushGroupTitle", "GroupName", "BrushGroupMM", "Separator",
                                                   "Placeholder"};
    const bool setPart = dynamic_cast<ZnBrushGroupLayout*>(item) || dynamic_cast<ZnBrushSubgroupLayout*>(item) ||
                         std::find(parts.begin(), parts.end(), item->name()) != parts.end() ||
                         (dynamic_cast<ZnBrushLayoutItem*>(item) && item->name().rfind("BrushSubGroup", 0) == 0);
    if (!setPart || !m_setContainer)
        return false;
    kyUI::Rectangle area, r;
    if (!m_libraryShown || !itemFrameInWindow(this, m_setContainer.get(), area) || !itemFrameInWindow(this, item, r))
        return true;
    return r.y() < area.y() || r.y() + r.height() > area.y() + area.height();
}

bool ZnBrushPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // The column's layouts carry its backgrounds and bars: they paint
    // themselves under the items they hold.
    if (layout != rootLayout() && layout->rep())
        updateItemImage(context, layout);
    return true;
}

bool ZnBrushPane::isDragHandle(kyUI::WindowLayoutItem* item) { return item && item->name() == "BrushPane.Title"; }

void ZnBrushPane::showTitleHover(bool over)
{
    if (m_titleRep)
        m_titleRep->setState(over ? 1 : 0);
    invalidateItem(nullptr, true, true);
}

bool ZnBrushPane::closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    // The close button lies on the title: hovering it hovers the title.
    if (!ZnPane::closeButtonHover(event, item, entering))
        return false;
    showTitleHover(entering);
    return true;
}

bool ZnBrushPane::dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    if (!ZnPane::dragHandleHover(event, item, entering))
        return false;
    showTitleHover(entering);
    return true;
}

bool ZnBrushPane::isHighlighted(kyUI::WindowLayoutItem* item) const
{
    auto* cell = dynamic_cast<ZnBrushLayoutItem*>(item);
    return cell && std::find(m_highlightedBrushes.begin(), m_highlightedBrushes.end(), cell->brushId()) !=
                       m_highlightedBrushes.end();
}

void ZnBrushPane::showHoverState(kyUI::WindowLayoutItem* item, int state)
{
    if (isHighlighted(item) || item->rep()->state() == state)
        return;
    item->rep()->setState(state);
    // Cells are redrawn with their strip, whose tile lies under them.
    const bool inPalette = dynamic_cast<ZnBrushLayoutItem*>(item) != nullptr;
    invalidateItem(inPalette ? m_lineContainer.get() : item, true, false);
}

bool ZnBrushPane::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (ZnPane::itemEntered(event, item))
        return true;
    if (!item)
        return false;
    if ((event && event->isDown()) || !item->isHitTestable() || !item->rep())
        return true;
    if (m_tooltipRebuildPending)
        m_tooltipTimer->start();
    showHoverState(item, 1);
    return true;
}

bool ZnBrushPane::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (!item)
        return true;
    if (ZnPane::itemLeft(event, item))
        return true;
    if (item->rep())
        showHoverState(item, 0);
    return true;
}
