// The surface forms cache and its shared quadtree, Bezier splitting, slabs,
// Newton's projection on a patch and the point-on test built on them.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::random_surface;

namespace {

class SurfacePtOnTest : public KernelTest {};

void free_surface(AG_SURFACE* srf)
{
    void* ob = srf;
    ag_srf_free(&ob);
}

// A random Bezier patch over [0.5, 2] x [-1, 1.5].
AG_SURFACE* random_patch(std::mt19937& rng, int mu, int mv, int rat)
{
    std::uniform_real_distribution<double> coord(-2.0, 2.0), weight(0.4, 2.5);
    std::vector<double> pts;
    for (int j = 0; j <= mv; ++j)
        for (int i = 0; i <= mu; ++i) {
            for (int k = 0; k < 3; ++k)
                pts.push_back(coord(rng));
            if (rat)
                pts.push_back(weight(rng));
        }
    std::vector<double> ku(2 * mu), kv(2 * mv);
    for (int i = 0; i < 2 * mu; ++i)
        ku[i] = i < mu ? 0.5 : 2.0;
    for (int i = 0; i < 2 * mv; ++i)
        kv[i] = i < mv ? -1.0 : 1.5;
    int err = 0;
    AG_SURFACE* s = ag_srf_build(mu, 1, ku.data(), mv, 1, kv.data(), 0, 0, pts.data(), 3, rat ? 1 : 0, &err);
    if (s && rat == -1)
        ag_srf_to_homogeneous(s);
    return s;
}

double gap(AG_SURFACE* a, double u, double v, AG_SURFACE* b)
{
    double S[3], Q[3];
    ag_srf_eval_pt(u, v, a, S);
    ag_srf_eval_pt(u, v, b, Q);
    return std::sqrt(ag_v_dist2(S, Q, 3));
}

TEST_F(SurfacePtOnTest, BezierSplitKeepsBothPartsOnTheSurface)
{
    std::mt19937 rng(3);
    for (int rat : {0, 1, -1})
        for (int along_u : {1, 0}) {
            AG_SURFACE* whole = random_patch(rng, 3, 2, rat);
            AG_SURFACE* after = ag_srf_copy_data(whole, nullptr);
            AG_SURFACE* before = ag_srf_new(3, 2, whole->ratu, whole->ratv, 3);
            double t = along_u ? 1.1 : 0.2;
            ASSERT_EQ(along_u ? ag_bez_srf_split_u(after, t, before) : ag_bez_srf_split_v(after, t, before), 0);
            for (double a : {0.0, 0.4, 1.0})
                for (double b : {0.0, 0.7, 1.0}) {
                    // A point of each part against the whole.
                    double u = 0.5 + 1.5 * a, v = -1.0 + 2.5 * b;  // along the uncut direction
                    double ub = along_u ? 0.5 + (t - 0.5) * a : u, vb = along_u ? v : -1.0 + (t + 1.0) * b;
                    double ua = along_u ? t + (2.0 - t) * a : u, va = along_u ? v : t + (1.5 - t) * b;
                    EXPECT_LT(gap(before, ub, vb, whole), 1e-12) << "rat " << rat << " along u " << along_u;
                    EXPECT_LT(gap(after, ua, va, whole), 1e-12) << "rat " << rat << " along u " << along_u;
                }
            EXPECT_EQ(ag_bez_srf_split_u(after, 5.0, before), -1);
            ag_srf_release(&before);
            ag_srf_release(&after);
            free_surface(whole);
        }
}

TEST_F(SurfacePtOnTest, PlanarBilinearPatchHasAFlatThinSlab)
{
    AG_SURFACE* srf = grid_surface(1, 1, 1, 1, [](int, int) { return 0.0; });
    AG_SLAB slab;
    ASSERT_EQ(ag_slab_of_patch(srf, &slab), 0);
    EXPECT_EQ(slab.half, 0.0);
    EXPECT_EQ(slab.flat, 0.0);
    EXPECT_NEAR(slab.lu, 1.0, 1e-15);
    EXPECT_NEAR(slab.lv, 1.0, 1e-15);
    double st[2];
    const double above[3] = {0.3, 0.6, 0.05}, off[3] = {0.3, 0.6, 0.2};
    EXPECT_EQ(ag_srf_patch_pt_near(&slab, above, 0.1, st), 1);
    EXPECT_NEAR(st[0], 0.3, 1e-15);
    EXPECT_NEAR(st[1], 0.6, 1e-15);
    EXPECT_EQ(ag_srf_patch_pt_near(&slab, off, 0.1, st), 0);
    free_surface(srf);
}

TEST_F(SurfacePtOnTest, SlabsCrossingAtAnEdgeAreNearThoughTheirOriginsAreFar)
{
    AG_SLAB a = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 10.0, 1.0, 0.0, 0.0};
    AG_SLAB b = {{9.5, -5, -5}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 10.0, 10.0, 0.0, 0.0};
    EXPECT_EQ(ag_slab_slab_near(&a, &b, 1e-3), 1);
    AG_SLAB c = b;
    c.org[0] = 12.0;  // beyond a's far edge
    EXPECT_EQ(ag_slab_slab_near(&a, &c, 1e-3), 0);
    EXPECT_EQ(ag_slab_slab_near(&a, nullptr, 0.0), 1);
}

TEST_F(SurfacePtOnTest, SegmentGapToASlabIsExact)
{
    // The unit square in z = 0 thickened by 0.05 either side.
    AG_SURFACE* srf = grid_surface(1, 1, 1, 1, [](int, int) { return 0.0; });
    AG_SLAB slab;
    ASSERT_EQ(ag_slab_of_patch(srf, &slab), 0);
    slab.half = 0.05;
    const double down[3] = {0, 0, -1}, along[3] = {1, 0, 0};
    struct Case {
        double start[3];
        const double* dir;
        double len, radius, dist, gap;
    } cases[] = {
        {{0.3, 0.4, 2.0}, down, 1.5, 0.1, 0.5, 0.35},    // stops above the middle
        {{0.3, 0.4, 2.0}, down, 4.0, 0.1, 0.0, 0.0},     // pierces it
        {{-1.0, 3.0, 0.0}, along, 3.0, 0.2, 2.0, 1.75},  // in its plane, beside an edge
        {{0.7, 0.9, 0.3}, along, 1.0, 0.3, 0.3, 0.0},    // the capsule reaches the slab
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ag_seg_rect_dist(c.start, c.dir, c.len, &slab), c.dist, 1e-14);
        AG_CAPSULE cap = {{c.start[0], c.start[1], c.start[2]}, {c.dir[0], c.dir[1], c.dir[2]}, c.len, c.radius, 0.0};
        EXPECT_NEAR(ag_slab_gap(&cap, &slab), c.gap, 1e-14);
    }
    free_surface(srf);
}

TEST_F(SurfacePtOnTest, EdgeHitsStartThePointOnTestAtTheEdge)
{
    std::mt19937 rng(11);
    AG_SURFACE* srf = random_patch(rng, 3, 3, 0);  // [0.5, 2] x [-1, 1.5]
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->nonhom = ag_srf_copy_data(srf, nullptr);
    AG_PTON_EDGE left = {}, bottom = {}, none = {};
    left.hit[1] = {1, 0.2, 0.0};  // the second candidate is the one taken
    left.hit[0] = {1, 1.4, 0.0};
    bottom.hit[0] = {1, 1.3, 0.0};
    struct Case {
        double u, v;
        const AG_PTON_EDGE* hints[4];
        int uhit, vhit;
    } cases[] = {
        {0.5, 0.2, {nullptr, nullptr, nullptr, &left}, 1, 0},
        {1.3, -1.0, {&bottom, nullptr, nullptr, nullptr}, 0, 1},
        {0.5, -1.0, {&none, nullptr, nullptr, &none}, 1, 1},  // the corner the two hits share
        {1.1, 0.7, {nullptr, nullptr, nullptr, nullptr}, 0, 0},
    };
    for (const Case& c : cases) {
        double S[3], uv[2] = {-9, -9};
        ag_srf_eval_pt(c.u, c.v, srf, S);
        AG_PTON res = {};
        res.uv = uv;
        int status = -1;
        EXPECT_EQ(ag_srf_pt_on_hits(S, forms, 1e-6, c.hints, &res, &status), 1) << c.u << " " << c.v;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(res.uhit, c.uhit);
        EXPECT_EQ(res.vhit, c.vhit);
        EXPECT_EQ(res.on, 1);
        EXPECT_NEAR(uv[0], c.u, 1e-9);
        EXPECT_NEAR(uv[1], c.v, 1e-9);
        EXPECT_LT(std::fabs(res.dist), 1e-9);
    }
    // Far off: an edge hit is still reported, but the point is not on.
    const double far[3] = {100.0, 0.0, 0.0};
    AG_PTON res = {};
    int status = 0;
    const AG_PTON_EDGE* hints[4] = {nullptr, nullptr, nullptr, &left};
    EXPECT_EQ(ag_srf_pt_on_hits(far, forms, 1e-6, hints, &res, &status), 1);
    EXPECT_EQ(res.u, 0.5);
    EXPECT_EQ(res.on, 0);
    EXPECT_EQ(ag_srf_pt_on_test(far, forms, 1e-6, &res, &status), 0);
    EXPECT_EQ(res.uhit + res.vhit + res.on, 0);
    ag_srf_forms_free(&forms);
    free_surface(srf);
}

TEST_F(SurfacePtOnTest, PointOnWithinToleranceAndOffBeyondIt)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.05, 0.95);
    const double tol = 1e-3;
    struct Case {
        int mu, nu, mv, nv, rat;
    } cases[] = {{3, 1, 3, 1, 0}, {3, 3, 2, 2, 0}, {2, 2, 3, 3, 1}, {3, 2, 3, 2, -1}};
    for (const Case& c : cases) {
        AG_SURFACE* srf = random_surface(rng, c.mu, c.nu, c.mv, c.nv, c.rat);
        double u[2], v[2];
        ag_srf_domain(srf, u, v);
        int tested = 0;
        for (int k = 0; k < 20; ++k) {
            double a = u[0] + unit(rng) * (u[1] - u[0]), b = v[0] + unit(rng) * (v[1] - v[0]);
            double S[3], N[3];
            if (ag_srf_pt_normal_side(a, b, srf, 0, S, N) != 0)
                continue;
            // Off by a factor of the tolerance, where that is also the
            // distance to the surface (not nearer some other part).
            double far[3], cuv[2], F[3];
            for (int i = 0; i < 3; ++i)
                far[i] = S[i] + 1.1 * tol * N[i];
            ag_srf_closest_param(srf, far, cuv, nullptr);
            ag_srf_eval_pt(cuv[0], cuv[1], srf, F);
            if (std::sqrt(ag_v_dist2(F, far, 3)) < 1.1 * tol * (1 - 1e-6))
                continue;
            double near[3], uv[2];
            for (int i = 0; i < 3; ++i)
                near[i] = S[i] + 0.9 * tol * N[i];
            ASSERT_EQ(ag_srf_pt_on(srf, near, tol, uv), 1) << "rat " << c.rat << " point " << k;
            double X[3];
            ag_srf_eval_pt(uv[0], uv[1], srf, X);
            EXPECT_LT(std::sqrt(ag_v_dist2(X, near, 3)), tol);
            EXPECT_EQ(ag_srf_pt_on(srf, far, tol, uv), 0) << "rat " << c.rat << " point " << k;
            EXPECT_EQ(ag_pt_on(srf, near, tol, uv), 1);
            ++tested;
        }
        EXPECT_GE(tested, 10) << "rat " << c.rat;
        free_surface(srf);
    }
}

// A patch whose every row is the same line: Sv vanishes and the Newton
// system is singular everywhere.
AG_SURFACE* collapsed_patch()
{
    const double pts[] = {0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0};
    const double ku[] = {0, 1}, kv[] = {0, 1};
    int err = 0;
    return ag_srf_build(1, 1, ku, 1, 1, kv, 0, 0, pts, 3, 0, &err);
}

// A point of the patch with the n-th allocation refused, for every n: on
// the patch, or a failure in status; never "off" in silence.
TEST_F(SurfacePtOnTest, APointOnThePatchIsOnOrAFailureWhenMemoryRunsOut)
{
    std::mt19937 rng(11);
    AG_SURFACE* srf = random_patch(rng, 3, 3, 0);  // [0.5, 2] x [-1, 1.5]
    double S[3];
    ag_srf_eval_pt(1.1, 0.3, srf, S);
    bool refused = true;
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        AG_SRF_FORMS* forms = ag_srf_forms_new();
        forms->nonhom = ag_srf_copy_data(srf, nullptr);
        double uv[2] = {0, 0};
        AG_PTON res = {};
        res.uv = uv;
        int status = 0;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int on = ag_srf_pt_on_test(S, forms, 1e-6, &res, &status);
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (on) {
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(uv[0], 1.1, 1e-9);
            EXPECT_NEAR(uv[1], 0.3, 1e-9);
        } else {
            EXPECT_TRUE(refused);
            EXPECT_NE(status, 0);
        }
        ag_srf_forms_free(&forms);
    }
    free_surface(srf);
}

TEST_F(SurfacePtOnTest, SingularNewtonMovesAlongAPoleOrFails)
{
    const double P[3] = {1.5, 0.3, 0.0};
    for (int poleu : {1, 0}) {
        AG_SURFACE* srf = collapsed_patch();
        srf->poleu = poleu;
        AG_SRF_FORMS* forms = ag_srf_forms_new();
        forms->nonhom = srf;
        double uv[2] = {0.2, 0.4}, pt[3], dist = 0.0;
        int r = ag_srf_patch_newton(forms, P, uv, pt, &dist);
        if (poleu) {
            EXPECT_EQ(r, 0);  // the system stayed singular
            EXPECT_NEAR(uv[0], 0.75, 1e-12);
            EXPECT_EQ(uv[1], 0.4);
        } else {
            EXPECT_EQ(r, -1);
        }
        ag_srf_forms_free(&forms);
    }
}

// A point on the collapsed patch, whose Newton system has no solution
// anywhere: the search has not looked there, so it cannot tell.
TEST_F(SurfacePtOnTest, ANewtonStepThatFailsLeavesThePointUntold)
{
    const double P[3] = {1.0, 0.0, 0.0};
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->nonhom = collapsed_patch();
    double uv[2], pt[3], dist = 0.0;
    int status = 0;
    EXPECT_EQ(ag_srf_pt_on_search(1e-6, uv, pt, &dist, P, forms, &status), 0);
    EXPECT_EQ(status, 2);
    ag_srf_forms_free(&forms);
}

TEST_F(SurfacePtOnTest, TreeSearchStopsAtTheDepthLimit)
{
    std::mt19937 rng(8);
    AG_SURFACE* srf = random_patch(rng, 3, 3, 0);
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->nonhom = ag_srf_copy_data(srf, nullptr);
    int status = 0;
    AG_SRF_SEG* root = ag_srf_forms_segments(forms, &status);
    double S[3], uv[2], pt[3], dist;
    ag_srf_eval_pt(1.0, 0.0, srf, S);
    EXPECT_EQ(ag_srf_pt_on_tree(forms, root, S, 1e-6, 16, uv, pt, &dist, &status), -1);
    EXPECT_EQ(ag_srf_pt_on_tree(forms, root, S, 1e-6, 0, uv, pt, &dist, &status), 1);
    EXPECT_EQ(ag_srf_pt_on_search(1e-6, uv, pt, &dist, S, forms, &status), 1);
    const double far[3] = {S[0] + 100.0, S[1], S[2]};
    EXPECT_EQ(ag_srf_pt_on_search(1e-6, uv, pt, &dist, far, forms, &status), 0);
    ag_srf_forms_free(&forms);
    free_surface(srf);
}

// Started from an edge hit on any side of the collapsed patch, Newton's
// step fails: the test has not looked, so it cannot tell (status 2, no
// answer), rather than answer that the hit's point is off the patch.
TEST_F(SurfacePtOnTest, AnEdgeHitWhoseNewtonStepFailsLeavesThePointUntold)
{
    const double P[3] = {1.5, 0.3, 0.0};
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->nonhom = collapsed_patch();
    forms->nonhom->poleu = 0;
    AG_PTON_EDGE hit = {};
    hit.hit[0] = {1, 0.4, 0.0};
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        const AG_PTON_EDGE* hints[4] = {nullptr, nullptr, nullptr, nullptr};
        hints[e] = &hit;
        double uv[2];
        AG_PTON res = {};
        res.uv = uv;
        int status = 0;
        EXPECT_EQ(ag_srf_pt_on_hits(P, forms, 1e-6, hints, &res, &status), 0);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(res.on, 0);
        EXPECT_EQ(res.uhit + res.vhit, 1);
    }
    ag_srf_forms_free(&forms);
}

// The patch (u^2, v^2, uv) over [0, 1]^2, on the cone xy = z^2: every
// quarter at its apex is the whole patch scaled down, so the quarters
// holding the apex never grow flat however deep the search goes.
AG_SURFACE* apex_patch()
{
    const double a[3] = {0, 0.5, 1}, sq[3] = {0, 0, 1};
    std::vector<double> pts;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            pts.insert(pts.end(), {sq[i], sq[j], a[i] * a[j]});
    const double k[] = {0, 0, 1, 1};
    int err = 0;
    return ag_srf_build(2, 1, k, 2, 1, k, 0, 0, pts.data(), 3, 0, &err);
}

// Just within the tolerance below the apex (on the surface, 0.99 tol from
// it) the search reaches its depth limit without finding the point: it says
// it cannot tell, never that the point is off. A point away from the apex is
// still found.
TEST_F(SurfacePtOnTest, AnApexTheSearchCannotSettleIsNotAnsweredOff)
{
    AG_SURFACE* srf = apex_patch();
    ASSERT_NE(srf, nullptr);
    const double below[3] = {0, 0, -0.99e-6};
    double away[3], uv[2], pt[3], dist = 0;
    ag_srf_eval_pt(0.5, 0.3, srf, away);
    EXPECT_EQ(ag_srf_pt_on(srf, below, 1e-6, uv), -1);
    EXPECT_EQ(ag_pt_on(srf, below, 1e-6, uv), -1);
    ASSERT_EQ(ag_srf_pt_on(srf, away, 1e-6, uv), 1);
    EXPECT_NEAR(uv[0], 0.5, 1e-6);
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->nonhom = ag_srf_copy_data(srf, nullptr);
    int status = 0;
    EXPECT_EQ(ag_srf_pt_on_search(1e-6, uv, pt, &dist, below, forms, &status), 0);
    EXPECT_EQ(status, 2);
    AG_PTON result = {};
    EXPECT_EQ(ag_srf_pt_on_test(below, forms, 1e-6, &result, &status), 0);
    EXPECT_EQ(status, 2);
    ag_srf_forms_free(&forms);
    free_surface(srf);
}

TEST_F(SurfacePtOnTest, FormsAreMadeOnDemandAndReleasedOnce)
{
    std::mt19937 rng(9);
    // Only a polynomial hom form: nonhom is that same object.
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    forms->hom = random_patch(rng, 2, 2, 0);
    EXPECT_EQ(ag_srf_forms_nonhom(forms), forms->hom);
    ag_srf_forms_free(&forms);
    EXPECT_EQ(forms, nullptr);

    // Only power: asking for nonhom makes hom, and both are the surface.
    AG_SURFACE* patch = random_patch(rng, 3, 2, 0);
    forms = ag_srf_forms_new();
    forms->power = ag_srf_bezier_to_power(ag_srf_copy_data(patch, nullptr));
    AG_SURFACE* nonhom = ag_srf_forms_nonhom(forms);
    ASSERT_NE(nonhom, nullptr);
    EXPECT_EQ(forms->hom, nonhom);
    EXPECT_LT(gap(nonhom, 1.3, 0.2, patch), 1e-12);
    ag_srf_forms_free(&forms);

    // A rational nonhom: hom and power are copies that evaluate alike.
    AG_SURFACE* rational = random_patch(rng, 2, 3, 1);
    forms = ag_srf_forms_new();
    forms->nonhom = rational;
    ASSERT_NE(ag_srf_forms_hom(forms), rational);
    EXPECT_EQ(forms->hom->ratu, -1);
    EXPECT_LT(gap(ag_srf_forms_hom(forms), 0.9, 1.2, rational), 1e-12);
    ASSERT_NE(ag_srf_forms_power(forms), nullptr);
    ag_srf_forms_free(&forms);
    free_surface(patch);
}

TEST_F(SurfacePtOnTest, SharedQuadtreeLivesUntilItsLastHolderLetsGo)
{
    std::mt19937 rng(10);
    AG_SRF_FORMS* a = ag_srf_forms_new();
    a->nonhom = random_patch(rng, 2, 2, 0);
    int err = 0;
    AG_SRF_SEG* root = ag_srf_forms_segments(a, &err);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->count, 1);
    EXPECT_EQ(ag_srf_forms_segments(a, &err), root);  // stored: the same root again

    // Splitting twice makes the children once.
    ag_srf_seg_split(root, a->nonhom);
    AG_SRF_SEG* first = root->child[0];
    ag_srf_seg_split(root, a->nonhom);
    EXPECT_EQ(root->child[0], first);
    EXPECT_EQ(first->parent, root);
    EXPECT_EQ(first->umin, root->umin);
    EXPECT_EQ(root->child[2]->umax, root->umax);

    // A second cache holds the same root.
    AG_SRF_FORMS* b = ag_srf_forms_new();
    b->segs = root;
    ++root->count;
    ag_srf_forms_free(&a);
    EXPECT_EQ(root->count, 1);  // still held by b
    EXPECT_EQ(root->child[0], first);
    ag_srf_forms_free(&b);  // the last share: the tree goes (the fixture checks)

    // keep 0: each request makes a new root that is not stored.
    AG_SRF_FORMS* c = ag_srf_forms_new();
    c->nonhom = random_patch(rng, 2, 2, 0);
    c->keep = 0;
    AG_SRF_SEG* r1 = ag_srf_forms_segments(c, &err);
    AG_SRF_SEG* r2 = ag_srf_forms_segments(c, &err);
    EXPECT_NE(r1, r2);
    EXPECT_EQ(c->segs, nullptr);
    ag_srf_seg_free(&r1);
    ag_srf_seg_free(&r2);
    EXPECT_EQ(r1, nullptr);
    ag_srf_forms_free(&c);
}

}  // namespace
