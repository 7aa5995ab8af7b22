// Linking the ends of cuts across a face: lone ends take the boundary
// tedges around their vertex, ends meeting inside the face are paired by
// angle (ties by curvature), a seam vertex is linked per side and a pole
// per point of the split singular boundary.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_cut_link.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using CutLink = KernelTest;

// A face on srf bounded by the (u, v) polygon, one tedge per side. The 3D
// curves only have to exist (linking reads their domains), so each is the
// straight line over its side; sides listed as singular get none.
struct Face {
    AG_FACE* face;
    std::vector<AG_TEDGE*> te;
};

Face polygon_face(AG_SURFACE* srf, const std::vector<double>& uv, const std::vector<int>& singular = {},
                  int flipnorm = 0)
{
    Face f{};
    size_t n = uv.size() / 2;
    AG_TEDGE* last = nullptr;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        const double a[3] = {uv[2 * i], uv[2 * i + 1], 0}, b[3] = {uv[2 * j], uv[2 * j + 1], 0};
        bool sing = std::find(singular.begin(), singular.end(), int(i)) != singular.end();
        AG_CURVE* edge = sing ? nullptr : topo_test::line(a, b, 3, 0, 1);
        last = ag_te_new(nullptr, last, nullptr, edge, 0.0, 0, -1, 1, topo_test::line(a, b, 2, 0, 1), 0.0, nullptr);
        f.te.push_back(last);
    }
    AG_BOUNDARY* bnd = ag_bnd_new(nullptr, nullptr, nullptr, 0, f.te[0]);
    f.face = ag_face_new(nullptr, nullptr, nullptr, srf, flipnorm, 0, bnd);
    return f;
}

AG_TEDGE* cut_te(AG_CURVE* pedge)
{
    return ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 1, pedge, 0, nullptr);
}

AG_CURVE* seg(double u0, double v0, double u1, double v1)
{
    const double a[2] = {u0, v0}, b[2] = {u1, v1};
    return topo_test::line(a, b, 2, 0, 1);
}

// A quadratic from p0 through the control point p1 to p2.
AG_CURVE* bend(const std::vector<double>& cps)
{
    const double k[4] = {0, 0, 1, 1};
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(2, 1, k, 0, cps.data(), 2, 0, &err));
}

// One cut of one tedge from vertex v0 to v1, with the boundary tedges met.
AG_CUT* add_cut(AG_FACE_CUTS* fc, AG_CURVE* pedge, int v0, int v1, AG_TEDGE* ote0 = nullptr, double t0 = 0,
                AG_TEDGE* ote1 = nullptr, double t1 = 0)
{
    AG_TEDL* d = ag_tedl_new(nullptr, cut_te(pedge));
    d->V_id0 = v0;
    d->V_id1 = v1;
    d->ote0 = ote0;
    d->t0 = t0;
    d->ote1 = ote1;
    d->t1 = t1;
    AG_CUT* c = ag_cut_node_new(fc->cuts, d, d);
    if (!fc->cuts)
        fc->cuts = c;
    return c;
}

AG_FACE_CUTS* face_cuts(AG_FACE* face)
{
    auto* fc = static_cast<AG_FACE_CUTS*>(ag_alloc(sizeof(AG_FACE_CUTS)));
    *fc = AG_FACE_CUTS{nullptr, face, nullptr};
    return fc;
}

int ring_count(AG_CUT* c)
{
    int n = 0;
    for (AG_CUT* p = c; p; p = p->next == c ? nullptr : p->next)
        ++n;
    return n;
}

void release(AG_FACE_CUTS* fc, Face& f)
{
    ag_cut_list_free(&fc, 1);
    ag_free(&f.face);
}

TEST(CutLinkSectors, DirectionsBetween)
{
    // The sector runs counter-clockwise from b to -a.
    const double E[2] = {1, 0}, N[2] = {0, 1}, W[2] = {-1, 0}, S[2] = {0, -1}, NE[2] = {1, 1}, SW[2] = {-1, -1},
                 SE[2] = {1, -1};
    struct Case {
        const double *a, *b, *c;
        int sense, expect;
    } cases[] = {
        {S, E, NE, 0, 1},  // E round to N: the quarter holds NE
        {S, E, W, 0, 0},   //   but not W
        {S, E, SW, 1, 1},  // sense: -SW = NE is tested
        {S, E, N, 0, 2},   // on -a
        {S, E, E, 0, 3},   // on b
        {N, E, W, 0, 1},   // E round to S, three quarters: W inside
        {N, E, SE, 0, 0},  //   SE outside
    };
    for (const Case& k : cases)
        EXPECT_EQ(ag_dirs_between(k.a, nullptr, k.b, nullptr, nullptr, k.c, nullptr, k.sense, 2), k.expect)
            << "a " << k.a[0] << "," << k.a[1] << " c " << k.c[0] << "," << k.c[1];
    EXPECT_EQ(ag_dirs_between(S, nullptr, E, nullptr, nullptr, N, nullptr, 0, 4), -4);
}

TEST(CutLinkSectors, EqualDirectionsByCurvature)
{
    // b and c both leave along E; c bends left (towards N) more than b,
    // so c lies counter-clockwise of b, inside the sector up to N.
    const double S[3] = {0, -1, 0}, E[3] = {1, 0, 0}, Kb[3] = {0, 1, 0}, Kc[3] = {0, 3, 0}, K0[3] = {0, 0, 0};
    EXPECT_EQ(ag_dirs_between(S, K0, E, Kb, nullptr, E, Kc, 0, 3), 1);
    const double Kright[3] = {0, -3, 0};
    EXPECT_EQ(ag_dirs_between(S, K0, E, Kb, nullptr, E, Kright, 0, 3), 0);
    EXPECT_EQ(ag_dirs_between(S, K0, E, Kb, nullptr, E, Kb, 0, 3), 3);
}

// The unit square split at the cut's ends (0.5, 0) and (0.5, 1).
const std::vector<double> kSplitSquare = {0, 0, 0.5, 0, 1, 0, 1, 1, 0.5, 1, 0, 1};

TEST_F(CutLink, CutAcrossTakesTheBoundaryAroundItsEnds)
{
    // Either tedge met at a vertex names the same pair around it.
    struct Case {
        int start_te;
        double t0;
        int end_te;
        double t1;
    } cases[] = {{0, 1.0, 3, 1.0}, {1, 0.0, 4, 0.0}};
    for (const Case& k : cases) {
        Face f = polygon_face(uv_test::plane_srf(0, 1), kSplitSquare);
        AG_FACE_CUTS* fc = face_cuts(f.face);
        AG_CUT* c = add_cut(fc, seg(0.5, 0, 0.5, 1), 1, 2, f.te[k.start_te], k.t0, f.te[k.end_te], k.t1);
        int count = 0, err = 0;
        EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(c->tedl0->ote0, f.te[0]);  // arrives along the bottom's left half
        EXPECT_EQ(c->tedl1->ote1, f.te[4]);  // leaves along the top's left half
        release(fc, f);
    }
}

TEST_F(CutLink, LoneEndWithoutBoundaryFailsUnlessCounted)
{
    Face f = polygon_face(uv_test::plane_srf(0, 1), kSplitSquare);
    AG_FACE_CUTS* fc = face_cuts(f.face);
    add_cut(fc, seg(0.2, 0.2, 0.4, 0.4), 1, 2);
    int count = 0, err = 0;
    EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), -1);
    EXPECT_EQ(err, 7732);
    count = 1;
    err = 0;
    EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
    EXPECT_EQ(count, 2);
    release(fc, f);
}

// A cut end on a boundary tedge whose curve has no domain: whether the end
// lies at that tedge's start (beside the tedge before) cannot be told.
TEST_F(CutLink, EndOnATedgeWithoutDomainFails)
{
    Face f = polygon_face(uv_test::plane_srf(0, 1), kSplitSquare);
    AG_FACE_CUTS* fc = face_cuts(f.face);
    AG_CUT* c = add_cut(fc, seg(0.5, 0, 0.5, 1), 1, 2, f.te[1], 0.0, f.te[4], 0.0);
    int err = 0;
    EXPECT_EQ(ag_end_is_te(c, 1, 0, f.te[0], 0, &err), 1);  // at f.te[1]'s start
    EXPECT_EQ(err, 0);
    auto* edge = static_cast<AG_CURVE*>(f.te[1]->edge);
    const int nbs = edge->nbs;
    edge->nbs = 0;
    EXPECT_EQ(ag_end_is_te(c, 1, 0, f.te[0], 0, &err), 0);
    EXPECT_EQ(err, 7793);
    edge->nbs = nbs;
    release(fc, f);
}

TEST_F(CutLink, InteriorVertexPairsEachArrivalWithTheLeftmostDeparture)
{
    // At (0.5, 0.5): W arrives heading east, E arrives heading west, N and
    // S leave. Arriving from the west the sharpest left turn is north;
    // from the east it is south. The order the cuts come in must not
    // matter.
    std::vector<int> order = {0, 1, 2, 3};
    int runs = 0;
    do {
        Face f = polygon_face(uv_test::plane_srf(0, 1), {0, 0, 1, 0, 1, 1, 0, 1});
        AG_FACE_CUTS* fc = face_cuts(f.face);
        AG_CUT* made[4] = {};
        for (int i : order) {
            switch (i) {
            case 0:
                made[0] = add_cut(fc, seg(0.1, 0.5, 0.5, 0.5), 10, 5);
                break;  // from W
            case 1:
                made[1] = add_cut(fc, seg(0.9, 0.5, 0.5, 0.5), 11, 5);
                break;  // from E
            case 2:
                made[2] = add_cut(fc, seg(0.5, 0.5, 0.5, 0.9), 5, 12);
                break;  // to N
            case 3:
                made[3] = add_cut(fc, seg(0.5, 0.5, 0.5, 0.1), 5, 13);
                break;  // to S
            }
        }
        AG_TEDGE* teW = made[0]->tedl1->te;
        AG_TEDGE* teE = made[1]->tedl1->te;
        AG_TEDGE* teN = made[2]->tedl0->te;
        AG_TEDGE* teS = made[3]->tedl0->te;
        int count = 1, err = 0;
        ASSERT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
        EXPECT_EQ(count, 4);  // the four outer ends, lone and without boundary
        EXPECT_EQ(teW->next, teN);
        EXPECT_EQ(teN->prev, teW);
        EXPECT_EQ(teE->next, teS);
        EXPECT_EQ(teS->prev, teE);
        EXPECT_EQ(ring_count(fc->cuts), 2);  // two merged cuts remain
        for (AG_CUT *c = fc->cuts, *e = c; c; c = c->next == e ? nullptr : c->next) {
            EXPECT_NE(c->tedl0->V_id0, 5);
            EXPECT_NE(c->tedl1->V_id1, 5);
        }
        release(fc, f);
        ++runs;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 24);
}

TEST_F(CutLink, EndsThatCannotPairFail)
{
    // Three cuts arrive at one interior vertex and none leaves: no
    // finishing end has a start to join.
    Face f = polygon_face(uv_test::plane_srf(0, 1), {0, 0, 1, 0, 1, 1, 0, 1});
    AG_FACE_CUTS* fc = face_cuts(f.face);
    add_cut(fc, seg(0.1, 0.5, 0.5, 0.5), 10, 5);
    add_cut(fc, seg(0.9, 0.5, 0.5, 0.5), 11, 5);
    add_cut(fc, seg(0.5, 0.9, 0.5, 0.5), 12, 5);
    int count = 1, err = 0;
    EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), -1);
    EXPECT_EQ(err, 7732);
    EXPECT_EQ(ring_count(fc->cuts), 3);  // nothing joined
    release(fc, f);
}

TEST_F(CutLink, CutThroughOneVertexTwiceIsClosed)
{
    Face f = polygon_face(uv_test::plane_srf(0, 1), {0, 0, 1, 0, 1, 1, 0, 1});
    AG_FACE_CUTS* fc = face_cuts(f.face);
    // A loop from (0.5, 0.5) out and back, as one cut of two tedges.
    AG_CUT* c = add_cut(fc, seg(0.5, 0.5, 0.7, 0.7), 3, 4);
    AG_TEDL* back = ag_tedl_new(nullptr, cut_te(seg(0.7, 0.7, 0.5, 0.5)));
    back->V_id0 = 4;
    back->V_id1 = 3;
    c->tedl0->next = back;
    back->prev = c->tedl0;
    c->tedl0->te->next = back->te;
    back->te->prev = c->tedl0->te;
    c->tedl1 = back;
    int count = 0, err = 0;
    EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
    EXPECT_EQ(back->te->next, c->tedl0->te);
    EXPECT_EQ(c->tedl0->te->prev, back->te);
    EXPECT_EQ(ring_count(fc->cuts), 1);
    release(fc, f);
}

TEST_F(CutLink, EqualDirectionsAtABoundaryVertexOrderedByCurvature)
{
    // At (0.5, 0) on the bottom edge one cut leaves straight up and another
    // arrives along the same tangent, bending towards +u (clockwise of the
    // straight one). The leaving cut comes first after the bottom's left
    // half and takes it; the arriving one takes the right half. The
    // order the cuts come in does not matter.
    for (int first = 0; first < 2; ++first) {
        Face f = polygon_face(uv_test::plane_srf(0, 1), {0, 0, 0.5, 0, 1, 0, 1, 1, 0, 1});
        AG_FACE_CUTS* fc = face_cuts(f.face);
        AG_CUT *up = nullptr, *in = nullptr;
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == (first == 0))
                up = add_cut(fc, seg(0.5, 0, 0.5, 0.6), 1, 20, f.te[0], 1.0);
            else
                in = add_cut(fc, bend({0.9, 0.5, 0.5, 0.3, 0.5, 0}), 21, 1, nullptr, 0, f.te[1], 0.0);
        }
        int count = 1, err = 0;
        EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(up->tedl0->ote0, f.te[0]);
        EXPECT_EQ(in->tedl1->ote1, f.te[1]);
        EXPECT_EQ(ring_count(fc->cuts), 2);
        release(fc, f);
    }
}

TEST_F(CutLink, SeamVertexLinksEachSideApart)
{
    // The cylinder's (u, v) square split at (0, 0.5) and (1, 0.5), one
    // point of the seam: a cut arrives there on the high-u side, another
    // leaves on the low-u side. Linked as one vertex, the arrival would
    // take the low side's tedge.
    Face f = polygon_face(topo_test::cylinder(), {0, 0, 1, 0, 1, 0.5, 1, 1, 0, 1, 0, 0.5});
    AG_FACE_CUTS* fc = face_cuts(f.face);
    AG_CUT* in = add_cut(fc, seg(0.6, 0.5, 1, 0.5), 30, 7, nullptr, 0, f.te[1], 1.0);
    AG_CUT* out = add_cut(fc, seg(0, 0.5, 0.4, 0.5), 7, 31, f.te[4], 1.0);
    int count = 1, err = 0;
    EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(in->tedl1->ote1, f.te[2]);   // up the high side
    EXPECT_EQ(out->tedl0->ote0, f.te[4]);  // down the low side to the seam point
    EXPECT_EQ(ring_count(fc->cuts), 2);
    release(fc, f);
}

TEST_F(CutLink, PoleEndsGroupedByTheirPointOnTheSingularSide)
{
    // The collapsed side v = vmin (no 3D curve) of a sphere (its south
    // pole) and of a cone (its apex), split at a quarter and three
    // quarters of u. Four ends meet the point at the first split, leaving
    // at 150 degrees (start), 120 (finish), 60 (start) and 30 (finish); one
    // more leaves at the second. Clockwise from the boundary before the
    // point: the first start takes it, the middle finish joins the start
    // after it, the last finish takes the boundary after; the lone end
    // takes the split tedge before its own point.
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
    int code = 0;
    for (AG_SURFACE* srf : {topo_test::sphere(), ag_srf_cone(O, Z, 0.0, 1.0, &code)}) {
        double U[2], V[2];
        ASSERT_EQ(ag_srf_domain(srf, U, V), 0);
        // Domain coordinates of (s, t) in [0, 1]^2, an orientation-keeping
        // scaling: the order of directions at a point stays.
        auto uv = [&](double s_, double t_) {
            return std::vector<double>{U[0] + s_ * (U[1] - U[0]), V[0] + t_ * (V[1] - V[0])};
        };
        auto seg_st = [&](double s0, double t0, double s1, double t1) {
            std::vector<double> a = uv(s0, t0), b = uv(s1, t1);
            return seg(a[0], a[1], b[0], b[1]);
        };
        std::vector<double> poly;
        for (double c : {0.0, 0.0, 0.25, 0.0, 0.75, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0})
            poly.push_back(c);
        for (size_t i = 0; i < poly.size(); i += 2) {
            std::vector<double> m = uv(poly[i], poly[i + 1]);
            poly[i] = m[0];
            poly[i + 1] = m[1];
        }
        Face f = polygon_face(srf, poly, {0, 1, 2});
        AG_FACE_CUTS* fc = face_cuts(f.face);
        AG_TEDGE *d0 = f.te[0], *d1 = f.te[1];
        auto at = [](double deg) {
            return std::vector<double>{0.25 + 0.2 * std::cos(deg * M_PI / 180), 0.2 * std::sin(deg * M_PI / 180)};
        };
        std::vector<double> p150 = at(150), p120 = at(120), p60 = at(60), p30 = at(30);
        AG_CUT* a = add_cut(fc, seg_st(0.25, 0, p150[0], p150[1]), 9, 40, d0, 1.0);
        AG_CUT* b = add_cut(fc, seg_st(p120[0], p120[1], 0.25, 0), 41, 9, nullptr, 0, d1, 0.0);
        AG_CUT* c = add_cut(fc, seg_st(0.25, 0, p60[0], p60[1]), 9, 42, d1, 0.0);
        AG_CUT* d = add_cut(fc, seg_st(p30[0], p30[1], 0.25, 0), 43, 9, nullptr, 0, d0, 1.0);
        AG_CUT* lone = add_cut(fc, seg_st(0.75, 0, 0.75, 0.5), 9, 44, d1, 1.0);
        AG_TEDGE* te_b = b->tedl1->te;
        AG_TEDGE* te_c = c->tedl0->te;
        int count = 1, err = 0;
        EXPECT_EQ(ag_cut_link_vertices(fc, &count, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(a->tedl0->ote0, d0);
        EXPECT_EQ(d->tedl1->ote1, d1);
        EXPECT_EQ(te_b->next, te_c);
        EXPECT_EQ(lone->tedl0->ote0, d1);
        EXPECT_EQ(ring_count(fc->cuts), 4);  // b and c merged
        EXPECT_EQ(count, 5);                 // the far ends, alone inside the face
        release(fc, f);
    }
}

}  // namespace
