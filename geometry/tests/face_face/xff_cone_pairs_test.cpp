// Cylinder/cone and cone/cone faces: pieces along a common generator
// ordered along the axis, the circle of coaxial cones, the configurations
// left to the general intersection, and the fixed tables that give the
// special case up when a pair brings more points than they hold.
#include <array>
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffConePairs = KernelTest;
using xff_checks::FacePair;

AG_SURFACE* cylinder()
{
    int code = 0;
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
    return ag_srf_cylinder(p, q, 1.0, &code);
}

// A cone with its apex on the unit cylinder at (1, 0, 0) whose axis leans
// inwards by its half angle: its generator along +z lies on the cylinder.
AG_SURFACE* leaning_cone(double lean)
{
    const double half = 0.3, p[3] = {1, 0, 0};
    const double q[3] = {1 - 2 * std::sin(half + lean), 0, 2 * std::cos(half + lean)};
    int code = 0;
    return ag_srf_cone(p, q, 0.0, 2 * std::tan(half), &code);
}

TEST_F(XffConePairs, CommonGeneratorGivesPiecesInAxisOrder)
{
    FacePair fp(cylinder(), leaning_cone(0.0));
    const double Z[3] = {0, 0, 1};
    // Ring order mixes the heights; the pieces join neighbours along the axis.
    for (double z : {1.4, 0.2, 1.0, 0.6}) {
        const double P[3] = {1, 0, z};
        fp.add(static_cast<int>(std::lround(z * 10)), P, Z, -2);
    }
    int err = 0;
    EXPECT_EQ(ag_xff_cyl_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(fp.count(), 3);  // never merged
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-9), 1.2, 1e-9);
    const AG_TEDL *e = fp.ringA, *f = fp.ringB;
    do {
        EXPECT_NEAR(xff_checks::check_pair(e, f, fp.A, fp.B, 1e-9, 10), 0.4, 1e-9);
        // The faces touch along the generator: no sides, tangential.
        EXPECT_EQ(e->te->gcon, 1);
        EXPECT_EQ(e->lhs, 0);
        EXPECT_EQ(e->rhs, 0);
        EXPECT_EQ(std::abs(e->V_id1 - e->V_id0), 4);
        e = e->next;
        f = f->next;
    } while (e != fp.ringA);
}

TEST_F(XffConePairs, CylinderAndConeWithoutACommonGeneratorGoTheGeneralRoute)
{
    FacePair fp(cylinder(), leaning_cone(0.2));
    const double P[3] = {1, 0, 0.5}, Z[3] = {0, 0, 1};
    fp.add(1, P, Z, -2);
    int err = 0;
    EXPECT_EQ(ag_xff_cyl_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 0);
    EXPECT_EQ(fp.ringA, nullptr);
}

TEST_F(XffConePairs, TooManyCrossingsGiveTheSpecialCaseUp)
{
    for (int extra : {0, 1}) {
        FacePair fp(cylinder(), leaning_cone(0.0));
        const double Z[3] = {0, 0, 1};
        for (int i = 0; i < 50 + extra; ++i) {
            const double P[3] = {1, 0, 0.1 + 0.03 * i};
            fp.add(i + 1, P, Z, -2);
        }
        const double again[3] = {1, 0, 0.1};  // a repeat takes no room
        fp.add(99, again, Z, 2);
        int err = 0;
        EXPECT_EQ(ag_xff_cyl_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), extra ? 0 : 1) << extra;
        EXPECT_EQ(fp.count(), extra ? 0 : 49);
    }
}

AG_SURFACE* cone(double z0, double r0, double z1, double r1)
{
    int code = 0;
    const double p[3] = {0, 0, z0}, q[3] = {0, 0, z1};
    return ag_srf_cone(p, q, r0, r1, &code);
}

// Radius z / 2 and (3 - z) / 2: the circle of radius 0.75 at z = 1.5. One
// crossing lies on the seam (the faces' boundary), one elsewhere.
TEST_F(XffConePairs, CoaxialConesGiveTheirCircle)
{
    FacePair fp(cone(0, 0, 2, 1), cone(3, 0, 0, 1.5));
    double u[2], v[2], S[3];
    ag_srf_domain(fp.A->srf, u, v);
    ag_eval_srf_pt(u[0], v[1], fp.A->srf, S);
    const double seam = std::atan2(S[1], S[0]);
    for (double a : {seam, seam + 2.5}) {
        const double P[3] = {0.75 * std::cos(a), 0.75 * std::sin(a), 1.5}, T[3] = {-std::sin(a), std::cos(a), 0};
        fp.add(a == seam ? 1 : 2, P, T, -2);
    }
    int err = 0;
    EXPECT_EQ(ag_xff_cone_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    ASSERT_GE(fp.count(), 1);
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-7, false), 2 * M_PI * 0.75, 1e-5);
    // Without crossings nothing is made.
    FacePair none(cone(0, 0, 2, 1), cone(3, 0, 0, 1.5));
    EXPECT_EQ(ag_xff_cone_cone(&none.pair, &none.ringA, &none.ringB, &err), 1);
    EXPECT_EQ(none.ringA, nullptr);
}

// The same pairs with the common axis moved off the origin: the circles'
// arcs start at their crossings, not turned about the origin's offset.
TEST_F(XffConePairs, CirclesOfPairsAboutAnAxisOffTheOrigin)
{
    const double off[3] = {0.5, 0.3, 0};
    AG_SURFACE* a = cone(0, 0, 2, 1);
    AG_SURFACE* b = cone(3, 0, 0, 1.5);
    ag_translate(a, off);
    ag_translate(b, off);
    FacePair fp(a, b);
    double u[2], v[2], S[3];
    ag_srf_domain(fp.A->srf, u, v);
    ag_eval_srf_pt(u[0], v[1], fp.A->srf, S);
    const double seam = std::atan2(S[1] - off[1], S[0] - off[0]);
    std::vector<std::array<double, 3>> crossings;
    for (double t : {seam, seam + 2.5}) {
        const double P[3] = {off[0] + 0.75 * std::cos(t), off[1] + 0.75 * std::sin(t), 1.5},
                     T[3] = {-std::sin(t), std::cos(t), 0};
        fp.add(t == seam ? 1 : 2, P, T, -2);
        crossings.push_back({P[0], P[1], P[2]});
    }
    int err = 0;
    EXPECT_EQ(ag_xff_cone_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    ASSERT_GE(fp.count(), 1);
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-7, false), 2 * M_PI * 0.75, 1e-5);
    // The arcs run between the crossings.
    const AG_TEDL* e = fp.ringA;
    do {
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(e->te));
        double dom[2], P[3];
        ag_crv_get_domain(edge, dom);
        for (double t : {dom[0], dom[1]}) {
            ag_eval_pt(t, edge, P);
            EXPECT_LT(std::fmin(ag_v_dist(P, crossings[0].data(), 3), ag_v_dist(P, crossings[1].data(), 3)), 1e-9);
        }
        e = e->next;
    } while (e != fp.ringA);

    int code = 0;
    const double centre[3] = {off[0], off[1], 1.5};
    AG_SURFACE* c = cone(0, 0, 2.5, 1.25);
    ag_translate(c, off);
    FacePair sc(ag_srf_sphere(centre, 1.5 / std::sqrt(5.0), &code), c);
    int vid = 10;
    EXPECT_EQ(ag_xff_sph_cone(&vid, &sc.pair, 1e-6, &sc.ringA, &sc.ringB, &err), 1);
    EXPECT_EQ(err, 0);
    ASSERT_GE(sc.count(), 1);
    EXPECT_NEAR(xff_checks::check_rings(sc, 2e-6), 2 * M_PI * 0.6, 1e-5);
}

TEST_F(XffConePairs, ConesApartFromEachOtherGoTheGeneralRoute)
{
    int code = 0;
    const double p[3] = {0.3, 0, 0}, q[3] = {0.3, 0.5, 2};
    FacePair fp(cone(0, 0, 2, 1), ag_srf_cone(p, q, 0.0, 1.2, &code));
    const double P[3] = {0.5, 0, 1}, T[3] = {0, 1, 0};
    fp.add(1, P, T, -2);
    int err = 0;
    EXPECT_EQ(ag_xff_cone_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 0);
    EXPECT_EQ(fp.ringA, nullptr);
}

TEST_F(XffConePairs, TooManyKnotLinePointsGiveTheSpecialCaseUp)
{
    for (int extra : {0, 24}) {
        AG_SURFACE* a = cone(0, 0, 2, 1);
        double u[2], v[2];
        ag_srf_domain(a, u, v);
        for (int i = 1; i <= extra; ++i)
            ag_srf_insert_knot(u[0] + (u[1] - u[0]) * (i + 0.5) / (extra + 2), 1, a, 0, 1e-10);
        FacePair fp(a, cone(3, 0, 0, 1.5));
        const double P[3] = {0.75, 0, 1.5}, T[3] = {0, 1, 0};
        fp.add(1, P, T, -2);
        int err = 0;
        AG_XFF_KNOT_TABLE kt;
        const int r = ag_xff_knot_line_pts(&fp.pair, &kt, &err);
        EXPECT_EQ(r, extra ? -1 : 1) << extra;
        EXPECT_EQ(ag_xff_cone_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), extra ? 0 : 1);
        EXPECT_EQ(err, 0);
    }
}

// A sphere of radius 1.5 sin a centred at height 1.5 on the axis of the
// cone of radius z / 2 (tan a = 1/2) touches it along the circle of
// radius 0.6 at height 1.2; off the axis or smaller it does not.
TEST_F(XffConePairs, SphereInTheConeTouchesAlongItsCircle)
{
    const double sin_a = 1 / std::sqrt(5.0);
    struct Case {
        double x, R;
        int handled;
    } cases[] = {{0, 1.5 * sin_a, 1}, {0.01, 1.5 * sin_a, 0}, {0, 1.4 * sin_a, 0}};
    for (const Case& c : cases) {
        int code = 0;
        const double centre[3] = {c.x, 0, 1.5};
        FacePair fp(ag_srf_sphere(centre, c.R, &code), cone(0, 0, 2.5, 1.25));
        int vid = 10, err = 0;
        EXPECT_EQ(ag_xff_sph_cone(&vid, &fp.pair, 1e-6, &fp.ringA, &fp.ringB, &err), c.handled) << c.x << " " << c.R;
        EXPECT_EQ(err, 0);
        if (!c.handled) {
            EXPECT_EQ(fp.ringA, nullptr);
            continue;
        }
        ASSERT_GE(fp.count(), 1);
        EXPECT_NEAR(xff_checks::check_rings(fp, 2e-6), 2 * M_PI * 0.6, 1e-5);
        EXPECT_GT(vid, 10);  // the arcs' ends took new ids
        const AG_TEDL* e = fp.ringA;
        do {
            EXPECT_EQ(e->te->gcon, 1);
            EXPECT_EQ(e->lhs, 0);
            EXPECT_EQ(e->te->pe_tol, 1e-6);
            e = e->next;
        } while (e != fp.ringA);
    }
}

// A piece whose (u, v) or 3D spline could not be made is dropped: nothing
// is pushed and its other splines are freed (the fixture counts them).
TEST_F(XffConePairs, PieceWithoutAllItsSplinesNeverReachesTheRings)
{
    FacePair fp(cylinder(), leaning_cone(0.0));
    const double p[3] = {1, 0, 0.5}, q[3] = {1, 0, 1}, a[2] = {0, 0}, b[2] = {1, 1};
    for (int missing = 0; missing < 3; ++missing) {
        AG_SPLINE* s[3] = {ag_bs_line(p, q, 3), ag_bs_line(a, b, 2), ag_bs_line(a, b, 2)};
        ag_bs_release(&s[missing]);
        AG_XFF_SEG* segs = nullptr;
        int err = 0;
        EXPECT_EQ(ag_xff_seg_finish(&fp.pair, s[0], s[1], s[2], 1, 2, &segs, &err), 1);
        EXPECT_EQ(segs, nullptr);
        EXPECT_EQ(err, 0);
    }
}

}  // namespace
