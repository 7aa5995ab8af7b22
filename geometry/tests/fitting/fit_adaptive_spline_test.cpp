// Adaptive spline fitting: a least-squares fit, a test of every span
// against its data and bisection of the spans that fail, until all pass or
// the span limit is reached.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/fitting/surface_build_helpers.h"

using namespace surface_build_test;

namespace {

class AdaptiveSplineFit : public KernelTest {};

struct Data {
    std::vector<Pt> pts;
    std::vector<double*> ptr;
    std::vector<double> params;
    void finish()
    {
        ptr.clear();
        for (Pt& p : pts)
            ptr.push_back(p.data());
    }
};

// n samples of a space curve at parameters spread over [0, 1].
template <class F>
Data sample(int n, F f)
{
    Data d;
    for (int i = 0; i < n; ++i) {
        double t = (double)i / (n - 1);
        d.pts.push_back(f(t));
        d.params.push_back(t);
    }
    d.finish();
    return d;
}

Pt wave(double t) { return {t, 0.3 * std::sin(6 * t), 0.2 * std::cos(4 * t)}; }

// Distance from P to the curve (closest point).
double distance_to(AG_SPLINE* bs, const Pt& P)
{
    double t = 0;
    int flag = 0;
    ag_bs_closest_param(bs, P.data(), &t, &flag);
    return dist(at(bs, t), P);
}

AG_SPLINE* unit_cubic() { return spline(3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}); }

TEST_F(AdaptiveSplineFit, BisectsUntilEveryPointIsWithinTolerance)
{
    Data d = sample(60, wave);
    Own<AG_SPLINE> bs(unit_cubic());
    int r = ag_bs_fit_adaptive(bs.get(), 60, d.ptr.data(), nullptr, nullptr, d.params.data(), 0, nullptr, nullptr,
                               nullptr, nullptr, 1e-4, 0.1, 0.1, 0.001);
    EXPECT_EQ(r, 0);
    EXPECT_GT(bs->spans, 1);
    for (const Pt& P : d.pts)
        EXPECT_LT(distance_to(bs.get(), P), 1e-4);
    EXPECT_EQ(bs->form, -2);
}

TEST_F(AdaptiveSplineFit, DataThatFitsKeepsItsKnots)
{
    Own<AG_SPLINE> target(spline(3, {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 0}}));
    Data d = sample(20, [&](double t) { return at(target.get(), t); });
    Own<AG_SPLINE> bs(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 20, d.ptr.data(), nullptr, nullptr, d.params.data(), 0, nullptr, nullptr,
                                 nullptr, nullptr, 1e-6, 0.1, 0.1, 0.0),
              0);
    EXPECT_EQ(bs->spans, 1);
    for (int i = 0; i <= 10; ++i)
        EXPECT_LT(dist(at(bs.get(), 0.1 * i), at(target.get(), 0.1 * i)), 1e-10);
}

TEST_F(AdaptiveSplineFit, TangentsAndNormalsAreTested)
{
    // Points on a straight line with tangents that turn: the tangent test
    // fails where the line cannot follow them, so knots are added; a
    // normal across the line passes.
    Data d = sample(21, [](double t) { return Pt{t, 0, 0}; });
    std::vector<Pt> tans, nrms;
    for (int i = 0; i < 21; ++i) {
        tans.push_back({1, 0, 0});
        nrms.push_back({0, 0, 1});
    }
    std::vector<double*> tp, np;
    for (int i = 0; i < 21; ++i) {
        tp.push_back(tans[i].data());
        np.push_back(nrms[i].data());
    }
    Own<AG_SPLINE> bs(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 21, d.ptr.data(), tp.data(), np.data(), d.params.data(), 0, nullptr, nullptr,
                                 nullptr, nullptr, 1e-6, 0.01, 0.01, 0.0),
              0);
    EXPECT_EQ(bs->spans, 1);
    // A normal along the line can never pass: bisection up to the limit.
    for (Pt& n : nrms)
        n = {1, 0, 0};
    Own<AG_SPLINE> fails(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive(fails.get(), 21, d.ptr.data(), nullptr, np.data(), d.params.data(), 0, nullptr,
                                 nullptr, nullptr, nullptr, 1e-6, 0.01, 0.01, 0.001),
              4);
    EXPECT_GT(fails->spans, 100);
}

TEST_F(AdaptiveSplineFit, ConstraintsBeyondTheControlPointsSplitEverySpan)
{
    // Six hard points on one cubic span (four control points): the fit
    // reports no room, every span is halved, and the next fit holds them.
    Data d = sample(30, wave);
    std::vector<double*> cp;
    std::vector<double> cpar;
    for (int i = 0; i < 30; i += 6) {
        cp.push_back(d.ptr[i]);
        cpar.push_back(d.params[i]);
    }
    cp.push_back(d.ptr[29]);
    cpar.push_back(1.0);
    Own<AG_SPLINE> bs(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 30, d.ptr.data(), nullptr, nullptr, d.params.data(), (int)cp.size(),
                                 cp.data(), nullptr, nullptr, cpar.data(), 1e-3, 0.1, 0.1, 0.001),
              0);
    EXPECT_GE(bs->spans, 2);
    for (size_t j = 0; j < cp.size(); ++j)
        EXPECT_LT(dist(at(bs.get(), cpar[j]), Pt(cp[j], cp[j] + 3)), 1e-10);
}

TEST_F(AdaptiveSplineFit, Refusals)
{
    Data one = sample(2, wave);
    double* cp[2] = {one.ptr[0], one.ptr[1]};
    double cpar[2] = {0, 1};
    Own<AG_SPLINE> bs(unit_cubic());
    // One data point with two constraints is accepted, with one it is not.
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 1, one.ptr.data(), nullptr, nullptr, one.params.data(), 2, cp, nullptr,
                                 nullptr, cpar, 1e-3, 0.1, 0.1, 0.01),
              0);
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 1, one.ptr.data(), nullptr, nullptr, one.params.data(), 1, cp, nullptr,
                                 nullptr, cpar, 1e-3, 0.1, 0.1, 0.0),
              1);
    EXPECT_EQ(ag_bs_fit_adaptive(nullptr, 2, one.ptr.data(), nullptr, nullptr, one.params.data(), 0, nullptr, nullptr,
                                 nullptr, nullptr, 1e-3, 0.1, 0.1, 0.0),
              1);
    EXPECT_EQ(ag_bs_fit_adaptive(bs.get(), 2, nullptr, nullptr, nullptr, one.params.data(), 0, nullptr, nullptr,
                                 nullptr, nullptr, 1e-3, 0.1, 0.1, 0.0),
              1);
}

TEST_F(AdaptiveSplineFit, SpanLimitOfThePassLimitedFit)
{
    // 150 spans for 40 points: the pass-limited fit allows 100 spans and
    // stops after the first span, however loose the tolerances.
    Data d = sample(40, wave);
    Own<AG_SPLINE> many(ag_bs_alloc_knots(3, nullptr, nullptr, 0, 3, 150, 0, 0, 1));
    ag_bs_reparam(many.get(), 0, 1);
    EXPECT_EQ(ag_bs_fit_adaptive_passes(many.get(), 5, 40, d.ptr.data(), nullptr, nullptr, d.params.data(), 0, nullptr,
                                        nullptr, nullptr, nullptr, 1.0, 3.2, 1.1, 0.01),
              4);
    // No pass: nothing fitted, accepted as it stands.
    Own<AG_SPLINE> none(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive_passes(none.get(), 0, 40, d.ptr.data(), nullptr, nullptr, d.params.data(), 0, nullptr,
                                        nullptr, nullptr, nullptr, 1e-3, 0.1, 0.1, 0.01),
              0);
    EXPECT_EQ(none->node0->next->Pw[0], 0);
    // One pass: a fit and one bisection sweep, accepted.
    Own<AG_SPLINE> once(unit_cubic());
    EXPECT_EQ(ag_bs_fit_adaptive_passes(once.get(), 1, 40, d.ptr.data(), nullptr, nullptr, d.params.data(), 0, nullptr,
                                        nullptr, nullptr, nullptr, 1e-6, 0.1, 0.1, 0.01),
              0);
    EXPECT_EQ(once->spans, 2);
}

TEST_F(AdaptiveSplineFit, CubicThroughPointsWithPassThroughPoints)
{
    Data d = sample(50, wave);
    double* cp[2] = {d.ptr[10], d.ptr[35]};
    int err = -1;
    Own<AG_SPLINE> bs(ag_bs_fit_points(50, d.ptr.data(), nullptr, 2, cp, nullptr, 1e-4, 0.1, 0.001, 2, nullptr, &err));
    ASSERT_NE(bs.get(), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->degree, 3);
    for (const Pt& P : d.pts)
        EXPECT_LT(distance_to(bs.get(), P), 1e-4);
    for (double* c : cp)
        EXPECT_LT(distance_to(bs.get(), Pt(c, c + 3)), 1e-10);
    // Breaks place the initial knots.
    double breaks[3] = {0, 1, 4};
    Own<AG_SPLINE> placed(
        ag_bs_fit_points(50, d.ptr.data(), nullptr, 0, nullptr, nullptr, 1.0, 0.1, 0.0, 2, breaks, &err));
    ASSERT_NE(placed.get(), nullptr);
    EXPECT_NEAR(*placed->node0->next->t, 0.25 * *placed->noden->t, 1e-12);
}

TEST_F(AdaptiveSplineFit, CubicThroughPointsRefusals)
{
    Data d = sample(20, wave);
    Pt off = {5, 5, 5};
    double* bad[1] = {off.data()};
    double* order[2] = {d.ptr[12], d.ptr[3]};
    int err = 0;
    EXPECT_EQ(ag_bs_fit_points(20, d.ptr.data(), nullptr, 1, bad, nullptr, 1e-3, 0.1, 0, 1, nullptr, &err), nullptr);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(ag_bs_fit_points(20, d.ptr.data(), nullptr, 2, order, nullptr, 1e-3, 0.1, 0, 1, nullptr, &err), nullptr);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(ag_bs_fit_points(1, d.ptr.data(), nullptr, 0, nullptr, nullptr, 1e-3, 0.1, 0, 1, nullptr, &err), nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(ag_bs_fit_points(20, d.ptr.data(), nullptr, 0, nullptr, nullptr, 1e-3, 0.1, 0, 0, nullptr, &err),
              nullptr);
    EXPECT_EQ(err, 1);
    double flat[2] = {1, 1};
    Own<AG_SPLINE> kept(ag_bs_fit_points(20, d.ptr.data(), nullptr, 0, nullptr, nullptr, 1e-3, 0.1, 0, 1, flat, &err));
    EXPECT_NE(kept.get(), nullptr);
    EXPECT_EQ(err, 4);
}

// Its parameters refused, the fit through points fails with error 3 and
// one report, and gives no spline.
TEST_F(AdaptiveSplineFit, CubicThroughPointsWithItsParametersRefusedIsHeardOnce)
{
    Data d = sample(20, wave);
    int err = 0;
    AG_SPLINE* bs = nullptr;
    auto heard = kernel_test::heard_with_first_refused([&] {
        bs = ag_bs_fit_points(20, d.ptr.data(), nullptr, 0, nullptr, nullptr, 1e-3, 0.1, 0.0, 1, nullptr, &err);
    });
    EXPECT_EQ(bs, nullptr);
    EXPECT_EQ(err, 3);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_FIT_MEMORY_ERR, 7}}));
}

}  // namespace
