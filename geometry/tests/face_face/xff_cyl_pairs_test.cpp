// Cylinder faces against planes and cylinders: ellipses and circles of a
// plane at several tilts (full turns through the seam and open arcs, their
// lengths against the ellipse sampled densely), generator lines, touching
// lines, and the pairs left to the general intersection.
#include <cmath>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffCylPairs = KernelTest;
using xff_checks::FacePair;

// Handed to ag_xff_cyl_plane as its tolerance. The closed section expects it back as pe_tol on the
// cylinder, and samples of the ellipses may lie up to twice this far off.
constexpr double kFtol = 1e-6;

// The axis is parallel to z and the wall runs from z = -2 to 2. Sections and lines have to stay
// inside that height: the steepest tilt used, 1.0, reaches tan 1 = 1.56.
AG_SURFACE* cylinder(double x, double y, double r)
{
    int code = 0;
    const double p[3] = {x, y, -2}, q[3] = {x, y, 2};
    return ag_srf_cylinder(p, q, r, &code);
}

// The rectangle extends half to either side of o along a and b. At tilt 1.0 the ellipse's long
// half axis is 1 / cos 1 = 1.85, so the default 3 still holds the whole section.
AG_SURFACE* plane(const double* o, const double* a, const double* b, double half = 3.0)
{
    const double rect[4] = {-half, -half, half, half};
    return ag_srf_plane_rect(o, a, b, rect);
}

// The plane through the origin tilted about y, normal (sin t, 0, cos t),
// cuts the unit cylinder about z in E(th) = (cos th, sin th, -tan t cos th).
struct Tilted {
    double t;
    void point(double th, double* P) const
    {
        P[0] = std::cos(th);
        P[1] = std::sin(th);
        P[2] = -std::tan(t) * std::cos(th);
    }
    // The derivative of point by th, made unit. Its length before that is at least 1, so the
    // division is sound at any th. With the cylinder's normal outward it runs along N_B x N_A, so
    // growing th leads from a start vertex to its end.
    void tangent(double th, double* T) const
    {
        T[0] = -std::sin(th);
        T[1] = std::cos(th);
        T[2] = std::tan(t) * std::sin(th);
        ag_v_unit(T, 3);
    }
    // Sums 20000 chords. Over a full turn the shortfall is some 4e-9 of the length, far below the
    // 1e-5 that the tests allow.
    double length(double a, double b) const
    {
        double len = 0, P[3], Q[3];
        point(a, P);
        for (int i = 1; i <= 20000; ++i) {
            point(a + (b - a) * i / 20000, Q);
            len += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
        }
        return len;
    }
    AG_SURFACE* make_plane() const
    {
        // a and b are orthonormal and a x b = (sin t, 0, cos t), the normal that point and tangent
        // are built on.
        const double o[3] = {0, 0, 0}, a[3] = {std::cos(t), 0, -std::sin(t)}, b[3] = {0, 1, 0};
        return plane(o, a, b);
    }
};

TEST_F(XffCylPairs, ClosedSectionThroughTheSeamIsOneFullTurn)
{
    for (double tilt : {0.0, 0.3, 0.7, 1.0}) {
        const Tilted sec{tilt};
        FacePair fp(cylinder(0, 0, 1), sec.make_plane());
        AG_SURFACE* cyl = fp.A->srf;
        double u[2], v[2], S[3];
        ag_srf_domain(cyl, u, v);
        const int k = cyl->mu == 2 ? 0 : 1;  // the circular direction
        // The domain's corner lies on the seam wherever the cylinder's parametrization puts it;
        // only its angle is used, to place the vertex on the section there.
        ag_eval_srf_pt(u[0], v[0], cyl, S);
        const double th = std::atan2(S[1], S[0]);
        double P[3], T[3];
        sec.point(th, P);
        sec.tangent(th, T);
        AG_XFF_VTX* start = fp.add(1, P, T, -2);
        AG_XFF_VTX* end = fp.add(1, P, T, 2);
        // The closest point gives both vertices the same (u, v), yet a seam point has two values
        // in the circular direction. Setting the low end on the start and the high end on the end
        // makes the edge a full turn instead of an empty span.
        start->uvA[k] = k ? v[0] : u[0];
        end->uvA[k] = k ? v[1] : u[1];
        int err = 0;
        ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(fp.count(), 1) << tilt;
        const double len = xff_checks::check_rings(fp, 2 * kFtol);
        EXPECT_NEAR(len, sec.length(0, 2 * M_PI), 1e-5 * len) << tilt;
        EXPECT_EQ(fp.ringA->V_id0, 1);
        EXPECT_EQ(fp.ringA->V_id1, 1);
        // The 3D curve is expected with no tolerance of its own; only its image on the cylinder is
        // allowed one.
        EXPECT_EQ(fp.ringA->te->e_tol, 0.0);
        EXPECT_EQ(fp.ringA->te->pe_tol, kFtol);
        EXPECT_EQ(fp.ringB->te->pe_tol, 0.0);  // exact on the plane
        AG_SPLINE* pA = fp.ringA->te->pedge->bs0;
        if (tilt == 0.0) {
            EXPECT_EQ(pA->degree, 1);  // a circle is a straight (u, v) line
        }
    }
}

TEST_F(XffCylPairs, OpenArcsPairEachStartWithTheNextEnd)
{
    for (double tilt : {0.0, 0.5, 0.9}) {
        const Tilted sec{tilt};
        FacePair fp(cylinder(0, 0, 1), sec.make_plane());
        // Arcs clear of the seam, which bounds the face.
        double u[2], v[2], S[3];
        ag_srf_domain(fp.A->srf, u, v);
        ag_eval_srf_pt(u[0], v[0], fp.A->srf, S);
        const double seam = std::atan2(S[1], S[0]);
        // The offsets stay below 2 pi = 6.28, so neither arc, 0.3 to 1.9 or 3.5 to 5.0, crosses
        // the seam; it falls in the gap after the last vertex.
        const double ths[4] = {seam + 0.3, seam + 1.9, seam + 3.5, seam + 5.0};
        for (int i = 0; i < 4; ++i) {
            double P[3], T[3];
            sec.point(ths[i], P);
            sec.tangent(ths[i], T);
            // Even vertices start an edge and odd ones end it, so the expected edges are 10 to 11
            // and 12 to 13.
            fp.add(10 + i, P, T, i % 2 ? 2 : -2);
        }
        int err = 0;
        ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        ASSERT_EQ(fp.count(), 2) << tilt;
        EXPECT_EQ(fp.ringA->V_id0, 10);
        EXPECT_EQ(fp.ringA->V_id1, 11);
        EXPECT_EQ(fp.ringA->next->V_id0, 12);
        EXPECT_EQ(fp.ringA->next->V_id1, 13);
        const double a = xff_checks::check_pair(fp.ringA, fp.ringB, fp.A, fp.B, 2 * kFtol, 1000);
        const double b = xff_checks::check_pair(fp.ringA->next, fp.ringB->next, fp.A, fp.B, 2 * kFtol, 1000);
        EXPECT_NEAR(a, sec.length(ths[0], ths[1]), 1e-5 * a);
        EXPECT_NEAR(b, sec.length(ths[2], ths[3]), 1e-5 * b);
    }
}

TEST_F(XffCylPairs, VerticesOffTheSectionGiveNoEdge)
{
    const Tilted sec{0.5};
    FacePair fp(cylinder(0, 0, 1), sec.make_plane());
    double P[3], T[3], Q[3];
    sec.point(0.5, P);
    sec.tangent(0.5, T);
    fp.add(1, P, T, -2);
    sec.point(2.0, Q);
    // A shift along z keeps the point on the cylinder, so only the plane can reject it: it is now
    // 1e-4 * cos 0.5 = 8.8e-5 away.
    Q[2] += 1e-4;  // beyond its tolerance from the plane
    fp.add(2, Q, T, 2);
    int err = 0;
    ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(fp.ringA, nullptr);
    // This point is on the section again, leaving the tangent, some 9 degrees out of the plane, as
    // the only reason to reject vertex 3. Vertices 1 and 2 are still in the list for the second
    // call.
    sec.point(2.5, Q);
    T[2] += 0.2;  // leaves the plane by more than half a degree
    ag_v_unit(T, 3);
    fp.add(3, Q, T, 2);
    ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(fp.ringA, nullptr);
}

// The plane x = 0.5 holds two generators of the cylinder; the crossing
// tangents follow the normals of the two faces (N_B x N_A).
TEST_F(XffCylPairs, PlaneAlongTheAxisGivesTwoGenerators)
{
    // Turning the cylinder's normals reverses both tangents, so add_line swaps each start with its
    // end; the sides expected on the edge stay the same.
    for (int flip : {0, 1}) {
        const double o[3] = {0.5, 0, 0}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1};
        FacePair fp(cylinder(0, 0, 1), plane(o, a, b), flip, 0);
        const double y = std::sqrt(0.75);
        const double pts[4][3] = {{0.5, y, -1.5}, {0.5, y, 1.5}, {0.5, -y, -1.5}, {0.5, -y, 1.5}};
        // add_line takes two ids, vid and vid + 1, hence 1 and then 3. Unflipped, the tangent
        // points up at +y and down at -y, so the second line starts at its upper point.
        fp.add_line(1, pts[0], pts[1]);
        fp.add_line(3, pts[2], pts[3]);
        int err = 0;
        ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        ASSERT_EQ(fp.count(), 2) << flip;
        // Two generators from z = -1.5 to 1.5 give 3 + 3. Straight lines need no fitting, which is
        // why the tolerance can be 1e-9.
        EXPECT_NEAR(xff_checks::check_rings(fp, 1e-9), 6.0, 1e-9);
        EXPECT_EQ(fp.ringA->lhs, 1);
        EXPECT_EQ(fp.ringA->te->gcon, 0);
    }
}

TEST_F(XffCylPairs, CylindersTouchingAlongALineGiveATangentialEdge)
{
    FacePair fp(cylinder(0, 0, 1), cylinder(2, 0, 1));
    // The tangent is given by hand because the normals are opposite on the touching line x = 1:
    // their cross product, which add_line relies on, vanishes there.
    const double p0[3] = {1, 0, -1}, p1[3] = {1, 0, 1.5}, T[3] = {0, 0, 1};
    fp.add(1, p0, T, -2);
    fp.add(2, p1, T, 2);
    int err = 0;
    EXPECT_EQ(ag_xff_cyl_cyl(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    ASSERT_EQ(fp.count(), 1);
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-9), 2.5, 1e-9);
    EXPECT_EQ(fp.ringA->te->gcon, 1);
    // A side of 2 in size marks tangential contact, where transversal edges have 1. Each cylinder
    // stays on one side of the other, so left and right agree.
    EXPECT_EQ(std::abs(fp.ringA->lhs), 2);
    EXPECT_EQ(fp.ringA->lhs, fp.ringA->rhs);
    EXPECT_EQ(fp.ringB->lhs, fp.ringB->rhs);
}

TEST_F(XffCylPairs, OverlappingParallelCylindersGiveTwoLines)
{
    FacePair fp(cylinder(0, 0, 1), cylinder(1, 0, 1));
    // With the axes 1 apart and both radii 1, the walls meet at x = 0.5, where y * y = 1 - 0.25.
    const double y = std::sqrt(0.75);
    for (double s : {1.0, -1.0}) {
        const double p0[3] = {0.5, s * y, -1}, p1[3] = {0.5, s * y, 1};
        fp.add_line(s > 0 ? 1 : 3, p0, p1);
    }
    int err = 0;
    EXPECT_EQ(ag_xff_cyl_cyl(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    ASSERT_EQ(fp.count(), 2);
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-9), 4.0, 1e-9);
}

TEST_F(XffCylPairs, CrossingOrIdenticalCylinders)
{
    int code = 0;
    const double p[3] = {-2, 0, 0}, q[3] = {2, 0, 0}, P[3] = {0.5, 0, 0.8660254037844386}, T[3] = {0, 1, 0};
    {
        // The axes run along z and x, so the cylinders share no straight line; a return of 0 with
        // the rings untouched hands the pair on.
        FacePair fp(cylinder(0, 0, 1), ag_srf_cylinder(p, q, 0.5, &code));
        fp.add(1, P, T, -2);
        int err = 0;
        EXPECT_EQ(ag_xff_cyl_cyl(&fp.pair, &fp.ringA, &fp.ringB, &err), 0);  // the general route
        EXPECT_EQ(fp.ringA, nullptr);
    }
    {
        FacePair fp(cylinder(0, 0, 1), cylinder(0, 0, 1));
        const double V[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
        fp.add(1, V, Z, -2);
        int err = 0;
        // Coinciding walls meet in an area and not in a curve, so the pair counts as answered,
        // with 1, although no edge is made. The return value, not an empty ring, tells this from
        // the case above.
        EXPECT_EQ(ag_xff_cyl_cyl(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
        EXPECT_EQ(fp.ringA, nullptr);
    }
}

}  // namespace
