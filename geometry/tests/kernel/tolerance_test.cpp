// Tolerance settings, the numeric constants they share, and the check
// switches.
#include <cmath>

#include "geometry/tests/kernel_fixture.h"

namespace {

using Tolerances = KernelTest;

// Checks the shared ag_tol values exactly, at start-up and after the setters, together with return
// codes and getters. Each test expects the start-up settings when it begins. A refused setter
// returns a negative code and leaves the stored state alone.
TEST_F(Tolerances, StartUpConstants)
{
    // These are powers of two: eps is 2^-52, eps2 its square 2^-104 and sqrt_eps its root 2^-26.
    EXPECT_EQ(ag_tol.eps, 2.220446049250313e-16);
    EXPECT_EQ(ag_tol.eps2, 4.930380657631324e-32);
    EXPECT_EQ(ag_tol.eps10, 2.220446049250313e-15);
    EXPECT_EQ(ag_tol.sqrt_eps, 1.4901161193847656e-08);
    EXPECT_EQ(ag_tol.dist, 1e-6);
    EXPECT_EQ(ag_tol.dist2, 1e-12);
    // Ten times 1e-6 rounds to the double just below 1e-5, so the plain literal would not match.
    // param2 likewise lands just above 1e-20.
    EXPECT_EQ(ag_tol.coarse, 9.999999999999999e-6);
    EXPECT_LT(ag_tol.coarse, 1e-5);
    EXPECT_EQ(ag_tol.param, 1e-10);
    EXPECT_EQ(ag_tol.param2, 1.0000000000000001e-20);
    EXPECT_GT(ag_tol.param2, 1e-20);
    // Half a degree in radians.
    EXPECT_EQ(ag_tol.sin_angle, std::sin(0.008726646259971648));
    EXPECT_EQ(ag_tol.cos_angle, std::cos(0.008726646259971648));
    EXPECT_EQ(ag_tol.sin2_angle, ag_tol.sin_angle * ag_tol.sin_angle);
}

TEST_F(Tolerances, ModelToleranceSetsTheDistanceTolerances)
{
    EXPECT_EQ(ag_set_tol(0.002, 0), 0);
    // The distance tolerance is a thousandth of the model tolerance: 0.002 gives 2e-6, with dist2
    // near 4e-12 and coarse near 2e-5.
    EXPECT_EQ(ag_tol.dist, 0.001 * 0.002);
    EXPECT_EQ(ag_tol.dist2, ag_tol.dist * ag_tol.dist);
    EXPECT_EQ(ag_tol.coarse, 10.0 * ag_tol.dist);
    EXPECT_EQ(ag_set_tol(0.02, 0), -3);
    EXPECT_EQ(ag_tol.dist, 0.001 * 0.002) << "nothing changes on failure";
    EXPECT_EQ(ag_set_tol(0.02, 1), 0);
    // Outer limits hold even with the second argument set to 1, and neither refusal disturbs the
    // stored 0.02.
    EXPECT_EQ(ag_set_tol(100.0, 1), -1);
    EXPECT_EQ(ag_set_tol(1e-6, 1), -2);
    double t = 0;
    ag_get_tol(&t);
    EXPECT_EQ(t, 0.02);
    ag_get_resolution(&t);
    EXPECT_EQ(t, 0.02) << "both entry families read one state";
}

TEST_F(Tolerances, ResolutionEntriesShareTheModelTolerance)
{
    EXPECT_EQ(ag_set_resolution(0.001), 0);
    EXPECT_EQ(ag_tol.dist, 0.001 * 0.001);
    EXPECT_EQ(ag_tol.dist2, 1e-12);
    EXPECT_EQ(ag_set_resolution(0.02), -3);
    // Raising the maximum first is what lets the same 0.02 through below.
    EXPECT_EQ(ag_set_max_resolution(0.02), 0);
    double m = 0;
    ag_get_tol_max(&m);
    EXPECT_EQ(m, 0.02);
    EXPECT_EQ(ag_set_resolution(0.02), 0);
    EXPECT_EQ(ag_set_max_resolution(0.01), -1) << "below the current resolution";
    // With 1 the maximum may drop below the current resolution, and 0.02 is then refused again.
    EXPECT_EQ(ag_set_tol_max(0.01, 1), 0);
    EXPECT_EQ(ag_set_tol(0.02, 0), -3);
}

TEST_F(Tolerances, BoundAndKnotTolerance)
{
    // The start-up tolerance is 0.001, so a maximum of 0.0005 would fall below it.
    EXPECT_EQ(ag_set_tol_max(0.0005, 0), -1);
    EXPECT_EQ(ag_set_knot_tol(0.001), -1);
    double k = 0;
    ag_get_knot_tol(&k);
    EXPECT_EQ(k, 1e-10);
    EXPECT_EQ(ag_set_knot_tol(1e-8), 0);
    ag_get_knot_tol(&k);
    EXPECT_EQ(k, 1e-8);
    EXPECT_EQ(ag_tol.param, 1e-10) << "the setting is reported, not applied";
    double p = 0;
    ag_get_pt_tol(&p);
    EXPECT_EQ(p, 1e-6);
}

TEST_F(Tolerances, AngleTolerance)
{
    double a = 0;
    ag_get_angle_tol(&a);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(ag_set_angle_tolerance(5.0), 0);
    ag_get_angle_tolerance(&a);
    EXPECT_EQ(a, 5.0);
    ag_get_angle_tol(&a);
    EXPECT_EQ(a, 5.0);
    // Degrees to radians; cos_angle_set follows the new setting.
    double r = 5.0 * 0.017453292519943295;
    EXPECT_EQ(ag_tol.sin_angle, std::sin(r));
    EXPECT_EQ(ag_tol.sin2_angle, std::sin(r) * std::sin(r));
    EXPECT_EQ(ag_tol.cos_angle_set, std::cos(r));
    EXPECT_EQ(ag_tol.cos_angle, std::cos(0.008726646259971648)) << "start-up copy kept";
    EXPECT_EQ(ag_set_angle_tolerance(5.1), -1);
    EXPECT_EQ(ag_set_angle_tolerance(0.0005), -2);
    ag_get_angle_tolerance(&a);
    EXPECT_EQ(a, 5.0);
}

TEST_F(Tolerances, CheckSwitchesNest)
{
    EXPECT_EQ(ag_chk_te_srf_dist(), 1);
    ag_chk_set_te_srf_dist(0);
    EXPECT_EQ(ag_chk_te_srf_dist(), 0);
    // The switch is a counter: nonzero adds one and 0 takes one off, so it runs 1, 0, 1, 2, 1
    // here.
    ag_chk_set_te_srf_dist(1);
    ag_chk_set_te_srf_dist(1);
    EXPECT_EQ(ag_chk_te_srf_dist(), 2);
    ag_chk_set_te_srf_dist(0);
    EXPECT_EQ(ag_chk_te_srf_dist(), 1);
    EXPECT_EQ(ag_chk_pedge_domain(), 1);
    int (*readers[])(void) = {ag_chk_relaxed_srf,   ag_chk_relaxed_edges, ag_chk_spare,
                              ag_chk_flat_loops_ok, ag_chk_no_srf_eval,   ag_chk_no_orientation};
    for (auto reader : readers)
        EXPECT_EQ(reader(), 0);
    ag_chk_set_relaxed_srf(1);
    EXPECT_EQ(ag_chk_relaxed_srf(), 1);
    EXPECT_EQ(ag_chk_relaxed_edges(), 0);
}

TEST_F(Tolerances, IsoCount)
{
    EXPECT_EQ(ag_get_iso_count(), 0);
    ag_set_iso_count(3);
    EXPECT_EQ(ag_get_iso_count(), 3);
}

}  // namespace
