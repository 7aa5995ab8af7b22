// The bands of page rows the finishing passes share out, and the threads
// that work on them: every band once per pass, pass after pass, on part
// numbers below those counted.
#include "paintcore/fills/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

TEST(BandParts, BandsAreCutAtPageRows)
{
    const std::vector<RowBand> bands = PageRowBands(-130, 200);
    ASSERT_EQ(bands.size(), 4u);
    const int32_t expected[][2] = {{-130, -128}, {-128, 0}, {0, 128}, {128, 200}};
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].top, expected[i][0]) << i;
        EXPECT_EQ(bands[i].end, expected[i][1]) << i;
    }
    EXPECT_TRUE(PageRowBands(5, 5).empty());
    EXPECT_EQ(BandParts(40, 1000), 1);
}

TEST(BandParts, EveryBandOfEveryPassIsWorkedOnOnce)
{
    BandWorkers workers;
    const int parts = workers.Parts(64, size_t(1) << 24);
    ASSERT_GE(parts, 1);
    for (int pass = 0; pass < 400; ++pass) {
        const size_t bands = size_t(pass % 41);
        std::unique_ptr<std::atomic<int>[]> times(new std::atomic<int>[bands + 1]);
        for (size_t b = 0; b <= bands; ++b)
            times[b] = 0;
        std::atomic<int> badParts{0};
        workers.Run(parts, bands, [&](size_t band, int part) {
            times[band]++;
            if (part < 0 || part >= parts)
                badParts++;
        });
        for (size_t b = 0; b < bands; ++b)
            ASSERT_EQ(times[b].load(), 1) << "pass " << pass << " band " << b;
        EXPECT_EQ(badParts.load(), 0);
    }
}

}  // namespace
}  // namespace paintcore
