// The word-stepping run scan of one-bit masks finds exactly the runs a
// pixel-by-pixel scan finds, over rows of every mix: empty, full, runs that
// start and end at every offset within a word. And cairo's one-bit masks of
// unantialiased shapes hold the pixels its eight-bit masks covered at least
// half, which the shapes were drawn through before.
#include "platform/w32/gdi/coverage_runs.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

using w32::detail::forEachCoveredRun;

namespace {

using Runs = std::vector<std::pair<int, int>>;

// A row of bits in cairo's layout, from one flag a pixel.
std::vector<unsigned char> packed(const std::vector<bool>& covered)
{
    std::vector<unsigned char> bits((covered.size() + 31) / 32 * 4, 0);
    for (size_t x = 0; x < covered.size(); ++x)
        if (covered[x])
            bits[x / 8] |= static_cast<unsigned char>(1u << (x % 8));
    return bits;
}

Runs plainRuns(const std::vector<bool>& covered, int begin, int end)
{
    Runs runs;
    for (int x = begin; x < end;) {
        if (!covered[size_t(x)]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < end && covered[size_t(x)])
            ++x;
        runs.emplace_back(start, x);
    }
    return runs;
}

Runs wordRuns(const std::vector<bool>& covered, int begin, int end)
{
    const std::vector<unsigned char> bits = packed(covered);
    Runs runs;
    forEachCoveredRun(bits.data(), begin, end, [&](int start, int stop) { runs.emplace_back(start, stop); });
    return runs;
}

TEST(CoverageRuns, MatchThePixelScanOnRandomRows)
{
    std::mt19937 random(2027);
    for (int trial = 0; trial < 4000; ++trial) {
        // Rows of several words, with runs long and short, so whole words
        // of either kind appear.
        const int width = 1 + int(random() % 300);
        std::vector<bool> covered(static_cast<size_t>(width));
        const int runLength = 1 + int(random() % 150);
        bool v = random() % 2 == 0;
        for (int x = 0; x < width; ++x) {
            if (random() % unsigned(runLength) == 0)
                v = !v;
            covered[size_t(x)] = v;
        }
        const int begin = int(random() % unsigned(width));
        const int end = begin + int(random() % unsigned(width - begin + 1));
        ASSERT_EQ(wordRuns(covered, begin, end), plainRuns(covered, begin, end))
            << "width " << width << " begin " << begin << " end " << end;
    }
}

TEST(CoverageRuns, EmptyFullAndEmptyRange)
{
    const std::vector<bool> empty(70, false), full(70, true);
    EXPECT_TRUE(wordRuns(empty, 0, 70).empty());
    EXPECT_EQ(wordRuns(full, 3, 67), (Runs{{3, 67}}));
    EXPECT_EQ(wordRuns(full, 32, 64), (Runs{{32, 64}}));
    EXPECT_TRUE(wordRuns(full, 5, 5).empty());
}

// Random polygons filled by either rule, open and closed lines stroked with
// every cap and join at several widths, arcs and ellipses, at whole and half pixel
// offsets on masks of many sizes.
TEST(CoverageRuns, OneBitMasksHoldWhatEightBitMasksCoveredHalf)
{
    std::mt19937 random(143);
    for (int trial = 0; trial < 1500; ++trial) {
        const int width = 1 + int(random() % 120), height = 1 + int(random() % 90);
        const double shiftX = int(random() % 40) - 20 + 0.5 * (random() % 2),
                     shiftY = int(random() % 40) - 20 + 0.5 * (random() % 2);
        const int kind = int(random() % 5);  // polygon, line, closed line, arc, ellipse
        const double lineWidth = 1 + random() % 6;
        const auto cap = static_cast<cairo_line_cap_t>(random() % 3);
        const auto join = static_cast<cairo_line_join_t>(random() % 3);
        const bool winding = random() % 2 == 0, strokeArc = random() % 2 == 0;
        double points[16];
        for (double& p : points)
            p = double(random() % 2000) / 10.0 - 30;
        cairo_surface_t* masks[2] = {cairo_image_surface_create(CAIRO_FORMAT_A8, width, height),
                                     cairo_image_surface_create(CAIRO_FORMAT_A1, width, height)};
        for (cairo_surface_t* mask : masks) {
            cairo_t* cr = cairo_create(mask);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_translate(cr, shiftX, shiftY);
            if (kind == 4) {
                cairo_save(cr);
                cairo_translate(cr, points[0], points[1]);
                cairo_scale(cr, 0.5 + std::fabs(points[2]) / 4, 0.5 + std::fabs(points[3]) / 4);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
            } else if (kind == 3) {
                cairo_arc(cr, points[0], points[1], 1 + std::fabs(points[2]) / 3, points[3] / 30, points[4] / 10);
            } else {
                cairo_move_to(cr, points[0], points[1]);
                for (int k = 1; k < 8; ++k)
                    cairo_line_to(cr, points[2 * k], points[2 * k + 1]);
                if (kind != 1)
                    cairo_close_path(cr);
            }
            if (kind == 1 || kind == 2 || (kind >= 3 && strokeArc)) {
                cairo_set_line_width(cr, lineWidth);
                cairo_set_line_cap(cr, cap);
                cairo_set_line_join(cr, join);
                cairo_stroke(cr);
            } else {
                cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            cairo_surface_flush(mask);
        }
        const unsigned char* eight = cairo_image_surface_get_data(masks[0]);
        const unsigned char* one = cairo_image_surface_get_data(masks[1]);
        ASSERT_TRUE(eight && one);
        const int eightStride = cairo_image_surface_get_stride(masks[0]);
        const int oneStride = cairo_image_surface_get_stride(masks[1]);
        for (int y = 0; y < height; ++y) {
            std::vector<bool> half(static_cast<size_t>(width));
            for (int x = 0; x < width; ++x)
                half[size_t(x)] = eight[y * eightStride + x] >= 128;
            Runs runs;
            forEachCoveredRun(one + y * oneStride, 0, width,
                              [&](int start, int stop) { runs.emplace_back(start, stop); });
            ASSERT_EQ(runs, plainRuns(half, 0, width)) << "trial " << trial << " row " << y;
        }
        cairo_surface_destroy(masks[0]);
        cairo_surface_destroy(masks[1]);
    }
}

}  // namespace
