#pragma once
// kyMarkMenu: the radial menu widget. Items sit around the centre on sixteen
// ring positions (0 right, 4 up, counter-clockwise), at free places, or in a
// list under the menu; track() turns a pointer offset from the centre into
// the current item. The popup (kyWinMarkMenu) and the drawing read its state.
#include "foundation/strings/istring.h"
#include "marking_menus/menus/mark_items.h"

#include <vector>

namespace Gdiplus {
class Image;
}

// A new image of the name, owned by the caller, or null.
using kyMarkImageLoader = Gdiplus::Image* (*)(const kyString::IString& name);

class kyMarkMenu {
public:
    kyMarkMenu();
    virtual ~kyMarkMenu();
    kyMarkMenu(const kyMarkMenu&) = delete;
    kyMarkMenu& operator=(const kyMarkMenu&) = delete;

    virtual void setCentreImages(const kyString::IString&, const kyString::IString&) {}
    // Shows the menu at a screen point; the chosen item's value or -1.
    virtual int popup(float x, float y, bool tapOpens) = 0;
    virtual void draw(kyMarkRender& renderer, bool withShadows);
    // The point is back in the dead zone of the menu this one came from.
    virtual bool isInParentCentre(float x, float y) const;
    virtual void track(float x, float y, bool force);
    virtual void selectIndex(int index);
    virtual void drawCentre(kyMarkRender& renderer);
    virtual void setOutside(bool isOutside) { outside = isOutside; }
    virtual void currentChanged(kyMarkItem*) {}

    // Each returns the new item, or null when the position is refused.
    kyMarkItem* addImageItem(const kyString::IString& normal, const kyString::IString& highlight,
                             const kyString::IString& disabled, const kyString::IString& tooltip, int value,
                             int position);
    kyMarkItem* addImageItemWithSubmenu(const kyString::IString& normal, const kyString::IString& highlight,
                                        const kyString::IString& disabled, const kyString::IString& tooltip,
                                        kyMarkMenu* submenu, int position);
    kyMarkItem* addTextItem(const kyString::IString& label, const kyString::IString& tooltip, int value, int position,
                            const kyMarkFont& font);
    kyMarkItem* addTextItemWithSubmenu(const kyString::IString& label, const kyString::IString& tooltip,
                                       kyMarkMenu* submenu, int position, const kyMarkFont& font);
    kyMarkItem* addListItem(const kyString::IString& label, const kyString::IString& tooltip, int value,
                            const kyMarkFont& font);
    kyMarkItem* addOptionBox(int value, const kyString::IString& tooltip, void* userData);
    void addSeparator();

    bool isPositionFree(int position) const;
    // Hands out 4, 3, 2, 1, 0, 15, 14, ... without looking whether it is free.
    int takeFreePosition();

    int itemCount() const { return int(items.size()); }
    kyMarkItem* itemAt(int index) const;
    kyMarkItem* itemAtPosition(int position) const;
    int valueAtPosition(int position) const;
    kyMarkItem* currentItem() const { return current; }
    kyMarkItem* highlightedItem() const;
    kyMarkItem* itemHit(float x, float y) const;
    // Index of the item nearest in direction within the angle tolerance,
    // list rows left out; -1 when none.
    int nearestItemByAngle(float x, float y) const;
    bool isInListArea(float x, float y);
    float listWidth();
    float listHeight();
    // The box around the centre and every item, in menu coordinates.
    void bounds(float& top, float& left, float& bottom, float& right) const;

    void expand() { expanded = true; }
    void collapse() { expanded = false; }
    bool isExpanded() const { return expanded; }
    void setAngleTolerance(float degrees);

    // Shared by every menu: how images are loaded, the items' shadow and the
    // flag that keeps the centre mark off while a popup waits.
    static void setImageLoader(kyMarkImageLoader loader);
    static void resetImageLoader();
    static kyMarkImageLoader imageLoader();
    // The installed loader's image; a missing one is logged and gives null.
    static Gdiplus::Image* loadImage(const kyString::IString& name);
    // The same through a loader taken from imageLoader() earlier.
    static Gdiplus::Image* loadImageWith(kyMarkImageLoader loader, const kyString::IString& name);
    static void setShadowImage(const kyString::IString& name);
    static Gdiplus::Image* shadowImage();
    static void setSuppressCentre(bool suppress);
    static bool suppressCentre();

    std::vector<kyMarkItem*> items;  // owned, in the order added
    kyString::IString title;
    float innerRadius = 25;
    float outerRadius = 250;
    float ringRadius = 36;
    bool allCardinal = true;
    bool expanded = true;
    bool outside = false;
    bool tracked = true;
    kyMarkMenu* parent = nullptr;
    float parentOffsetX = 0;
    float parentOffsetY = 0;
    kyMarkPlacement ownPlacement{0, 0};
    kyMarkItem* current = nullptr;
    kyMarkItem* openedFrom = nullptr;
    bool anchored = false;
    bool keepOnScreen = true;
    bool keyReleased = false;
    float listWidthCache = -1;
    float listHeightCache = -1;
    kyString::IString note;
    bool alwaysDrawCentre = false;
    bool pressedLook = false;
    int nextFreePosition = 4;
    int firstListItem = -1;
    float angleTolerance;

protected:
    // Sets the item's compact flag; the first item off the four cardinal
    // positions spreads every item out for good.
    void appendItem(kyMarkItem* item);
    void makeCurrent(kyMarkItem* item);
    // The image the centre shows; none in the platform-free menu.
    virtual Gdiplus::Image* centreImage(bool) const { return nullptr; }
};
