/*
 * Fills the brush cells from brush records and arranges them in vertical lines set side by side.
 * Records enter through the container, which cuts them into equal slices; each line turns its
 * slice into cells, and each cell passes its icon names to its rep. Pictures are loaded when a
 * state is first asked for, and a new record drops them. The same slicing serves construction and
 * update, so a cell keeps its place and only its contents change. A click travels the other way,
 * from the cell to the pane controller.
 */
#include "panes/brush_pane/brush_cells.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_library.h"
#include "panes/framework/pane_helpers.h"
#include "ui/events.h"
#include "ui/image.h"

#include <string>

namespace {

std::string indexedName(const std::string& base, const char* separator, int index)
{
    return base + separator + std::to_string(index);
}

}  // namespace

kyUI::Image* ZnBrushItemImageRep::stateImageFor(int state)
{
    // Masking keeps the index within the four picture slots, so state 6 uses slot 2. A slot is
    // loaded once and then served from the cache; a failed load caches nothing and is tried again
    // on the next request.
    const int s = state & 3;
    if (!cached(s) && imageName(s).length() > 0) {
        ilImageRef picture = ZnWinBrushPresetIconManager::instance().loadImage(imageName(s));
        if (picture.get())
            cache(s, new kyUI::Image(backBufferCopy(picture.get()), 1.0f));
    }
    const int current = this->state() & 3;
    return cached(current) ? cached(current) : cached(0);
}

ZnBrushLayoutItem::ZnBrushLayoutItem(const std::string& name, int brushId)
    : kyUI::WindowLayoutItem(name), m_brushId(brushId)
{
    setSize(kCellSize, kCellSize);
    setRep(new ZnBrushItemImageRep);
}

ZnBrushItemImageRep* ZnBrushLayoutItem::imageRep() const { return static_cast<ZnBrushItemImageRep*>(rep()); }

void ZnBrushLayoutItem::setFromRecord(const ZnBrushInfo& record)
{
    m_brushId = int(record.commandId);
    setLabel(record.displayName.asUTF8());
    imageRep()->reset();
    imageRep()->setImageNames(record.normalIcon, record.hoverIcon, record.pressedIcon, record.fourthIcon);
}

void ZnBrushLayoutItem::refreshLabel() { setLabel(ZnBrushLibrary::instance().brushDisplayName(m_brushId).asUTF8()); }

void ZnBrushLayoutItem::selectBrush() { ZnBrushPaneController::instance().selectBrush(m_brushId); }

bool ZnBrushLayoutItem::onMouseEvent(kyUI::MouseEvent& event)
{
    if (!event.isInitialPress() && event.isFinalRelease())
        selectBrush();
    return true;
}

ZnBrushLineLayout::ZnBrushLineLayout(const std::string& name, const std::vector<ZnBrushInfo>& records)
    : kyUI::WindowLayout(name, 1)
{
    // Cells are prepended, yet the first record ends up at the top, because the vertical layout
    // counts upwards from its bottom. m_cells keeps record order, which updateCells() relies on.
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto* cell = new ZnBrushLayoutItem(indexedName(name, ".", int(i)), -1);
        cell->setFromRecord(records[i]);
        prependItem(cell);
        m_cells.push_back(cell);
    }
    doLayout();
}

kyUI::Rectangle ZnBrushLineLayout::visibleFrame() const
{
    // The top of the content has the largest y. Twelve cells are 480 high, so the frame starts at
    // 480 - 320 = 160; with fewer than eight cells the start is negative.
    return kyUI::Rectangle(0, contentHeight() - kVisibleHeight, cellSize(), kVisibleHeight);
}

ZnBrushLayoutItem* ZnBrushLineLayout::findCell(int brushId) const
{
    for (ZnBrushLayoutItem* cell : m_cells)
        if (cell->brushId() == brushId)
            return cell;
    return nullptr;
}

void ZnBrushLineLayout::updateCells(const std::vector<ZnBrushInfo>& records)
{
    // The quick-access list changes only by exchanging brushes; a shorter
    // slice leaves the cells past its end as they were.
    for (std::size_t i = 0; i < m_cells.size() && i < records.size(); ++i)
        m_cells[i]->setFromRecord(records[i]);
}

void ZnBrushLineLayout::refreshLabels()
{
    for (ZnBrushLayoutItem* cell : m_cells)
        cell->refreshLabel();
}

ZnBrushLineContainerLayout::ZnBrushLineContainerLayout(const std::vector<ZnBrushInfo>& records, int lineCount)
    : kyUI::WindowLayout("BrushPane.Palette.BrushContainer", 0), m_lineCount(lineCount < 1 ? 1 : lineCount)
{
    // Integer division leaves the remainder out: 17 records in 2 lines give 8 each and the last is
    // not shown. The constructor raises lineCount to at least 1, so this never divides by zero.
    const int perLine = int(records.size()) / m_lineCount;
    for (int s = 0; s < m_lineCount; ++s) {
        auto* line =
            new ZnBrushLineLayout(indexedName("BrushPane.Palette.BrushLine", "", s + 1), slice(records, s, perLine));
        // The one-pixel gap before each line but the first is the m_lineCount - 1 that width()
        // adds.
        if (s > 0)
            line->setMargins(1, 0, 0, 0);
        appendItem(line);
        m_lines.push_back(line);
    }
}

std::vector<ZnBrushInfo> ZnBrushLineContainerLayout::slice(const std::vector<ZnBrushInfo>& records, int line,
                                                           int perLine)
{
    // Needs (line + 1) * perLine to be within the list, which holds because callers get perLine by
    // dividing the size by the line count.
    const auto first = records.begin() + line * perLine;
    return std::vector<ZnBrushInfo>(first, first + perLine);
}

void ZnBrushLineContainerLayout::update(const std::vector<ZnBrushInfo>& records)
{
    const int perLine = int(records.size()) / m_lineCount;
    for (int s = 0; s < m_lineCount; ++s)
        m_lines[s]->updateCells(slice(records, s, perLine));
}

ZnBrushLayoutItem* ZnBrushLineContainerLayout::findCell(int brushId) const
{
    for (ZnBrushLineLayout* line : m_lines)
        if (ZnBrushLayoutItem* cell = line->findCell(brushId))
            return cell;
    return nullptr;
}

void ZnBrushLineContainerLayout::refreshLabels()
{
    for (ZnBrushLineLayout* line : m_lines)
        line->refreshLabels();
}
