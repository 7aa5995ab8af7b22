// The Rondel page's button layout text: entries found regardless of case,
// the radius optional, the first of two entries winning, and broken
// entries left out.
#include "dialogs/rondel_editor/hot_spot_layout.h"
#include "marking_menus/dispatch/mm_definition.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// A wrong find is reported once by the comparison of found; the numbers are compared only when the
// entry was both expected and returned, so the zeros in the not-found rows are never checked.
TEST(HotSpotLayout, EntriesAreReadByTheGrammar)
{
    // Without a third number the radius is 25, as in the first row; the second row gives its own
    // 9. A single coordinate is too few, and 99999999999, which exceeds a 32-bit int, makes the
    // whole entry count as not found.
    struct Case {
        const char16_t* layout;
        const char16_t* name;
        bool found;
        int x, y, radius;
    } cases[] = {
        {u"Hotspot[MM2]=(131,87)", u"MM2", true, 131, 87, 25},
        {u"hotspot[mm2]=(131,87,9)", u"MM2", true, 131, 87, 9},
        {u"Hotspot[MM2]=(131)", u"MM2", false, 0, 0, 0},
        {u"Hotspot[MM1]=(1,2,3);Hotspot[mm1]=(4,5,6)", u"mm1", true, 1, 2, 3},
        {u"Hotspot[MM1]= (1,2,3)", u"MM1", false, 0, 0, 0},  // no blank before "("
        {u"Hotspot[MM1]=(1 ,2,3)", u"MM1", false, 0, 0, 0},  // nor before a comma
        {u"Hotspot[MM1]=(1,2,3)", u"MM3", false, 0, 0, 0},
        {u"Hotspot[MM1]=(99999999999,2)", u"MM1", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZnHotSpot spot;
        const bool found = findHotSpot(IString(c.layout), IString(c.name), spot);
        EXPECT_EQ(found, c.found) << IString(c.layout).asUTF8();
        if (found && c.found) {
            EXPECT_EQ(spot.x, c.x);
            EXPECT_EQ(spot.y, c.y);
            EXPECT_EQ(spot.radius, c.radius);
        }
    }
}

TEST(HotSpotLayout, TheBuiltInLayoutPlacesTheSixButtons)
{
    // Each row is x, y and radius for one button index. Row 1 holds 96, 111, the point the page's
    // other tests press to pick button 1.
    const int expected[6][3] = {{55, 131, 26}, {96, 111, 35}, {131, 87, 25},
                                {159, 56, 25}, {179, 18, 25}, {6, 141, 20}};
    for (int i = 0; i < 6; ++i) {
        ZnHotSpot spot;
        const IString name = rondelMenuName(i);
        ASSERT_TRUE(findHotSpot(IString(kRondelPageHotSpots), name, spot)) << i;
        EXPECT_EQ(spot.x, expected[i][0]) << i;
        EXPECT_EQ(spot.y, expected[i][1]) << i;
        EXPECT_EQ(spot.radius, expected[i][2]) << i;
    }
}

}  // namespace
