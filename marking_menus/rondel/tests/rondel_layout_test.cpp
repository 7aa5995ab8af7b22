// The layout lookups: entries with two or three numbers, blanks, missing
// and malformed entries, offsets, names in any case, the first entry of a
// name winning; and the built-in layouts' hot spots.
#include "marking_menus/rondel/rondel_layout.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(RondelLayout, HotspotEntries)
{
    struct Case {
        const char* layout;
        const char* name;
        bool found;
        int x, y, r;
    };
    // Without a third number the radius is 25. A single number or missing parentheses make the
    // lookup fail. An Offset entry of the same name is not taken for a hot spot.
    const Case cases[] = {
        {"Hotspot[MM5]=(6,  141,20)", "MM5", true, 6, 141, 20},
        {"Hotspot[MM2]=(131,87)", "MM2", true, 131, 87, 25},
        {"Hotspot[MM2]=(131)", "MM2", false, -1, -1, -1},
        {"Hotspot[MM2]=131,87", "MM2", false, -1, -1, -1},
        {"Hotspot[MM1]=(1,2,3)", "MM2", false, -1, -1, -1},
        {"Hotspot[mm1]=( 1, 2, 3);Hotspot[MM1]=(4,5,6)", "Mm1", true, 1, 2, 3},
        {"Offset[MM1]=(7,8);Hotspot[MM1]=(4,5,6)", "MM1", true, 4, 5, 6},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a failed lookup leaves the three outputs untouched, which the
        // rows expecting -1 rely on.
        int x = -1, y = -1, r = -1;
        // The layout text is upper-cased before the lookup, while the name is passed as written:
        // "Mm1" still matches.
        const std::string layout = upperCasedLayout(c.layout);
        EXPECT_EQ(parseRondelHotspot(layout, c.name, &x, &y, &r), c.found) << c.layout;
        EXPECT_EQ(std::make_tuple(x, y, r), std::make_tuple(c.x, c.y, c.r)) << c.layout;
    }
    int x = 0, y = 0, r = 0;
    // Position and radius are all doubled: (55, 131, 26) becomes (110, 262, 52).
    ASSERT_TRUE(parseRondelHotspotDoubled(rondelLayoutText(ZnRondelLayout::FullRight), "MM0", &x, &y, &r));
    EXPECT_EQ(std::make_tuple(x, y, r), std::make_tuple(110, 262, 52));
}

TEST(RondelLayout, OffsetEntries)
{
    struct Case {
        const char* layout;
        bool found;
        int x, y;
    };
    // Unlike a hot spot, an offset that is not found sets both outputs to 0: they start at -1
    // here, and the last two rows expect 0. The 12 of the incomplete entry is not kept.
    const Case cases[] = {{"Offset[MM5]=(0,0)", true, 0, 0},
                          {"Offset[MM5]=(12, 34);Hotspot[MM5]=(1,2)", true, 12, 34},
                          {"Offset[MM5]=(12)", false, 0, 0},
                          {"Hotspot[MM5]=(12,34)", false, 0, 0}};
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(parseRondelOffset(upperCasedLayout(c.layout), "mm5", &x, &y), c.found) << c.layout;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.layout;
    }
}

TEST(RondelLayout, TheBuiltInLayouts)
{
    struct Spot {
        const char* name;
        int right[3], left[3];
    };
    // Left-handed places are roughly the right-handed ones mirrored in the 251-pixel width (55
    // becomes 196), with the same y and radius. Undo and redo are moved 26 to the right instead,
    // so undo stays left of redo.
    const Spot spots[] = {
        {"MM0", {55, 131, 26}, {196, 131, 26}},      {"MM1", {96, 111, 35}, {154, 111, 35}},
        {"MM2", {131, 87, 25}, {120, 87, 25}},       {"MM3", {159, 56, 25}, {92, 56, 25}},
        {"MM4", {179, 18, 25}, {73, 18, 25}},        {"CurColor", {17, 60, 15}, {235, 60, 15}},
        {"CurTool", {16, 87, 15}, {234, 87, 15}},    {"Notification", {16, 16, 15}, {234, 16, 15}},
        {"UndoButton", {94, 16, 15}, {120, 16, 15}}, {"RedoButton", {128, 16, 13}, {154, 16, 13}},
    };
    for (const Spot& s : spots) {
        int x, y, r;
        // ASSERT because x, y and r have no values until a lookup succeeds; going on after a
        // failure would compare uninitialised numbers.
        ASSERT_TRUE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::FullRight), s.name, &x, &y, &r));
        EXPECT_EQ(std::make_tuple(x, y, r), std::make_tuple(s.right[0], s.right[1], s.right[2])) << s.name;
        ASSERT_TRUE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::FullLeft), s.name, &x, &y, &r));
        EXPECT_EQ(std::make_tuple(x, y, r), std::make_tuple(s.left[0], s.left[1], s.left[2])) << s.name;
    }
    int x, y, r;
    // Each full layout leaves out the edge button of the other hand: MM6 for the right, MM5 for
    // the left. The right nub layout has no MM0.
    EXPECT_FALSE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::FullRight), "MM6", &x, &y, &r));
    EXPECT_FALSE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::FullLeft), "MM5", &x, &y, &r));
    EXPECT_FALSE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::NubRight), "MM0", &x, &y, &r));
    EXPECT_TRUE(parseRondelHotspot(rondelLayoutText(ZnRondelLayout::NubLeft), "MM6", &x, &y, &r));
    EXPECT_EQ(std::make_tuple(x, y, r), std::make_tuple(245, 141, 20));
    EXPECT_TRUE(parseRondelOffset(rondelLayoutText(ZnRondelLayout::NubRight), "MM5", &x, &y));
    EXPECT_FALSE(parseRondelOffset(rondelLayoutText(ZnRondelLayout::FullRight), "rondel", &x, &y));
}

}  // namespace
