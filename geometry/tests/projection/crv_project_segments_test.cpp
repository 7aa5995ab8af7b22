// Curves cut into pieces at seams and poles: a circle round a cylinder
// crossing its seam, a line along the seam, a curve through a cone's apex,
// a speck along a plane's edge in strict and lax mode, a failure part-way
// leaving nothing allocated, specks at a pole, and (u, v) curves lifted
// into pairs, whole or with an error when memory is refused.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

constexpr double kTol = 1e-6;

class CrvProjectPiecesTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_set_seam_strict(0);
        ag_cpair_ring_free(&ring_, 1);
        OwningKernelTest::TearDown();
    }
    std::vector<AG_CPAIR*> pairs() const
    {
        std::vector<AG_CPAIR*> out;
        if (ring_)
            for (AG_CPAIR* p = ring_;;) {
                out.push_back(p);
                p = p->next;
                if (p == ring_)
                    break;
            }
        return out;
    }
    // A cylinder of radius 1 about z, height 2.
    AG_SURFACE* cylinder()
    {
        int code = 0;
        double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
        return own(ag_srf_cylinder(o, z, 1.0, &code));
    }
    // A straight (u, v) line and a polyline with a corner, side by side on
    // the cylinder.
    static AG_CRVS_LIST* line_and_corner(AG_SURFACE* cyl)
    {
        double dom[4];
        ag_domain(cyl, dom);
        const double w = dom[2] - dom[0];
        double l0[2] = {dom[0] + 0.1 * w, 0.3}, l1[2] = {dom[0] + 0.4 * w, 1.5};
        double corner[6] = {dom[0] + 0.5 * w, 0.2, dom[0] + 0.7 * w, 0.2, dom[0] + 0.7 * w, 1.6};
        AG_CRVS_LIST* list = ag_crvs_list_new(ag_crv_line(l0, l1, 2));
        ag_crvs_list_append(list, ag_crv_polyline_pts(3, corner, 2));
        return list;
    }
    AG_CPAIR* ring_ = nullptr;
};

// Largest distance from S(pcurve(t)) to the original curve, and from the
// pair's 3D curve to S(pcurve(t)), over 201 samples of the pcurve.
void expect_pair_follows(AG_CPAIR* pair, AG_SURFACE* srf, AG_CURVE* original, double tol)
{
    double d[2];
    ASSERT_EQ(ag_crv_get_domain(pair->pcrv, d), 0);
    double worst = 0, worst3 = 0;
    for (int i = 0; i <= 200; ++i) {
        double t = d[0] + (d[1] - d[0]) * i / 200.0, uv[2], S[3], C[3], Q[3], s = 0;
        ag_eval_d1(t, pair->pcrv, uv, nullptr);
        ag_eval_srf_pt(uv[0], uv[1], srf, S);
        ag_crv_closest_param(original, S, &s, nullptr);
        ag_eval_d1(s, original, C, nullptr);
        worst = std::fmax(worst, ag_v_dist(S, C, 3));
        ag_crv_closest_param(pair->crv, S, &s, nullptr);
        ag_eval_d1(s, pair->crv, Q, nullptr);
        worst3 = std::fmax(worst3, ag_v_dist(S, Q, 3));
    }
    EXPECT_LE(worst, tol);
    EXPECT_LE(worst3, tol);
}

void pcrv_ends(AG_CPAIR* pair, double* a, double* b)
{
    double d[2];
    ag_crv_get_domain(pair->pcrv, d);
    ag_eval_d1(d[0], pair->pcrv, a, nullptr);
    ag_eval_d1(d[1], pair->pcrv, b, nullptr);
}

}  // namespace

TEST_F(CrvProjectPiecesTest, CircleRoundACylinderIsCutAtTheSeam)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double dom[4], seam[3];
    ag_domain(cyl, dom);
    ag_eval_srf_pt(dom[0], 1.0, cyl, seam);
    // Start opposite the seam, pass it half-way.
    double p1[3] = {-seam[0], -seam[1], 1}, p2[3] = {seam[1], -seam[0], 1}, p3[3] = {seam[0], seam[1], 1};
    int status = 0;
    AG_CURVE* circle = own(ag_crv_from_bs(ag_bs_circle_3pt(p1, p2, p3, 3, &status)));
    ASSERT_EQ(ag_crv_project_pieces(static_cast<AG_CURVE*>(ag_crv_copy_m(circle)), cyl, 0, kTol, &ring_), 0);
    std::vector<AG_CPAIR*> got = pairs();
    ASSERT_EQ(got.size(), 2u);
    double a0[2], b0[2], a1[2], b1[2];
    pcrv_ends(got[0], a0, b0);
    pcrv_ends(got[1], a1, b1);
    // The first piece ends on one seam side, the second starts on the other.
    EXPECT_TRUE(b0[0] == dom[0] || b0[0] == dom[2]) << b0[0];
    EXPECT_EQ(a1[0], b0[0] == dom[0] ? dom[2] : dom[0]);
    EXPECT_NEAR(b0[1], 1.0, 1e-9);
    for (AG_CPAIR* p : got)
        expect_pair_follows(p, cyl, circle, 2 * kTol);
}

TEST_F(CrvProjectPiecesTest, LineAlongTheSeamIsOneStraightPieceOnIt)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double dom[4], lo[3], hi[3];
    ag_domain(cyl, dom);
    ag_eval_srf_pt(dom[0], 0.2, cyl, lo);
    ag_eval_srf_pt(dom[0], 1.8, cyl, hi);
    AG_CURVE* line = own(ag_crv_line(lo, hi, 3));
    ASSERT_EQ(ag_crv_project_pieces(static_cast<AG_CURVE*>(ag_crv_copy_m(line)), cyl, 1, kTol, &ring_), 0);
    std::vector<AG_CPAIR*> got = pairs();
    ASSERT_EQ(got.size(), 1u);
    double a[2], b[2];
    pcrv_ends(got[0], a, b);
    EXPECT_TRUE(a[0] == dom[0] || a[0] == dom[2]) << a[0];
    EXPECT_EQ(b[0], a[0]);
    EXPECT_EQ(got[0]->pcrv->bs0->degree, 1);
    expect_pair_follows(got[0], cyl, line, 2 * kTol);
}

TEST_F(CrvProjectPiecesTest, CurveThroughAConeApexIsCutThereWithItsLongitudeKept)
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cone = own(ag_srf_cone(o, z, 0.0, 1.0, &code));
    double dom[4];
    ag_domain(cone, dom);
    const double ua = dom[0] + 0.2 * (dom[2] - dom[0]), ub = dom[0] + 0.6 * (dom[2] - dom[0]);
    const double vm = 0.5 * (dom[1] + dom[3]);
    double pts[9];
    ag_eval_srf_pt(ua, vm, cone, pts);
    ag_eval_srf_pt(ua, dom[1], cone, pts + 3);
    ag_eval_srf_pt(ub, vm, cone, pts + 6);
    AG_CURVE* path = own(ag_crv_polyline_pts(3, pts, 3));
    ASSERT_EQ(ag_crv_project_pieces(static_cast<AG_CURVE*>(ag_crv_copy_m(path)), cone, 1, kTol, &ring_), 0);
    std::vector<AG_CPAIR*> got = pairs();
    ASSERT_EQ(got.size(), 2u);
    double a0[2], b0[2], a1[2], b1[2];
    pcrv_ends(got[0], a0, b0);
    pcrv_ends(got[1], a1, b1);
    EXPECT_NEAR(b0[1], dom[1], 1e-9);
    EXPECT_NEAR(a1[1], dom[1], 1e-9);
    // At the apex the longitude is the generator's, not an arbitrary one.
    EXPECT_NEAR(b0[0], ua, 1e-4);
    EXPECT_NEAR(a1[0], ub, 1e-4);
    for (AG_CPAIR* p : got)
        expect_pair_follows(p, cone, path, 2 * kTol);
}

TEST_F(CrvProjectPiecesTest, StrictModeDropsPiecesShorterThanTheMinimum)
{
    double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    // 5e-6 along the edge x = 0, then into the plane: two splines.
    double p[3] = {0, 0.5, 0}, q[3] = {0, 0.5 + 5e-6, 0}, r[3] = {1, 1, 0};
    for (int strict = 0; strict < 2; ++strict) {
        AG_CURVE* crv = ag_crv_from_bs(ag_bs_line_params(0, 1, p, q, 3));
        ag_crv_append_bs(crv, ag_bs_line_params(1, 2, q, r, 3));
        ag_set_seam_strict(strict);
        ASSERT_EQ(ag_crv_project_pieces(crv, plane, 1, kTol, &ring_), 0);
        EXPECT_EQ(pairs().size(), strict ? 1u : 2u) << "strict " << strict;
        ag_cpair_ring_free(&ring_, 1);
    }
}

// The curve is consumed also when the work fails part-way: before, what was
// left of it after the last cut stayed allocated. The second of two splines
// cannot be projected (its points are not numbers); the fixture checks that
// every block came back.
TEST_F(CrvProjectPiecesTest, AFailurePartWayFreesTheRestOfTheCurve)
{
    double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    const double nan = std::nan("");
    double p[3] = {0.5, 0.5, 0}, q[3] = {1, 1, 0}, bad[3] = {nan, nan, nan};
    AG_CURVE* crv = ag_crv_from_bs(ag_bs_line_params(0, 1, p, q, 3));
    ag_crv_append_bs(crv, ag_bs_line_params(1, 2, q, bad, 3));
    ag_crv_append_bs(crv, ag_bs_line_params(2, 3, bad, p, 3));
    EXPECT_EQ(ag_crv_project_pieces(crv, plane, 1, kTol, &ring_), -1);
    EXPECT_LE(pairs().size(), 1u);
}

// Lifting (u, v) curves: a kinked polyline is split at its corner first, so
// a list of it and a straight line gives three pairs, each 3D curve on the
// surface image of its (u, v) curve; projecting the lifted curves back as a
// list gives pairs again.
TEST_F(CrvProjectPiecesTest, LiftedCurvesAreSplitAtCornersAndFollowTheirImages)
{
    AG_SURFACE* cyl = cylinder();
    AG_CRVS_LIST* list = line_and_corner(cyl);
    EXPECT_EQ(ag_pcrvs_lift(list, cyl, kTol, &ring_), 0);
    std::vector<AG_CPAIR*> got = pairs();
    ASSERT_EQ(got.size(), 3u);
    for (AG_CPAIR* p : got) {
        double d[2];
        ag_crv_get_domain(p->pcrv, d);
        for (int i = 0; i <= 50; ++i) {
            double t = d[0] + (d[1] - d[0]) * i / 50.0, uv[2], S[3], C[3], s = 0;
            ag_eval_d1(t, p->pcrv, uv, nullptr);
            ag_eval_srf_pt(uv[0], uv[1], cyl, S);
            ag_crv_closest_param(p->crv, S, &s, nullptr);
            ag_eval_d1(s, p->crv, C, nullptr);
            EXPECT_LE(ag_v_dist(S, C, 3), kTol);
        }
    }
    AG_CRVS_LIST* lifted = ag_crvs_list_new(static_cast<AG_CURVE*>(ag_crv_copy_m(got[0]->crv)));
    AG_CPAIR* back = nullptr;
    EXPECT_EQ(ag_crvs_project(lifted, cyl, 1, kTol, &back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->next, back);
    expect_pair_follows(back, cyl, got[0]->crv, 2 * kTol);
    ag_cpair_ring_free(&back, 1);
    ag_crvs_list_free(&lifted);
    ag_crvs_list_free(&list);
}

// With each request refused in turn, lifting a straight line and a kinked
// polyline answers its three pairs or an error: a split at the corner that
// cannot be made is not taken for a curve without corners (it once lifted
// the polyline whole, two pairs and no error), nor a copy that cannot be
// had for the end of the list.
TEST_F(CrvProjectPiecesTest, ARefusedSplitOrCopyFailsTheLift)
{
    AG_SURFACE* cyl = cylinder();
    AG_CRVS_LIST* list = nullptr;
    long refusals = 0;
    kernel_test::expect_error_or_whole(
        [&] { list = line_and_corner(cyl); },
        [&](int* err) {
            AG_CPAIR* ring = nullptr;
            *err = ag_pcrvs_lift(list, cyl, kTol, &ring);
            std::vector<double> got;
            for (AG_CPAIR* p = ring; p && !*err;) {
                double d[2], uv[2], P[3];
                ag_crv_get_domain(p->pcrv, d);
                for (int i = 0; i <= 4; ++i) {
                    ag_eval_d1(d[0] + (d[1] - d[0]) * i / 4.0, p->pcrv, uv, nullptr);
                    got.insert(got.end(), uv, uv + 2);
                }
                for (int end = 0; end < 2; ++end) {
                    ag_crv_end_pt(p->crv, end, P);
                    got.insert(got.end(), P, P + 3);
                }
                p = p->next;
                if (p == ring)
                    break;
            }
            ag_cpair_ring_free(&ring, 1);
            return got;
        },
        [&] { ag_crvs_list_free(&list); }, [](int e) { return e == 1; }, 0.0, kernel_test::refusing_alloc,
        &refusals);
    EXPECT_GT(refusals, 0);
}

// A speck at a pole becomes the pole corner with the pole's code; a speck
// elsewhere or a longer piece at the pole is no pole piece.
TEST_F(CrvProjectPiecesTest, SpecksAtAPoleAreTakenForThePole)
{
    int code = 0;
    double o[3] = {0, 0, 0};
    AG_SURFACE* sphere = own(ag_srf_sphere(o, 1.0, &code));
    double dom[4], south[3], north[3], mid[3];
    ag_domain(sphere, dom);
    ag_eval_srf_pt(dom[0], dom[1], sphere, south);
    ag_eval_srf_pt(dom[2], dom[3], sphere, north);
    ag_eval_srf_pt(dom[0], 0.5 * (dom[1] + dom[3]), sphere, mid);
    const double tol = 1e-3, nudge[3] = {3e-4, 0, 0};
    struct Case {
        const double* at;
        double scale;
        int pole, code;
        double u, v;
    } cases[] = {
        {south, 1, 1, 34, dom[0], dom[1]},
        {north, 1, 1, 40, dom[2], dom[3]},
        {mid, 1, 0, 0, 0, 0},
        {south, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = c.at[k] + c.scale * nudge[k];
        AG_CURVE* speck = own(ag_crv_line(c.at, q, 3));
        double uv0[2] = {0.3, 0.3}, uv1[2] = {0.4, 0.4};
        int got = 0;
        ASSERT_EQ(ag_crv_pole_piece(speck, sphere, tol, uv0, uv1, &got), c.pole) << c.code;
        if (c.pole) {
            EXPECT_EQ(got, c.code);
            EXPECT_EQ(uv0[0], c.u);
            EXPECT_EQ(uv1[0], c.u);
            EXPECT_EQ(uv0[1], c.v);
            EXPECT_EQ(uv1[1], c.v);
        }
    }
}
// A curve running onto the surface and off it again: the piece on it
// reaches the domain's edges at both ends (the cut once stopped about 2e-4
// short of the edge where the curve came on, and as far past it where it
// left), with the 3D piece ending there too. A line of two splines across
// the unit plane, and a generator of the cylinder through v = vmin and
// v = vmax.
TEST_F(CrvProjectPiecesTest, APieceOnTheSurfaceReachesTheEdgesItCrosses)
{
    double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1}, z[3] = {0, 0, 2};
    int code = 0;
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, ax, ay, rect));
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    double cdom[4], G[3];
    ag_domain(cyl, cdom);
    const double ug = cdom[0] + 0.3 * (cdom[2] - cdom[0]);
    ag_eval_srf_pt(ug, 0.0, cyl, G);
    struct Case {
        AG_SURFACE* srf;
        double p[3], q[3], r[3];  // p -> q -> r, two splines
        double uv0[2], uv1[2];    // where the piece on the surface starts and ends
    };
    const Case cases[] = {
        {plane, {-0.5, 0.3, 0}, {0.8, 0.3, 0}, {1.5, 0.3, 0}, {0, 0.3}, {1, 0.3}},
        {plane, {0.2, 1.4, 0}, {0.5, 0.5, 0}, {0.6, -0.7, 0}, {0.2 + 0.3 * 0.4 / 0.9, 1}, {0.5 + 0.1 * 0.5 / 1.2, 0}},
        {cyl, {G[0], G[1], -0.7}, {G[0], G[1], 0.9}, {G[0], G[1], 2.4}, {ug, cdom[1]}, {ug, cdom[3]}},
    };
    for (const Case& c : cases)
        for (int keep3d : {1, 0}) {
            SCOPED_TRACE(testing::Message() << (c.srf == plane ? "plane" : "cylinder") << " keep3d " << keep3d);
            AG_CURVE* crv = ag_crv_from_bs(ag_bs_line_params(0, 1, c.p, c.q, 3));
            ag_crv_append_bs(crv, ag_bs_line_params(1, 2, c.q, c.r, 3));
            ASSERT_EQ(ag_crv_project_pieces(crv, c.srf, keep3d, kTol, &ring_), 0);
            std::vector<AG_CPAIR*> got = pairs();
            ASSERT_EQ(got.size(), 2u);
            double a[2], b[2], skip[2], A[3], B[3], S[3], d[2];
            pcrv_ends(got[0], a, skip);
            pcrv_ends(got[1], skip, b);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(a[k], c.uv0[k], 2e-6) << k;
                EXPECT_NEAR(b[k], c.uv1[k], 2e-6) << k;
            }
            ag_crv_get_domain(got[0]->crv, d);
            ag_eval_d1(d[0], got[0]->crv, A, nullptr);
            ag_eval_srf_pt(c.uv0[0], c.uv0[1], c.srf, S);
            EXPECT_LE(ag_v_dist(A, S, 3), 2e-6);
            ag_crv_get_domain(got[1]->crv, d);
            ag_eval_d1(d[1], got[1]->crv, B, nullptr);
            ag_eval_srf_pt(c.uv1[0], c.uv1[1], c.srf, S);
            EXPECT_LE(ag_v_dist(B, S, 3), 2e-6);
            ag_cpair_ring_free(&ring_, 1);
        }
}
