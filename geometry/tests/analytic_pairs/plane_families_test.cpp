// The one-branch angle families (a plane against a cylinder or a cone) and
// the passes they share: sections on both surfaces with their conic's own
// shape, straight segments for a cylinder axis parallel to the plane and a
// plane through the apex, the same result whichever surface comes first,
// and the bounded lists that give a pair up instead of overflowing.
#include <cstdint>

#include "geometry/ag_analytic_families.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"

namespace {

using V = std::vector<double>;

// Every bit of a result: per curve its splines' shape and, node by node
// from the first, the knot and the control point (weight included), then
// the isolated points; FNV-1a over the bytes.
uint64_t result_bits(const AG_CRVS_LIST* crvs, const AG_CP_LIST* pts)
{
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (const AG_CRVS* l = crvs ? crvs->crvs0 : nullptr; l; l = l->next) {
        const AG_SPLINE* bs = l->crv->bs0;
        for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next) {
            const int shape[5] = {bs->ctype, bs->dim, bs->degree, bs->spans, bs->rat};
            mix(shape, sizeof shape);
            const AG_CNODE* n = bs->node0;
            while (n->prev)
                n = n->prev;
            for (; n; n = n->next) {
                mix(n->t, sizeof(double));
                if (n->Pw)
                    mix(n->Pw, sizeof(double) * (bs->dim + (bs->rat ? 1 : 0)));
            }
        }
    }
    for (const AG_CPOINT* c = pts ? pts->cp1 : nullptr; c; c = c->next)
        mix(c->P, 3 * sizeof(double));
    return h;
}

class PlaneFamilyTest : public SpecialXssTest {
protected:
    // Runs a plane family with the plane first (flag 1) or second.
    int run(int (*entry)(AG_XSS_3D_HEADER*, int, int*), AG_SURFACE* pln, AG_SURFACE* other, int pln_first)
    {
        header(pln_first ? pln : other, pln_first ? other : pln);
        int err = -1;
        int r = entry(hdr, pln_first, &err);
        EXPECT_EQ(err, 0);
        return r;
    }
    // A square plane through p with unit normal n, 20 wide.
    AG_SURFACE* big_plane(const V& p, const V& n)
    {
        double u[3], a[3], b[3];
        ag_v_ortho_frame(n.data(), u, a, b);  // unit n, then two across it
        V o = {p[0] - 10 * (a[0] + b[0]), p[1] - 10 * (a[1] + b[1]), p[2] - 10 * (a[2] + b[2])};
        return plane(o, {20 * a[0], 20 * a[1], 20 * a[2]}, {20 * b[0], 20 * b[1], 20 * b[2]});
    }
    // Smallest and largest distance of the result's samples from c.
    std::pair<double, double> radii(const V& c) const
    {
        double lo = 1e300, hi = 0;
        for (const auto& P : samples(2000)) {
            double r = ag_v_dist(P.data(), c.data(), 3);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        return {lo, hi};
    }
    // The result's pieces join into closed loops: every piece end meets
    // some piece start.
    bool pieces_close() const
    {
        std::vector<std::vector<double>> starts, ends;
        for (AG_CURVE* c : curves()) {
            AG_SPLINE* bs = c->bs0;
            for (int k = 0; k < c->nbs; ++k, bs = bs->next) {
                double S[3], E[3];
                ag_eval_pt(*bs->node0->t, bs, S);
                ag_eval_pt(*bs->noden->t, bs, E);
                starts.push_back({S[0], S[1], S[2]});
                ends.push_back({E[0], E[1], E[2]});
            }
        }
        for (const auto& e : ends) {
            bool met = false;
            for (const auto& s : starts)
                met |= ag_v_dist(e.data(), s.data(), 3) < 1e-9;
            if (!met)
                return false;
        }
        return !ends.empty();
    }
};

TEST_F(PlaneFamilyTest, TiltedPlaneCutsACylinderInItsEllipse)
{
    AG_SURFACE* cyl = cylinder({0, 0, -4}, {0, 0, 4}, 1.5);
    for (double phi : {0.0, 0.3, 1.0}) {
        AG_SURFACE* pln = big_plane({0, 0, 0.25}, {std::sin(phi), 0, std::cos(phi)});
        for (int first : {1, 0}) {
            ASSERT_EQ(run(ag_x_pln_cyl, pln, cyl, first), 1);
            ASSERT_GE(curves().size(), 1u);
            EXPECT_EQ(n_pts(), 0);
            EXPECT_LT(off_surfaces(), 1e-9) << phi;
            EXPECT_TRUE(pieces_close());
            auto [lo, hi] = radii({0, 0, 0.25});
            EXPECT_NEAR(lo, 1.5, 1e-9) << phi;
            EXPECT_NEAR(hi, 1.5 / std::cos(phi), 1e-9) << phi;
        }
    }
}

// The sections' every knot, control point and weight as they were when
// their point steps, point tests and arcs were last reworked: a change of
// one bit in any of them shows here. Whole ellipses, one of a steep plane
// off the axis, one cut across both ends and a plane that covers part of
// the cylinder, each surface first in turn.
TEST_F(PlaneFamilyTest, PlaneCylinderSectionsKeepEveryBit)
{
    struct Case {
        V o, a, b, p, q;
        double r;
        int splines;
        uint64_t bits;
    } cases[] = {
        {{-2, -2, -1.2}, {4, 0, 2.4}, {0, 4, 0}, {0, 0, -2}, {0, 0, 2}, 1.0, 4, 0x7182f1ef4b8ed320ull},
        {{-2, -2, 1.5}, {4, 0, -6.8}, {0, 4, 1.6}, {0.3, -0.2, -3}, {0.3, -0.2, 3}, 0.8, 4, 0x7632a744eed85a4bull},
        {{-2, -2, -1.2}, {4, 0, 2.4}, {0, 4, 0}, {0, 0, -0.3}, {0, 0, 0.3}, 1.0, 4, 0xb394f3bae329fb8aull},
        {{0.2, -0.5, -1.2}, {2, 0, 1.2}, {0, 1, 0}, {0, 0, -2}, {0, 0, 2}, 1.0, 2, 0x67cc6b6c7270ea78ull},
    };
    for (const Case& k : cases) {
        AG_SURFACE* pln = plane(k.o, k.a, k.b);
        AG_SURFACE* cyl = cylinder(k.p, k.q, k.r);
        for (int first : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "case " << (&k - cases) << ", plane first " << first);
            ASSERT_EQ(run(ag_x_pln_cyl, pln, cyl, first), 1);
            EXPECT_EQ(n_splines(), k.splines);
            EXPECT_EQ(result_bits(hdr->x_crvs, hdr->x_pts), k.bits) << std::hex << result_bits(hdr->x_crvs, hdr->x_pts);
        }
    }
}

TEST_F(PlaneFamilyTest, PlaneAlongACylinderAxisGivesItsTwoRulings)
{
    AG_SURFACE* cyl = cylinder({0, 0, -2}, {0, 0, 2}, 1);
    AG_SURFACE* pln = big_plane({0.5, 0, 0}, {1, 0, 0});
    for (int first : {1, 0}) {
        ASSERT_EQ(run(ag_x_pln_cyl, pln, cyl, first), 1);
        auto c = curves();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0]->nbs, 2);
        AG_SPLINE* bs = c[0]->bs0;
        for (int k = 0; k < 2; ++k, bs = bs->next) {
            double S[3], E[3];
            ag_eval_pt(*bs->node0->t, bs, S);
            ag_eval_pt(*bs->noden->t, bs, E);
            EXPECT_NEAR(std::fabs(E[2] - S[2]), 4.0, 1e-9);
            EXPECT_NEAR(S[0], 0.5, 1e-9);
        }
        EXPECT_LT(off_surfaces(), 1e-9);
    }
}

TEST_F(PlaneFamilyTest, PlaneAcrossAConeGivesItsConic)
{
    // Cone from radius 0.5 at z = 0 to 2 at z = 3: apex at z = -1, slope 0.5.
    AG_SURFACE* cn = cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
    struct Case {
        V p, n;
        double lo, hi;  // distances from (0, 0, p.z) when known, else < 0
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 1.0, 1.0},  // perpendicular: a circle of radius 1
        {{0, 0, 1}, {0.3, 0, 1}, -1, -1},  // an ellipse
        {{0, 0, 1}, {1, 0, 0.2}, -1, -1},  // steeper than the generators: a hyperbola piece
    };
    for (const Case& k : cases) {
        AG_SURFACE* pln = big_plane(k.p, k.n);
        for (int first : {1, 0}) {
            ASSERT_EQ(run(ag_x_pln_cone, pln, cn, first), 1);
            ASSERT_GE(curves().size(), 1u);
            EXPECT_LT(off_surfaces(), 1e-9);
            if (k.lo > 0) {
                EXPECT_TRUE(pieces_close());
                auto [lo, hi] = radii({0, 0, 1});
                EXPECT_NEAR(lo, k.lo, 1e-9);
                EXPECT_NEAR(hi, k.hi, 1e-9);
            }
        }
    }
}

TEST_F(PlaneFamilyTest, PlaneThroughTheApexGivesOnlySegments)
{
    AG_SURFACE* cn = cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
    AG_SURFACE* pln = big_plane({0, 0, -1}, {1, 0, 0});  // holds the axis and the apex
    for (int first : {1, 0}) {
        ASSERT_EQ(run(ag_x_pln_cone, pln, cn, first), 1);
        auto c = curves();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0]->nbs, 2);
        AG_SPLINE* bs = c[0]->bs0;
        for (int k = 0; k < 2; ++k, bs = bs->next) {
            EXPECT_EQ(bs->degree, 1);
            double S[3], E[3];
            ag_eval_pt(*bs->node0->t, bs, S);
            ag_eval_pt(*bs->noden->t, bs, E);
            EXPECT_NEAR(std::fabs(E[2] - S[2]), 3.0, 1e-9);
        }
        EXPECT_LT(off_surfaces(), 1e-9);
    }
}

TEST_F(PlaneFamilyTest, PlaneThroughTheApexSteeperThanTheGeneratorsGivesTheApexAlone)
{
    // The cone of half-angle 45 degrees from its apex at the origin up z:
    // a plane through the apex whose normal lies within 45 degrees of the
    // axis holds no generator and meets the cone at the apex alone. The
    // same plane through the missing apex of a frustum meets nothing.
    AG_SURFACE* cn = cone({0, 0, 0}, {0, 0, 1}, 0, 1);
    AG_SURFACE* frustum = cone({0, 0, 0}, {0, 0, 3}, 0.5, 2);
    const double t30 = M_PI / 6;
    for (const V& n : {V{0, 0, 1}, V{std::sin(t30), 0, std::cos(t30)}})
        for (int first : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "normal x " << n[0] << ", plane first " << first);
            ASSERT_EQ(run(ag_x_pln_cone, big_plane({0, 0, 0}, n), cn, first), 1);
            EXPECT_EQ(curves().size(), 0u);
            ASSERT_EQ(n_pts(), 1);
            EXPECT_LT(ag_v_len(pts()[0].data(), 3), 1e-12);
            ASSERT_EQ(run(ag_x_pln_cone, big_plane({0, 0, -1}, n), frustum, first), 1);
            EXPECT_EQ(curves().size() + n_pts(), 0u);
        }
}

// A plane through a cone's apex, with every request refused in turn: the
// apex alone, or the two generators, or an error.
TEST_F(PlaneFamilyTest, RefusedAllocationsThroughAConeApexEndWithAnErrorOrTheWholeAnswer)
{
    struct Case {
        const char* name;
        V p, q, n;
        double r0, r1;
    } cases[] = {
        {"apex alone", {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0, 1},
        {"generators", {0, 0, -1}, {0, 0, 2}, {1, 0, 0}, 0, 1.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AG_SURFACE* cn = cone(k.p, k.q, k.r0, k.r1);
        AG_SURFACE* pln = big_plane(k.p, k.n);
        refusal_sweep(pln, cn);
        refusal_sweep(cn, pln);
    }
}

// Sections of a cylinder and a cone by tilted planes, with every request
// refused in turn: a step of the passes that cannot be done is an error,
// never a pair handed on without one; on surfaces whose special records are
// still to be made, a record that cannot be had is a memory error, never a
// pair handed on to the general route.
TEST_F(PlaneFamilyTest, RefusedAllocationsInTiltedSectionsEndWithAnErrorOrTheWholeAnswer)
{
    const double t = 0.4;
    const V tilted = {std::sin(t), 0, std::cos(t)};
    struct Case {
        const char* name;
        AG_SURFACE *pln, *other;
        bool fresh;
    } cases[] = {
        {"ellipse of a cylinder", big_plane({0, 0, 0.2}, tilted), cylinder({0, 0, -2}, {0, 0, 2}, 1), false},
        {"cylinder cut across its end", big_plane({0, 0, 1.8}, tilted), cylinder({0, 0, -2}, {0, 0, 2}, 1), false},
        {"ellipse of a cone", big_plane({0, 0, 0.5}, tilted), cone({0, 0, -1}, {0, 0, 2}, 1.5, 0.5), false},
        {"cylinder's record", big_plane({0, 0, 0.2}, tilted), cylinder({0, 0, -2}, {0, 0, 2}, 1), true},
        {"cone's record", big_plane({0, 0, 0.5}, tilted), cone({0, 0, -1}, {0, 0, 2}, 1.5, 0.5), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        refusal_sweep(k.pln, k.other, k.fresh);
        refusal_sweep(k.other, k.pln, k.fresh);
    }
}

// Line-case points that cannot be paired into segments through the apex
// (an odd count, one the list could not keep, more than two segments'
// worth) are an error, never an answer of fewer segments; none give none.
TEST_F(PlaneFamilyTest, LineCasePointsThatCannotBePairedAreAnError)
{
    const double apex[3] = {0, 0, 0};
    struct Case {
        int n;
        const double* apex;
        int ok, segments;
    } cases[] = {
        {0, apex, 1, 0},    {2, apex, 1, 1}, {4, nullptr, 1, 2}, {3, apex, 1, 2},  {1, apex, 0, 0},
        {3, nullptr, 0, 0}, {5, apex, 0, 0}, {6, apex, 0, 0},    {-1, apex, 0, 0},
    };  // point 0 sits at the apex; -1 counts more points than were kept
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.n << " points, apex " << (k.apex != nullptr));
        AG_ANGLE_WORK work = {};
        work.n_line = k.n;
        for (int i = 0; i < AG_ANGLE_LINE_MAX; ++i) {
            work.line_pts[i][0] = i;  // point 0 at the apex
            work.line_pts[i][1] = i ? 1.0 : 0.0;
            work.line_angles[i] = 0.1 * i;
        }
        AG_CURVE* crv = ag_angle_curve_new();
        ASSERT_NE(crv, nullptr);
        int err = 0;
        EXPECT_EQ(ag_angle_apex_lines(&work, k.apex, crv, &err), k.ok);
        EXPECT_EQ(err, k.ok ? 0 : AG_XSS_ERR_UNTRACED);
        EXPECT_EQ(crv->nbs, k.segments);
        void* p = crv;
        ag_free(&p);
    }
}

TEST_F(PlaneFamilyTest, KindMismatchesAndPlanesBesideTheSurfaceAnswerWithoutCurves)
{
    AG_SURFACE* cyl = cylinder({0, 0, -2}, {0, 0, 2}, 1);
    AG_SURFACE* sph = sphere({0, 0, 0}, 1);
    EXPECT_EQ(run(ag_x_pln_cyl, big_plane({0, 0, 0}, {0, 0, 1}), sph, 1), 0);
    EXPECT_EQ(run(ag_x_pln_cone, big_plane({0, 0, 0}, {0, 0, 1}), cyl, 1), 0);
    EXPECT_EQ(run(ag_x_pln_cyl, big_plane({0, 0, 5}, {0, 0, 1}), cyl, 1), 1);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
}

TEST_F(PlaneFamilyTest, TheFittingCallbacksFailWhereTheRulingMissesThePlane)
{
    // A cylinder axis and a cone generator both along the plane: no point,
    // never one left unwritten under a success.
    AG_PLN_CYL_PAIR cyl = {};
    cyl.R = 1;
    cyl.N[2] = 1;
    cyl.AC[0] = 1;
    cyl.UA[1] = 1;
    cyl.WA[2] = 1;
    AG_PLN_CONE_PAIR cone = {};
    cone.N[2] = 1;
    cone.ZK[0] = 1;
    cone.UK[1] = 1;
    cone.WK[2] = 1;
    const std::pair<ag_pt_tan_fn, void*> callbacks[] = {{ag_x_pln_cyl_eval, &cyl}, {ag_x_pln_cone_eval, &cone}};
    for (const auto& c : callbacks) {
        double P[3];
        EXPECT_NE(c.first(0.3, c.second, P, nullptr), 0);
    }
}

TEST_F(PlaneFamilyTest, TooManyBoundaryPointsFillTheListAndNoMore)
{
    // Sixty knot lines of a flat patch cross the cylinder twice each: 122
    // boundary points, more than a family keeps.
    AG_SURFACE* flat = plane({-0.9, -3, 0}, {1.8, 0, 0}, {0, 6, 0});
    for (int i = 1; i < 60; ++i)
        ag_srf_insert_knot_u(i / 60.0, 1, flat, 1e-12);
    AG_SURFACE* cyl = cylinder({0, 0, -2}, {0, 0, 2}, 1);
    AG_ANGLE_WORK work = {};
    work.line_pts[0][0] = 42;  // the record's next field stays untouched
    int err = 0;
    EXPECT_EQ(ag_angle_bnd_pts(&work, cyl, flat, &err), -1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(work.full, 1);
    EXPECT_LE(work.n_pts, AG_ANGLE_MAX);
    EXPECT_EQ(work.line_pts[0][0], 42);
    // With room for all, the same pair gives them all.
    std::vector<double> pts(3 * 200);
    EXPECT_EQ(ag_x_ss_bnd_pts_cap(cyl, flat, pts.data(), 199, &err), 122);
    // More than ten points for a line case keep none.
    ag_angle_keep_line_pts(&work, work.angles, AG_ANGLE_LINE_MAX + 1);
    EXPECT_EQ(work.n_line, -1);
}

// A family of the unit circle in the plane z = 0, both surfaces that plane.
int circle_pt(double t, void*, double* P)
{
    P[0] = std::cos(t);
    P[1] = std::sin(t);
    P[2] = 0;
    return 1;
}
int circle_eval(double t, void* d, double* P, double* T)
{
    if (P)
        circle_pt(t, d, P);
    if (T) {
        T[0] = -std::sin(t);
        T[1] = std::cos(t);
        T[2] = 0;
    }
    return 0;
}

TEST_F(PlaneFamilyTest, AnglePassMergesClosesAndBoundsItsList)
{
    AG_SURFACE* pln = plane({-2, -2, 0}, {4, 0, 0}, {0, 4, 0});
    const double two_pi = 2 * M_PI, z[3] = {0, 0, 1};
    AG_ANGLE_FAMILY fam = {};
    fam.branches = 1;
    fam.srf[0] = fam.srf[1] = pln;
    fam.pt = circle_pt;
    fam.eval = circle_eval;
    fam.plane_normal = z;
    fam.ftol = 1e-9;
    struct Case {
        std::vector<double> in, out;
    } cases[] = {
        {{}, {0, two_pi}},
        {{3, 0.1, 0.1 + 5e-8}, {0.1, 3, 0.1 + two_pi}},
        {{0.0, two_pi - 5e-8}, {0.0, two_pi - 5e-8}},  // already closed
        {{-1, 7}, {7 - two_pi, two_pi - 1, 7}},
    };
    for (const Case& k : cases) {
        AG_ANGLE_WORK work = {};
        work.n_angles = static_cast<int>(k.in.size());
        std::copy(k.in.begin(), k.in.end(), work.angles);
        int err = 0;
        ASSERT_EQ(ag_angle_pass(&work, &fam, &err), 1);
        ASSERT_EQ(work.n_angles, static_cast<int>(k.out.size()));
        for (size_t i = 0; i < k.out.size(); ++i)
            EXPECT_NEAR(work.angles[i], k.out[i], 1e-15);
        EXPECT_EQ(work.n_valid[0], work.n_angles);
    }
    // No boundary angle: one full-turn piece, closed, and no isolated point.
    AG_ANGLE_WORK work = {};
    int err = 0;
    ASSERT_EQ(ag_angle_pass(&work, &fam, &err), 1);
    AG_CURVE* crv = ag_angle_curve_new();
    ASSERT_EQ(ag_angle_pieces(&work, &fam, crv, &err), 1);
    header(pln, pln);
    ASSERT_EQ(ag_angle_iso_pts(&work, &fam, hdr, &err), 1);
    EXPECT_EQ(n_pts(), 0);
    EXPECT_EQ(work.n_ends, 1);
    ASSERT_EQ(ag_angle_attach(hdr, crv, &err), 1);
    ASSERT_EQ(curves().size(), 1u);
    EXPECT_TRUE(pieces_close());
    // Fifty angles that do not close the turn leave no room to close it.
    AG_ANGLE_WORK many = {};
    many.n_angles = AG_ANGLE_MAX;
    for (int i = 0; i < AG_ANGLE_MAX; ++i)
        many.angles[i] = 0.1 * i;
    EXPECT_EQ(ag_angle_pass(&many, &fam, &err), 0);
    EXPECT_EQ(many.full, 1);
}

}  // namespace
