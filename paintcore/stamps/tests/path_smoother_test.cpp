#include "paintcore/stamps/path_smoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

std::vector<float> TakeX(PathSmoother& smoother)
{
    std::vector<float> xs;
    float x, y;
    while (smoother.NextPoint(x, y))
        xs.push_back(x);
    return xs;
}

TEST(PathSmoother, FirstPointOnlyStartsTheSmoother)
{
    PathSmoother smoother(0.9f, 0.921f, 6);
    smoother.AddPoint(3, 4);
    EXPECT_TRUE(TakeX(smoother).empty());
    // The same point again, at rest: N copies of it.
    smoother.AddPoint(3, 4);
    float x, y;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(smoother.NextPoint(x, y));
        EXPECT_EQ(x, 3.0f);
        EXPECT_EQ(y, 4.0f);
    }
    EXPECT_FALSE(smoother.NextPoint(x, y));
}

TEST(PathSmoother, AccelerationRampsToTheTargetVelocity)
{
    const float gain = 0.9f, damping = 0.921f;
    const int window = 6;
    PathSmoother smoother(gain, damping, window);
    smoother.AddPoint(0, 0);
    smoother.AddPoint(10, -20);
    std::vector<float> xs = TakeX(smoother);
    ASSERT_EQ(xs.size(), 6u);
    // From rest, the points are the partial sums of velocities that grow by
    // a linear ramp: v_j = Δ j (j + 1) / 2, reaching the target at j = N.
    const double target = (1 - damping) * (10 / gain);
    const double ramp = target / (window * (window + 1) / 2);
    double position = 0;
    for (int j = 1; j <= window; ++j) {
        position += ramp * j * (j + 1) / 2;
        EXPECT_NEAR(xs[j - 1], position, 1e-5) << j;
    }
    EXPECT_NEAR(xs[5] - xs[4], target, 1e-5);

    // The next point keeps the velocity it has reached: a point where the
    // smoothed path already is still moves the path on.
    smoother.AddPoint(xs[5], 0);
    const std::vector<float> more = TakeX(smoother);
    ASSERT_EQ(more.size(), 6u);
    EXPECT_GT(more[0], xs[5]);
    EXPECT_NEAR(more[5] - more[4], (1 - damping) * target, 1e-5);
}

TEST(PathSmoother, ZeroGainOnlyCoasts)
{
    PathSmoother smoother(0, 0, 4);
    smoother.AddPoint(1, 1);
    smoother.AddPoint(50, 50);
    for (float x : TakeX(smoother))
        EXPECT_EQ(x, 1.0f);
}

}  // namespace
}  // namespace paintcore
