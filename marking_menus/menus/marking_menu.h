#pragma once
// kyMarkingMenu: one radial menu of up to eight commands on the principal
// directions, each shown as the image item the catalogue gives for its
// command id. The menu owns its widget and a copy of each command's record;
// ZnMarkingMenu takes its eight ids in the reading order of a 3 x 3 grid.
#include "marking_menus/menus/item_catalogue.h"

#include <map>

class kyMarkItem;
class kyPreferenceResetEventHandler;
class kyWinMarkMenu;

class kyMarkingMenu {
public:
    explicit kyMarkingMenu(kyPreferenceResetEventHandler* owner);
    virtual ~kyMarkingMenu();
    kyMarkingMenu(const kyMarkingMenu&) = delete;
    kyMarkingMenu& operator=(const kyMarkingMenu&) = delete;

    // Id 0 and ids the catalogue has no record for leave the position as
    // it was.
    void setItemCommand(int position, int commandId);
    // Keeps a copy of the record and shows it at the position; the widget's
    // item there, or null.
    kyMarkItem* setItem(int position, const ZnMMItemInfo& record);
    void setItemEnabled(int position, bool enabled);
    void setItemVisible(int position, bool visible);
    kyWinMarkMenu* markMenu() const { return widget; }
    // The position of the widget's current item; 4 when none of the eight
    // holds it.
    int selectedPosition() const;
    const ZnMMItemInfo* itemRecord(int position) const;
    // Forgets the record; the widget keeps its item.
    void clearItem(int position);
    // Always the eight positions, 0 where there is no record.
    void commandsByPosition(std::map<int, int>& out) const;
    void copyFrom(const kyMarkingMenu& other);
    void setRingRadius(int radius);
    void setInnerRadius(int radius);
    kyPreferenceResetEventHandler* getOwner() const { return owner; }

    // The order in which the menu walks its positions.
    static const int kPositionOrder[8];

private:
    ZnMMItemInfo* records[16] = {};
    kyWinMarkMenu* widget;
    kyPreferenceResetEventHandler* owner;
};

class ZnMarkingMenu : public kyMarkingMenu {
public:
    // Upper left, up, upper right, left, right, lower left, down, lower right.
    ZnMarkingMenu(kyPreferenceResetEventHandler* owner, int upperLeft, int up, int upperRight, int left, int right,
                  int lowerLeft, int down, int lowerRight);

    void setCommands(int upperLeft, int up, int upperRight, int left, int right, int lowerLeft, int down,
                     int lowerRight);
};
