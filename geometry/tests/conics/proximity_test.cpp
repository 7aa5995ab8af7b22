// Distances and closest parameters on lines, segments and parallelograms,
// and the predicates on points, planes and splines built on them.
#include <cmath>
#include <functional>

#include "geometry/ag_proximity.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"

namespace {

using namespace spline_test;
using Proximity = KernelTest;

TEST_F(Proximity, PointsLinesAndPlanes)
{
    // The point (5, 3, 4) lies hypot(3, 4) = 5 from the x axis and 4 above the plane z = 0, so the
    // expected distances are whole numbers.
    const double d[3] = {1, 0, 0}, q[3] = {0, 0, 0}, p[3] = {5, 3, 4};
    EXPECT_DOUBLE_EQ(ag_v_dist_line(p, q, d, 3), 5.0);
    EXPECT_DOUBLE_EQ(ag_v3_dist_line(p, q, d), 5.0);
    const double nz[3] = {0, 0, 1};
    EXPECT_DOUBLE_EQ(ag_v_dist_plane(p, q, nz, 3), 4.0);
    double out[3];
    // The return value is the distance and the foot goes to out: (5, 3, 4) less 4 times the normal
    // is (5, 3, 0).
    EXPECT_DOUBLE_EQ(ag_v3_project_plane(p, q, nz, out), 4.0);
    EXPECT_EQ(std::vector<double>(out, out + 3), std::vector<double>({5, 3, 0}));

    // t counts in multiples of q - p, so on the segment from (0, 0) to (2, 0) the foot (0.5, 0)
    // has t = 0.25. The first two rows are the same points: the line keeps t = 2, while the
    // segment clamps it to 1 and the distance grows from 1 to sqrt(2). flag is 2 when the foot was
    // clamped to an end, 1 when p and q coincide and t falls back to 0, and 0 otherwise.
    struct Row {
        double p[2], q[2], r[2];
        bool segment;
        double foot[2], t, dist;
        int flag;
    } rows[] = {
        {{0, 0}, {1, 0}, {2, 1}, true, {1, 0}, 1, std::sqrt(2.0), 2},
        {{0, 0}, {1, 0}, {2, 1}, false, {2, 0}, 2, 1, 0},
        {{0, 0}, {1, 0}, {-3, 4}, true, {0, 0}, 0, 5, 2},
        {{0, 0}, {2, 0}, {0.5, -1}, true, {0.5, 0}, 0.25, 1, 0},
        {{0, 0}, {0, 0}, {3, 4}, true, {0, 0}, 0, 5, 1},
        {{0, 0}, {0, 0}, {3, 4}, false, {0, 0}, 0, 5, 1},
    };
    for (const Row& row : rows) {
        // No row expects -9, so a call that leaves t or flag unwritten fails the comparison.
        double foot[2], t = -9;
        int flag = -9;
        double dist = row.segment ? ag_v_project_segment(row.p, row.q, row.r, foot, &t, 2, &flag)
                                  : ag_v_project_line(row.p, row.q, row.r, foot, &t, 2, &flag);
        EXPECT_DOUBLE_EQ(dist, row.dist);
        EXPECT_DOUBLE_EQ(t, row.t);
        EXPECT_EQ(flag, row.flag);
        EXPECT_DOUBLE_EQ(foot[0], row.foot[0]);
        EXPECT_DOUBLE_EQ(foot[1], row.foot[1]);
    }
}

TEST_F(Proximity, LinesAndSegments)
{
    // Skew lines: x axis and the line x = 1, z = 2 along y.
    const double P[3] = {0, 0, 0}, U[3] = {1, 0, 0}, Q[3] = {1, 5, 2}, V[3] = {0, 1, 0};
    double dist, P1[3], Q1[3];
    // A return of 0 means one closest pair exists. P1 lies on the first line and Q1 on the second,
    // here straight above one another at x = 1.
    EXPECT_EQ(ag_line_line(P, U, Q, V, &dist, P1, Q1, 3), 0);
    EXPECT_DOUBLE_EQ(dist, 2.0);
    EXPECT_EQ(std::vector<double>(P1, P1 + 3), std::vector<double>({1, 0, 0}));
    EXPECT_EQ(std::vector<double>(Q1, Q1 + 3), std::vector<double>({1, 0, 2}));
    const double Q2[3] = {4, 1, 0};
    // Parallel lines return 1. The closest pair is then not unique, so the distance is checked and
    // the points are not.
    EXPECT_EQ(ag_line_line(P, U, Q2, U, &dist, P1, Q1, 3), 1);
    EXPECT_DOUBLE_EQ(dist, 1.0);

    // U and V are unit directions and la and lb lengths, so s and t are distances run from P and
    // Q. result is the squared distance. In the overlapping row the segments cover x = 0 to 2 and
    // x = 1 to 3, so the overlap ends at x = 1, which is (s, t) = (1, 0), and at x = 2, which is
    // (2, 1). In the next row the gap is 2 along x and 1 across, hence 4 + 1 = 5.
    struct Row {
        double P[3], U[3], la, Q[3], V[3], lb;
        double s, t, result;
        int parallel, unique;
        double s2, t2;
    } rows[] = {
        // Crossing segments in planes z = 0 and z = 3.
        {{-1, 0, 0}, {1, 0, 0}, 2, {0, -1, 3}, {0, 1, 0}, 2, 1, 1, 9, 0, 1, 0, 0},
        // Parallel and overlapping at distance 1: both ends of the overlap.
        {{0, 0, 0}, {1, 0, 0}, 2, {1, 1, 0}, {1, 0, 0}, 2, 1, 0, 1, 1, 0, 2, 1},
        // Parallel, the second lies beyond the first's end.
        {{0, 0, 0}, {1, 0, 0}, 1, {3, 1, 0}, {1, 0, 0}, 1, 1, 0, 5, 1, 1, 0, 0},
        // Antiparallel, before the first's start.
        {{0, 0, 0}, {1, 0, 0}, 1, {-1, 0, 0}, {-1, 0, 0}, 1, 0, 0, 1, 1, 1, 0, 0},
        // Clamped at both ends: the closest points are ends.
        {{0, 0, 0}, {1, 0, 0}, 1, {2, 1, 0}, {0, 1, 0}, 1, 1, 0, 2, 0, 1, 0, 0},
    };
    for (const Row& r : rows) {
        double s = -9, t = -9, s2 = -9, t2 = -9;
        int par = -9, uni = -9;
        double d2 = ag_seg_seg_dist2(r.P, r.U, r.la, r.Q, r.V, r.lb, &s, &t, &s2, &t2, &par, &uni, 3);
        EXPECT_NEAR(d2, r.result, 1e-14);
        EXPECT_NEAR(s, r.s, 1e-14);
        EXPECT_NEAR(t, r.t, 1e-14);
        EXPECT_EQ(par, r.parallel);
        EXPECT_EQ(uni, r.unique);
        // A second pair is expected when the closest pair is not unique. In the other rows s2 and
        // t2 are fillers and must not be compared.
        if (!r.unique) {
            EXPECT_NEAR(s2, r.s2, 1e-14);
            EXPECT_NEAR(t2, r.t2, 1e-14);
        }
    }
}

// The unit square in the plane z = 0.
const double kP[3] = {0, 0, 0}, kU[3] = {1, 0, 0}, kV[3] = {0, 1, 0}, kW[3] = {0, 0, 1};

TEST_F(Proximity, Parallelograms)
{
    // result is a squared distance. For (-1, -2, 0) both parameters clamp to 0 and the nearest
    // point is the corner, giving 1 + 4 = 5. For (2, 0.5, 1) only s clamps, giving 1 beside plus 1
    // above, squared and summed to 2.
    struct Row {
        double q[3], result, s, t;
    } rows[] = {
        {{0.25, 0.5, 2}, 4, 0.25, 0.5},  // above the interior
        {{-1, -2, 0}, 5, 0, 0},          // beside a corner in the plane
        {{2, 0.5, 1}, 2, 1, 0.5},        // beside an edge, raised
        {{0.5, 3, 0}, 4, 0.5, 1},
    };
    for (const Row& r : rows) {
        double st[2];
        EXPECT_DOUBLE_EQ(ag_pt_pgram_dist2(kP, kU, kV, kW, 1, 1, r.q, st), r.result);
        EXPECT_DOUBLE_EQ(st[0], r.s);
        EXPECT_DOUBLE_EQ(st[1], r.t);
    }
    // A sheared parallelogram: corner (0,0), edges along x and along 45°.
    const double h = std::sqrt(0.5), V45[3] = {h, h, 0}, q[3] = {3, 0.5, 0};
    double st[2];
    // Both parameters clamp at the edge lengths 2 and 1, so the nearest point is the far corner (2
    // + h, h). Its offset from (3, 0.5) is (1 - h, 0.5 - h). The edges are not at right angles, so
    // s and t cannot be found as two independent projections.
    EXPECT_NEAR(ag_pt_pgram_dist2(kP, kU, V45, kW, 2, 1, q, st), std::pow(1 - h, 2) + std::pow(0.5 - h, 2), 1e-14);
    EXPECT_DOUBLE_EQ(st[0], 2.0);
    EXPECT_DOUBLE_EQ(st[1], 1.0);

    const double down[3] = {0, 0, -1}, along[3] = {1, 0, 0};
    const double above[3] = {0.5, 0.5, 1}, beside[3] = {3, 0.5, 1}, far[3] = {-3, 0.5, 0};
    // This function returns a plain distance, not a squared one, and its segment is a start, a
    // unit direction and a length. From z = 1 downwards a length of 2 crosses the square, while a
    // length of 0.5 stops at z = 0.5.
    EXPECT_DOUBLE_EQ(ag_seg_pgram_dist(kP, kW, kU, kV, 1, 1, above, down, 2), 0.0) << "pierces";
    EXPECT_DOUBLE_EQ(ag_seg_pgram_dist(kP, kW, kU, kV, 1, 1, above, down, 0.5), 0.5);
    // This segment crosses the plane z = 0 at x = 3, outside the square, so meeting the plane is
    // not enough: the distance to the edge x = 1 is 2.
    EXPECT_NEAR(ag_seg_pgram_dist(kP, kW, kU, kV, 1, 1, beside, down, 2), 2.0, 1e-14);
    // Here the segment lies in the plane and runs from x = -3 to x = -2, which leaves 2 to the
    // edge x = 0.
    EXPECT_NEAR(ag_seg_pgram_dist(kP, kW, kU, kV, 1, 1, far, along, 1), 2.0, 1e-14);

    const double shifted[3] = {0.5, 0.5, 0}, lifted[3] = {0, 0, 10}, aside[3] = {1.5, 0, 0};
    // The upright parallelogram stands at x = 1.2 and reaches from z = -0.5 to z = 0.5. Its normal
    // (-1, 0, 0) is the cross product of its edges (0, 0, 1) and (0, 1, 0), the same handedness as
    // kU, kV and kW.
    const double tilted_U[3] = {0, 0, 1}, tilted_W[3] = {-1, 0, 0}, edge[3] = {1.2, 0, -0.5};
    struct Near {
        const double *P2, *U2, *V2, *W2;
        double tol;
        int result;
    } pairs[] = {
        {shifted, kU, kV, kW, 1e-6, 1},  // coplanar, overlapping
        {lifted, kU, kV, kW, 1e-6, 0},   // 10 apart along the normal
        {aside, kU, kV, kW, 0.6, 1},     // 0.5 apart in the plane
        {aside, kU, kV, kW, 0.4, 0},
        {edge, tilted_U, kV, tilted_W, 0.25, 1},  // standing 0.2 beside the edge
        {edge, tilted_U, kV, tilted_W, 0.1, 0},
    };
    for (const Near& n : pairs)
        EXPECT_EQ(ag_pgram_pgram_near(kP, kU, kV, 1, 1, kW, n.P2, n.U2, n.V2, 1, 1, n.W2, n.tol), n.result) << n.tol;
}

TEST_F(Proximity, PointPredicates)
{
    const double s = ag_tol.sin_angle, k = ag_tol.eps10;
    const double o[3] = {0, 0, 0}, x1[3] = {1, 0, 0}, x2[3] = {2, 0, 0}, y1[3] = {0, 1, 0};
    const double z1[3] = {0, 0, 1}, tiny[3] = {1e-9, 0, 0};
    const double sx[3] = {0.3, 0, 0}, sy[3] = {0, 0.3, 0};
    // The triangle o, x1, y1 is class 0 with ratio eps10 and class 2 with ratio 2.0, so the class
    // depends on ratio as well as on the points. Collinear points give 1 whichever of them lies in
    // the middle.
    struct Tri {
        const double *P, *Q, *R;
        double ratio;
        int result;
    } tris[] = {
        {o, x1, x2, k, 1},      {x1, o, x2, k, 1},   {o, x1, y1, k, 0},   {o, o, y1, k, 2},
        {o, tiny, y1, 1e-3, 2}, {o, sx, sy, 0.5, 3}, {o, x1, y1, 2.0, 2},
    };
    for (const Tri& t : tris)
        EXPECT_EQ(ag_v_triangle_class(t.P, t.Q, t.R, s, t.ratio, 3), t.result);

    int flag = -1;
    EXPECT_EQ(ag_v_collinear3(o, x1, x2, 3, &flag), 1);
    EXPECT_EQ(flag, 0);
    // tiny is 1e-9 from o, so the three points count as collinear although they are not exactly in
    // line. flag = 1 tells this case from three well separated points on a line, where it is 0.
    EXPECT_EQ(ag_v_collinear3(o, y1, tiny, 3, &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ag_v_collinear3(o, y1, x2, 3, &flag), 0);

    EXPECT_EQ(ag_v_coplanar4(o, x1, x2, z1), 1) << "three collinear points";
    EXPECT_EQ(ag_v_coplanar4(o, x1, y1, x2), 1);
    EXPECT_EQ(ag_v_coplanar4(o, x1, y1, z1), 0);
    EXPECT_EQ(ag_v_on_plane(x2, o, kW), 1);
    EXPECT_EQ(ag_v_on_plane(z1, o, kW), 0);

    double N[3];
    // The normal has the direction of (Q - P) x (R - Q) = (-1, 0, 0) x (0, 1, 0) = (0, 0, -1). S
    // is z1, off that plane, and does not change the answer. A return of 3 below means that a side
    // had no length and another triple of corners was used.
    EXPECT_EQ(ag_v_plane_normal4(x1, o, y1, z1, N), 1);
    EXPECT_EQ(std::vector<double>(N, N + 3), std::vector<double>({0, 0, -1}));
    EXPECT_EQ(ag_v_plane_normal4(x1, o, o, y1, N), 3) << "R on Q: R, S, P make a triangle";
    EXPECT_EQ(ag_v_plane_normal4(o, o, x1, y1, N), 3) << "P on Q: Q, R, S make a triangle";
    EXPECT_EQ(ag_v_plane_normal4(x1, o, x2, y1, N), 0) << "parallel sides";

    // bow is flat but its order of corners makes the outline cross itself, so a 0 from the quad
    // test does not by itself mean a corner out of the plane. warp has one corner lifted by 0.5.
    const double sq[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double bow[4][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    const double warp[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}};
    EXPECT_EQ(ag_v_quad_planar(sq[0], sq[1], sq[2], sq[3]), 4);
    EXPECT_EQ(ag_v_quad_planar(bow[0], bow[1], bow[2], bow[3]), 0) << "corners turn both ways";
    EXPECT_EQ(ag_v_quad_planar(warp[0], warp[1], warp[2], warp[3]), 0);

    const double e[3] = {-1, 0, 0}, far[3] = {5, 0, 0}, off[3] = {5, 1, 0};
    // Everything in this call lies along the x axis, and e points the opposite way without harm. A
    // y part of 1 in the fourth or the fifth argument is far above 1e-6 and turns the answer to 0.
    EXPECT_EQ(ag_line_coincident(o, x1, x2, far, e, 1e-6, 3), 1);
    EXPECT_EQ(ag_line_coincident(o, x1, x2, off, e, 1e-6, 3), 0);
    EXPECT_EQ(ag_line_coincident(o, x1, x2, far, y1, 1e-6, 3), 0);

    double M[3];
    // The four points are two segments, taken in pairs. Skew segments give 0 and parallel ones a
    // plane with 1. Segments on one common line give -1, since many planes hold them, and two
    // segments without length give -2.
    EXPECT_EQ(ag_v_segments_plane(o, x2, y1, z1, M), 0);
    const double a[3] = {0, 1, 0}, b[3] = {3, 1, 0};
    EXPECT_EQ(ag_v_segments_plane(o, x1, a, b, M), 1);
    EXPECT_NEAR(std::fabs(M[2]), 1.0, 1e-15);
    EXPECT_EQ(ag_v_segments_plane(o, x1, x2, far, M), -1);
    EXPECT_EQ(ag_v_segments_plane(o, o, x1, x1, M), -2);

    double P3[3];
    // Success is 0 here, not 1 as with ag_v_plane_normal4, and the same three points give the
    // opposite sign: the direction is (P - Q) x (R - Q) = (1, 0, 0) x (0, 1, 0).
    EXPECT_EQ(ag_plane_normal3(x1, o, y1, P3), 0);
    EXPECT_EQ(std::vector<double>(P3, P3 + 3), std::vector<double>({0, 0, 1}));
    // Collinear points return 1 but still fill the normal with a unit vector perpendicular to
    // their line, so a caller has to read the return value to know that the plane was a choice.
    EXPECT_EQ(ag_plane_normal3(o, x1, x2, P3), 1);
    EXPECT_NEAR(ag_v_len(P3, 3), 1.0, 1e-15);
    EXPECT_NEAR(ag_v_dot(P3, x1, 3), 0.0, 1e-15);
    EXPECT_EQ(ag_plane_normal(y1, o, x1, 2, P3), 0);
    EXPECT_EQ(P3[2], -1.0);
    EXPECT_EQ(ag_plane_normal(o, o, x1, 2, P3), 1);
}

TEST_F(Proximity, SplinePlanes)
{
    // A knot list holds the number of control points plus the degree less 1 values: 4 points of
    // degree 2 take the 5 knots 0, 0, 1, 2, 2.
    AG_SPLINE* two = make(1, {0, 1}, {{0, 0, 0}, {1, 0, 0}});
    AG_SPLINE* straight = make(2, {0, 0, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    AG_SPLINE* flat = make(2, {0, 0, 1, 2, 2}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 2, 1}});
    // bent differs from flat in the height of its last control point alone, 3 against 1.
    AG_SPLINE* bent = make(2, {0, 0, 1, 2, 2}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 2, 3}});
    AG_SPLINE* flat2 = make(2, {0, 0, 1, 1}, {{5, 0, 1}, {6, 1, 1}, {5, 3, 1}});
    double N[3];
    // A straight spline lies in many planes and gives -1, whether it has degree 1 or is a degree 2
    // spline with collinear control points.
    EXPECT_EQ(ag_bs_plane_normal(two, N), -1);
    EXPECT_EQ(ag_bs_plane_normal(straight, N), -1);
    EXPECT_EQ(ag_bs_plane_normal(flat, N), 1);
    EXPECT_NEAR(std::fabs(N[2]), 1.0, 1e-15);
    EXPECT_EQ(ag_bs_plane_normal(bent, N), 0);
    // A null spline gives the same 0 as a spline that is not planar.
    EXPECT_EQ(ag_bs_plane_normal(nullptr, N), 0);
    const double onplane[3] = {7, 7, 1};
    EXPECT_EQ(ag_bs_on_plane(flat, onplane, kW), 1);
    EXPECT_EQ(ag_bs_on_plane(bent, onplane, kW), 0);
    EXPECT_EQ(ag_bs_common_plane(flat, flat2, N), 1);
    EXPECT_EQ(ag_bs_common_plane(flat, bent, N), 0);
    // Both lines run parallel to the plane of flat. line_out lies 1 above it, so matching
    // directions alone must not pass.
    AG_SPLINE *line_in = make(1, {0, 1}, {{3, 3, 1}, {4, 2, 1}}), *line_out = make(1, {0, 1}, {{3, 3, 2}, {4, 2, 2}});
    EXPECT_EQ(ag_bs_common_plane(flat, line_in, N), 1);
    EXPECT_EQ(ag_bs_common_plane(flat, line_out, N), 0);
    AG_SPLINE* parallel = make(1, {0, 1}, {{0, 5, 0}, {2, 5, 0}});
    EXPECT_EQ(ag_bs_common_plane(two, parallel, N), 1) << "two lines in one plane";
    EXPECT_EQ(ag_bs_common_plane(two, line_in, N), 0) << "skew lines";
    // ag_free gets the address of the loop's own copy, so the named pointers keep their old values
    // and must not be used after this loop.
    for (AG_SPLINE* bs : {two, straight, flat, bent, flat2, line_in, line_out, parallel})
        ag_free(&bs);
}

TEST_F(Proximity, SameGeometry)
{
    // The inner knot 1 is off the middle of the domain 0 to 3. Reversal within the same domain
    // moves it to 2, so the reversed spline differs in knots as well as in the order of its
    // points.
    AG_SPLINE* a = make(3, {0, 0, 0, 1, 3, 3, 3}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {5, 1}});
    AG_SPLINE *b = (AG_SPLINE*)ag_copy(a), *r = (AG_SPLINE*)ag_copy(a);
    ag_bs_reverse_keep_domain(r);
    int result = 9;
    EXPECT_EQ(ag_bs_same_geometry(a, b, 1e-9, &result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ag_bs_same_geometry(a, r, 1e-9, &result), -1);
    EXPECT_EQ(result, -1);
    // The second control point moves by 1e-3, between the two tolerances used: 1e-9 sees a
    // difference and 1e-2 does not. The copy has nodes of its own, so a stays as it was.
    b->node0->next->Pw[1] += 1e-3;
    EXPECT_EQ(ag_bs_same_geometry(a, b, 1e-9, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ag_bs_same_geometry(a, b, 1e-2, nullptr), 1);

    // A rational quadratic arc and the same arc with every weight doubled.
    const double w = std::sqrt(0.5);
    AG_SPLINE* arc = make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true);
    AG_SPLINE* arc2 = make(2, {0, 0, 1, 1}, {{1, 0, 2}, {1, 1, 2 * w}, {0, 1, 2}}, true);
    // Doubling the middle weight alone gives sqrt(2) against end weights of 1. A middle weight
    // above 1 makes the conic a hyperbola, although the control points are unchanged.
    AG_SPLINE* arc3 = make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, 2 * w}, {0, 1, 1}}, true);
    AG_SPLINE* back = make(2, {0, 0, 1, 1}, {{0, 1, 1}, {1, 1, w}, {1, 0, 1}}, true);
    EXPECT_EQ(ag_bez_same_geometry(arc, arc2, 1e-9, 1), 1);
    EXPECT_EQ(ag_bez_same_geometry(arc, arc3, 1e-9, 1), 0) << "another conic";
    // With a last argument of 0 the reversed arc counts as the same and gives 1, not the -1 of
    // ag_bs_same_geometry. With 1 the direction has to agree too.
    EXPECT_EQ(ag_bez_same_geometry(arc, back, 1e-9, 0), 1);
    EXPECT_EQ(ag_bez_same_geometry(arc, back, 1e-9, 1), 0);
    EXPECT_EQ(ag_bez_same_geometry(arc, a, 1e-9, 1), 0);
    for (AG_SPLINE* bs : {a, b, r, arc, arc2, arc3, back})
        ag_free(&bs);
}

TEST_F(Proximity, RelativeDifference)
{
    // In mode 1 large values give |a - b| / (|a| + |b|), so 1000 and 1001 give 1 / 2001, and tiny
    // ones give the plain difference. Between them the two are blended by log(0.5) / log(1e-6),
    // about 0.05: 0.333 * 0.95 + 0.25 * 0.05 is about 0.329. In mode 0, 4 and -4 give 0 just as
    // two nearly equal values do, and code tells them apart, 3 against 1.
    struct Row {
        double a, b, c, d;
        int mode;
        double result;
        int code;
    } rows[] = {
        {1000, 1001, 0, 1e6, 1, 1.0 / 2001, 0},
        {1e-7, 3e-7, 0, 1e6, 1, 2e-7, 0},
        {0.5, 0.25, 0, 1e6, 1,
         (0.25 / 0.75) * (1 - std::log(0.5) / std::log(1e-6)) + 0.25 * (std::log(0.5) / std::log(1e-6)), 0},
        {1e-7, 2e-7, 0, 1e6, 0, 0, 1},
        {1e-7, -2e-7, 0, 1e6, 0, 0, 2},
        {1e-7, 2, 0, 1e6, 0, 1, 4},
        {2, 1e-7, 0, 1e6, 0, 1, 5},
        {4, 4.0000001, 1e-6, 1e6, 0, 0, 1},
        {4, -4, 1e-6, 1e6, 0, 0, 3},
        {2, 4, 1e-6, 1e6, 0, 1.0 / 3, 0},
    };
    for (const Row& r : rows) {
        int code = -1;
        EXPECT_NEAR(ag_num_rel_diff(r.a, r.b, r.c, r.d, r.mode, &code), r.result, 1e-15) << r.a << " " << r.b;
        EXPECT_EQ(code, r.code) << r.a << " " << r.b;
    }
}

TEST_F(Proximity, EndsThatCannotBeEvaluatedGiveNoAreaAndNoPlane)
{
    // Unclamped ends are found by evaluation, the inner points are not.
    AG_SPLINE* bent = unreadable_spline::make_unreadable(make(2, {0, 1, 2, 3}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    AG_SPLINE* straight = unreadable_spline::make_unreadable(make(2, {0, 1, 2, 3}, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}));
    AG_SPLINE* line = make(1, {0, 1}, {{0, 5, 0}, {2, 5, 0}});
    const double perp[3] = {1, 0, 0}, cross[3] = {0, 1, 0};
    // area starts at 7 so that the test can show a failed call leaves it alone.
    double area = 7, N[3];
    {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_bs_proj_area(cross, bent, perp, &area), -1);
        EXPECT_EQ(area, 7);
        heard_errors::expect_one_report_if(true, AG_CONIC_EVAL_ERR);
    }
    // The unreadable spline is tried as first and as second argument, since a failure on either
    // side has to give -3 and a single report.
    for (bool first : {true, false}) {
        heard_errors::Recording heard;
        EXPECT_EQ(first ? ag_bs_common_plane(straight, line, N) : ag_bs_common_plane(line, straight, N), -3);
        heard_errors::expect_one_report_if(true, AG_CONIC_EVAL_ERR);
    }
    ag_bs_release(&bent);
    ag_bs_release(&straight);
    ag_bs_release(&line);
}

TEST_F(Proximity, AnAreaThatCannotBeHadIsAFailedOrientationAndNoPlane)
{
    // A closed square in z = 0 whose ends can only be found by evaluation.
    auto square = [] {
        AG_SPLINE* bs = unreadable_spline::make_unreadable(
            make(2, {0, 1, 2, 3, 4, 5}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
        ag_bs_set_form(bs, 1);
        return bs;
    };
    const double up[3] = {0, 0, 1};
    double N[3];
    AG_SPLINE* bs = square();
    // The curve gets a square of its own. No other pointer to that spline is kept here, so it goes
    // when crv is freed.
    AG_CURVE* crv = ag_crv_from_bs(square());
    AG_SPLINE* line = make(1, {0, 1}, {{0, 5, 0}, {2, 5, 0}});
    // The calls are stored and run later, so that each one happens inside its own Recording. The
    // lambdas capture by reference, which means bs, crv, line and N must live until the loop is
    // done.
    struct Row {
        const char* name;
        std::function<int()> call;
        int answer;
    } rows[] = {
        {"spline orientation", [&] { return ag_bs_orientation(bs, up); }, AG_ORIENTATION_FAILED},
        {"curve orientation", [&] { return ag_crv_orientation(crv, up); }, AG_ORIENTATION_FAILED},
        {"spline plane", [&] { return ag_bs_plane_normal(bs, N); }, -3},
        {"curve plane", [&] { return ag_crv_plane_normal(crv, N); }, -3},
        {"common plane", [&] { return ag_bs_common_plane(line, bs, N); }, -3},
    };
    for (const Row& r : rows) {
        heard_errors::Recording heard;
        // The same failure has two codes: AG_ORIENTATION_FAILED from the orientation functions and
        // -3 from those that look for a plane.
        EXPECT_EQ(r.call(), r.answer) << r.name;
        heard_errors::expect_one_report_if(true, AG_CONIC_EVAL_ERR);
    }
    ag_bs_release(&bs);
    ag_bs_release(&line);
    ag_free(&crv);
}

}  // namespace
