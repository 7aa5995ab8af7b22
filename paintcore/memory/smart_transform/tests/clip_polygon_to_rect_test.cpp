// Clipping a closed polygon against a rectangle.

#include "paintcore/memory/smart_transform/clip_polygon_to_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<ilPointF>;

// Compares exactly and position by position, so the starting vertex counts too: the same outline
// begun at another corner is unequal. That is why "around it" expects a list that starts at (10,
// 40).
bool samePoints(const Points& a, const Points& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

struct ClipCase {
    const char* name;
    Points polygon;
    Points expected;
};

TEST(ClipPolygonToRect, KeepsCutsOrDropsThePolygon)
{
    // The rectangle [10, 30] x [20, 40].
    const ClipCase cases[] = {
        {"inside", {{12, 22}, {28, 22}, {20, 38}}, {{12, 22}, {28, 22}, {20, 38}}},
        {"outside", {{40, 0}, {60, 0}, {50, 10}}, {}},
        {"on the edges", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, {{10, 20}, {30, 20}, {30, 40}, {10, 40}}},
        {"around it", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 40}, {10, 20}, {30, 20}, {30, 40}}},
        {"over the left side", {{0, 25}, {20, 25}, {20, 35}, {0, 35}}, {{10, 25}, {20, 25}, {20, 35}, {10, 35}}},
        {"across a corner", {{20, 30}, {40, 30}, {40, 50}, {20, 50}}, {{20, 40}, {20, 30}, {30, 30}, {30, 40}}},
    };
    for (const ClipCase& c : cases) {
        // The clipper takes a corner and a size: x 10 with width 20 ends at 30, and y 20 with
        // height 20 ends at 40.
        const Points got = ClipPolygonToRect(c.polygon, 10, 20, 20, 20);
        EXPECT_TRUE(samePoints(got, c.expected)) << c.name << ": " << got.size() << " points";
    }
}

TEST(ClipPolygonToRect, ADiamondThroughEverySideGivesAnOctagon)
{
    // The diamond is |x - 20| + |y - 30| = 15 about the rectangle's centre. Each tip sticks out by
    // 5, so each side cuts it twice: y = 20 at x = 15 and x = 25.
    const Points diamond = {{20, 15}, {35, 30}, {20, 45}, {5, 30}};
    const Points got = ClipPolygonToRect(diamond, 10, 20, 20, 20);
    ASSERT_EQ(got.size(), 8u);
    for (const ilPointF& p : got) {
        EXPECT_TRUE(p.x >= 10 && p.x <= 30 && p.y >= 20 && p.y <= 40);
        // The rectangle's corners are 20 from the centre by this measure, outside the diamond, so
        // every resulting point must lie on the diamond's own outline.
        EXPECT_FLOAT_EQ(std::abs(p.x - 20) + std::abs(p.y - 30), 15);
    }
}

}  // namespace
