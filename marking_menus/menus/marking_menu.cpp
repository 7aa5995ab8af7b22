/*
 * Ties catalogue records to the positions of a radial menu widget. A command id is looked up in
 * the catalogue, its record is copied into records, and the widget's item at that position is
 * created or updated from the copy. Records and widget items are separate: clearing a record
 * leaves the item in place, and the next setItem there reuses it.
 */
#include "marking_menus/menus/marking_menu.h"

#include "marking_menus/menus/win_mark_menu.h"

// Clockwise from the top in steps of 45 degrees; only even positions occur.
const int kyMarkingMenu::kPositionOrder[8] = {4, 2, 0, 14, 12, 10, 8, 6};

kyMarkingMenu::kyMarkingMenu(kyPreferenceResetEventHandler* owner) : widget(new kyWinMarkMenu), owner(owner)
{
    widget->keepOnScreen = false;
}

kyMarkingMenu::~kyMarkingMenu()
{
    for (int position : kPositionOrder)
        delete records[position];
    delete widget;
}

void kyMarkingMenu::setItemCommand(int position, int commandId)
{
    if (commandId == 0)
        return;
    // No fallback: a command the catalogue lacks leaves the position empty
    // rather than showing some other command.
    if (!hasCatalogueEntry(commandId))
        return;
    if (const ZnMMItemInfo* record = markingMenuItemFor(commandId))
        setItem(position, *record);
}

kyMarkItem* kyMarkingMenu::setItem(int position, const ZnMMItemInfo& record)
{
    if (position < 0 || position > 15)
        return nullptr;
    delete records[position];
    records[position] = new ZnMMItemInfo(record);
    const ZnMMItemInfo& kept = *records[position];
    // An item already there must be updated in place, since addImageItem refuses an occupied
    // position.
    kyMarkItem* item = widget->itemAtPosition(position);
    if (!item)
        return widget->addImageItem(kept.normalImage, kept.highlightImage, kept.disabledImage, kept.label,
                                    kept.commandId, position);
    if (auto* image = dynamic_cast<kyMarkImageItem*>(item)) {
        image->setImage(kept.normalImage);
        image->setHighlightImage(kept.highlightImage);
        image->setDisabledImage(kept.disabledImage);
        image->setTooltip(kept.label);
        image->setValue(kept.commandId);
    }
    return item;
}

void kyMarkingMenu::setItemEnabled(int position, bool enabled)
{
    // Enabling sets the normal state, so it also removes a highlight the item has at that moment.
    if (kyMarkItem* item = widget->itemAtPosition(position))
        item->setState(enabled ? kyMarkItem::Normal : kyMarkItem::Disabled);
}

void kyMarkingMenu::setItemVisible(int position, bool visible)
{
    if (kyMarkItem* item = widget->itemAtPosition(position))
        item->setVisible(visible);
}

int kyMarkingMenu::selectedPosition() const
{
    for (int position : kPositionOrder)
        if (widget->itemAtPosition(position) == widget->currentItem())
            return position;
    return 4;
}

const ZnMMItemInfo* kyMarkingMenu::itemRecord(int position) const
{
    return position >= 0 && position <= 15 ? records[position] : nullptr;
}

void kyMarkingMenu::clearItem(int position)
{
    if (position < 0 || position > 15)
        return;
    delete records[position];
    records[position] = nullptr;
}

void kyMarkingMenu::commandsByPosition(std::map<int, int>& out) const
{
    out.clear();
    for (int position : kPositionOrder)
        out[position] = records[position] ? records[position]->commandId : 0;
}

// Takes over the records of the eight positions and the owner. The radii and the enabled and
// visible states are not copied, and a position without a record in the other menu keeps its
// widget item here.
void kyMarkingMenu::copyFrom(const kyMarkingMenu& other)
{
    for (int position : kPositionOrder) {
        if (other.records[position])
            setItem(position, *other.records[position]);
        else
            clearItem(position);
    }
    owner = other.owner;
}

void kyMarkingMenu::setRingRadius(int radius) { widget->ringRadius = float(radius); }

void kyMarkingMenu::setInnerRadius(int radius) { widget->innerRadius = float(radius); }

ZnMarkingMenu::ZnMarkingMenu(kyPreferenceResetEventHandler* owner, int upperLeft, int up, int upperRight, int left,
                             int right, int lowerLeft, int down, int lowerRight)
    : kyMarkingMenu(owner)
{
    setCommands(upperLeft, up, upperRight, left, right, lowerLeft, down, lowerRight);
}

void ZnMarkingMenu::setCommands(int upperLeft, int up, int upperRight, int left, int right, int lowerLeft, int down,
                                int lowerRight)
{
    // Each id is handled on its own, so a 0 leaves the earlier command at that position instead of
    // clearing it. Calling this again with up = 0 keeps the old command at position 4.
    setItemCommand(4, up);
    setItemCommand(2, upperRight);
    setItemCommand(0, right);
    setItemCommand(14, lowerRight);
    setItemCommand(12, down);
    setItemCommand(10, lowerLeft);
    setItemCommand(8, left);
    setItemCommand(6, upperLeft);
}
