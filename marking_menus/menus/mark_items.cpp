/*
 * Holds the items of a marking menu: their state, the submenu and option box they own, and where
 * they lie. An item is placed by angle and radius; its centre is worked out from that, and edges,
 * hit test and drawing all start from the centre. Text items and option boxes add their own
 * placing and hand the drawing to the renderer.
 */
#include "marking_menus/menus/mark_items.h"

#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/mark_render.h"

#include <cmath>

using kyString::IString;

kyMarkItem::kyMarkItem(const IString& label, const IString& tooltip, const kyMarkPlacement& placement, void* userData,
                       int value)
    : label(label), tooltip(tooltip), placement(placement), userData(userData), value(value)
{}

kyMarkItem::~kyMarkItem()
{
    delete submenu;
    delete optionBox;
}

kyMarkPlacement kyMarkItem::centre() const
{
    kyMarkPlacement at = placement;
    // Moves the centre outwards along the item's direction: radius 100 and width 40 give 120, or
    // 108 for a compact item.
    at.radius = placement.radius + width() * (compact ? 0.2f : 0.5f);
    return at;
}

void kyMarkItem::setState(int newState)
{
    // Unknown states are ignored, and setting the current one again does not mark the item for
    // redrawing.
    if (newState < Normal || newState > Highlighted || newState == state)
        return;
    state = newState;
    dirty = true;
}

void kyMarkItem::setSubmenu(kyMarkMenu* menu)
{
    // The item owns its submenu. Setting the same one again must not delete it, and null just
    // drops the old one.
    if (menu != submenu)
        delete submenu;
    submenu = menu;
}

void kyMarkItem::setOptionBox(kyMarkOptionBoxItem* box)
{
    if (box != optionBox)
        delete optionBox;
    optionBox = box;
}

void kyMarkItem::setCheckBox(bool on)
{
    // Room for the mark, a square as wide as the item is high, is added only once: 60 by 20
    // becomes 80 wide. An item that already has a radio mark keeps it, and only checked changes.
    // setRadio mirrors this.
    if (!hasCheckBox && !hasRadio) {
        hasCheckBox = true;
        fixedWidth = width() + height();
    }
    checked = on;
}

void kyMarkItem::setRadio(bool on)
{
    if (!hasCheckBox && !hasRadio) {
        hasRadio = true;
        fixedWidth = width() + height();
    }
    checked = on;
}

void kyMarkItem::centrePoint(float& x, float& y) const { centre().point(x, y); }

float kyMarkItem::left() const
{
    float x, y;
    centrePoint(x, y);
    return x - width() / 2;
}

float kyMarkItem::right() const
{
    float x, y;
    centrePoint(x, y);
    return x + width() / 2;
}

float kyMarkItem::bottom() const
{
    float x, y;
    centrePoint(x, y);
    return y - height() / 2;
}

float kyMarkItem::top() const
{
    float x, y;
    centrePoint(x, y);
    // The top lies at the larger y, so y grows upwards.
    return y + height() / 2;
}

bool kyMarkItem::contains(float x, float y) const
{
    float cx, cy;
    centrePoint(cx, cy);
    const float halfWidth = width() / 2, halfHeight = height() / 2;
    // The edges belong to the item.
    return cx - halfWidth <= x && x <= cx + halfWidth && cy - halfHeight <= y && y <= cy + halfHeight;
}

kyMarkImageItem::kyMarkImageItem(const IString& normal, const IString& highlight, const IString& disabled,
                                 const IString& tooltip, const kyMarkPlacement& placement, void* userData, int value)
    : kyMarkItem(normal, tooltip, placement, userData, value),
      imageName(normal),
      highlightImageName(highlight),
      disabledImageName(disabled)
{}

void kyMarkImageItem::setImage(const IString& name)
{
    imageName = name;
    // The label doubles as the picture's name, as in the constructor, so both change together.
    label = name;
}

void kyMarkFont::setStyle(int newStyle)
{
    if (newStyle >= 0 && newStyle <= 4)
        style = newStyle;
}

kyMarkTextItem::kyMarkTextItem(const IString& label, const IString& tooltip, const kyMarkPlacement& placement,
                               void* userData, int value, const kyMarkFont& font)
    : kyMarkItem(label, tooltip, placement, userData, value), font(font)
{}

kyMarkPlacement kyMarkTextItem::centre() const
{
    float x, y;
    placement.point(x, y);
    const float halfWidth = width() / 2, halfHeight = height() / 2;
    float cx = x, cy = y;
    // The placement is the edge nearest the menu's middle, and the text grows away from it: x 50
    // and width 40 give 70, x -50 gives -70. Within 1 of the axis it stays centred. For a list
    // item the point is the top left corner on either side.
    if (x > 1 || isListItem)
        cx = x + halfWidth;
    else if (x < -1)
        cx = x - halfWidth;
    if (y > 1 || isListItem)
        cy = y - halfHeight;
    else if (y < -1)
        cy = y + halfHeight;
    return kyMarkPlacement::fromPoint(cx, cy);
}

void kyMarkTextItem::render(kyMarkRender& renderer)
{
    float x, y;
    centrePoint(x, y);
    renderer.drawTextItem(*this, x, y);
    if (optionBox)
        optionBox->draw(renderer, false);
}

void kyMarkTextItem::drawAt(float x, float y, kyMarkRender& renderer) { renderer.drawTextItem(*this, x, y); }

kyMarkOptionBoxItem::kyMarkOptionBoxItem(kyMarkItem* owner, const IString& tooltip, void* userData, int value)
    : kyMarkItem(IString(), tooltip, kyMarkPlacement(), userData, value), owner(owner)
{}

void kyMarkOptionBoxItem::render(kyMarkRender& renderer)
{
    // A default placement means not placed yet. The first drawing puts the box at the owner's
    // right end: owner centre 100, widths 80 and 20, give 130. It is kept afterwards, even if the
    // owner changes.
    if (placement == kyMarkPlacement()) {
        float ox, oy;
        owner->centrePoint(ox, oy);
        placement = kyMarkPlacement::fromPoint(ox + owner->width() / 2 - width() / 2, oy);
    }
    float x, y;
    centrePoint(x, y);
    renderer.drawOptionBox(x, y, width(), state);
}
