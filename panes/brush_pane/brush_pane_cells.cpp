// The brush pane's quick-access cells: refreshed from the controller,
// marked and selected.
#include "panes/brush_pane/brush_pane.h"

#include "panes/brush_pane/brush_pane_item_looks.h"

using brush_pane_looks::setRepState;

// Reloads palette and library, then goes back to the default brush, so a selection made before
// does not survive.
void ZnBrushPane::refresh()
{
    if (!m_built)
        return;
    reloadPaletteLines();
    reloadLibrary();
    if (ZnBrushPaneController* linked = brushController())
        linked->selectBrush(ZnBrushPaneController::defaultBrush());
}

void ZnBrushPane::reloadPaletteLines()
{
    if (!m_lineContainer)
        return;
    std::vector<ZnBrushInfo> quick;
    brushController()->getQuickAccessBrushes(quick, true);
    m_lineContainer->update(quick);
}

// Only a quick-access cell takes the new record; for any other brush this comes down to a
// relayout.
void ZnBrushPane::refreshBrush(int brushId)
{
    if (!m_built)
        return;
    if (ZnBrushLayoutItem* cell = m_lineContainer->findCell(brushId)) {
        ZnBrushInfo record;
        ZnQuickAccessBrushesData::instance().fillItem(std::uint32_t(brushId), record);
        cell->setFromRecord(record);
    }
    kyUI::Window::relayout();
}

void ZnBrushPane::markCell(int brushId, int state)
{
    // A brush can appear in the palette and in a library set at once, so both cells take the
    // state; either may be absent.
    for (ZnBrushLayoutItem* cell :
         {m_lineContainer->findCell(brushId), m_setContainer ? m_setContainer->findCell(brushId) : nullptr})
        if (cell) {
            setRepState(cell, state);
            invalidateItem(cell, false, false);
        }
}

// Choosing the selected brush again does nothing here, whereas the overload below can be forced.
void ZnBrushPane::selectBrush(int brushId)
{
    if (!m_lineContainer || brushId == m_selectedBrushId)
        return;
    selectBrush(brushId, true);
}

void ZnBrushPane::selectBrush(int brushId, bool updateNow)
{
    if (!m_lineContainer)
        return;
    if (brushId == m_selectedBrushId && !updateNow)
        return;
    // Old marks go before the new one is set. On a forced repeat both concern the same brush, and
    // the reverse order would wipe its mark.
    for (int highlighted : m_highlightedBrushes)
        markCell(highlighted, 0);
    m_highlightedBrushes.clear();
    m_selectedBrushId = brushId;
    showBrushInfo(brushId);
    markCell(brushId, 2);
    // A brush found in no set leaves the open set as it is.
    if (m_setContainer && m_setContainer->findCell(brushId))
        m_setContainer->selectGroupOf(brushId);
    m_highlightedBrushes.push_back(brushId);
    invalidateItem(m_lineContainer.get(), updateNow, false);
}
