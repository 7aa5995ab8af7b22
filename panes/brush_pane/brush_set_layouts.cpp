/*
 * Builds the brush library's nested layouts and refreshes them in place when the library's data
 * changes. The container makes one layout per set, each set splits its brushes into rows of 18
 * cells, and later updates pass new records down the same path, refilling what exists, adding what
 * is short and hiding the surplus. Because hidden parts keep their old contents, searches and
 * height sums have to test visibility. An update ends by clearing positions and sizes and laying
 * out again. Selection runs through the container, which restyles the old and new set, while the
 * set itself tells the palette which set is current.
 */
#include "panes/brush_pane/brush_set_layouts.h"

#include "panes/framework/pan_editable_text_item.h"
#include "panes/framework/pane.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/events.h"
#include "ui/rep.h"

#include <string>

namespace {

constexpr int kCell = ZnBrushLayoutItem::kCellSize;

// Makes child names such as "BrushGroup.3" from a base and a number.
std::string numbered(const std::string& base, int index) { return base + "." + std::to_string(index); }

// A look with the same picture (or none) in all four states.
ZnPaneGenericItemRep* plainLook(const std::string& name, const char16_t* picture)
{
    auto* look = new ZnPaneGenericItemRep(name);
    if (picture)
        look->setImageNames(picture, picture, picture, picture);
    return look;
}

// The updates call this on their children before clearSize and doLayout, so that items are placed
// anew instead of staying where an earlier layout put them.
void forgetPlace(kyUI::WindowLayoutItem* item) { item->clearPosition(); }

}  // namespace

// ---- rows ----

ZnBrushSubgroupLayout::ZnBrushSubgroupLayout(const std::string& name, const std::vector<ZnBrushInfo>& records)
    : kyUI::WindowLayout(name, 0)
{
    for (const ZnBrushInfo& record : records)
        appendCell(&record);
    // Pads the row to its full 18 cells: 5 records give 5 filled cells and 13 hidden ones, which
    // update can later fill without creating anything.
    while (int(m_cells.size()) < kCellsPerRow) {
        ZnBrushLayoutItem* empty = appendCell(nullptr);
        // Of the empty cells only the first of a row without brushes shows.
        const bool shown = m_cells.size() == 1;
        empty->setVisible(shown)->setHitTestable(shown);
    }
    setHitTestable(true);
    doLayout();
}

ZnBrushLayoutItem* ZnBrushSubgroupLayout::appendCell(const ZnBrushInfo* record)
{
    // The number is taken before the cell joins m_cells, so the cells of a full row are numbered 0
    // to 17.
    auto* cell = new ZnBrushLayoutItem(numbered(name(), int(m_cells.size())), -1);
    if (record)
        cell->setFromRecord(*record);
    appendItem(cell);
    m_cells.push_back(cell);
    return cell;
}

// Refills cells from the left, then hides the rest. Going from 5 brushes to 3, cells 0 to 2 get
// new records and cells 3 to 17 are hidden with their old contents. Cells are not removed; one is
// appended if there are more records than cells.
void ZnBrushSubgroupLayout::update(const std::vector<ZnBrushInfo>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        ZnBrushLayoutItem* cell = i < m_cells.size() ? m_cells[i] : appendCell(nullptr);
        cell->setVisible(true)->setHitTestable(true);
        cell->setFromRecord(records[i]);
        // Drops any selected look left from the brush the cell held before, so the current brush
        // has to be marked again after an update.
        cell->rep()->setState(0);
    }
    for (std::size_t i = records.size(); i < m_cells.size(); ++i) {
        // Index 0 is reached here only when there are no records at all; the first cell is then
        // emptied instead of hidden.
        if (i == 0) {
            ZnBrushInfo empty;
            m_cells[0]->setFromRecord(empty);
            // Set after the record is applied, so that -1 is the id that stays.
            m_cells[0]->setBrushId(-1);
            // A fresh representation replaces the one that may still hold the previous brush's
            // picture.
            m_cells[0]->setRep(new ZnBrushItemImageRep);
            m_cells[0]->setVisible(true)->setHitTestable(true);
        } else {
            m_cells[i]->setVisible(false)->setHitTestable(false);
        }
    }
    for (ZnBrushLayoutItem* cell : m_cells)
        forgetPlace(cell);
    clearSize();
    doLayout();
}

// The visibility tests matter because hidden cells keep their brush ids. Looking for -1 can return
// the empty cell of a row without brushes.
ZnBrushLayoutItem* ZnBrushSubgroupLayout::findCell(int brushId) const
{
    if (!isVisible())
        return nullptr;
    for (ZnBrushLayoutItem* cell : m_cells)
        if (cell->isVisible() && cell->brushId() == brushId)
            return cell;
    return nullptr;
}

// Walks from the right. Hidden cells are not hit-testable, so the result is the last filled cell,
// or the empty one in a row without brushes.
ZnBrushLayoutItem* ZnBrushSubgroupLayout::lastHitTestableCell() const
{
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it)
        if ((*it)->isHitTestable())
            return *it;
    return nullptr;
}

// ---- brush sets ----

ZnBrushGroupLayout::ZnBrushGroupLayout(const std::string& name, ZnBrushGroupContainer* container,
                                       const ZnBrushSetInfo& record, ZnPane* pane, kyUI::EditBox* editBox)
    : kyUI::WindowLayout(name, 1), m_container(container), m_pane(pane)
{
    setHitTestable(true);
    m_background = new ZnMultiStateGenericItemRep("BackgroundRep");
    ZnPaneGenericItemRep* unselected = plainLook("UnselectedRep", nullptr);
    kyUI::Color* grey = sharedPaneColor(239, 239, 239, 255);
    unselected->setStateColors(grey, grey, grey, grey);
    // The order of these three calls fixes the state numbers that setSelected picks: 0 for
    // unselected, 1 for the single-row picture, 2 for the two-row one.
    m_background->addStateRep(unselected);
    m_background->addStateRep(plainLook("Selected1Rep", u"library_group_sel_single.png"));
    m_background->addStateRep(plainLook("Selected2Rep", u"library_group_sel_double.png"));
    m_background->selectStateRep(0);
    setRep(m_background.get());
    m_groupIndex = record.index;
    // Has to be set before showName runs below, since that puts m_name into the title.
    m_name = record.displayName;

    m_title = new kyUI::WindowLayout("BrushGroupTitle", 0);
    m_title->setSize(width(), kTitleHeight);
    // Prepended children go below the ones already there, so the title, added first, ends up on
    // top, then the rows, then the separator.
    prependItem(m_title.get());
    m_nameItem = new ZnPanEditableTextItem("GroupName", editBox, pane);
    m_nameItem->textEdited.connect(kyRTB::bind(this, &ZnBrushGroupLayout::rename), trackingSignal);
    m_nameItem->pressed.connect(kyRTB::bind(this, &ZnBrushGroupLayout::onNamePressed), trackingSignal);
    m_nameItem->setEditFontSize(15);
    m_nameItem->setFontSize(9);
    showName(false);
    m_nameItem->setSize(200, kTitleHeight)->setPosition(10, 0);
    m_title->appendItem(m_nameItem.get());
    m_menuButton = new kyUI::WindowLayoutItem("BrushGroupMM");
    // The button takes no presses itself; onMouseEvent compares the pointer with its frame. It is
    // shown only while the set is selected.
    m_menuButton->setHitTestable(false)->setVisible(false);
    setItemImages(m_menuButton.get(), u"PrimeMMBlue.png", u"PrimeMMBlue.png", u"PrimeMMBlue.png", u"PrimeMMBlue.png",
                  false);
    m_menuButton->setSize(25, 25)->setPosition(727, 8);
    m_title->appendItem(m_menuButton.get());

    const auto rows = chunks(record.items);
    for (std::size_t k = 0; k < rows.size(); ++k)
        addRow(int(k) + 1, rows[k]);

    m_separator = new kyUI::WindowLayoutItem("Separator");
    m_separator->setHitTestable(false);
    // The 20 pixel margins and the 720 pixel line add up to the set's width of 760. The third
    // margin value and the line's height are the 29 + 2 pixels that height() adds for the
    // separator.
    m_separator->setSize(720, kSeparatorHeight)->setMargins(20, kSeparatorMargin, 20, 0);
    m_separatorRep = new ZnMultiStateGenericItemRep("SeparatorRep");
    m_separatorRep->addStateRep(plainLook("ShownRep", u"library_separator.png"));
    // A hidden separator is an empty look, not a hidden item, so it keeps its space and the set's
    // height does not change.
    m_separatorRep->addStateRep(plainLook("HiddenRep", nullptr));
    m_separatorRep->selectStateRep(0);
    m_separator->setRep(m_separatorRep.get());
    prependItem(m_separator.get());
    doLayout();
}

// Cuts the records into consecutive rows: 40 brushes give rows of 18, 18 and 4.
std::vector<std::vector<ZnBrushInfo>> ZnBrushGroupLayout::chunks(const std::vector<ZnBrushInfo>& records)
{
    std::vector<std::vector<ZnBrushInfo>> rows;
    for (std::size_t i = 0; i < records.size(); i += ZnBrushSubgroupLayout::kCellsPerRow) {
        const std::size_t end = std::min(records.size(), i + ZnBrushSubgroupLayout::kCellsPerRow);
        rows.emplace_back(records.begin() + i, records.begin() + end);
    }
    // A set without brushes still has its (empty) row.
    if (rows.empty())
        rows.emplace_back();
    return rows;
}

ZnBrushSubgroupLayout* ZnBrushGroupLayout::addRow(int number, const std::vector<ZnBrushInfo>& records)
{
    auto* row = new ZnBrushSubgroupLayout(numbered("BrushSubGroup", number), records);
    row->setMargins(20, 0, 0, 0);
    prependItem(row);
    m_rows.push_back(row);
    return row;
}

// Reuses the rows by position and keeps surplus ones hidden. A set going from 40 brushes to 20
// refills two rows and hides the third, which no longer counts in height().
void ZnBrushGroupLayout::update(const ZnBrushSetInfo& record)
{
    m_groupIndex = record.index;
    m_name = record.displayName;
    showName(m_selected);
    const auto rows = chunks(record.items);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k < m_rows.size()) {
            // The row may have been hidden by an earlier, shorter update.
            m_rows[k]->setVisible(true);
            m_rows[k]->update(rows[k]);
        } else {
            addRow(int(k) + 1, rows[k]);
            // The separator stays the lowest child.
            removeItem(m_separator.get());
            // m_separator holds a reference of its own, so the item survives being taken out of
            // the layout.
            prependItem(m_separator.get());
        }
    }
    for (std::size_t k = rows.size(); k < m_rows.size(); ++k)
        m_rows[k]->setVisible(false);
    forgetPlace(m_title.get());
    for (ZnBrushSubgroupLayout* row : m_rows)
        forgetPlace(row);
    forgetPlace(m_separator.get());
    clearSize();
    doLayout();
}

void ZnBrushGroupLayout::showName(bool selected)
{
    m_nameItem->setTextColor(selected ? sharedPaneColor(0, 0, 0, 255) : sharedPaneColor(92, 91, 91, 255));
    m_nameItem->setText(m_name);
}

// Selecting also makes this the palette's current brush set; deselecting changes only the looks.
void ZnBrushGroupLayout::setSelected(bool selected)
{
    m_selected = selected;
    m_menuButton->setVisible(selected);
    if (selected) {
        const int rows = visibleRowCount();
        if (rows < 2)
            m_background->selectStateRep(1);
        else if (rows == 2)
            m_background->selectStateRep(2);
        ZnBrushPaneController::instance().palette().setCurrentBrushSet(m_groupIndex);
    } else {
        m_background->selectStateRep(0);
    }
    showName(selected);
    if (m_pane)
        m_pane->invalidateItem(this, true, false);
}

void ZnBrushGroupLayout::setSeparatorShown(bool shown)
{
    const int state = shown ? 0 : 1;
    if (m_separatorRep->selected() == state)
        return;
    m_separatorRep->selectStateRep(state);
    if (m_pane)
        m_pane->invalidateItem(m_separator.get(), false, false);
}

int ZnBrushGroupLayout::visibleRowCount() const
{
    int count = 0;
    // Adds 1 for a shown row and 0 for a hidden one.
    for (ZnBrushSubgroupLayout* row : m_rows)
        count += row->isVisible();
    return count;
}

ZnBrushLayoutItem* ZnBrushGroupLayout::findCell(int brushId) const
{
    for (ZnBrushSubgroupLayout* row : m_rows)
        if (ZnBrushLayoutItem* cell = row->findCell(brushId))
            return cell;
    return nullptr;
}

ZnBrushLayoutItem* ZnBrushGroupLayout::lastHitTestableCell() const
{
    ZnBrushLayoutItem* last = nullptr;
    for (ZnBrushSubgroupLayout* row : m_rows)
        if (ZnBrushLayoutItem* cell = row->lastHitTestableCell())
            last = cell;
    return last;
}

void ZnBrushGroupLayout::rename(const ZnPanEditableTextItem*, const kyString::IString& text)
{
    if (text.length() == 0)
        return;
    m_nameItem->setText(text);
    ZnBrushPaneController::instance().renameGroup(m_groupIndex, text);
    // Kept in step with the title, since showName writes m_name back whenever the selection
    // changes.
    m_name = text;
    if (m_pane)
        m_pane->relayout();
}

void ZnBrushGroupLayout::onNamePressed(const ZnPanEditableTextItem*)
{
    if (m_container)
        m_container->selectGroup(this);
}

// The set is selected before the button is tested, so the button is shown and the palette's
// current set is this one when the menu opens. The result is true only if the menu returned a
// value above 0; a press that merely selects the set returns false.
bool ZnBrushGroupLayout::onMouseEvent(kyUI::MouseEvent& event)
{
    if (!event.isDown())
        return false;
    if (m_container)
        m_container->selectGroup(this);
    kyUI::Rectangle button;
    if (m_pane && itemFrameInWindow(m_pane, m_menuButton.get(), button) && button.contains(event.localPoint())) {
        kyUI::Point screen = event.screenPoint();
        m_pane->flipToNative(screen);
        ZnBrushPaneController& controller = ZnBrushPaneController::instance();
        if (controller.showBrushMenu(int(screen.x), int(screen.y)) > 0) {
            // The refresh comes later from a timer, so the sets are not updated while this handler
            // is still running.
            controller.startRefreshTimer();
            return true;
        }
    }
    return false;
}

// ---- the container ----

ZnBrushGroupContainer::ZnBrushGroupContainer(const std::string& name, const std::vector<ZnBrushSetInfo>& groups,
                                             int minHeight, ZnPane* pane, kyUI::EditBox* editBox)
    : kyUI::WindowLayout(name, 1), m_pane(pane), m_editBox(editBox), m_minHeight(minHeight)
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        addGroup(int(i), groups[i]);
    addPlaceholder();
    doLayout();
}

ZnBrushGroupLayout* ZnBrushGroupContainer::addGroup(int index, const ZnBrushSetInfo& record)
{
    auto* group = new ZnBrushGroupLayout(numbered("BrushGroup", index), this, record, m_pane, m_editBox);
    prependItem(group);
    m_groups.push_back(group);
    return group;
}

// Fills the space below the sets when they are shorter than the minimum height: sets of 300 pixels
// with a minimum of 391 get a 91 pixel filler. Nothing is added if they already reach the minimum
// or a filler exists.
void ZnBrushGroupContainer::addPlaceholder()
{
    const int missing = m_minHeight - contentHeight(true);
    if (m_placeholder || missing <= 0)
        return;
    m_placeholder = new kyUI::WindowLayoutItem("Placeholder");
    m_placeholder->setSize(kCell, missing);
    prependItem(m_placeholder.get());
}

// The order of steps matters. Surplus sets are hidden and the others refilled before
// addPlaceholder measures the content, and the old filler goes first because a set prepended after
// it would land below it.
void ZnBrushGroupContainer::update(const std::vector<ZnBrushSetInfo>& groups)
{
    for (std::size_t i = groups.size(); i < m_groups.size(); ++i)
        m_groups[i]->setVisible(false);
    if (m_placeholder) {
        removeItem(m_placeholder.get());
        // Without this, addPlaceholder would see the old filler and return without making a new
        // one.
        m_placeholder.reset();
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i < m_groups.size()) {
            m_groups[i]->setVisible(true);
            m_groups[i]->update(groups[i]);
        } else {
            addGroup(int(i), groups[i]);
        }
    }
    addPlaceholder();
    if (m_placeholder)
        forgetPlace(m_placeholder.get());
    for (ZnBrushGroupLayout* group : m_groups)
        forgetPlace(group);
    clearSize();
    doLayout();
}

ZnBrushLayoutItem* ZnBrushGroupContainer::findCell(int brushId) const
{
    // Sets hidden by an update keep the cells of what they showed before.
    for (ZnBrushGroupLayout* group : m_groups)
        if (ZnBrushLayoutItem* cell = group->isVisible() ? group->findCell(brushId) : nullptr)
            return cell;
    return nullptr;
}

void ZnBrushGroupContainer::refreshLabel(int brushId)
{
    if (ZnBrushLayoutItem* cell = findCell(brushId))
        cell->refreshLabel();
}

ZnBrushGroupLayout* ZnBrushGroupContainer::groupOf(int brushId) const
{
    for (ZnBrushGroupLayout* group : m_groups)
        if (group->isVisible() && group->findCell(brushId))
            return group;
    return nullptr;
}

int ZnBrushGroupContainer::groupIndexOf(int brushId) const
{
    ZnBrushGroupLayout* group = groupOf(brushId);
    return group ? group->groupIndex() : -1;
}

// A null set is ignored, so selecting by an unknown brush id changes nothing. Selecting the same
// set again leaves the separators alone but still refreshes its look and the palette's current
// set.
void ZnBrushGroupContainer::selectGroup(ZnBrushGroupLayout* group)
{
    if (!group)
        return;
    if (group != m_selected) {
        // The lines directly above and below the selected set disappear.
        const int index = group->groupIndex();
        // Selecting set 2 hides the separators of sets 1 and 2 and shows the others, because a
        // separator lies at the bottom of its own set.
        for (ZnBrushGroupLayout* g : m_groups)
            g->setSeparatorShown(!(g->groupIndex() == index || g->groupIndex() == index - 1));
        if (m_selected)
            m_selected->setSelected(false);
    }
    group->setSelected(true);
    m_selected = group;
}

// The index is a position in m_groups, which includes hidden sets; one out of range is ignored.
void ZnBrushGroupContainer::selectGroupAt(int index)
{
    if (index >= 0 && index < int(m_groups.size()))
        selectGroup(m_groups[index]);
}

// Sums the shown sets only. addPlaceholder asks for the sum without the filler, since it has to
// know what the sets alone take up.
int ZnBrushGroupContainer::contentHeight(bool withoutPlaceholder) const
{
    int height = 0;
    for (ZnBrushGroupLayout* group : m_groups)
        if (group->isVisible())
            height += group->height();
    if (!withoutPlaceholder && m_placeholder)
        height += int(m_placeholder->size().y);
    return height;
}

void ZnBrushGroupContainer::appendGroupsTo(std::vector<kyUI::WindowLayout*>& list) const
{
    for (ZnBrushGroupLayout* group : m_groups)
        list.push_back(group);
}
