/*
 * Holds the items of a radial menu, finds the one a pointer offset refers to and draws them all.
 * The ring adders refuse taken positions, and appendItem settles the compact spacing of each new
 * item. track() tries a direct hit first, then the nearest direction, and hands the result to
 * makeCurrent, which moves the highlight and calls currentChanged. List rows are measured on
 * demand, and the first listWidth() call also shifts them, so add every row before tracking or
 * drawing. The image loader, the shadow image and the centre suppression are shared by all menus.
 */
#include "marking_menus/menus/mark_menu.h"

#include "foundation/log/log_channels.h"
#include "marking_menus/menus/mark_render.h"
#include "marking_menus/menus/win_mark_items.h"
#include "platform/gdiplus/gdiplus.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/hidpi_images.h"

#include <algorithm>
#include <cmath>

using kyString::IString;

namespace {

constexpr float kPi = 3.14159265358979f;

// The program's own resource of that name; its "@2x" form first while
// double-resolution pictures are wanted.
Gdiplus::Image* loadResourceImage(const IString& name)
{
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    if (!resources)
        return nullptr;
    // A name without a doubled picture falls through to the plain one, so a picture may exist in
    // its plain form only.
    if (resources->scaleMode() == 1)
        if (Gdiplus::Image* doubled = resources->loadGdiplusImage(hiDpiImageName(name).c_str()))
            return doubled;
    return resources->loadGdiplusImage(name.c_str());
}

struct MenuStatics {
    kyMarkImageLoader loader = loadResourceImage;
    Gdiplus::Image* shadow = nullptr;
    bool suppressCentre = false;
};

// The state is a function-local static, built on first use, so a static initialiser elsewhere may
// call the setters.
MenuStatics& statics()
{
    static MenuStatics shared;
    return shared;
}

float angleOfItem(const kyMarkItem& item) { return item.centre().angle; }

}  // namespace

kyMarkMenu::kyMarkMenu() : title(u"untitled"), angleTolerance(kPi / 2) {}

kyMarkMenu::~kyMarkMenu()
{
    for (kyMarkItem* item : items)
        delete item;
}

// A null loader brings back the resource loader, which lets loadImage call through the pointer
// without a check.
void kyMarkMenu::setImageLoader(kyMarkImageLoader loader) { statics().loader = loader ? loader : loadResourceImage; }

void kyMarkMenu::resetImageLoader() { statics().loader = loadResourceImage; }

kyMarkImageLoader kyMarkMenu::imageLoader() { return statics().loader; }

Gdiplus::Image* kyMarkMenu::loadImage(const IString& name) { return loadImageWith(statics().loader, name); }

Gdiplus::Image* kyMarkMenu::loadImageWith(kyMarkImageLoader loader, const IString& name)
{
    Gdiplus::Image* image = loader(name);
    // GDI+ can report a failed load through the status of a non-null image. Such an object is
    // deleted here so that callers have only null to test for.
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0)) {
        delete image;
        image = nullptr;
    }
    if (!image)
        kyLog::printf("MarkingMenu", "marking-menu image \"%s\" is missing\n", name.asUTF8());
    return image;
}

void kyMarkMenu::setShadowImage(const IString& name)
{
    // The menus own the shadow, so a pointer taken from shadowImage() is good only until the next
    // call here. An empty name leaves the items without one.
    delete statics().shadow;
    statics().shadow = name.isEmpty() ? nullptr : loadImage(name);
}

Gdiplus::Image* kyMarkMenu::shadowImage() { return statics().shadow; }

void kyMarkMenu::setSuppressCentre(bool suppress) { statics().suppressCentre = suppress; }

bool kyMarkMenu::suppressCentre() { return statics().suppressCentre; }

void kyMarkMenu::appendItem(kyMarkItem* item)
{
    item->compact = allCardinal;
    // Compact spacing holds only while every item is on 0, 4, 8 or 12. A list row has position 17,
    // so adding one ends it as well, and items already added must be spread too.
    if (allCardinal && !item->placement.isCardinal()) {
        for (kyMarkItem* other : items)
            other->compact = false;
        item->compact = false;
        allCardinal = false;
    }
    items.push_back(item);
}

kyMarkItem* kyMarkMenu::addImageItem(const IString& normal, const IString& highlight, const IString& disabled,
                                     const IString& tooltip, int value, int position)
{
    // The automatic position is used up even if it turns out to be taken and the item is refused.
    if (position == kyMarkPlacement::kFree)
        position = takeFreePosition();
    if (!isPositionFree(position))
        return nullptr;
    auto* item = new kyWinMarkImageItem(normal, highlight, disabled, tooltip, kyMarkPlacement(position, ringRadius),
                                        nullptr, value);
    appendItem(item);
    return item;
}

kyMarkItem* kyMarkMenu::addImageItemWithSubmenu(const IString& normal, const IString& highlight,
                                                const IString& disabled, const IString& tooltip, kyMarkMenu* submenu,
                                                int position)
{
    kyMarkItem* item = addImageItem(normal, highlight, disabled, tooltip, 0, position);
    // The submenu changes hands only when the item was placed; after a null result it still
    // belongs to the caller.
    if (item)
        item->setSubmenu(submenu);
    return item;
}

kyMarkItem* kyMarkMenu::addTextItem(const IString& label, const IString& tooltip, int value, int position,
                                    const kyMarkFont& font)
{
    if (position == kyMarkPlacement::kFree)
        position = takeFreePosition();
    if (!isPositionFree(position))
        return nullptr;
    // Text above and below the centre keeps clear of the centre mark.
    const float radius = position == 4 || position == 12 ? ringRadius + 10 : ringRadius;
    auto* item = new kyWinMarkTextItem(label, tooltip, kyMarkPlacement(position, radius), nullptr, value, font);
    appendItem(item);
    return item;
}

kyMarkItem* kyMarkMenu::addTextItemWithSubmenu(const IString& label, const IString& tooltip, kyMarkMenu* submenu,
                                               int position, const kyMarkFont& font)
{
    kyMarkItem* item = addTextItem(label, tooltip, 0, position, font);
    if (item)
        item->setSubmenu(submenu);
    return item;
}

kyMarkItem* kyMarkMenu::addListItem(const IString& label, const IString& tooltip, int value, const kyMarkFont& font)
{
    // From this index to the end of items everything is measured as a list row, so ring items have
    // to be added before the first row.
    if (firstListItem == -1)
        firstListItem = itemCount();
    // Rows go straight down in steps of 18: with the default ring radius of 36 they lie at 68, 86,
    // 104 and so on.
    const float radius = ringRadius + 32 + 18 * float(itemCount() - firstListItem);
    auto* item =
        new kyWinMarkTextItem(label, tooltip, kyMarkPlacement(kyMarkPlacement::kListRow, radius), nullptr, value, font);
    item->isListItem = true;
    appendItem(item);
    return item;
}

kyMarkItem* kyMarkMenu::addOptionBox(int value, const IString& tooltip, void* userData)
{
    if (items.empty())
        return nullptr;
    // The box belongs to the item added last and is not in items, so it does not count in
    // itemCount() or take a ring position.
    auto* box = new kyMarkOptionBoxItem(items.back(), tooltip, userData, value);
    items.back()->setOptionBox(box);
    return box;
}

void kyMarkMenu::addSeparator()
{
    if (!items.empty() && items.back()->isListItem)
        items.back()->separatorAfter = true;
}

bool kyMarkMenu::isPositionFree(int position) const
{
    if (position < 0 || position > 15)
        return false;
    return std::none_of(items.begin(), items.end(),
                        [position](const kyMarkItem* item) { return item->placement.position == position; });
}

int kyMarkMenu::takeFreePosition()
{
    const int position = nextFreePosition;
    nextFreePosition = nextFreePosition == 0 ? 15 : nextFreePosition - 1;
    return position;
}

kyMarkItem* kyMarkMenu::itemAt(int index) const
{
    return index >= 0 && index < itemCount() ? items[size_t(index)] : nullptr;
}

kyMarkItem* kyMarkMenu::itemAtPosition(int position) const
{
    for (kyMarkItem* item : items)
        if (item->placement.position == position)
            return item;
    return nullptr;
}

int kyMarkMenu::valueAtPosition(int position) const
{
    kyMarkItem* item = itemAtPosition(position);
    return item ? item->value : 0;
}

kyMarkItem* kyMarkMenu::highlightedItem() const
{
    // A disabled item can be current without being highlighted, and then this gives null while
    // currentItem() does not.
    return current && current->state == kyMarkItem::Highlighted ? current : nullptr;
}

kyMarkItem* kyMarkMenu::itemHit(float x, float y) const
{
    for (kyMarkItem* item : items) {
        if (!item->contains(x, y))
            continue;
        // The box is looked for only after its owner was hit, so it must lie within the owner's
        // own rectangle.
        if (expanded && item->optionBox && item->optionBox->contains(x, y))
            return item->optionBox;
        return item;
    }
    return nullptr;
}

int kyMarkMenu::nearestItemByAngle(float x, float y) const
{
    // Starting from the tolerance makes one comparison serve both purposes. An item exactly at the
    // tolerance is not taken, and of two equally near the earlier one wins.
    float best = angleTolerance;
    int result = -1;
    const float theta = std::atan2(y, x);
    for (int i = 0; i != firstListItem && i < itemCount(); ++i) {
        float d = std::fabs(angleOfItem(*items[size_t(i)]) - theta);
        // Both angles lie within one turn, so the plain difference may go the long way round. An
        // item at 3.14 and a pointer at -3.0 differ by 6.14, which becomes about 0.14.
        if (d >= kPi)
            d = 2 * kPi - d;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// Moves the highlight from the old item to the new one; null just clears it. currentChanged runs
// for each of them before its state changes, so an override still sees the previous look. Disabled
// items keep their state but can become current.
void kyMarkMenu::makeCurrent(kyMarkItem* item)
{
    tracked = true;
    if (current) {
        currentChanged(current);
        if (current->state != kyMarkItem::Disabled)
            current->setState(kyMarkItem::Normal);
    }
    current = item;
    if (item) {
        currentChanged(item);
        if (item->state != kyMarkItem::Disabled)
            item->setState(kyMarkItem::Highlighted);
    }
}

void kyMarkMenu::track(float x, float y, bool force)
{
    // Remains false when the return below leaves the current item untouched; makeCurrent sets it
    // again.
    tracked = false;
    const bool inList = isInListArea(x, y);
    // Over the list, or when forced, only a direct hit counts. Otherwise a pointer between two
    // rows would select a ring item that lies in the same direction.
    const bool boxOnly = inList || force;
    if (!expanded && boxOnly)
        return;
    kyMarkItem* item = itemHit(x, y);
    if (!item && !boxOnly) {
        const float r = std::sqrt(x * x + y * y);
        const int index = nearestItemByAngle(x, y);
        // Direction counts only strictly between the two radii: with the defaults, 25 and 250
        // themselves select nothing.
        if (index > -1 && innerRadius < r && r < outerRadius)
            item = items[size_t(index)];
        // setOutside is called only on a crossing, not on every move; a point exactly on the outer
        // radius is inside.
        if (outerRadius < r && !outside)
            setOutside(true);
        else if (r <= outerRadius && outside)
            setOutside(false);
    }
    makeCurrent(item);
}

void kyMarkMenu::selectIndex(int index)
{
    if (index < 0 || index >= itemCount())
        return;
    makeCurrent(items[size_t(index)]);
}

bool kyMarkMenu::isInParentCentre(float x, float y) const
{
    if (!parent)
        return false;
    // The parent's centre in this menu's coordinates is the offset. With offset (-100, 0) and an
    // inner radius of 25, the point (-80, 0) is 20 away and counts as back.
    const float dx = x - parentOffsetX, dy = y - parentOffsetY;
    return std::sqrt(dx * dx + dy * dy) <= parent->innerRadius;
}

float kyMarkMenu::listWidth()
{
    // The cache also guards the shift below, which must happen once only; a second pass would move
    // the rows left again.
    if (listWidthCache != -1)
        return listWidthCache;
    float widest = 0;
    if (firstListItem >= 0) {
        for (int i = firstListItem; i < itemCount(); ++i)
            widest = std::max(widest, items[size_t(i)]->width());
        for (int i = firstListItem; i < itemCount(); ++i) {
            kyMarkItem* row = items[size_t(i)];
            row->fixedWidth = widest;
            float x, y;
            row->placement.point(x, y);
            // Turns each row's point from the middle of the list into its left edge: with a widest
            // row of 100, (0, -68) becomes (-50, -68). fromPoint also changes the position from
            // kListRow to kFree.
            row->placement = kyMarkPlacement::fromPoint(x - widest / 2, y);
        }
    }
    listWidthCache = widest;
    return widest;
}

float kyMarkMenu::listHeight()
{
    if (listHeightCache != -1)
        return listHeightCache;
    // All rows are taken to be as high as the first, plus a gap of 2: three rows of height 16 make
    // 54.
    if (items.empty() || firstListItem < 0)
        listHeightCache = 0;
    else
        listHeightCache = (items[size_t(firstListItem)]->height() + 2) * float(itemCount() - firstListItem);
    return listHeightCache;
}

bool kyMarkMenu::isInListArea(float x, float y)
{
    if (firstListItem < 0 || firstListItem >= itemCount())
        return false;
    // Measure before reading the first row's point, because listWidth() moves that point to the
    // list's left edge. The list then extends right by w and, as y points up, down by h.
    const float w = listWidth(), h = listHeight();
    float ox, oy;
    items[size_t(firstListItem)]->placement.point(ox, oy);
    return ox <= x && x <= ox + w && oy - h <= y && y <= oy;
}

void kyMarkMenu::bounds(float& top, float& left, float& bottom, float& right) const
{
    // Starting from zero keeps the centre inside the box, even when all items lie on one side; an
    // empty menu gives a box of no size.
    top = left = bottom = right = 0;
    for (const kyMarkItem* item : items) {
        top = std::max(top, item->top());
        left = std::min(left, item->left());
        bottom = std::min(bottom, item->bottom());
        right = std::max(right, item->right());
    }
}

void kyMarkMenu::setAngleTolerance(float degrees) { angleTolerance = degrees * kPi / 180; }

void kyMarkMenu::drawCentre(kyMarkRender& renderer)
{
    // An open menu leaves its centre empty unless alwaysDrawCentre is set; a collapsed one shows
    // nothing but the centre.
    if (suppressCentre() || (expanded && !alwaysDrawCentre))
        return;
    if (Gdiplus::Image* image = centreImage(pressedLook))
        renderer.drawImage(image, 0, 0);
    else
        renderer.drawCentreMark(pressedLook);
}

void kyMarkMenu::draw(kyMarkRender& renderer, bool withShadows)
{
    // Parents are drawn first, each in its own coordinates, so the whole chain lies beneath this
    // menu. The translation must be undone before anything of this menu is drawn.
    if (parent) {
        renderer.translate(parentOffsetX, parentOffsetY);
        parent->draw(renderer, true);
        renderer.translate(-parentOffsetX, -parentOffsetY);
        if (!anchored)
            renderer.drawLine(0, 0, parentOffsetX, parentOffsetY);
    }
    if (!expanded) {
        drawCentre(renderer);
        return;
    }
    // Shadows get a pass of their own, so that none falls on a neighbouring item already drawn.
    if (withShadows)
        for (kyMarkItem* item : items)
            item->drawShadow(renderer);
    drawCentre(renderer);
    if (firstListItem >= 0 && firstListItem < itemCount()) {
        float x, y;
        items[size_t(firstListItem)]->placement.point(x, y);
        renderer.drawListPanel(x, y, listWidth(), listHeight());
    }
    for (kyMarkItem* item : items)
        item->draw(renderer, false);
}
