#include "paintcore/stamps/curve_interpolate_2d.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace paintcore;

namespace {

struct Walked {
    float x, y, t;
};

std::vector<Walked> WalkAll(Interpolate2D& walk, float spacing)
{
    std::vector<Walked> out;
    StrokePoint p;
    float t = -1;
    while (walk.NextPoint(spacing, p, &t))
        out.push_back({p.x, p.y, t});
    return out;
}

TEST(FltInterpolate2D, CarriesTheSpacingAcrossCorners)
{
    FltInterpolate2D walk(true);
    walk.AddPoint({0, 0});
    walk.AddPoint({10, 0});
    std::vector<Walked> first = WalkAll(walk, 3);
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(first[i].x, 3.0f * i);
        EXPECT_NEAR(first[i].t, 0.3 * i, 1e-6);
    }
    walk.AddPoint({10, 10});
    std::vector<Walked> second = WalkAll(walk, 3);
    ASSERT_EQ(second.size(), 3u);
    const float ys[] = {2, 5, 8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(second[i].x, 10.0f);
        EXPECT_NEAR(second[i].y, ys[i], 1e-5);
    }
    float dx = 0, dy = 0;
    ASSERT_TRUE(walk.GetDirection(dx, dy));
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 1.0f);
    StrokePoint end;
    float t = 0;
    ASSERT_TRUE(walk.NextFinalPoint(end, &t));
    EXPECT_EQ(end.y, 10.0f);
    EXPECT_EQ(t, 1.0f);
    EXPECT_FALSE(walk.NextFinalPoint(end, &t));
}

TEST(FltInterpolate2D, DegenerateSegments)
{
    FltInterpolate2D one(true);
    one.AddPoint({4, 4});
    StrokePoint p;
    EXPECT_FALSE(one.NextPoint(1, p, nullptr));
    EXPECT_FALSE(one.NextFinalPoint(p, nullptr));

    // The same position twice: the first position only, t 0, no direction.
    FltInterpolate2D same(true);
    same.AddPoint({4, 4});
    same.AddPoint({4, 4});
    std::vector<Walked> walked = WalkAll(same, 1);
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].t, 0.0f);
    float dx, dy;
    EXPECT_FALSE(same.GetDirection(dx, dy));

    // Spacing longer than the segment: only the stroke's first position.
    FltInterpolate2D longStep(true);
    longStep.AddPoint({0, 0});
    longStep.AddPoint({5, 0});
    walked = WalkAll(longStep, 8);
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].x, 0.0f);
}

TEST(FltInterpolate2D, ShrunkenSpacingLandsOnTheCorner)
{
    FltInterpolate2D walk(true);
    walk.AddPoint({0, 0});
    walk.AddPoint({15, 0});
    StrokePoint p;
    ASSERT_TRUE(walk.NextPoint(10, p, nullptr));  // the first position
    ASSERT_TRUE(walk.NextPoint(10, p, nullptr));  // 10; 5 left over
    EXPECT_FALSE(walk.NextPoint(10, p, nullptr));
    walk.AddPoint({15, 20});
    ASSERT_TRUE(walk.NextPoint(2, p, nullptr));
    EXPECT_FLOAT_EQ(p.x, 15.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    ASSERT_TRUE(walk.NextPoint(2, p, nullptr));
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

TEST(SmoothInterpolate2D, WalksSubPointsAcrossTheInterval)
{
    SmoothInterpolate2D walk(0.5f, 0.5f, 6);
    walk.AddPoint({0, 0});
    StrokePoint p;
    EXPECT_FALSE(walk.NextPoint(0.01f, p, nullptr));
    walk.AddPoint({30, 0});
    std::vector<Walked> walked = WalkAll(walk, 0.01f);
    ASSERT_FALSE(walked.empty());
    float previous = 0;
    for (const Walked& w : walked) {
        EXPECT_GE(w.t, previous - 1e-6f);
        EXPECT_GE(w.t, 0.0f);
        EXPECT_LE(w.t, 1.0f + 1e-6f);
        previous = w.t;
    }
    // The inner walk starts only at the second sub-point.
    EXPECT_NEAR(walked.front().t, 1.0f / 6.0f, 1e-6f);
    EXPECT_GT(walked.back().t, 5.0f / 6.0f);
}

// A drag at an even speed, walked after every sample as the stroke does:
// the smoothed path trails the pen, and finishing the input walks on from
// the last sub-point to the pen's last position, at the end of the last
// sample (t = 1).
TEST(SmoothInterpolate2D, FinishingTheInputWalksOnToTheLastPosition)
{
    SmoothInterpolate2D walk(0.9f, 0.921f, 6);
    std::vector<Walked> walked;
    for (int x = 0; x <= 100; x += 10) {
        walk.AddPoint({float(x), 0});
        for (const Walked& w : WalkAll(walk, 0.5f))
            walked.push_back(w);
    }
    ASSERT_FALSE(walked.empty());
    EXPECT_LT(walked.back().x, 95.0f);

    walk.Finish();
    const std::vector<Walked> tail = WalkAll(walk, 0.5f);
    ASSERT_FALSE(tail.empty());
    float previous = walked.back().x;
    for (const Walked& w : tail) {
        EXPECT_GT(w.x, previous);
        EXPECT_LE(w.x, 100.0f);
        EXPECT_EQ(w.y, 0.0f);
        EXPECT_EQ(w.t, 1.0f);
        previous = w.x;
    }
    EXPECT_GT(tail.back().x, 99.5f);
    EXPECT_TRUE(WalkAll(walk, 0.5f).empty());
}

// The smoothed walk as it was built: the sub-points of two axis smoothers
// handed one at a time, as the walk runs short, to a straight walk behind
// the interpolator interface, and the last input once the input finishes.
class SubPointsThroughTheInterface {
public:
    SubPointsThroughTheInterface(float gain, float damping, int subPoints) : subPoints(subPoints)
    {
        smoothX.Init(gain, damping);
        smoothY.Init(gain, damping);
    }
    void Add(const StrokePoint& p)
    {
        int count = subPoints;
        std::vector<float> xs(static_cast<size_t>(subPoints)), ys(xs.size());
        smoothX.Smooth(p.x, count, xs.data());
        smoothY.Smooth(p.y, count, ys.data());
        pending.clear();
        for (int i = 0; i < count; ++i)
            pending.push_back({xs[size_t(i)], ys[size_t(i)]});
        last = p;
    }
    void Finish() { pending.push_back(last); }
    // A final point, or one `spacing` on; false when the sub-points run out.
    bool Next(bool final, float spacing, StrokePoint& p)
    {
        Interpolate2D& walk = inner;
        while (!(final ? walk.NextFinalPoint(p, nullptr) : walk.NextPoint(spacing, p, nullptr))) {
            if (pending.empty())
                return false;
            walk.AddPoint(pending.front());
            pending.erase(pending.begin());
        }
        return true;
    }
    bool Direction(float& dx, float& dy) { return inner.GetDirection(dx, dy); }

private:
    AxisSmoother smoothX, smoothY;
    int subPoints;
    std::vector<StrokePoint> pending;
    StrokePoint last;
    FltInterpolate2D inner{true};
};

// Every position and direction of a wavering drag with a spacing
// that shrinks and grows, walked after each sample and finished, as the
// stroke walks it: bit for bit what the walk behind the interface gave.
TEST(SmoothInterpolate2D, WalksBitForBitWhatItsSubPointsGaveThroughTheInterface)
{
    struct Setting {
        float gain, damping;
        int subPoints;
    };
    for (const Setting& s : {Setting{0.9f, 0.921f, 6}, Setting{0.7f, 0.95f, 3}, Setting{0.9f, 0.921f, 2}}) {
        SCOPED_TRACE(s.subPoints);
        SmoothInterpolate2D walk(s.gain, s.damping, s.subPoints);
        SubPointsThroughTheInterface before(s.gain, s.damping, s.subPoints);
        size_t steps = 0;
        for (int i = 0; i <= 120; ++i) {
            // Still now and then: sub-points on one spot.
            const float x = i % 17 == 0 ? float(i - 1) * 1.3f : float(i) * 1.3f;
            const StrokePoint at{x + 4.0f * std::sin(float(i) * 0.3f), 2.5f * std::cos(float(i) * 0.17f)};
            walk.AddPoint(at);
            before.Add(at);
            if (i == 120) {
                walk.Finish();
                before.Finish();
            }
            const float spacing = 0.125f + 0.6f * float(i % 5);
            for (int n = 0;; ++n) {
                ASSERT_LT(n, 1000) << "sample " << i;
                StrokePoint p, q;
                float t = -1;
                const bool final = i % 9 == 4;
                const bool found = final ? walk.NextFinalPoint(p, &t) : walk.NextPoint(spacing, p, &t);
                const bool foundBefore = before.Next(final, spacing, q);
                ASSERT_EQ(found, foundBefore) << "sample " << i;
                if (!found)
                    break;
                ++steps;
                EXPECT_EQ(p.x, q.x);
                EXPECT_EQ(p.y, q.y);
                EXPECT_GE(t, 0.0f);
                float dx = 0, dy = 0, ex = 0, ey = 0;
                EXPECT_EQ(walk.GetDirection(dx, dy), before.Direction(ex, ey));
                EXPECT_EQ(dx, ex);
                EXPECT_EQ(dy, ey);
            }
        }
        EXPECT_GT(steps, 200u);
    }
}

// A circle of circumference 100 centred on the origin, standing in for the
// kernel: the curve handle is the circle's radius.
namespace circle {
constexpr double kLength = 100.0;
constexpr double kRadius = kLength / (2 * M_PI);
int frees = 0;
void* FromSpline(void* spline) { return spline; }
int IsClosed(void*) { return 1; }
double Length(void*, double, int* count)
{
    *count = 1;
    return kLength;
}
int ArcLengthTo(void*, const double* p, int, double* s)
{
    double angle = std::atan2(p[1], p[0]);
    if (angle < 0)
        angle += 2 * M_PI;
    *s = angle * kRadius;
    return 0;
}
int PointAtLength(void*, double s, double, double* p, double* parameter, int* status)
{
    p[0] = kRadius * std::cos(s / kRadius);
    p[1] = kRadius * std::sin(s / kRadius);
    p[2] = 0;
    *parameter = s;
    *status = 0;
    return 0;
}
int TangentAt(void*, double parameter, double* v)
{
    v[0] = -std::sin(parameter / kRadius);
    v[1] = std::cos(parameter / kRadius);
    v[2] = 0;
    return 0;
}
void FreeCurve(void** curve)
{
    ++frees;
    *curve = nullptr;
}
CurveHost Host()
{
    CurveHost h;
    h.fromSpline = FromSpline;
    h.isClosed = IsClosed;
    h.length = Length;
    h.arcLengthTo = ArcLengthTo;
    h.pointAtLength = PointAtLength;
    h.tangentAt = TangentAt;
    h.freeCurve = FreeCurve;
    return h;
}
StrokePoint At(double s)
{
    return {static_cast<float>(kRadius * std::cos(s / kRadius)), static_cast<float>(kRadius * std::sin(s / kRadius))};
}
}  // namespace circle

int dummySpline;

TEST(CurveInterpolate2D, ClosedCurveWalksThroughTheStart)
{
    circle::frees = 0;
    {
        CurveInterpolate2D walk(&dummySpline, circle::Host());
        EXPECT_TRUE(walk.IsClosed());
        walk.AddPoint(circle::At(90));
        StrokePoint p;
        float t = -1;
        ASSERT_TRUE(walk.NextPoint(4, p, &t));  // the first position
        EXPECT_EQ(t, 0.0f);
        walk.AddPoint(circle::At(5));
        EXPECT_NEAR(walk.GetTarget(), 105.0, 1e-3);
        ASSERT_TRUE(walk.NextPoint(4, p, &t));
        EXPECT_NEAR(walk.GetWalkPosition(), 94.0, 1e-3);
        EXPECT_NEAR(t, 4.0 / 15.0, 1e-3);
        ASSERT_TRUE(walk.NextPoint(4, p, &t));
        ASSERT_TRUE(walk.NextPoint(4, p, &t));
        // 102 wraps to 2 on the curve.
        EXPECT_NEAR(p.x, circle::At(2).x, 1e-3);
        EXPECT_NEAR(p.y, circle::At(2).y, 1e-3);
        float dx, dy;
        ASSERT_TRUE(walk.GetDirection(dx, dy));
        EXPECT_NEAR(std::hypot(dx, dy), 1.0, 1e-6);
        // The next step would overshoot 105: the walk waits.
        EXPECT_FALSE(walk.NextPoint(4, p, &t));
        ASSERT_TRUE(walk.NextFinalPoint(p, &t));
        EXPECT_EQ(t, 1.0f);
        EXPECT_NEAR(p.x, circle::At(5).x, 1e-3);
    }
    EXPECT_EQ(circle::frees, 1);
}

TEST(CurveInterpolate2D, SameProjectionIsIgnored)
{
    CurveInterpolate2D walk(&dummySpline, circle::Host());
    walk.AddPoint(circle::At(10));
    walk.AddPoint(circle::At(30));
    walk.AddPoint(circle::At(10));
    EXPECT_NEAR(walk.GetTarget(), 30.0, 1e-3);
}

TEST(CurveInterpolate2D, WithoutGeometryCallbacksThereIsNoPosition)
{
    CurveHost partial = circle::Host();
    partial.arcLengthTo = nullptr;
    for (const CurveHost& host : {CurveHost(), partial}) {
        CurveInterpolate2D walk(&dummySpline, host);
        walk.AddPoint({1, 2});
        walk.AddPoint({3, 4});
        StrokePoint p;
        float dx, dy;
        EXPECT_FALSE(walk.NextPoint(1, p, nullptr));
        EXPECT_FALSE(walk.NextFinalPoint(p, nullptr));
        EXPECT_FALSE(walk.GetDirection(dx, dy));
    }
}

}  // namespace
