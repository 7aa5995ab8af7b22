// The span sampler of the spline fits: its automatic sample count, the
// parameters it visits in either mode, and how it skips empty spans.
#include <utility>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using SplineSampler = KernelTest;

// Steps the span sampler along small splines and compares everything it visits with exact lists,
// then checks the row-pointer blocks. walk starts a sampler, steps it until it returns 0 and pairs
// s.t with each code; the cap of 100 entries ends a walk that would not stop. In the lists, -1
// goes with the first sample of a span and with the closing end point, 1 with later samples in the
// same span.
std::vector<std::pair<double, int>> walk(AG_SPLINE* bs, int k, int mode)
{
    AG_BS_SAMPLER s;
    ag_bs_sampler_init(bs, k, &s, mode);
    std::vector<std::pair<double, int>> out;
    for (int r; (r = ag_bs_sampler_next(&s)) != 0 && out.size() < 100;)
        out.push_back({s.t, r});
    return out;
}

TEST_F(SplineSampler, AutomaticCountAndModes)
{
    int err;
    AG_SPLINE* cubic = ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, &err);
    ASSERT_NE(cubic, nullptr);
    AG_BS_SAMPLER s;
    ag_bs_sampler_init(cubic, 0, &s, 1);
    EXPECT_EQ(s.k, 2);  // (4 + 2) / 4 + 1
    ag_bs_sampler_init(cubic, -1, &s, 1);
    EXPECT_EQ(s.k, 4);  // p - k
    ag_bs_release(&cubic);

    AG_SPLINE* two = ag_bs_build(1, 2, nullptr, 0, nullptr, 2, 0, &err);
    using Walk = std::vector<std::pair<double, int>>;
    EXPECT_EQ(walk(two, 1, 2), (Walk{{0.0, -1}, {1.0, -1}, {2.0, -1}}));
    // Mode 1 samples the middles of k equal parts of a span, so k = 2 on [0, 1] gives 0.25 and
    // 0.75. Mode 2 samples the parts' starts and adds the spline's end once.
    EXPECT_EQ(walk(two, 2, 1), (Walk{{0.25, -1}, {0.75, 1}, {1.25, -1}, {1.75, 1}}));
    EXPECT_EQ(walk(two, 2, 2), (Walk{{0.0, -1}, {0.5, 1}, {1.0, -1}, {1.5, 1}, {2.0, -1}}));
    ag_bs_release(&two);
}

TEST_F(SplineSampler, SkipsSpansOfZeroLength)
{
    // Nine values for 4 + 2 * 3 - 1; of the four spans only [0, 1] and [1, 3] have length.
    const double knots[] = {0, 0, 0, 1, 1, 1, 3, 3, 3};
    int err;
    AG_SPLINE* bs = ag_bs_build(3, 4, knots, 0, nullptr, 2, 0, &err);
    ASSERT_NE(bs, nullptr) << err;
    using Walk = std::vector<std::pair<double, int>>;
    EXPECT_EQ(walk(bs, 1, 1), (Walk{{0.5, -1}, {2.0, -1}}));
    EXPECT_EQ(walk(bs, 1, 2), (Walk{{0.0, -1}, {1.0, -1}, {3.0, -1}}));
    ag_bs_release(&bs);
}

TEST_F(SplineSampler, PointerBlocks)
{
    double** rows = ag_ptr_block_new(3, 4);
    ASSERT_NE(rows, nullptr);
    // The rows lie end to end in one block: two rows of 4 doubles apart.
    EXPECT_EQ(rows[2] - rows[0], 8);
    rows[2][3] = 1.0;
    ag_ptr_block_free(&rows, 3, 4);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(ag_ptr_block_new(0, 4), nullptr);
    // With no rows the call must only null the pointer, since it holds a stack address here.
    double* dummy = nullptr;
    double** none = &dummy;
    ag_ptr_block_free(&none, 0, 4);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
