// Sewing loose faces: tolerant equality of surfaces and faces, pairing the
// common stretches of two faces' edges (whole, middle, staggered, touching
// only), merging a fan's vertex and assembling shells.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "geometry/ag_sewing.h"
#include "geometry/ag_srf_project.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};

struct Side {
    double o[3];
    const double *a, *b;
};

// The six sides of the unit cube moved by d, normals outward, each after
// the first touching one before it: bottom, front, top, back, left, right.
std::vector<Side> cube_sides(const double* d)
{
    std::vector<Side> s = {{{0, 0, 0}, Y, X}, {{0, 0, 0}, X, Z}, {{0, 0, 1}, X, Y},
                           {{0, 1, 0}, Z, X}, {{0, 0, 0}, Z, Y}, {{1, 0, 0}, Y, Z}};
    for (Side& x : s)
        for (int k = 0; k < 3; ++k)
            x.o[k] += d[k];
    return s;
}

AG_FACE* face_on(AG_SURFACE* srf) { return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)); }

AG_FACE* plane_face(const double* o, const double* a, const double* b) { return face_on(topo_test::plane(o, a, b)); }

int tedges(AG_FACE* f)
{
    int n = 0;
    AG_TEDGE* te = f->ob->te0;
    do {
        ++n;
        te = te->next;
    } while (te != f->ob->te0);
    return n;
}

int twinned(AG_FACE* f)
{
    int n = 0;
    AG_TEDGE* te = f->ob->te0;
    do {
        n += te->twin != nullptr;
        te = te->next;
    } while (te != f->ob->te0);
    return n;
}

int face_count(AG_FACE* f)
{
    int n = 0;
    for (AG_FACE* q = f; q; q = q->next == f ? nullptr : q->next)
        ++n;
    return n;
}

// Moves every control point of the surface by e in x.
void nudge(AG_SURFACE* srf, double e)
{
    for (AG_SNODE* r = srf->node0; r; r = r->vnext)
        for (AG_SNODE* q = r; q; q = q->unext)
            q->Pw[0] += e;
    ag_box_invalidate(srf);
}

// Unpairs every tedge of the faces, each keeping a 3D curve of its own.
void unpair_all(std::initializer_list<AG_FACE*> faces)
{
    for (AG_FACE* f : faces) {
        AG_TEDGE* te = f->ob->te0;
        do {
            if (te->twin && !te->edge)
                te->edge = ag_crv_copy(static_cast<AG_CURVE*>(te->twin->edge), nullptr);
            te = te->next;
        } while (te != f->ob->te0);
    }
    for (AG_FACE* f : faces) {
        AG_TEDGE* te = f->ob->te0;
        do {
            te->twin = nullptr;
            te = te->next;
        } while (te != f->ob->te0);
    }
}

class SewingTest : public KernelTest {};

// The sewing tests that must come out alike whichever piece test runs:
// seven fixed points (mode 0) or span by span (mode 1).
class SewingModeTest : public SewingTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Modes, SewingModeTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param ? "spans" : "fixed_points"; });

TEST_F(SewingTest, SurfacesEqualWithinTheDistanceTolerance)
{
    const double O[3] = {0, 0, 0};
    AG_SURFACE* a = topo_test::plane(O, X, Y);
    struct {
        double shift;
        int equal;
    } cases[] = {{0.0, 1}, {5e-7, 1}, {-5e-7, 1}, {2e-6, 0}};
    for (auto c : cases) {
        AG_SURFACE* b = static_cast<AG_SURFACE*>(ag_copy(a));
        nudge(b, c.shift);
        EXPECT_EQ(ag_obj_equal(a, b), c.equal) << c.shift;
        EXPECT_EQ(ag_srf_equal(b, a), c.equal) << c.shift;
        ag_free(&b);
    }
    EXPECT_EQ(ag_obj_equal(a, a), 1);
    AG_FACE* f = face_on(static_cast<AG_SURFACE*>(ag_copy(a)));
    EXPECT_EQ(ag_obj_equal(a, f), 0) << "a surface is never equal to a face";
    // Structure must match exactly: a degree-raised copy is not equal.
    const double O2[3] = {0, 0, 0};
    AG_SURFACE* c = topo_test::plane(O2, X, Y);
    c->ratu = 1;
    EXPECT_EQ(ag_srf_equal(a, c), 0);
    c->ratu = 0;
    ag_free(&c);
    ag_free(&f);
    ag_free(&a);
}

TEST_F(SewingTest, FacesEqualAfterTheBoundaryIsRotated)
{
    const double O[3] = {0, 0, 0};
    AG_FACE* a = plane_face(O, X, Y);
    AG_FACE* b = ag_face_copy(a, 0);
    ASSERT_NE(b, nullptr);
    AG_TEDGE* third = b->ob->te0->next->next;
    b->ob->te0 = third;
    nudge(b->srf, 5e-7);
    EXPECT_EQ(ag_obj_equal(a, b), 1);
    double a0[2], b0[2];
    ag_crv_end_pt(a->ob->te0->pedge, 0, a0);
    ag_crv_end_pt(b->ob->te0->pedge, 0, b0);
    EXPECT_LT(ag_v_dist(a0, b0, 2), 1e-12) << "b's loop now starts at the matching tedge";
    EXPECT_EQ(a->ob->te0->edge != nullptr, true) << "the curves were turned back after the comparison";
    EXPECT_EQ(a->ob->te0->revedge, 0);

    // gcon -1 on one side matches anything; a mono change does not.
    b->ob->te0->gcon = 2;
    EXPECT_EQ(ag_face_equal(a, b), 1);
    b->ob->te0->mono = 0;
    EXPECT_EQ(ag_face_equal(a, b), 0);
    b->ob->te0->mono = a->ob->te0->mono;

    // A tedge with neither 3D curve nor twin has nothing to compare.
    ag_free(&b->ob->te0->edge);
    EXPECT_EQ(ag_face_equal(a, b), 0);
    ag_free(&a);
    ag_free(&b);
}

// Edge y = 0 of the unit square against the top edge of the square
// [x0, x1] x [-1, 0]: the common stretch decides the cuts and the pairs.
struct OverlapCase {
    double x0, x1;
    int pairs, tedges_a, tedges_b;
    const char* what;
};
const OverlapCase kOverlapCases[] = {{0.0, 1.0, 1, 4, 4, "the same stretch"},
                                     {0.25, 0.75, 1, 6, 4, "the middle of the longer edge"},
                                     {0.5, 1.5, 1, 5, 5, "staggered"},
                                     {1.0, 2.0, 0, 4, 4, "touching at an end only"},
                                     {1.5, 2.5, 0, 4, 4, "apart"}};

TEST_P(SewingModeTest, OverlappingEdgesAreCutAndPaired)
{
    const int mode = GetParam();
    for (const OverlapCase& c : kOverlapCases) {
        const double O[3] = {0, 0, 0}, Ob[3] = {c.x0, -1, 0}, w[3] = {c.x1 - c.x0, 0, 0};
        AG_FACE* a = plane_face(O, X, Y);
        AG_FACE* b = plane_face(Ob, w, Y);
        double dmax = 0.0;
        EXPECT_EQ(ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 5, 1, &dmax, nullptr, nullptr, nullptr, nullptr), c.pairs)
            << c.what << " (counting only)";
        EXPECT_EQ(tedges(a), 4) << "counting changes nothing";
        EXPECT_EQ(ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 5, 0, &dmax, nullptr, nullptr, nullptr, nullptr), c.pairs)
            << c.what;
        EXPECT_EQ(tedges(a), c.tedges_a) << c.what;
        EXPECT_EQ(tedges(b), c.tedges_b) << c.what;
        EXPECT_EQ(twinned(a), c.pairs) << c.what;
        EXPECT_LT(dmax, 1e-9) << c.what;
        if (c.pairs) {
            AG_TEDGE* te = a->ob->te0;
            while (!te->twin)
                te = te->next;
            EXPECT_NE(!te->edge, !te->twin->edge) << "exactly one twin keeps the 3D curve";
            // Equal flipnorms: the bare twin runs against the kept curve, over
            // its negated range.
            AG_TEDGE* bare = te->edge ? te->twin : te;
            double kd[2], pd[2];
            ag_domain(bare->twin->edge, kd);
            ag_domain(bare->pedge, pd);
            EXPECT_EQ(bare->revedge, 1) << c.what;
            EXPECT_DOUBLE_EQ(pd[0], -kd[1]) << c.what;
            EXPECT_DOUBLE_EQ(pd[1], -kd[0]) << c.what;
            EXPECT_EQ(ag_check(a), 0) << c.what;
            EXPECT_EQ(ag_check(b), 0) << c.what;
            // The common stretch, seen from both twins.
            double P[3], Q[3];
            topo_test::point_at(te, false, P);
            topo_test::point_at(te->twin, true, Q);
            EXPECT_LT(ag_v_dist(P, Q, 3), 1e-12) << c.what;
            EXPECT_NEAR(P[0], std::fmax(c.x0, 0.0), 1e-12) << c.what;
        }
        // Faces are freed unpaired from each other: the twins cross faces.
        unpair_all({a, b});
        ag_free(&a);
        ag_free(&b);
    }
}

// The same stretches paired tedge to tedge, cutting each in place.
TEST_F(SewingTest, TedgePairsAreCutInPlaceAndTwinned)
{
    for (const OverlapCase& c : kOverlapCases) {
        const double O[3] = {0, 0, 0}, Ob[3] = {c.x0, -1, 0}, w[3] = {c.x1 - c.x0, 0, 0};
        AG_FACE* a = plane_face(O, X, Y);
        AG_FACE* b = plane_face(Ob, w, Y);
        AG_TEDGE* ta = a->ob->te0;              // y = 0, running +x
        AG_TEDGE* tb = b->ob->te0->next->next;  // its top, running -x
        ta->e_tol = 1e-9;
        int err = 0;
        EXPECT_EQ(ag_te_te_pair_overlap(ta, tb, 1e-6, &err), c.pairs) << c.what;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(tedges(a), c.tedges_a) << c.what;
        EXPECT_EQ(tedges(b), c.tedges_b) << c.what;
        EXPECT_EQ(twinned(a), c.pairs) << c.what;
        if (c.pairs) {
            AG_TEDGE* te = a->ob->te0;
            while (!te->twin)
                te = te->next;
            // Only b's side is without tolerance: a's side drops its curve,
            // and its tolerance reads 1e-6; b's stays 0.
            EXPECT_EQ(te->edge, nullptr) << c.what;
            EXPECT_NE(te->twin->edge, nullptr) << c.what;
            EXPECT_EQ(te->e_tol, 1e-6) << c.what;
            EXPECT_EQ(te->twin->e_tol, 0.0) << c.what;
            double P[3], Q[3];
            topo_test::point_at(te, false, P);
            topo_test::point_at(te->twin, true, Q);
            EXPECT_LT(ag_v_dist(P, Q, 3), 1e-12) << c.what;
            EXPECT_NEAR(P[0], std::fmax(c.x0, 0.0), 1e-12) << c.what;
            topo_test::point_at(te, true, P);
            EXPECT_NEAR(P[0], std::fmin(c.x1, 1.0), 1e-12) << c.what;
            EXPECT_EQ(ag_check(a), 0) << c.what;
            EXPECT_EQ(ag_check(b), 0) << c.what;
        }
        unpair_all({a, b});
        ag_free(&a);
        ag_free(&b);
    }
}

// Each request for a tedge, a curve or a surface search's quadtree node
// refused in turn while two faces are sewn: the pairs come whole (the same
// cuts, twins and checks) or the sewing says it failed, through the hook.
// Before, a refused cut or search gave fewer pairs with no error and a
// refused tedge record was used as one.
// (Spline records are not refused here: the closest-point search that
// measures the pieces answers "none" for a refused one. A tedge record is
// the size of a spline record, so without pools, where every spline is a
// request, only curve records are refused.)
TEST_F(SewingTest, ARefusedRequestGivesThePairsWholeOrAnError)
{
    for (int mode : {0, 1})
        for (const OverlapCase& c : kOverlapCases) {
            if (!c.pairs)
                continue;
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(mode ? "span by span" : "seven fixed points");
            AG_FACE *a = nullptr, *b = nullptr;
            heard_errors::Recording heard;
#ifdef QM_AG_POOLS_OFF
            kernel_test::refused_sizes() = {sizeof(AG_CURVE), sizeof(AG_SRF_QTNODE)};
#else
            kernel_test::refused_sizes() = {sizeof(AG_TEDGE), sizeof(AG_CURVE), sizeof(AG_SRF_QTNODE)};
#endif
            kernel_test::expect_error_or_whole(
                [&] {
                    const double O[3] = {0, 0, 0}, Ob[3] = {c.x0, -1, 0}, w[3] = {c.x1 - c.x0, 0, 0};
                    a = plane_face(O, X, Y);
                    b = plane_face(Ob, w, Y);
                    heard_errors::list().clear();
                },
                [&](int* err) {
                    int r = ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
                    if (r < 0) {
                        *err = 1;
                        EXPECT_FALSE(heard_errors::list().empty());
                        if (!heard_errors::list().empty()) {
                            EXPECT_EQ(heard_errors::list().back().first, AG_SEW_ERR);
                        }
                        return std::vector<double>{};
                    }
                    return std::vector<double>{double(r),          double(tedges(a)),   double(tedges(b)),
                                               double(twinned(a)), double(ag_check(a)), double(ag_check(b))};
                },
                [&] {
                    unpair_all({a, b});
                    ag_free(&a);
                    ag_free(&b);
                },
                [](int err) { return err == 1; }, 0.0, kernel_test::sized_refusing_alloc);
        }
}

// The segments behind the pairing: the middle of the longer edge gives
// three segments on it, the middle one matched with the shorter edge's
// only segment; a cut point off the face's surface is refused.
TEST_F(SewingTest, SegmentsOfOverlappingTedgesAndTheirMatch)
{
    const double O[3] = {0, 0, 0}, Ob[3] = {0.25, -1, 0}, w[3] = {0.5, 0, 0};
    AG_FACE* a = plane_face(O, X, Y);
    AG_FACE* b = plane_face(Ob, w, Y);
    AG_TEDGE* ta = a->ob->te0;              // y = 0, running +x
    AG_TEDGE* tb = b->ob->te0->next->next;  // its top, running -x
    int na = 0, nb = 0, err = 0;
    AG_TE_SEG *sa = nullptr, *sb = nullptr;
    EXPECT_EQ(ag_te_te_overlap(ta, tb, 1e-6, &na, &sa, &nb, &sb, &err), 1);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(na, 3);
    ASSERT_EQ(nb, 1);
    const double xs[4] = {0, 0.25, 0.75, 1};
    AG_TE_SEG* g = sa;
    for (int i = 0; i < 3; ++i, g = g->next) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g->P0[0], xs[i], 1e-12);
        EXPECT_NEAR(g->P1[0], xs[i + 1], 1e-12);
        EXPECT_NEAR(g->ps0, xs[i], 1e-12);  // the square's bottom runs over x
        EXPECT_EQ(g->match, i == 1 ? 1 : 0);
        EXPECT_EQ(g->piece != nullptr, i == 1);
    }
    EXPECT_EQ(g, sa);  // a ring of three
    EXPECT_EQ(sb->match, 2);
    EXPECT_LT(sa->next->dev, 1e-12);
    ag_te_seg_list_free(&sa);
    ag_te_seg_list_free(&sb);
    EXPECT_EQ(sa, nullptr);

    // A cut point 1e-3 above the plane is no point of the bottom edge.
    const double P[3] = {0.5, 0, 1e-3}, T[3] = {1, 0, 0};
    double t = -1, Po[3], To[3], uv[2], duv[2];
    EXPECT_EQ(ag_te_split_pt(ta, 0.5, 1, 1e-6, P, T, &t, Po, To, uv, duv, &err), 0);
    const double Q[3] = {0.5, 0, 1e-7};
    EXPECT_EQ(ag_te_split_pt(ta, 0.5, -1, 1e-6, Q, T, &t, Po, To, uv, duv, &err), 1);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(uv[0], 0.5, 1e-12);
    EXPECT_NEAR(uv[1], 0.0, 1e-12);
    EXPECT_EQ(To[0], -1.0);  // the other tedge runs the other way
    ag_free(&a);
    ag_free(&b);
}

// The point test goes through the (u, v) curves on the surfaces: a tedge
// whose (u, v) curve strays from its 3D curve does not sew.
TEST_P(SewingModeTest, ParameterCurveOffItsEdgeIsNotSewn)
{
    const int mode = GetParam();
    for (double off : {1e-7, 1e-3}) {
        SCOPED_TRACE(off);
        const double O[3] = {0, 0, 0}, Ob[3] = {0, -1, 0};
        AG_FACE* a = plane_face(O, X, Y);
        AG_FACE* b = plane_face(Ob, X, Y);
        const double shift[2] = {0, -off};
        ag_crv_translate(b->ob->te0->next->next->pedge, shift);  // b's top, y = 0
        double dmax = 0.0;
        const int pairs = off < 1e-6 ? 1 : 0;
        EXPECT_EQ(ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 5, 0, &dmax, nullptr, nullptr, nullptr, nullptr), pairs);
        EXPECT_EQ(twinned(a), pairs);
        if (pairs) {
            EXPECT_NEAR(dmax, off, 1e-9);  // the measured deviation is the stray
        }
        unpair_all({a, b});
        ag_free(&a);
        ag_free(&b);
    }
}

// On a closed surface the (u, v) at the other side of the seam is taken
// when it lies nearer the curve; on a plane it stays.
TEST_F(SewingTest, ClosestParameterOnAParameterCurveAcrossTheSeam)
{
    const double a[2] = {1, 0}, b[2] = {1, 1}, O[3] = {0, 0, 0};
    AG_CURVE* side = topo_test::line(a, b, 2, 0, 1);  // u = 1, v up
    for (bool cylinder : {true, false}) {
        SCOPED_TRACE(cylinder);
        AG_SURFACE* srf = cylinder ? topo_test::cylinder() : topo_test::plane(O, X, Y);
        double uv[2] = {0, 0.5}, t = -1;
        EXPECT_EQ(ag_pcrv_closest_param(uv, srf, side, &t), 0);
        EXPECT_NEAR(t, 0.5, 1e-12);
        EXPECT_EQ(uv[0], cylinder ? 1.0 : 0.0);
        EXPECT_EQ(uv[1], 0.5);
        ag_free(&srf);
    }
    ag_free(&side);
}

// A spline curve of the given degree over [t0, t1] with evenly spaced
// inner knots.
AG_CURVE* spline_curve(int degree, const std::vector<std::vector<double>>& cps, double t0, double t1)
{
    const int dim = int(cps[0].size()), spans = int(cps.size()) - degree;
    std::vector<double> knots, pts;
    for (int i = 0; i < spans + 2 * degree - 1; ++i) {
        int k = std::min(std::max(i - degree + 1, 0), spans);
        knots.push_back(t0 + (t1 - t0) * k / spans);
    }
    for (const auto& p : cps)
        pts.insert(pts.end(), p.begin(), p.end());
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(degree, spans, knots.data(), 0, pts.data(), dim, 0, &err));
}

// The tedge's (u, v) curve replaced by a polyline through the given
// (fraction of the domain, (u, v)) points.
void replace_pedge(AG_TEDGE* te, const std::vector<std::vector<double>>& uv, const std::vector<double>& at)
{
    double d[2];
    ag_domain(te->pedge, d);
    std::vector<double> knots, pts;
    for (size_t i = 0; i < uv.size(); ++i) {
        knots.push_back(d[0] + at[i] * (d[1] - d[0]));
        pts.insert(pts.end(), uv[i].begin(), uv[i].end());
    }
    int err = 0;
    ag_free(&te->pedge);
    te->pedge = ag_crv_from_bs(ag_bs_build(1, int(uv.size()) - 1, knots.data(), 0, pts.data(), 2, 0, &err));
}

// Where the two piece tests part. A (u, v) curve that leaves its edge on a
// short span between the seven fixed points is caught span by span only;
// a single span of degree 8 bulging 1.5e-6 at its middle (under 1e-6 at
// its thirds) is caught at the fixed middle point only, when the spans are
// sampled at their thirds.
TEST_F(SewingTest, StraysBetweenTheSamplesOfEitherTest)
{
    const double bulge = 1.5e-6 / (70.0 / 256.0);  // the middle control point's offset
    std::vector<std::vector<double>> bulging;
    for (int i = 0; i <= 8; ++i)
        bulging.push_back({1.0 - i / 8.0, i == 4 ? 1.0 - bulge : 1.0});
    for (int mode : {0, 1})
        for (bool dip : {true, false}) {
            SCOPED_TRACE(mode);
            SCOPED_TRACE(dip);
            const double O[3] = {0, 0, 0}, Ob[3] = {0, -1, 0};
            AG_FACE* a = plane_face(O, X, Y);
            AG_FACE* b = plane_face(Ob, X, Y);
            AG_TEDGE* top = b->ob->te0->next->next;  // v = 1, u from 1 to 0
            if (dip) {                               // 1e-3 down at u = 0.95
                replace_pedge(top, {{1, 1}, {0.97, 1}, {0.95, 1 - 1e-3}, {0.93, 1}, {0, 1}}, {0, 0.03, 0.05, 0.07, 1});
            } else {
                double d[2];
                ag_domain(top->pedge, d);
                ag_free(&top->pedge);
                top->pedge = spline_curve(8, bulging, d[0], d[1]);
            }
            double dmax = 0.0;
            const int pairs = (mode == 1) != dip ? 1 : 0;
            EXPECT_EQ(
                ag_face_face_sew(a, b, 1e-6, 1e-6, mode, dip ? 5 : 2, 0, &dmax, nullptr, nullptr, nullptr, nullptr),
                pairs);
            EXPECT_EQ(twinned(a), pairs);
            if (pairs && !dip) {
                EXPECT_GT(dmax, 0.9e-6);  // the thirds' distance
                EXPECT_LT(dmax, 1e-6);
            }
            unpair_all({a, b});
            ag_free(&a);
            ag_free(&b);
        }
}

// An iso line whose (u, v) curve runs past its end and back within its one
// span: sampled over its own span it passes; over the spans of its 3D
// curve a sample falls past the end and the pair is refused. The fixed
// points map through the 3D curve and never see it.
TEST_F(SewingTest, IsoLineIsSampledOverItsEdgeSpans)
{
    for (int mode : {0, 1})
        for (int edge_spans : {1, 4}) {
            SCOPED_TRACE(mode);
            SCOPED_TRACE(edge_spans);
            const double O[3] = {0, 0, 0}, Ob[3] = {0, -1, 0};
            AG_FACE* a = plane_face(O, X, Y);
            AG_FACE* b = plane_face(Ob, X, Y);
            AG_TEDGE* bottom = a->ob->te0;  // v = 0, u from 0 to 1
            double pd[2], ed[2];
            ag_domain(bottom->pedge, pd);
            ag_domain(bottom->edge, ed);
            ag_free(&bottom->pedge);
            bottom->pedge = spline_curve(2, {{0, 0}, {1.2, 0}, {1, 0}}, pd[0], pd[1]);
            ASSERT_EQ(ag_pcrv_is_iso_v(bottom->pedge), 1);
            EXPECT_EQ(ag_pcrv_is_iso_u(bottom->pedge), 0);
            std::vector<std::vector<double>> line;
            for (int i = 0; i <= edge_spans; ++i)
                line.push_back({double(i) / edge_spans, 0, 0});
            ag_free(&bottom->edge);
            bottom->edge = spline_curve(1, line, ed[0], ed[1]);
            double dmax = 0.0;
            const int pairs = mode == 1 && edge_spans == 4 ? 0 : 1;
            EXPECT_EQ(ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 1, 0, &dmax, nullptr, nullptr, nullptr, nullptr), pairs);
            unpair_all({a, b});
            ag_free(&a);
            ag_free(&b);
        }
}

// Edges shorter than 1e-5 are left alone, though they meet within the
// tolerance; a little longer and they sew.
TEST_F(SewingTest, TinyEdgesAreNotSewn)
{
    for (int mode : {0, 1})
        for (double size : {5e-6, 1e-3}) {
            SCOPED_TRACE(mode);
            SCOPED_TRACE(size);
            const double O[3] = {0, 0, 0}, Ob[3] = {0, -size, 0}, a_[3] = {size, 0, 0}, b_[3] = {0, size, 0};
            AG_FACE* a = plane_face(O, a_, b_);
            AG_FACE* b = plane_face(Ob, a_, b_);
            const int pairs = size < 1e-5 ? 0 : 1;
            EXPECT_EQ(ag_face_face_sew(a, b, 1e-7, 1e-7, mode, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
                      pairs);
            unpair_all({a, b});
            ag_free(&a);
            ag_free(&b);
        }
}

// Two cylinders stacked: the bottom circle of one and the top circle of the
// other are closed tedges that sew when the faces agree in orientation. With
// one face turned the circles must run the same way, but they do not: their
// ends still meet, and only the order of the feet tells. Likewise when one
// tedge runs against its 3D curve.
TEST_F(SewingTest, ClosedTedgesSewOnlyWhenTheFeetKeepTheirOrder)
{
    for (int mode : {0, 1})
        for (int flip : {0, 1})
            for (int turned : {0, 1}) {
                SCOPED_TRACE(mode);
                SCOPED_TRACE(flip);
                SCOPED_TRACE(turned);
                AG_FACE* a = face_on(topo_test::cylinder());
                if (turned) {  // a's bottom runs against its 3D curve
                    ag_crv_reverse(static_cast<AG_CURVE*>(a->ob->te0->edge));
                    a->ob->te0->revedge = 1;
                }
                AG_SURFACE* below = topo_test::cylinder();
                const double down[3] = {0, 0, -1};
                ag_translate(below, down);
                AG_FACE* b = face_on(below);
                b->flipnorm = flip;
                double dmax = 0.0;
                const int pairs = flip ? 0 : 1;
                EXPECT_EQ(ag_face_face_sew(a, b, 1e-6, 1e-6, mode, 5, 0, &dmax, nullptr, nullptr, nullptr, nullptr),
                          pairs);
                EXPECT_EQ(a->ob->te0->twin != nullptr, pairs == 1);
                if (pairs) {
                    EXPECT_LT(dmax, 1e-9);
                    EXPECT_EQ(ag_check(a), 0);
                }
                // The seam sides stay paired with each other; only the circles
                // are taken apart again.
                AG_TEDGE *ta = a->ob->te0, *tb = b->ob->te0->next->next;
                if (ta->twin == tb) {
                    AG_TEDGE* bare = ta->edge ? tb : ta;
                    bare->edge = ag_crv_copy(static_cast<AG_CURVE*>(bare->twin->edge), nullptr);
                    ta->twin = tb->twin = nullptr;
                }
                ag_free(&a);
                ag_free(&b);
            }
}

// A face whose normal points into the box fits only flipped.
TEST_P(SewingModeTest, SixLooseFacesSewIntoAClosedShell)
{
    const int mode = GetParam();
    const double d[3] = {0, 0, 0};
    std::vector<Side> sides = cube_sides(d);
    std::swap(sides[3].a, sides[3].b);
    AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 0, nullptr);
    int pairs = 0;
    std::vector<AG_FACE*> faces;
    for (const Side& s : sides) {
        AG_FACE* f = plane_face(s.o, s.a, s.b);
        faces.push_back(f);
        int r = ag_shell_add_face_oriented(shell, f, 1e-6, 1e-6, mode, 10, nullptr);
        EXPECT_NE(r, 0);
        if (r > 0)
            pairs += r;
    }
    EXPECT_EQ(pairs, 12);
    EXPECT_EQ(faces[3]->flipnorm, 1) << "the inward face was turned";
    for (int i = 0; i < 6; ++i) {
        if (i != 3) {
            EXPECT_EQ(faces[i]->flipnorm, 0);
        }
    }
    EXPECT_EQ(ag_shell_count_free_te(shell, 0), 0);
    EXPECT_EQ(shell->outer, 1);
    EXPECT_EQ(ag_check(shell), 0);
    // Every corner is one point for all its curves.
    for (AG_FACE* f : faces) {
        AG_TEDGE* te = f->ob->te0;
        do {
            double P[3], Q[3];
            topo_test::point_at(te, true, P);
            topo_test::point_at(te->next, false, Q);
            EXPECT_EQ(ag_v_dist(P, Q, 3), 0.0);
            te = te->next;
        } while (te != f->ob->te0);
    }
    ag_free(&shell);
}

// A box whose corners binary fractions do not hold exactly (corner
// (0.2, -0.3, 0.1), sides 1.5, 1.0 and 0.7), along the axes and turned so
// that each face rounds its corners differently (they differ by 2e-16):
// the shell, assembled face by face or grown from the loose surfaces, has
// every corner one point for all its curves and passes its own check,
// which closes a loop at a tolerance of 0.
TEST_P(SewingModeTest, BoxAtInexactCoordinatesSewsIntoAShellThatPassesItsCheck)
{
    const int mode = GetParam();
    const double c = std::cos(0.5), s = std::sin(0.5);
    struct Box {
        const char* name;
        double x[3], y[3], z[3];
    };
    const Box boxes[] = {{"along the axes", {1.5, 0, 0}, {0, 1.0, 0}, {0, 0, 0.7}},
                         {"turned", {1.5 * c, 1.5 * s, 0}, {-0.8 * s, 0.8 * c, 0.6}, {0.42 * s, -0.42 * c, 0.56}}};
    const double o[3] = {0.2, -0.3, 0.1};
    for (const Box& box : boxes) {
        const double* corner[6] = {nullptr, nullptr, box.z, box.y, nullptr, box.x};
        const double* dirs[6][2] = {{box.y, box.x}, {box.x, box.z}, {box.x, box.y},
                                    {box.z, box.x}, {box.z, box.y}, {box.y, box.z}};
        auto planes = [&] {
            std::vector<void*> objs;
            for (int i = 0; i < 6; ++i) {
                double p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = o[k] + (corner[i] ? corner[i][k] : 0.0);
                objs.push_back(topo_test::plane(p, dirs[i][0], dirs[i][1]));
            }
            return objs;
        };
        for (int grow = 0; grow < 2; ++grow) {
            SCOPED_TRACE(testing::Message() << box.name << (grow ? ", grown" : ", face by face"));
            std::vector<void*> objs = planes();
            AG_SHELL* shell = nullptr;
            if (grow) {
                int n = 6, cancelled = 0;
                std::vector<AG_SHELL*> shells(n, nullptr);
                std::vector<int> grew(n, -1), shell_of(n, -2), flipped(n, -1);
                EXPECT_EQ(ag_shells_from_objs(n, objs.data(), 0, 1e-6, 1e-6, mode, 10, 0, shells.data(), grew.data(),
                                              shell_of.data(), flipped.data(), &cancelled, nullptr),
                          1);
                shell = shells[0];
            } else {
                shell = ag_shell_new(nullptr, nullptr, nullptr, 0, nullptr);
                for (void* srf : objs)
                    EXPECT_NE(ag_shell_add_face_oriented(shell, face_on(static_cast<AG_SURFACE*>(srf)), 1e-6, 1e-6,
                                                         mode, 10, nullptr),
                              0);
            }
            ASSERT_NE(shell, nullptr);
            EXPECT_EQ(face_count(shell->face0), 6);
            EXPECT_EQ(ag_shell_count_free_te(shell, 0), 0);
            EXPECT_EQ(ag_check(shell), 0);
            double gap = 0;
            AG_FACE* f = shell->face0;
            do {
                AG_TEDGE* te = f->ob->te0;
                do {
                    double P[3], Q[3];
                    topo_test::point_at(te, true, P);
                    topo_test::point_at(te->next, false, Q);
                    gap = std::max(gap, ag_v_dist(P, Q, 3));
                    te = te->next;
                } while (te != f->ob->te0);
                f = f->next;
            } while (f != shell->face0);
            EXPECT_EQ(gap, 0.0) << "every corner one point";
            ag_free(&shell);
        }
    }
}

TEST_F(SewingTest, ShellsMergeOnlyWhereTheyAreOpen)
{
    const double d[3] = {0, 0, 0};
    std::vector<Side> sides = cube_sides(d);
    // Bottom, front and left; top, back and right: two open corners.
    const int members[2][3] = {{0, 1, 4}, {2, 3, 5}};
    AG_SHELL* half[2];
    for (int h = 0; h < 2; ++h) {
        half[h] = ag_shell_new(nullptr, nullptr, nullptr, 0, nullptr);
        for (int i = 0; i < 3; ++i) {
            const Side& s = sides[members[h][i]];
            ag_shell_add_face_oriented(half[h], plane_face(s.o, s.a, s.b), 1e-6, 1e-6, 0, 10, nullptr);
        }
    }
    ASSERT_EQ(face_count(half[0]->face0), 3);
    EXPECT_EQ(half[0]->outer, 0);
    EXPECT_GT(ag_shell_merge(half[0], half[1], 1e-6, nullptr), 0);
    EXPECT_EQ(half[1]->face0, nullptr);
    EXPECT_EQ(face_count(half[0]->face0), 6);
    EXPECT_EQ(half[0]->outer, 1);
    EXPECT_EQ(ag_check(half[0]), 0);

    // Two closed shells have nothing left to sew.
    AG_SHELL* other = topo_test::cube_shell();
    EXPECT_EQ(ag_shell_merge(half[0], other, 1e-6, nullptr), 0);
    EXPECT_EQ(face_count(other->face0), 6);
    ag_free(&other);
    ag_free(&half[0]);
    ag_free(&half[1]);
}

TEST_F(SewingTest, PartitionCountsShellsAndRefusesOtherObjects)
{
    std::vector<void*> objs;
    const double d0[3] = {0, 0, 0}, d1[3] = {5, 0, 0};
    for (const double* d : {d0, d1})
        for (const Side& s : cube_sides(d))
            objs.push_back(topo_test::plane(s.o, s.a, s.b));
    // One of the second cube's sides as a face turned inward.
    AG_FACE* inward = face_on(static_cast<AG_SURFACE*>(objs[9]));
    inward->flipnorm = 1;
    objs[9] = inward;
    std::vector<int> flipped(objs.size(), -1), shell_of(objs.size(), -1);
    EXPECT_EQ(ag_shells_partition(int(objs.size()), objs.data(), 1e-6, 0, 0.1, flipped.data(), shell_of.data()), 2);
    for (size_t i = 0; i < objs.size(); ++i)
        EXPECT_EQ(shell_of[i], i < 6 ? 1 : 2) << i;
    EXPECT_EQ(flipped[9], 1);
    EXPECT_EQ(inward->flipnorm, 1) << "the caller's face is left as it was";
    EXPECT_EQ(twinned(inward), 0);

    // A curve in the list is refused, and nothing is sewn.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    AG_CURVE* crv = topo_test::line(a, b, 3, 0, 1);
    void* bad[3] = {objs[0], crv, objs[1]};
    int f3[3], s3[3];
    EXPECT_EQ(ag_shells_partition(3, bad, 1e-6, 0, 0.1, f3, s3), -1);
    void* lone[1] = {objs[0]};
    EXPECT_EQ(ag_shells_partition(1, lone, 1e-6, 0, 0.1, f3, s3), 1);
    EXPECT_EQ(s3[0], 1);
    ag_free(&crv);
    for (void* ob : objs)
        ag_free(&ob);
}

int g_cancel_after = -1;
int cancel_after(void*) { return g_cancel_after >= 0 && g_cancel_after-- == 0; }

// Shells grown from two boxes' sides (one turned inward) and a curve,
// taking the first face that fits or the best one.
TEST_P(SewingModeTest, ShellsGrowFromObjectsInSweeps)
{
    const int mode = GetParam();
    for (int best = 0; best < 2; ++best) {
        std::vector<void*> objs;
        const double d0[3] = {0, 0, 0}, d1[3] = {5, 0, 0};
        for (const double* d : {d1, d0}) {
            std::vector<Side> sides = cube_sides(d);
            std::swap(sides[4].a, sides[4].b);
            for (const Side& s : sides)
                objs.push_back(topo_test::plane(s.o, s.a, s.b));
        }
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        AG_CURVE* crv = topo_test::line(a, b, 3, 0, 1);
        objs.insert(objs.begin() + 3, crv);
        int n = int(objs.size());
        std::vector<AG_SHELL*> shells(n, nullptr);
        std::vector<int> grew(n, -1), shell_of(n, -2), flipped(n, -1);
        int cancelled = 0;
        EXPECT_EQ(ag_shells_from_objs(n, objs.data(), best, 1e-6, 1e-6, mode, 10, 0, shells.data(), grew.data(),
                                      shell_of.data(), flipped.data(), &cancelled, nullptr),
                  1);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(grew[0], 2);
        EXPECT_EQ(grew[1], 2);
        EXPECT_EQ(shells[2], nullptr) << "all placed after two shells";
        for (int i = 0; i < n; ++i) {
            int expect = i == 3 ? -1 : i < 7 ? 0 : 1;
            EXPECT_EQ(shell_of[i], expect) << i << " best " << best;
            EXPECT_EQ(flipped[i], i == 5 || i == 11 ? 1 : 0) << i << " best " << best;
        }
        for (int s = 0; s < 2; ++s) {
            ASSERT_NE(shells[s], nullptr);
            EXPECT_EQ(face_count(shells[s]->face0), 6);
            EXPECT_EQ(shells[s]->outer, 1);
            EXPECT_EQ(ag_check(shells[s]), 0);
            ag_free(&shells[s]);
        }
        ag_free(&crv);
    }
}

TEST_F(SewingTest, ShellGrowthStopsWhenCancelled)
{
    std::vector<void*> objs;
    const double d[3] = {0, 0, 0};
    for (const Side& s : cube_sides(d))
        objs.push_back(topo_test::plane(s.o, s.a, s.b));
    std::vector<AG_SHELL*> shells(6, nullptr);
    std::vector<int> grew(6), shell_of(6), flipped(6);
    int cancelled = 0;
    AG_SEW_HOOKS hooks = {cancel_after, nullptr, nullptr, nullptr, nullptr, nullptr};
    g_cancel_after = 2;
    EXPECT_EQ(ag_shells_from_objs(6, objs.data(), 0, 1e-6, 1e-6, 0, 10, 0, shells.data(), grew.data(), shell_of.data(),
                                  flipped.data(), &cancelled, &hooks),
              1);
    EXPECT_EQ(cancelled, 1);
    ASSERT_NE(shells[0], nullptr);
    EXPECT_EQ(face_count(shells[0]->face0), 3) << "faces placed before the stop stay placed";
    EXPECT_EQ(shell_of[3], -1);
    ag_free(&shells[0]);
    for (int i = 3; i < 6; ++i)
        ag_free(&objs[i]);
}

// A fan of wedges round the origin, each sharing an edge with the next.
std::vector<AG_FACE*> wedge_fan(int n, double total_angle)
{
    std::vector<AG_FACE*> faces;
    const double O[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        double t0 = total_angle * i / n, t1 = total_angle * (i + 1) / n;
        double a[3] = {std::cos(t0), std::sin(t0), 0}, b[3] = {std::cos(t1), std::sin(t1), 0};
        faces.push_back(plane_face(O, a, b));
    }
    for (int i = 0; i + 1 < n; ++i) {
        AG_TEDGE* u_min = faces[i]->ob->te0->prev;  // runs back to the origin along b
        AG_TEDGE* v_min = faces[i + 1]->ob->te0;    // runs out from the origin along a
        topo_test::make_twins(v_min, u_min);
    }
    return faces;
}

void free_fan(std::vector<AG_FACE*>& faces)
{
    for (size_t i = 0; i + 1 < faces.size(); ++i) {
        AG_TEDGE* u_min = faces[i]->ob->te0->prev;
        u_min->edge = ag_crv_copy(static_cast<AG_CURVE*>(u_min->twin->edge), nullptr);
        u_min->twin->twin = nullptr;
        u_min->twin = nullptr;
    }
    for (AG_FACE* f : faces)
        ag_free(&f);
}

TEST_F(SewingTest, VertexMergeMovesTheFanToOnePoint)
{
    // All edges alike: the mean of the four ends; the free edge of the last
    // wedge without tolerance: exactly its end.
    struct {
        double free_tol, z;
    } cases[] = {{1e-4, 3e-5 / 4}, {0.0, 0.0}};
    for (auto c : cases) {
        std::vector<AG_FACE*> fan = wedge_fan(3, 1.5);
        for (AG_FACE* f : fan) {
            AG_TEDGE* te = f->ob->te0;
            do {
                te->e_tol = 1e-4;
                te = te->next;
            } while (te != f->ob->te0);
        }
        fan[2]->ob->te0->prev->e_tol = c.free_tol;
        // The shared edge out of the origin of the middle wedge starts a
        // little off.
        AG_CURVE* crv = static_cast<AG_CURVE*>(fan[1]->ob->te0->edge);
        crv->bs0->node0->Pw[2] = 3e-5;
        ag_box_invalidate(crv);
        // Three wedges: four edges meet at the origin.
        EXPECT_EQ(ag_te_vertex_merge(fan[0]->ob->te0, 0), 4);
        double V[3], P[3];
        topo_test::point_at(fan[0]->ob->te0, false, V);
        EXPECT_NEAR(V[2], c.z, 1e-12);
        for (AG_FACE* f : fan) {
            topo_test::point_at(f->ob->te0, false, P);
            EXPECT_EQ(ag_v_dist(P, V, 3), 0.0);
            topo_test::point_at(f->ob->te0->prev, true, P);
            EXPECT_EQ(ag_v_dist(P, V, 3), 0.0);
        }
        free_fan(fan);
    }
}

TEST_F(SewingTest, VertexMergeRefusesAFanOfMoreThan64)
{
    std::vector<AG_FACE*> fan = wedge_fan(70, 5.0);
    AG_CURVE* crv = static_cast<AG_CURVE*>(fan[10]->ob->te0->edge);
    crv->bs0->node0->Pw[2] = 1e-7;
    EXPECT_EQ(ag_te_vertex_merge(fan[0]->ob->te0, 0), -1);
    EXPECT_EQ(crv->bs0->node0->Pw[2], 1e-7) << "nothing changed";
    free_fan(fan);
}

}  // namespace
