// The word-stepping run scan finds exactly the runs a byte-by-byte scan
// finds, over rows of every mix: empty, full, coverage on both sides of the
// 128 threshold, runs that start and end at every offset within a word.
#include "platform/w32/gdi/coverage_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using w32::detail::forEachCoveredRun;

namespace {

using Runs = std::vector<std::pair<int, int>>;

Runs plainRuns(const std::vector<unsigned char>& coverage, int begin, int end)
{
    Runs runs;
    for (int x = begin; x < end;) {
        if (coverage[size_t(x)] < 128) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < end && coverage[size_t(x)] >= 128)
            ++x;
        runs.emplace_back(start, x);
    }
    return runs;
}

Runs wordRuns(const std::vector<unsigned char>& coverage, int begin, int end)
{
    Runs runs;
    forEachCoveredRun(coverage.data(), begin, end, [&](int start, int stop) { runs.emplace_back(start, stop); });
    return runs;
}

TEST(CoverageRuns, MatchTheByteScanOnRandomRows)
{
    std::mt19937 random(2027);
    // Values around the threshold, and the two ends.
    const unsigned char values[] = {0, 1, 126, 127, 128, 129, 254, 255};
    for (int trial = 0; trial < 4000; ++trial) {
        // Rows long enough for several blocks of sixty-four.
        const int width = 1 + int(random() % 300);
        std::vector<unsigned char> coverage(static_cast<size_t>(width));
        // Long runs of one side, so whole words of either kind appear.
        const int runLength = 1 + int(random() % 150);
        unsigned char v = values[random() % 8];
        for (int x = 0; x < width; ++x) {
            if (random() % unsigned(runLength) == 0)
                v = values[random() % 8];
            coverage[size_t(x)] = v;
        }
        const int begin = int(random() % unsigned(width));
        const int end = begin + int(random() % unsigned(width - begin + 1));
        ASSERT_EQ(wordRuns(coverage, begin, end), plainRuns(coverage, begin, end))
            << "width " << width << " begin " << begin << " end " << end;
    }
}

TEST(CoverageRuns, EmptyFullAndEmptyRange)
{
    const std::vector<unsigned char> empty(40, 127), full(40, 128);
    EXPECT_TRUE(wordRuns(empty, 0, 40).empty());
    EXPECT_EQ(wordRuns(full, 3, 37), (Runs{{3, 37}}));
    EXPECT_TRUE(wordRuns(full, 5, 5).empty());
}

}  // namespace
