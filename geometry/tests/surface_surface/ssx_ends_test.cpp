// Tracer aids: where a curve starts at a point pair (inside, on a domain
// edge it leaves or enters, nowhere where the surfaces touch), the nearest
// start of a ring, the classes of segment ends, an end's points on its span
// edge, and a point pair refined onto both surfaces.
#include <cmath>

#include "geometry/ag_ssx_ends.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using SsxEnds = KernelTest;

// Corner and unit side vectors for the planes below. The cases show that topo_test::plane(o, a, b)
// has its point (u, v) at o + u * a + v * b with u and v from 0 to 1, so expected (u, v) pairs can
// be worked out by hand.
const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};

// A point record with its own buffers.
struct Pt {
    // Members are initialised in this order, so uv already holds the parameters when the
    // constructor body hands it and the other buffers to ag_ssx_rec_set.
    double uv[2], P[3], Su[3], Sv[3], N[3];
    AG_SSX_REC rec;
    Pt(AG_SURFACE* srf, double u, double v) : uv{u, v}, P{}, Su{}, Sv{}, N{}, rec{}
    {
        ag_ssx_rec_set(srf, uv, P, Su, Sv, N, nullptr, nullptr, &rec);
    }
};

// The span search leaves its result in srf->node. The node belongs to the surface, so it must not
// be used once the surface is freed; a later search on the same surface moves srf->node but not a
// pointer already returned.
AG_SNODE* span_of(AG_SURFACE* srf, double u, double v)
{
    ag_srf_find_span(u, v, srf);
    return srf->node;
}

TEST_F(SsxEnds, StartsAtPointPairs)
{
    // The floor z = 0 over [0, 1]^2 (normal +z); walls x = 0.5 (normal +x),
    // one over y in [0, 1], one over y in [-1, 0]. Where floor and wall
    // cross, n2 x n1 runs along -y.
    const double O2[3] = {0.5, 0, -0.5}, O3[3] = {0.5, -1, -0.5}, O4[3] = {-1, -1, 0}, X4[3] = {3, 0, 0},
                 Y4[3] = {0, 3, 0};
    // Floor (u, v) is simply (x, y), while a wall's u runs along y and its v along z. For wall,
    // (0.3, 0.5) gives y = 0.3 and z = -0.5 + 0.5 = 0, the floor point (0.5, 0.3). For over, (0.5,
    // 1.3 / 3) gives x = -1 + 1.5 = 0.5 and y = -1 + 1.3 = 0.3.
    AG_SURFACE* floor = topo_test::plane(O, X, Y);
    AG_SURFACE* wall = topo_test::plane(O2, Y, Z);
    AG_SURFACE* low_wall = topo_test::plane(O3, Y, Z);
    AG_SURFACE* over = topo_test::plane(O4, X4, Y4);
    // The two (u, v) pairs name one 3D point except in the last case. A count of 0 means a valid
    // pair from which no curve starts, and -1 a pair that is refused. At y = 0 the curve can be
    // followed on both surfaces only against its -y sense, hence dir -2; at y = 1 it runs inward
    // along -y, hence 2. With low_wall, -y leaves the floor and +y leaves the wall, so neither
    // sense remains.
    struct Case {
        const char* what;
        AG_SURFACE* other;
        double uv1[2], uv2[2];
        int count, dir;
    } cases[] = {
        {"crossing inside both", wall, {0.5, 0.3}, {0.3, 0.5}, 1, 2},
        {"on the floor's edge that -y leaves", wall, {0.5, 0.0}, {0.0, 0.5}, 1, -2},
        {"on the floor's far edge, -y enters", wall, {0.5, 1.0}, {1.0, 0.5}, 1, 2},
        {"each sense leaves one surface", low_wall, {0.5, 0.0}, {1.0, 0.5}, 0, 0},
        {"lying on each other: they touch", over, {0.5, 0.3}, {0.5, 1.3 / 3}, 0, 0},
        {"off the floor's domain", wall, {1.5, 0.3}, {0.3, 0.5}, -1, 0},
    };
    for (const Case& c : cases) {
        Pt a(floor, c.uv1[0], c.uv1[1]), b(c.other, c.uv2[0], c.uv2[1]);
        AG_SSX_START* ring = nullptr;
        int owner = 0;
        ASSERT_EQ(ag_ssx_starts_at_pts(&a.rec, &b.rec, &owner, &ring), c.count) << c.what;
        if (c.count <= 0) {
            EXPECT_EQ(ring, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(ring, nullptr);
        // A lone start is a ring of one, linked to itself.
        EXPECT_EQ(ring->next, ring) << c.what;
        EXPECT_EQ(ring->dir, c.dir) << c.what;
        // The start keeps the caller's pointer itself, so the test compares addresses and the
        // value of owner plays no part.
        EXPECT_EQ(ring->owner1, &owner);
        const double P[3] = {0.5, c.uv1[1], 0};
        EXPECT_LT(ag_v_dist(ring->P, P, 3), 1e-15) << c.what;
        // T stays along -y in every case that yields a start, also where dir is -2: the sign of
        // dir tells which way the curve can be followed, and T is not flipped to match.
        const double along[3] = {0, -1, 0};
        EXPECT_LT(ag_v_dist(ring->T, along, 3), 1e-15) << c.what << ": along the line where they cross";
        // The 3D direction -y in each surface's own parameters: y is the floor's v but the wall's
        // u, and both have unit speed, so each rate is -1.
        EXPECT_NEAR(ring->side[0].dv, -1.0, 1e-15);
        EXPECT_NEAR(ring->side[1].du, -1.0, 1e-15);
        ag_ssx_start_free(&ring);
    }
    // The unit sphere and the plane x = 1 touch at (1, 0, 0): no start.
    const double Ox[3] = {1, -2, -1}, Yt[3] = {0, 4, 0}, Zt[3] = {0, 0, 4};
    AG_SURFACE* ball = topo_test::sphere();
    AG_SURFACE* tangent = topo_test::plane(Ox, Yt, Zt);
    // On the plane, (0.5, 0.25) gives y = -2 + 2 = 0 and z = -1 + 1 = 0, which is the touching
    // point (1, 0, 0). Both points lie inside their domains, so the answer is 0 and not -1.
    Pt a(ball, 0.0, 0.5), b(tangent, 0.5, 0.25);
    AG_SSX_START* ring = nullptr;
    EXPECT_EQ(ag_ssx_starts_at_pts(&a.rec, &b.rec, nullptr, &ring), 0);
    EXPECT_LT(ag_v_dist(a.P, b.P, 3), 1e-15) << "one point of both";
    EXPECT_EQ(ring, nullptr);
    // The loop variable is a copy of each pointer, so the named pointers keep their old addresses
    // and must not be used after this.
    for (AG_SURFACE* srf : {floor, wall, low_wall, over, ball, tangent})
        ag_srf_free((void**)&srf);
}

TEST_F(SsxEnds, StartsWhereSpanEdgesMeetTheOtherSurface)
{
    const double O2[3] = {0.5, 0, -0.5}, O3[3] = {0.5, -1, -0.5}, O5[3] = {0.5, -2, -1}, Y4[3] = {0, 4, 0},
                 Z4[3] = {0, 0, 4};
    AG_SURFACE* floor = topo_test::plane(O, X, Y);      // z = 0 over [0, 1]^2
    AG_SURFACE* wall = topo_test::plane(O2, Y, Z);      // x = 0.5, y in [0, 1]
    AG_SURFACE* low_wall = topo_test::plane(O3, Y, Z);  // x = 0.5, y in [-1, 0]
    AG_SURFACE* cut = topo_test::plane(O5, Y4, Z4);     // x = 0.5, wide
    const double O6[3] = {-2, -2, 0.5}, X4[3] = {4, 0, 0};
    AG_SURFACE* level = topo_test::plane(O6, X4, Y4);  // z = 0.5
    AG_SURFACE* cyl = topo_test::cylinder();
    // On cut, u = (y + 2) / 4 and v = (z + 1) / 4. The unit circle at x = 0.5 has y = sqrt(0.75),
    // about 0.866, so u is about 0.717, and z = 0 gives v = 0.25.
    const double s3 = std::sqrt(0.75), uc = (s3 + 2) / 4;  // the crossing (0.5, s3, 0) on cut
    // which says whether s1 or s2 owns the edge, and span is any (u, v) inside the span wanted.
    // Edge codes 0, 1 and 3 are the low v, high u and low u sides. A negative uv2[0] means that
    // the second pair is not compared.
    struct Case {
        const char* what;
        int which;
        AG_SURFACE *s1, *s2;
        double span[2];
        int edge, count;
        double P[3], T[3], uv1[2], uv2[2];
    } cases[] = {
        {"floor, bottom edge", 1, floor, wall, {0.5, 0.5}, 0, 1, {0.5, 0, 0}, {0, -1, 0}, {0.5, 0}, {0, 0.5}},
        {"floor, right edge: misses the wall", 1, floor, wall, {0.5, 0.5}, 1, 0, {}, {}, {}, {}},
        {"each sense leaves one surface", 1, floor, low_wall, {0.5, 0.5}, 0, 0, {}, {}, {}, {}},
        {"cylinder, first span", 2, cut, cyl, {0.1, 0.5}, 0, 1, {0.5, s3, 0}, {0, 0, -1}, {uc, 0.25}, {-1, 0}},
        {"cylinder, u = 0.25", 2, level, cyl, {0.3, 0.5}, 3, 1, {0, 1, 0.5}, {1, 0, 0}, {0.5, 0.75}, {0.25, 0.5}},
        {"cylinder, a span the plane misses", 2, cut, cyl, {0.4, 0.5}, 0, 0, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        AG_SURFACE* own = c.which == 1 ? c.s1 : c.s2;
        AG_SNODE* node = span_of(own, c.span[0], c.span[1]);
        AG_SSX_START* ring = nullptr;
        // err starts at -1 so that the check for 0 below proves the call wrote it.
        int owner = 0, err = -1;
        ASSERT_EQ(ag_ssx_starts_on_edge(c.which, c.s1, c.s2, node, c.edge, &owner, &ring, &err), c.count) << c.what;
        EXPECT_EQ(err, 0);
        if (!c.count) {
            EXPECT_EQ(ring, nullptr);
            continue;
        }
        ASSERT_NE(ring, nullptr);
        EXPECT_LT(ag_v_dist(ring->P, c.P, 3), 1e-9) << c.what;
        EXPECT_LT(ag_v_dist(ring->T, c.T, 3), 1e-9) << c.what;
        // The point at u = 0.25 lies on a knot line shared by two spans, so a search by (u, v)
        // could name either; the start has to keep the span it was asked about.
        EXPECT_EQ(ring->side[c.which - 1].node, node) << c.what << ": the edge's own span";
        double on[2];
        // Odd edges hold u fixed and even ones v, so any point of the edge gives the value to
        // compare. The match must be exact, unlike the 1e-9 allowed elsewhere: a start slightly
        // off the edge would count as inside the span.
        ag_srf_edge_uv(node, c.edge, 0.0, on);
        const AG_SSX_START_SIDE& side = ring->side[c.which - 1];
        EXPECT_EQ(c.edge % 2 ? side.u : side.v, c.edge % 2 ? on[0] : on[1]) << c.what << ": on the edge";
        double uv1[2] = {ring->side[0].u, ring->side[0].v}, uv2[2] = {ring->side[1].u, ring->side[1].v};
        EXPECT_LT(ag_v_dist(uv1, c.uv1, 2), 1e-9) << c.what;
        if (c.uv2[0] >= 0) {
            EXPECT_LT(ag_v_dist(uv2, c.uv2, 2), 1e-9) << c.what;
        }
        AG_SSX_END_AT end = {0, {uv1[0], uv1[1]}, {uv2[0], uv2[1]}};
        // The direction is worked out again from the nodes and parameters the start reports, so
        // the two routines must agree on the code for one and the same end.
        EXPECT_EQ(ring->dir,
                  ag_ssx_boundary_dir(c.s1, c.s2, ring->side[0].node, ring->side[1].node, c.which, c.edge, &end))
            << c.what << ": the edge's own direction code";
        ag_ssx_start_free(&ring);
    }
    AG_SSX_START* ring = nullptr;
    int err = 0;
    EXPECT_EQ(ag_ssx_starts_on_edge(1, floor, wall, floor->node0, 4, nullptr, &ring, &err), -1) << "no such edge";
    EXPECT_EQ(ag_ssx_starts_on_edge(3, floor, wall, floor->node0, 0, nullptr, &ring, &err), -1) << "no such surface";
    EXPECT_EQ(ring, nullptr);
    for (AG_SURFACE* srf : {floor, wall, low_wall, cut, level, cyl})
        ag_srf_free((void**)&srf);
}

TEST_F(SsxEnds, NearestStartOfARing)
{
    // These starts live on the stack and are merely linked into a ring, so the ring must not be
    // passed to ag_ssx_start_free. The last two share a point to force a tie.
    AG_SSX_START s[3] = {};
    const double at[3][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    AG_SSX_START* ring = nullptr;
    for (int i = 0; i < 3; ++i) {
        ag_v_copy(at[i], s[i].P, 3);
        ag_ring_append(&s[i], (void**)&ring);
    }
    // want is an index into s. From (0.5, 0, 0) all three starts are 0.5 away and the first wins;
    // from (1, 3, 4) the second and third are both 5 away, the first sqrt(26), so the second wins.
    struct Case {
        double ref[3];
        int want;
        double dist;
    } cases[] = {{{0.1, 0, 0}, 0, 0.1}, {{2, 0, 0}, 1, 1.0}, {{0.5, 0, 0}, 0, 0.5}, {{1, 3, 4}, 1, 5.0}};
    for (const Case& c : cases) {
        double d = -1;
        EXPECT_EQ(ag_ssx_nearest_start(ring, c.ref, &d), &s[c.want]) << c.ref[0] << ": the first of the nearest";
        EXPECT_DOUBLE_EQ(d, c.dist);
    }
    double d = -1;
    EXPECT_EQ(ag_ssx_nearest_start(nullptr, O, &d), nullptr);
    EXPECT_EQ(d, -1) << "no distance for an empty ring";
}

TEST_F(SsxEnds, ClassesOfSegmentEnds)
{
    AG_SURFACE* floor = topo_test::plane(O, X, Y);
    const double A[3] = {0, 0.5, 0}, B[3] = {1, 0.5, 0}, C[3] = {0.5, 0.5, 1};
    AG_CURVE* flat = topo_test::line(A, B, 3, 0, 1);   // in the floor
    AG_CURVE* steep = topo_test::line(C, B, 3, 0, 1);  // down into it
    // The last four rows have no flags set. There the class comes from the tangent mark or,
    // failing that, from the curve: flat lies in the floor and gets 5 just like a marked end,
    // steep meets it at an angle and gets 0, and without a curve the class cannot be told, giving
    // -1.
    struct Case {
        int flagged, on1, on2, tangent;
        AG_CURVE* crv;
        int want;
    } cases[] = {
        {1, 1, 1, 0, nullptr, 1}, {1, 1, 0, 0, nullptr, 2},  {1, 0, 1, 0, nullptr, 2}, {1, 0, 0, 0, nullptr, 3},
        {0, 0, 1, 0, nullptr, 4}, {0, 1, 1, 0, nullptr, 2},  {0, 0, 0, 1, nullptr, 5}, {0, 0, 0, 0, flat, 5},
        {0, 0, 0, 0, steep, 0},   {0, 0, 0, 0, nullptr, -1},
    };
    for (const Case& c : cases) {
        // The parameter 1.0 and the floor's (1.0, 0.5) both describe B, where the two lines end,
        // so curve and surface are examined at one point.
        AG_SSX_SEG_END end = {c.flagged, {c.on1, c.on2}, c.tangent, 1.0, 1, nullptr, 0, {1.0, 0.5}, {0, 0}};
        EXPECT_EQ(ag_ssx_end_class(&end, c.crv, floor), c.want)
            << c.flagged << c.on1 << c.on2 << c.tangent << (c.crv ? " a curve" : "");
    }
    ag_crv_free((void**)&flat);
    ag_crv_free((void**)&steep);
    ag_srf_free((void**)&floor);
}

TEST_F(SsxEnds, EndsOnSpanEdges)
{
    // The cylinder: four spans round u (closed), one span in v (open).
    AG_SURFACE* cyl = topo_test::cylinder();
    AG_SNODE* second = span_of(cyl, 0.3, 0.5);
    AG_SNODE* third = span_of(cyl, 0.6, 0.5);
    AG_SNODE* last = span_of(cyl, 0.9, 0.5);
    AG_SNODE* first = span_of(cyl, 0.1, 0.5);
    // on_domain and count are independent: a seam lies on the domain's edge yet has a span across
    // it, so it gives 1 and 2, while the bottom edge gives 1 and 1. Seen from across, edge 1
    // becomes edge 3 and the reverse, and at the seam u changes between 1.0 and 0.0.
    struct Case {
        const char* what;
        AG_SNODE* node;
        int dir;
        double uv[2];
        int on_domain, count;
        AG_SNODE* across;
        int code;
        double uv_across[2];
    } cases[] = {
        {"an inner knot line", second, 1, {0.5, 0.7}, 0, 2, third, 3, {0.5, 0.7}},
        {"the bottom of the open direction", second, 0, {0.3, 0.0}, 1, 1, nullptr, 0, {0, 0}},
        {"across the seam of the closed direction", last, 1, {1.0, 0.7}, 1, 2, first, 3, {0.0, 0.7}},
        {"the seam from the other side", first, 3, {0.0, 0.2}, 1, 2, last, 1, {1.0, 0.2}},
    };
    for (const Case& c : cases) {
        // The end belongs to surface 2, so its parameters go in the second pair and the first
        // surface can be null.
        AG_SSX_SEG_END end = {0, {0, 0}, 0, 0.0, 2, c.node, c.dir, {0, 0}, {c.uv[0], c.uv[1]}};
        EXPECT_EQ(ag_ssx_end_on_edge(nullptr, cyl, &end), c.on_domain) << c.what;
        AG_SNODE* nodes[2] = {};
        double uv[2][2], P[2][3];
        int codes[2] = {-1, -1};
        ASSERT_EQ(ag_ssx_rec_edge_pts(nullptr, cyl, &end, nodes, uv, P, codes), c.count) << c.what;
        EXPECT_EQ(nodes[0], c.node);
        EXPECT_EQ(codes[0], c.dir);
        EXPECT_EQ(uv[0][0], c.uv[0]) << c.what;
        EXPECT_EQ(uv[0][1], c.uv[1]) << c.what;
        double S[3];
        ag_eval_srf_pt(c.uv[0], c.uv[1], cyl, S);
        EXPECT_LT(ag_v_dist(P[0], S, 3), 1e-15);
        if (c.count < 2)
            continue;
        EXPECT_EQ(nodes[1], c.across) << c.what;
        EXPECT_EQ(codes[1], c.code);
        // Compared exactly, since crossing the seam must give the domain's other end itself and
        // not a value near it.
        EXPECT_EQ(uv[1][0], c.uv_across[0]) << c.what;
        EXPECT_EQ(uv[1][1], c.uv_across[1]);
        EXPECT_LT(ag_v_dist(P[1], P[0], 3), 1e-15) << c.what << ": one point seen from both spans";
    }
    // Edge code 5 does not exist. ag_ssx_rec_edge_pts reports it as -1, whereas ag_ssx_end_on_edge
    // just answers 0.
    AG_SSX_SEG_END bad = {0, {0, 0}, 0, 0.0, 2, second, 5, {0, 0}, {0.3, 0.5}};
    AG_SNODE* nodes[2];
    double uv[2][2], P[2][3];
    int codes[2];
    EXPECT_EQ(ag_ssx_rec_edge_pts(nullptr, cyl, &bad, nodes, uv, P, codes), -1) << "no such edge";
    EXPECT_EQ(ag_ssx_end_on_edge(nullptr, cyl, &bad), 0);
    ag_srf_free((void**)&cyl);
}

TEST_F(SsxEnds, PointPairsRefinedOntoBothSurfaces)
{
    AG_SURFACE* cyl = topo_test::cylinder();
    const double Oz[3] = {-2, -2, 0.5}, X4[3] = {4, 0, 0}, Y4[3] = {0, 4, 0}, Ox[3] = {1, -2, -1}, Z4[3] = {0, 0, 4};
    AG_SURFACE* cut = topo_test::plane(Oz, X4, Y4);    // z = 0.5
    AG_SURFACE* touch = topo_test::plane(Ox, Y4, Z4);  // x = 1, along a line of the cylinder
    // The guesses are deliberately apart: the cylinder point has z = 0.45, and the plane's (0.62,
    // 0.52) is (0.48, 0.08, 0.5). The 3D points are filled in next because the distance check
    // below uses their midpoint.
    AG_SSX_PT_PAIR in = {{0.1, 0.45}, {0, 0, 0}, {0.62, 0.52}, {0, 0, 0}};
    ag_eval_srf_pt(in.uv1[0], in.uv1[1], cyl, in.P1);
    ag_eval_srf_pt(in.uv2[0], in.uv2[1], cut, in.P2);
    AG_SSX_PT_PAIR out = {};
    double dist = -1;
    ASSERT_GE(ag_ssx_refine_pair(cyl, cut, &in, &out, &dist), 1);
    EXPECT_LT(ag_v_dist(out.P1, out.P2, 3), 1e-8) << "one point of both surfaces";
    EXPECT_NEAR(out.P1[2], 0.5, 1e-8);
    EXPECT_NEAR(std::hypot(out.P1[0], out.P1[1]), 1.0, 1e-8);
    double S[3], mid[3];
    ag_eval_srf_pt(out.uv1[0], out.uv1[1], cyl, S);
    // A distance of exactly 0 requires P1 to be the surface evaluated at the final (u, v), not a
    // point carried over from an earlier step.
    EXPECT_EQ(ag_v_dist(S, out.P1, 3), 0.0) << "the point of the refined (u, v)";
    ag_v_mid(in.P1, in.P2, mid, 3);
    // dist measures how far the result moved from the midpoint of the two input points, not the
    // gap left between the surfaces.
    EXPECT_DOUBLE_EQ(dist, ag_v_dist(out.P1, mid, 3));

    // Parallel tangent planes and a missing surface: nothing refined.
    AG_SSX_PT_PAIR on_line = {{0.0, 0.5}, {1, 0, 0.5}, {0.5, 0.375}, {1, 0, 0.5}};
    // A copy by value of the good result, to show that the two calls returning 0 leave out as it
    // was.
    AG_SSX_PT_PAIR untouched = out;
    EXPECT_EQ(ag_ssx_refine_pair(cyl, touch, &on_line, &out, &dist), 0);
    EXPECT_EQ(ag_ssx_refine_pair(cyl, nullptr, &in, &out, &dist), 0);
    EXPECT_EQ(out.P1[0], untouched.P1[0]);
    EXPECT_EQ(out.uv2[1], untouched.uv2[1]);
    for (AG_SURFACE* srf : {cyl, cut, touch})
        ag_srf_free((void**)&srf);
}

}  // namespace
