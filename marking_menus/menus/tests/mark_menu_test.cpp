#include "foundation/log/testing/log_lines.h"
#include "marking_menus/menus/tests/menu_test_support.h"
#include "marking_menus/menus/win_mark_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kyString::IString;

constexpr float kPi = 3.14159265358979f;
const IString kMissing(u"missing");
const IString kSquare(u"32x32");

kyMarkItem* addSized(kyMarkMenu& menu, const IString& image, int value, int position)
{
    return menu.addImageItem(image, image, image, IString(u"tip"), value, position);
}

TEST(MarkPlacement, PositionsTurnCounterClockwiseFromTheRight)
{
    const struct {
        int position;
        float angle;
    } cases[] = {{0, 0}, {4, kPi / 2}, {8, kPi}, {12, -kPi / 2}, {9, -7 * kPi / 8}, {17, -kPi / 2}, {18, 0}, {16, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(kyMarkPlacement::angleOfPosition(c.position), c.angle, 1e-6) << c.position;

    kyMarkPlacement placement(4, 10);
    placement.setPosition(18, 20);
    EXPECT_EQ(placement.position, 4);
    EXPECT_EQ(placement.radius, 20);
    EXPECT_TRUE(kyMarkPlacement(12, 1).isCardinal());
    EXPECT_FALSE(kyMarkPlacement(2, 1).isCardinal());
    EXPECT_EQ(kyMarkPlacement::fromPoint(3, 4).radius, 5);
    EXPECT_EQ(kyMarkPlacement::fromPoint(3, 4).position, 18);
}

TEST(MarkMenu, RefusesTakenAndInvalidPositions)
{
    SizedImages images;
    ModelMenu menu;
    ASSERT_NE(addSized(menu, kSquare, 1, 6), nullptr);
    for (int position : {6, -1, 16, 17})
        EXPECT_EQ(addSized(menu, kSquare, 2, position), nullptr) << position;
    EXPECT_EQ(menu.addTextItem(IString(u"t"), IString(), 3, 6, kyMarkFont()), nullptr);
    EXPECT_EQ(menu.itemCount(), 1);
    EXPECT_EQ(menu.valueAtPosition(6), 1);
    EXPECT_EQ(menu.valueAtPosition(5), 0);
}

TEST(MarkMenu, FreePositionsCountDownAndWrap)
{
    SizedImages images;
    ModelMenu menu;
    addSized(menu, kSquare, 1, 3);
    int expected[] = {4, 3, 2, 1, 0, 15, 14};
    for (int position : expected) {
        kyMarkItem* item = addSized(menu, kSquare, position, 18);
        if (position == 3) {
            EXPECT_EQ(item, nullptr) << "3 was taken, yet the counter moves on";
            continue;
        }
        ASSERT_NE(item, nullptr) << position;
        EXPECT_EQ(item->placement.position, position);
    }
}

TEST(MarkMenu, CardinalMenusAreCompactUntilAnItemSitsElsewhere)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* right = addSized(menu, kSquare, 1, 0);
    kyMarkItem* up = addSized(menu, kSquare, 2, 4);
    EXPECT_FLOAT_EQ(right->centre().radius, 36 + 0.2f * 37);
    EXPECT_FLOAT_EQ(up->centre().radius, 36 + 0.2f * 37);
    addSized(menu, kSquare, 3, 2);
    EXPECT_FALSE(menu.allCardinal);
    EXPECT_FLOAT_EQ(right->centre().radius, 36 + 0.5f * 37);
    EXPECT_FLOAT_EQ(up->centre().radius, 36 + 0.5f * 37);
}

TEST(MarkMenu, TrackLimitsAreStrict)
{
    SizedImages images;
    ModelMenu menu;
    // Images that did not load have no size: only direction chooses them.
    kyMarkItem* right = addSized(menu, kMissing, 1, 0);
    const struct {
        float x, y;
        kyMarkItem* expected;
        bool outside;
    } cases[] = {
        {25, 0, nullptr, false},     // on the dead zone's edge
        {25.01f, 0, right, false},   //
        {250, 0, nullptr, false},    // on the outer radius
        {250.5f, 0, nullptr, true},  // beyond it
        {249.9f, 0, right, false},   //
        {0, 100, nullptr, false},    // exactly the angle tolerance away
        {1, 100, right, false},      //
    };
    for (const auto& c : cases) {
        menu.track(c.x, c.y, false);
        EXPECT_EQ(menu.currentItem(), c.expected) << c.x << ", " << c.y;
        EXPECT_EQ(menu.outside, c.outside) << c.x << ", " << c.y;
        EXPECT_TRUE(menu.tracked);
    }
}

TEST(MarkMenu, BoxHitComesBeforeDirection)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* right = addSized(menu, kSquare, 1, 0);
    kyMarkItem* diagonal = addSized(menu, kMissing, 2, 2);
    // Nearer in direction to the diagonal item, but inside the right one's box.
    menu.track(37, 18, false);
    EXPECT_EQ(menu.currentItem(), right);
    menu.track(60, 60, false);
    EXPECT_EQ(menu.currentItem(), diagonal);
    EXPECT_EQ(right->state, kyMarkItem::Normal);
    EXPECT_EQ(diagonal->state, kyMarkItem::Highlighted);
}

TEST(MarkMenu, EqualDirectionsGoToTheFirstItem)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* up = addSized(menu, kMissing, 1, 4);
    addSized(menu, kMissing, 2, 0);
    EXPECT_EQ(menu.nearestItemByAngle(50, 50), 0);
    menu.track(50, 50, false);
    EXPECT_EQ(menu.currentItem(), up);
}

TEST(MarkMenu, DisabledItemBecomesCurrentButIsNotHighlighted)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* item = addSized(menu, kMissing, 1, 0);
    item->setState(kyMarkItem::Disabled);
    menu.track(100, 0, false);
    EXPECT_EQ(menu.currentItem(), item);
    EXPECT_EQ(item->state, kyMarkItem::Disabled);
    EXPECT_EQ(menu.highlightedItem(), nullptr);
}

TEST(MarkMenu, CollapsedMenuIgnoresForcedTracking)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* item = addSized(menu, kMissing, 1, 0);
    menu.track(100, 0, false);
    menu.collapse();
    menu.track(-100, 0, true);
    EXPECT_EQ(menu.currentItem(), item);
    EXPECT_FALSE(menu.tracked);
}

TEST(MarkItem, StatesOutsideTheThreeAreIgnored)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* item = addSized(menu, kSquare, 1, 0);
    item->dirty = false;
    item->setState(3);
    item->setState(-1);
    EXPECT_EQ(item->state, kyMarkItem::Normal);
    EXPECT_FALSE(item->dirty);
    item->setState(kyMarkItem::Disabled);
    EXPECT_TRUE(item->dirty);
}

TEST(MarkItem, ImageSizeFollowsTheState)
{
    SizedImages images;
    ModelMenu menu;
    kyMarkItem* item = menu.addImageItem(IString(u"32x20"), kMissing, IString(u"10x10"), IString(), 1, 0);
    EXPECT_EQ(item->width(), 37);
    EXPECT_EQ(item->height(), 25);
    item->setState(kyMarkItem::Highlighted);
    EXPECT_EQ(item->width(), 0) << "no size from an image that was not found";
    item->setState(kyMarkItem::Disabled);
    EXPECT_EQ(item->width(), 15);
}

TEST(MarkItem, MissingImageIsLoggedWhenFirstNeeded)
{
    SizedImages images;
    LogLines log("MarkingMenu");
    ModelMenu menu;
    kyMarkItem* item = menu.addImageItem(kSquare, kMissing, IString(), IString(), 1, 0);
    EXPECT_EQ(item->width(), 37);
    EXPECT_TRUE(log.lines.empty());
    item->setState(kyMarkItem::Highlighted);
    EXPECT_EQ(item->width(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"missing\""), std::string::npos);
    EXPECT_EQ(item->height(), 0);
    EXPECT_EQ(log.lines.size(), 1u) << "a missing picture is looked for once";
}

// Names of the pictures a loader was asked for, in order.
std::vector<std::string>& picturesAsked()
{
    static std::vector<std::string> names;
    return names;
}

Gdiplus::Image* countedSizedImage(const IString& name)
{
    picturesAsked().push_back(name.asUTF8());
    return sizedTestImage(name);
}

Gdiplus::Image* otherImage(const IString&) { return new Gdiplus::Bitmap(1, 1); }

TEST(MarkItem, PicturesAreDecodedWhenFirstNeededThroughTheLoaderOfTheirMaking)
{
    SizedImages images;
    picturesAsked().clear();
    kyMarkMenu::setImageLoader(countedSizedImage);
    ModelMenu menu;
    kyMarkItem* item = menu.addImageItem(IString(u"32x20"), IString(u"12x12"), IString(u"10x10"), IString(), 1, 0);
    EXPECT_TRUE(picturesAsked().empty());
    kyMarkMenu::setImageLoader(otherImage);
    EXPECT_EQ(item->width(), 37);
    EXPECT_EQ(item->height(), 25);
    item->setState(kyMarkItem::Disabled);
    EXPECT_EQ(item->width(), 15);
    EXPECT_EQ(picturesAsked(), (std::vector<std::string>{"32x20", "10x10"}));
    // A renamed picture takes the loader installed at the renaming.
    static_cast<kyWinMarkImageItem*>(item)->setDisabledImage(IString(u"20x20"));
    EXPECT_EQ(item->width(), 6);
    EXPECT_EQ(picturesAsked().size(), 2u);
}

TEST(MarkItem, ImageIsReloadedOnlyWhenItsNameChanges)
{
    SizedImages images;
    ModelMenu menu;
    auto* item = static_cast<kyWinMarkImageItem*>(addSized(menu, kSquare, 1, 0));
    Gdiplus::Image* before = item->normalImage();
    item->setImage(kSquare);
    EXPECT_EQ(item->normalImage(), before);
    item->setImage(IString(u"8x8"));
    EXPECT_EQ(item->width(), 13);
    EXPECT_EQ(item->label, IString(u"8x8"));
}

TEST(MarkTextItem, WidthIsEightPerCharacterWithinLimits)
{
    ModelMenu menu;
    const struct {
        const char16_t* label;
        float width;
    } cases[] = {{u"", 60}, {u"abc", 60}, {u"abcdefghij", 112}, {u"abcdefghijklmnopqrstuvwxyzabcd", 200}};
    int position = 0;
    for (const auto& c : cases) {
        kyMarkItem* item = menu.addTextItem(IString(c.label), IString(), 1, position++, kyMarkFont());
        EXPECT_EQ(item->width(), c.width) << position;
        EXPECT_EQ(item->height(), 16);
    }
}

TEST(MarkTextItem, TextStandsOnTheSideOfItsPoint)
{
    ModelMenu menu;
    kyMarkItem* right = menu.addTextItem(IString(u"abcdefghij"), IString(), 1, 0, kyMarkFont());
    kyMarkItem* up = menu.addTextItem(IString(u"abcdefghij"), IString(), 2, 4, kyMarkFont());
    EXPECT_FLOAT_EQ(right->left(), 36);
    EXPECT_NEAR(right->bottom(), -8, 1e-4);
    EXPECT_NEAR(up->top(), 46, 1e-4);  // ring + 10 above the centre; the text hangs from it
    EXPECT_NEAR(up->left(), -56, 1e-4);
}

TEST(MarkMenu, ListRowsAreLaidOutOnceUnderTheMenu)
{
    ModelMenu menu;
    menu.addListItem(IString(u"ab"), IString(), 1, kyMarkFont());
    menu.addListItem(IString(u"abcdefghij"), IString(), 2, kyMarkFont());
    menu.addSeparator();
    EXPECT_EQ(menu.firstListItem, 0);
    EXPECT_EQ(menu.listWidth(), 112);
    EXPECT_EQ(menu.itemAt(0)->width(), 112);
    EXPECT_EQ(menu.listHeight(), 36);
    EXPECT_TRUE(menu.itemAt(1)->separatorAfter);
    EXPECT_TRUE(menu.isInListArea(-55, -69));
    EXPECT_TRUE(menu.isInListArea(55, -103));
    EXPECT_FALSE(menu.isInListArea(57, -70));
    EXPECT_FALSE(menu.isInListArea(0, -105));
    EXPECT_EQ(menu.nearestItemByAngle(0, -100), -1) << "list rows are chosen by their boxes only";
    menu.track(0, -95, false);
    EXPECT_EQ(menu.currentItem(), menu.itemAt(1));
}

TEST(MarkMenu, BoundsHoldTheCentreAndEveryItem)
{
    SizedImages images;
    ModelMenu menu;
    float top, left, bottom, right;
    menu.bounds(top, left, bottom, right);
    EXPECT_EQ(top + left + bottom + right, 0);
    addSized(menu, kSquare, 1, 0);
    menu.bounds(top, left, bottom, right);
    EXPECT_FLOAT_EQ(right, 36 + 0.2f * 37 + 18.5f);
    EXPECT_EQ(left, 0);
    EXPECT_FLOAT_EQ(top, 18.5f);
    EXPECT_FLOAT_EQ(bottom, -18.5f);
}

TEST(MarkMenu, OptionBoxGoesToTheLastItemAndWinsItsHits)
{
    ModelMenu menu;
    EXPECT_EQ(menu.addOptionBox(9, IString(), nullptr), nullptr);
    kyMarkItem* row = menu.addTextItem(IString(u"abcdefghij"), IString(), 1, 0, kyMarkFont());
    kyMarkItem* box = menu.addOptionBox(9, IString(u"options"), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(row->optionBox, box);
    box->placement = kyMarkPlacement::fromPoint(36 + 112 - 8, 0);
    EXPECT_EQ(menu.itemHit(140, 0), box);
    EXPECT_EQ(menu.itemHit(40, 0), row);
    menu.collapse();
    EXPECT_EQ(menu.itemHit(140, 0), row);
}

TEST(MarkMenu, ParentCentreIsTheParentsDeadZone)
{
    ModelMenu parent, child;
    EXPECT_FALSE(child.isInParentCentre(0, 0));
    child.parent = &parent;
    child.parentOffsetX = 100;
    EXPECT_TRUE(child.isInParentCentre(75, 0));
    EXPECT_FALSE(child.isInParentCentre(74, 0));
}

}  // namespace
