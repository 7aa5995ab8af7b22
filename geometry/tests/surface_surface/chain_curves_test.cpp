// Curves from traced chains: chains of points on known intersections (a
// plane and a cylinder, two cylinders, a sphere and a plane), cut at the
// knot lines they cross, give curves on both surfaces; the skip marks of a
// run; curve segments recorded in the header with their codes, and the
// surfaces' periodic forms restored.
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_chain_curves.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/surface_surface/traced_chain_fixture.h"

namespace {

using ChainCurvesTest = TracedChainTest;

}  // namespace

// ---- Curves of chains ----------------------------------------------------------------------

TEST_F(ChainCurvesTest, ChainsOnKnownIntersectionsGiveCurvesOnBothSurfaces)
{
    double phi = 0.5;
    std::vector<std::pair<const char*, std::function<PtTan(double*, double*)>>> cases = {
        {"plane/cylinder ellipse",
         [&](double* t0, double* t1) {
             AG_SURFACE* cyl = cylinder_z(1.0);
             double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, std::cos(phi), std::sin(phi)},
                    rect[4] = {-5, -5, 5, 5};
             surfaces(cyl, own(ag_srf_plane_rect(p, a, b, rect)));
             double s = seam_of(cyl), k = std::tan(phi);
             *t0 = s + 0.2, *t1 = s + 6.0;
             return PtTan([k](double t, double* P, double* T) {
                 P[0] = std::cos(t), P[1] = std::sin(t), P[2] = k * std::sin(t);
                 T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = k * std::cos(t);
             });
         }},
        {"two cylinders",
         [&](double* t0, double* t1) {
             int code = 0;
             double q0[3] = {-3, 0, 0}, q1[3] = {3, 0, 0};
             AG_SURFACE* cyl = cylinder_z(1.0);
             surfaces(cyl, own(ag_srf_cylinder(q0, q1, 1.5, &code)));
             double s = seam_of(cyl);
             *t0 = s + 0.3, *t1 = s + 5.5;
             return PtTan([](double t, double* P, double* T) {
                 double sn = std::sin(t), c = std::cos(t), z = std::sqrt(2.25 - sn * sn);
                 P[0] = c, P[1] = sn, P[2] = -z;
                 T[0] = -sn, T[1] = c, T[2] = sn * c / z;
             });
         }},
        {"sphere/plane circle",
         [&](double* t0, double* t1) {
             int code = 0;
             double c[3] = {0, 0, 0}, p[3] = {0, 0, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {-5, -5, 5, 5};
             AG_SURFACE* sph = own(ag_srf_sphere(c, 2.0, &code));
             surfaces(sph, own(ag_srf_plane_rect(p, a, b, rect)));
             double s = seam_of(sph), r = std::sqrt(3.0);
             *t0 = s + 0.25, *t1 = s + 5.8;
             return PtTan([r](double t, double* P, double* T) {
                 P[0] = r * std::cos(t), P[1] = r * std::sin(t), P[2] = 1;
                 T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = 0;
             });
         }},
    };
    for (auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        double t0, t1;
        PtTan f = setup(&t0, &t1);
        ASSERT_NE(work.srfA, nullptr);
        ASSERT_NE(work.srfB, nullptr);
        AG_PSEG* seg = segs = chain(f, t0, t1, 12, 7, 8);
        EXPECT_GT(runs, 1) << "the chain should cross knot lines";
        int err = 0;
        AG_CURVE* crv = ag_x_chain_curve(&work, tol, seg, 1, &err);
        ASSERT_NE(crv, nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_LT(off_surfaces(crv, 400), tol);
        double dom[2], P[3];
        ag_crv_get_domain(crv, dom);
        EXPECT_EQ(dom[0], 0.0);
        ag_crv_pt_at(crv, dom[0], P);
        EXPECT_LT(dist(P, seg->ssxd0->V), 1e-9);
        ag_crv_pt_at(crv, dom[1], P);
        EXPECT_LT(dist(P, seg->ssxd1->V), 1e-9);
        // Every run's spline meets the next end to end, so they join.
        EXPECT_EQ(crv->nbs, 1);
        ag_crv_free((void**)&crv);
        ag_pseg_loop_free(&segs);
        ag_xss_bispan_free(&work);
    }
}

// ---- Runs and their skip marks ------------------------------------------------------------

namespace {

class ChainRunTest : public ChainCurvesTest {
protected:
    // Five points on an arc of the circle where the plane z = 1 cuts the
    // sphere of radius 2, all in one span pair.
    AG_PSEG* arc(int n = 4, double len = 0.8)
    {
        int code = 0;
        double c[3] = {0, 0, 0}, p[3] = {0, 0, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {-5, -5, 5, 5};
        AG_SURFACE* sph = own(ag_srf_sphere(c, 2.0, &code));
        surfaces(sph, own(ag_srf_plane_rect(p, a, b, rect)));
        double s = seam_of(sph), r = std::sqrt(3.0);
        PtTan f = [r](double t, double* P, double* T) {
            P[0] = r * std::cos(t), P[1] = r * std::sin(t), P[2] = 1;
            T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = 0;
        };
        AG_PSEG* seg = segs = chain(f, s + 0.1, s + 0.1 + len, n, 1, 2);
        EXPECT_EQ(runs, 1);
        return seg;
    }
    std::vector<AG_SSXD*> points(AG_PSEG* seg)
    {
        std::vector<AG_SSXD*> v;
        AG_SSXD* p = seg->ssxd0;
        do
            v.push_back(p);
        while ((p = p->next) != seg->ssxd0);
        return v;
    }
    AG_SPLINE* run(AG_SSXD* first, AG_SSXD* last, int* err)
    {
        return ag_x_chain_run_spline(work.srfA, work.srfB, nullptr, nullptr, first, last, tol, 0, 0, err);
    }
};

}  // namespace

TEST_F(ChainRunTest, SkipMarksShapeTheSpansOfARun)
{
    AG_PSEG* seg = arc();
    std::vector<AG_SSXD*> pts = points(seg);
    ASSERT_EQ(pts.size(), 5u);
    int err = 0;
    double P[3];
    auto ends_at = [&](AG_SPLINE* bs, const AG_SSXD* q) {
        ag_eval_pt(*bs->noden->t, bs, P);
        return dist(P, q->V) < 1e-9;
    };
    AG_SPLINE* bs = run(pts[0], pts[4], &err);
    ASSERT_NE(bs, nullptr);
    int spans = bs->spans;
    ag_bs_free((void**)&bs);
    // A negative mark inside the run starts the next step all the same
    // (staying on the point would build one step for ever).
    pts[2]->s_e_i = -1;
    bs = run(pts[0], pts[4], &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->spans, spans);
    EXPECT_TRUE(ends_at(bs, pts[4]));
    ag_bs_free((void**)&bs);
    // A positive mark not followed by a negative one stops the run.
    pts[2]->s_e_i = 0;
    pts[1]->s_e_i = 1;
    EXPECT_EQ(run(pts[0], pts[4], &err), nullptr);
    EXPECT_EQ(err, 0);
    // Followed by a negative copy of itself (a knot crossing seen from both
    // sides), the empty step between them is skipped: the same spline.
    AG_SSXD* twin = nullptr;
    ag_ssxd_add(&twin);
    ag_ssxd_copy(pts[1], twin);
    twin->s_e_i = -1;
    twin->prev = pts[1];
    twin->next = pts[2];
    pts[1]->next = pts[2]->prev = twin;
    bs = run(pts[0], pts[4], &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, spans);
    EXPECT_TRUE(ends_at(bs, pts[4]));
    ag_bs_free((void**)&bs);
    // A skip from the point before the last ends the run there.
    pts[1]->next = pts[2];
    pts[2]->prev = pts[1];
    twin->next = twin->prev = twin;
    ag_ssxd_loop_free(&twin);
    pts[1]->s_e_i = 0;
    pts[3]->s_e_i = 1;
    bs = run(pts[0], pts[4], &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_LT(bs->spans, spans);
    EXPECT_TRUE(ends_at(bs, pts[3]));
    ag_bs_free((void**)&bs);
    // A run of one point.
    EXPECT_EQ(run(pts[2], pts[2], &err), nullptr);
    EXPECT_EQ(err, 0);
}

TEST_F(ChainRunTest, ShortChainsGiveNoCurveOrOneSpan)
{
    int err = 0;
    AG_PSEG* seg = arc(1, 0.05);
    AG_CURVE* crv = ag_x_chain_curve(&work, tol, seg, 1, &err);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 1);
    EXPECT_EQ(crv->bs0->spans, 1);
    ag_crv_free((void**)&crv);
    // One point left: nothing, without an error.
    AG_SSXD* second = seg->ssxd0->next;
    ag_ssxd_loop_cut(&seg->ssxd0, second, second);
    ag_ssxd_loop_free(&second);
    seg->ssxd1 = seg->ssxd0;
    EXPECT_EQ(ag_x_chain_curve(&work, tol, seg, 1, &err), nullptr);
    EXPECT_EQ(ag_x_chain_curve(&work, tol, nullptr, 1, &err), nullptr);
    EXPECT_EQ(err, 0);
}

TEST_F(ChainRunTest, ARunThatCannotBeFittedRefusesTheChain)
{
    // The middle point of the arc filed in another span pair: it makes a
    // run of its own that no spline can be fitted through. Leaving it out
    // would answer the chain with its second half missing.
    AG_PSEG* seg = arc(4);
    AG_SPANPAIR elsewhere = {};
    points(seg)[2]->spAspB = &elsewhere;
    int err = 0;
    AG_CURVE* crv = nullptr;
    {
        heard_errors::Recording recording;
        crv = ag_x_chain_curve(&work, tol, seg, 1, &err);
    }
    EXPECT_EQ(crv, nullptr);
    ag_crv_free((void**)&crv);
    EXPECT_EQ(err, AG_XSS_ERR_UNTRACED);
    const auto& heard = heard_errors::list();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, AG_XSS_ERR_UNTRACED);
    EXPECT_EQ(heard[0].second, AG_XSS_UNTRACED_UNFITTED);
}

// ---- Curve segments of the header ----------------------------------------------------------

TEST_F(ChainCurvesTest, SegmentsBecomeCurveSegmentsWithTheirCodesAndFormsComeBack)
{
    AG_SURFACE* cyl = cylinder_z(1.0);
    double phi = 0.4, k = std::tan(phi);
    double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, std::cos(phi), std::sin(phi)}, rect[4] = {-5, -5, 5, 5};
    surfaces(cyl, own(ag_srf_plane_rect(p, a, b, rect)));
    PtTan f = [k](double t, double* P, double* T) {
        P[0] = std::cos(t), P[1] = std::sin(t), P[2] = k * std::sin(t);
        T[0] = -std::sin(t), T[1] = std::cos(t), T[2] = k * std::cos(t);
    };
    double s = seam_of(cyl);
    AG_PSEG* first = chain(f, s + 0.2, s + 2.5, 6, 10, 11);
    first->ssxd0->ss_tan = 1;
    segs = first;
    chain(f, s + 3.0, s + 6.0, 6, 12, 13);
    // Closed around its axis; made periodic there, it must come back so.
    ASSERT_TRUE(cyl->formu == 1 || cyl->formv == 1);
    (cyl->formu == 1 ? cyl->formu : cyl->formv) = 2;
    int formu = cyl->formu, formv = cyl->formv;
    AG_XSS_HEADER* hdr = ag_xss_header_new(work.srfA, work.srfB, 1e-10, tol, nullptr, nullptr, nullptr);
    ASSERT_NE(hdr, nullptr);
    // A stale segment from before is replaced.
    AG_XSS_CSEG_CODES none = {};
    hdr->cseg0 = ag_xss_cseg_new(nullptr, 0, 0, nullptr, nullptr, nullptr, none);
    int err = 0;
    EXPECT_EQ(ag_x_chains_to_csegs(&work, hdr, segs, 0, &err), 2);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(cyl->formu, formu);
    EXPECT_EQ(cyl->formv, formv);
    ASSERT_NE(hdr->cseg0, nullptr);
    AG_XSS_CSEG* c0 = hdr->cseg0;
    AG_XSS_CSEG* c1 = c0->next;
    ASSERT_NE(c1, c0);
    EXPECT_EQ(c1->next, c0);
    EXPECT_EQ(c0->V_id0, 10);
    EXPECT_EQ(c0->V_id1, 11);
    EXPECT_EQ(c1->V_id0, 12);
    EXPECT_EQ(c1->V_id1, 13);
    EXPECT_EQ(c0->tan0, 1);
    EXPECT_EQ(c0->tan1, 0);
    EXPECT_EQ(c0->lhsA, 1);
    EXPECT_EQ(c0->rhsA, 2);
    EXPECT_EQ(c0->lhsB, 3);
    EXPECT_EQ(c0->rhsB, 4);
    EXPECT_EQ(c0->pcrvA, nullptr);
    EXPECT_EQ(c0->pcrvB, nullptr);
    for (AG_XSS_CSEG* c : {c0, c1}) {
        ASSERT_NE(c->crv, nullptr);
        EXPECT_LT(off_surfaces(c->crv, 200), tol);
    }
    // No segments: none made, the old ones gone.
    EXPECT_EQ(ag_x_chains_to_csegs(&work, hdr, nullptr, 0, &err), 0);
    EXPECT_EQ(hdr->cseg0, nullptr);
    ag_xss_rings_free(hdr);
    ag_xss_header_free(&hdr);
}

TEST_F(ChainRunTest, ARunMarchesOnThePowerFormsOfItsPatchesToo)
{
    AG_PSEG* seg = arc();
    int err = 0;
    ag_srf_box_trees(work.srfA, work.srfB, 0, tol, &work.treeA, &work.treeB, &err);
    ASSERT_EQ(err, 0);
    AG_XSS_BOX_NODE *leafA = nullptr, *leafB = nullptr;
    ag_box_tree_find_leaf(work.treeA, seg->ssxd0->spAspB->owner->node, &leafA);
    ag_box_tree_find_leaf(work.treeB, seg->ssxd0->spAspB->node, &leafB);
    ASSERT_NE(leafA, nullptr);
    ASSERT_NE(leafB, nullptr);
    AG_SPLINE* bs = ag_x_chain_run_spline(work.srfA, work.srfB, leafA, leafB, seg->ssxd0, seg->ssxd1, tol, 1, 1, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    AG_CURVE* crv = ag_crv_new(3);
    ag_crv_append_bs(crv, bs);
    EXPECT_LT(off_surfaces(crv, 200), tol);
    ag_crv_free((void**)&crv);
    // Leaves without patch forms give nothing in that mode.
    EXPECT_EQ(ag_x_chain_run_spline(work.srfA, work.srfB, nullptr, leafB, seg->ssxd0, seg->ssxd1, tol, 1, 1, &err),
              nullptr);
    EXPECT_EQ(err, 0);
}
