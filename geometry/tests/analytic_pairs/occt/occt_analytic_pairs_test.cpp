// The special-pair classifiers against OpenCASCADE's IntAna_QuadQuadGeo:
// for table cases and randomised pairs in general position, the kind of
// intersection and the number of lines, circles or conics agree, and the
// circles' centres and radii and the lines' directions are the same.
// OpenCASCADE's surfaces are unbounded; ours are made tall and wide enough
// around the intersection that the bounds do not decide.
#include <gtest/gtest.h>
#include <IntAna_QuadQuadGeo.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>

#include <cmath>
#include <cstdio>
#include <random>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/analytic_pairs/analytic_pair_records.h"
#include "geometry/tests/kernel_fixture.h"

using pair_test::V3;

namespace {

const double kTol = 1e-6;

double dist(const double* a, const gp_Pnt& p)
{
    double dx = a[0] - p.X(), dy = a[1] - p.Y(), dz = a[2] - p.Z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// |a . d|, d unit: 1 when parallel.
double align(const double* a, const gp_Dir& d) { return std::fabs(a[0] * d.X() + a[1] * d.Y() + a[2] * d.Z()); }

class OcctSpecialPairsTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        rng.seed(113);
    }
    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    V3 point(double s) { return {uni(-s, s), uni(-s, s), uni(-s, s)}; }
    V3 direction()
    {
        for (;;) {
            V3 d = point(1);
            double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (l > 0.2 && l <= 1)
                return {d[0] / l, d[1] / l, d[2] / l};
        }
    }
    // A unit vector at angle a (radians) from d.
    V3 tilted(const V3& d, double a)
    {
        double u[3], v[3], w[3];
        ag_v_ortho_frame(d.data(), u, v, w);
        double s = uni(0, 2 * M_PI);
        V3 out(3);
        for (int i = 0; i < 3; ++i)
            out[i] = std::cos(a) * u[i] + std::sin(a) * (std::cos(s) * v[i] + std::sin(s) * w[i]);
        return out;
    }
    static V3 along(const V3& p, double s, const V3& d) { return {p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]}; }
    std::mt19937 rng;
};

gp_Cylinder occ_cylinder(const AG_CYLINDER_DATA& c)
{
    return gp_Cylinder(
        gp_Ax3(gp_Pnt(c.centre0[0], c.centre0[1], c.centre0[2]), gp_Dir(c.axis[0], c.axis[1], c.axis[2])), c.radius);
}

gp_Sphere occ_sphere(const AG_SPHERE_DATA& s)
{
    return gp_Sphere(gp_Ax3(gp_Pnt(s.centre[0], s.centre[1], s.centre[2]), gp_Dir(s.axis[0], s.axis[1], s.axis[2])),
                     s.radius);
}

gp_Pln occ_plane(const AG_PLANE_DATA& p)
{
    return gp_Pln(gp_Pnt(p.origin[0], p.origin[1], p.origin[2]), gp_Dir(p.normal[0], p.normal[1], p.normal[2]));
}

// The cone's larger end circle as OpenCASCADE's reference circle.
gp_Cone occ_cone(const AG_CONE_DATA& c)
{
    double semi = std::atan((c.radius1 - c.radius0) / c.height);
    return gp_Cone(gp_Ax3(gp_Pnt(c.centre1[0], c.centre1[1], c.centre1[2]), gp_Dir(c.axis[0], c.axis[1], c.axis[2])),
                   semi, c.radius1);
}

// The four end points of our two lines lie on OpenCASCADE's two lines.
void expect_on_both_lines(const IntAna_QuadQuadGeo& occ, const AG_PAIR_LINES& out)
{
    for (const double* p : {out.P, out.Q, out.S, out.P2})
        EXPECT_LT(
            std::min(occ.Line(1).Distance(gp_Pnt(p[0], p[1], p[2])), occ.Line(2).Distance(gp_Pnt(p[0], p[1], p[2]))),
            1e-9);
}

}  // namespace

// ---- Plane pairs ------------------------------------------------------------------------

TEST_F(OcctSpecialPairsTest, PlanePlaneLineAndCoincidence)
{
    double rect[4] = {-50, -50, 50, 50};
    for (int trial = 0; trial < 200; ++trial) {
        V3 p0 = point(5), nA = direction(), nB = trial % 10 == 0 ? nA : direction();
        double a[3], b[3], c[3], d[3], e[3], f[3];
        ag_v_ortho_frame(nA.data(), a, b, c);
        ag_v_ortho_frame(nB.data(), d, e, f);
        AG_SURFACE* A = ag_srf_plane_rect(p0.data(), b, c, rect);
        AG_SURFACE* B = ag_srf_plane_rect(p0.data(), e, f, rect);
        ASSERT_TRUE(A && B);
        double P[3], D[3], dd;
        int err = 0, kind = ag_x_pln_pln_class(A, B, kTol, P, D, &dd, &err);
        // Our planes' normals, as the records keep them.
        const AG_PLANE_DATA* ra = static_cast<const AG_PLANE_DATA*>(ag_srf_special_get(A, &err));
        const AG_PLANE_DATA* rb = static_cast<const AG_PLANE_DATA*>(ag_srf_special_get(B, &err));
        IntAna_QuadQuadGeo occ(occ_plane(*ra), occ_plane(*rb), 1e-12, kTol);
        ASSERT_TRUE(occ.IsDone());
        if (trial % 10 == 0) {
            EXPECT_EQ(kind, 2);
            EXPECT_EQ(occ.TypeInter(), IntAna_Same);
        } else if (std::fabs(ag_v_dot(ra->normal, rb->normal, 3)) < 0.999) {
            ASSERT_EQ(kind, 1);
            ASSERT_EQ(occ.TypeInter(), IntAna_Line);
            gp_Lin l = occ.Line(1);
            EXPECT_GT(align(D, l.Direction()), 1 - 1e-12);
            EXPECT_LT(l.Distance(gp_Pnt(P[0], P[1], P[2])), 1e-9);
        }
        for (AG_SURFACE* s : {A, B}) {
            void* p = s;
            ag_free(&p);
        }
    }
}

TEST_F(OcctSpecialPairsTest, PlaneCylinderKindsAndLines)
{
    int seen[6] = {0};
    for (int trial = 0; trial < 400; ++trial) {
        V3 base = point(3), axis = direction();
        double r = uni(0.5, 3);
        AG_CYLINDER_DATA cyl = pair_test::cylinder(along(base, -50, axis), along(base, 50, axis), r);
        V3 q, n;
        switch (trial % 4) {
        case 0:  // general position through an axis point
            q = along(base, uni(-5, 5), axis);
            n = direction();
            break;
        case 1:  // perpendicular to the axis
            q = along(base, uni(-5, 5), axis);
            n = axis;
            break;
        default: {  // parallel to the axis at a distance up to 1.5 r, some touching
            double u[3], v[3], w[3];
            ag_v_ortho_frame(axis.data(), u, v, w);
            double off = trial % 8 == 2 ? r : uni(0, 1.5 * r);
            q = along(base, off, V3(v, v + 3));
            n = V3(v, v + 3);
        }
        }
        AG_PLANE_DATA pln = pair_test::plane(q, n);
        AG_PAIR_LINES out;
        int kind = ag_x_pln_cyl_class(&pln, &cyl, kTol, &out);
        IntAna_QuadQuadGeo occ(occ_plane(pln), occ_cylinder(cyl), 1e-12, kTol);
        ASSERT_TRUE(occ.IsDone());
        ASSERT_GE(kind, 0);
        ++seen[kind];
        switch (kind) {
        case 0:
            EXPECT_EQ(occ.TypeInter(), IntAna_Empty);
            break;
        case 1: {
            ASSERT_EQ(occ.TypeInter(), IntAna_Ellipse);
            EXPECT_LT(dist(out.P4, occ.Ellipse(1).Location()), 1e-9);
            break;
        }
        case 2:
            ASSERT_EQ(occ.TypeInter(), IntAna_Circle);
            EXPECT_LT(dist(out.P4, occ.Circle(1).Location()), 1e-9);
            break;
        case 3:
        case 4:
            ASSERT_EQ(occ.TypeInter(), IntAna_Line);
            EXPECT_EQ(occ.NbSolutions(), 1);
            EXPECT_LT(occ.Line(1).Distance(gp_Pnt(out.P[0], out.P[1], out.P[2])), 1e-9);
            break;
        case 5:
            ASSERT_EQ(occ.TypeInter(), IntAna_Line);
            ASSERT_EQ(occ.NbSolutions(), 2);
            expect_on_both_lines(occ, out);
            break;
        }
    }
    for (int k : {0, 1, 2, 3, 5})
        EXPECT_GT(seen[k], 0) << "kind " << k;
}

TEST_F(OcctSpecialPairsTest, PlaneSphereCircles)
{
    for (int trial = 0; trial < 300; ++trial) {
        V3 c = point(3);
        double R = uni(0.5, 3);
        AG_SPHERE_DATA sph = pair_test::sphere(c, R, 1, direction());
        V3 n = direction();
        double off = trial % 10 == 0 ? R : uni(-1.3 * R, 1.3 * R);
        AG_PLANE_DATA pln = pair_test::plane(along(c, off, n), n);
        double centre[3], radius;
        int kind = ag_x_pln_sph_class(&pln, &sph, kTol, centre, &radius);
        IntAna_QuadQuadGeo occ(occ_plane(pln), occ_sphere(sph));
        ASSERT_TRUE(occ.IsDone());
        if (kind == 0) {
            EXPECT_EQ(occ.TypeInter(), IntAna_Empty);
        } else if (kind == 4) {
            // A tangent plane: OpenCASCADE takes no tolerance here, so
            // exact tangency may come out as a point, nothing or a circle of
            // a radius near the square root of the rounding.
            IntAna_ResultType t = occ.TypeInter();
            ASSERT_TRUE(t == IntAna_Point || t == IntAna_Empty || t == IntAna_Circle) << trial;
            if (t == IntAna_Point) {
                EXPECT_LT(dist(centre, occ.Point(1)), 1e-9);
            } else if (t == IntAna_Circle) {
                EXPECT_LT(occ.Circle(1).Radius(), 1e-6);
                EXPECT_LT(dist(centre, occ.Circle(1).Location()), 1e-9);
            }
        } else {
            ASSERT_EQ(occ.TypeInter(), IntAna_Circle);
            EXPECT_LT(dist(centre, occ.Circle(1).Location()), 1e-9);
            EXPECT_NEAR(radius, occ.Circle(1).Radius(), 1e-9);
        }
    }
}

TEST_F(OcctSpecialPairsTest, PlaneConeConicsLinesAndApex)
{
    int seen[10] = {0};
    for (int trial = 0; trial < 600; ++trial) {
        V3 apex = point(3), axis = direction();
        double semi = uni(0.2, 1.2), h = 60;
        AG_CONE_DATA cone = pair_test::cone(apex, 0.0, along(apex, h, axis), h * std::tan(semi));
        V3 q, n;
        if (trial % 3 == 0) {
            // Through the apex: a point, one or two generators.
            q = apex;
            n = direction();
        } else if (trial % 6 == 1) {
            // Parallel to a generator: a parabola.
            q = along(apex, uni(2, 10), axis);
            n = tilted(axis, M_PI / 2 - semi);
        } else {
            // General position through an axis point.
            q = along(apex, uni(2, 10), axis);
            n = direction();
        }
        AG_PLANE_DATA pln = pair_test::plane(q, n);
        AG_PAIR_LINES out;
        int kind = ag_x_pln_cone_class(&pln, &cone, kTol, &out);
        IntAna_QuadQuadGeo occ(occ_plane(pln), occ_cone(cone), 1e-12, kTol);
        ASSERT_TRUE(occ.IsDone());
        ASSERT_GE(kind, 0) << trial;
        ++seen[kind];
        // Within rounding of a parabola the two may name the conic
        // differently.
        double k = ag_v_dot(cone.axis, pln.normal, 3), sl = (cone.radius1 - cone.radius0) / cone.height;
        if (kind >= 1 && kind <= 4 && std::fabs((sl * sl + 1) * (1 - k * k) - 1) < 1e-9)
            continue;
        IntAna_ResultType want[10] = {IntAna_Empty, IntAna_Ellipse, IntAna_Circle, IntAna_Parabola, IntAna_Hyperbola,
                                      IntAna_Line,  IntAna_Line,    IntAna_Line,   IntAna_Point,    IntAna_Point};
        EXPECT_EQ(occ.TypeInter(), want[kind]) << "trial " << trial << " kind " << kind;
        if (occ.TypeInter() != want[kind])
            continue;
        if (kind == 5 || kind == 6) {
            EXPECT_EQ(occ.NbSolutions(), 1);
            EXPECT_GT(align(out.R, occ.Line(1).Direction()), 1 - 1e-9);
        } else if (kind == 7) {
            ASSERT_EQ(occ.NbSolutions(), 2);
            for (const double* d : {out.R, out.P3})
                EXPECT_GT(std::max(align(d, occ.Line(1).Direction()), align(d, occ.Line(2).Direction())), 1 - 1e-9);
        } else if (kind == 2) {
            EXPECT_LT(dist(out.P4, occ.Circle(1).Location()), 1e-9);
        } else if (kind == 1) {
            // P4 is where the plane meets the axis, on the ellipse's major axis.
            gp_Elips e = occ.Ellipse(1);
            EXPECT_LT(gp_Lin(e.Position().Location(), e.Position().XDirection())
                          .Distance(gp_Pnt(out.P4[0], out.P4[1], out.P4[2])),
                      1e-9);
        }
    }
    for (int k : {1, 3, 4, 7, 8})
        EXPECT_GT(seen[k], 0) << "kind " << k;
}

// ---- Quadric pairs ----------------------------------------------------------------------

TEST_F(OcctSpecialPairsTest, CylinderCylinderParallelAndCrossing)
{
    int seen[7] = {0};
    for (int trial = 0; trial < 400; ++trial) {
        V3 base = point(3), axis = direction();
        double r1 = uni(0.5, 2), r2 = trial % 7 == 0 ? r1 : uni(0.5, 2);
        AG_CYLINDER_DATA c1 = pair_test::cylinder(along(base, -50, axis), along(base, 50, axis), r1);
        AG_CYLINDER_DATA c2;
        if (trial % 2 == 0) {
            // Parallel axes: apart, touching inside or outside, two lines, the same.
            double u[3], v[3], w[3];
            ag_v_ortho_frame(axis.data(), u, v, w);
            double d;
            switch (trial % 10) {
            case 0:
                d = 0;
                break;
            case 2:
                d = r1 + r2;
                break;
            case 4:
                d = std::fabs(r1 - r2);
                break;
            default:
                d = uni(0, 1.2 * (r1 + r2));
            }
            V3 b2 = along(base, d, V3(v, v + 3));
            c2 = pair_test::cylinder(along(b2, -40, axis), along(b2, 40, axis), r2, trial % 4 == 0 ? -1 : 1);
        } else {
            // Crossing axes at a distance up to 1.3 (r1 + r2), sometimes touching.
            V3 a2 = tilted(axis, uni(0.3, M_PI / 2));
            double n[3];
            ag_v_cross(axis.data(), a2.data(), n);
            ag_v_unit(n, 3);
            double d = trial % 6 == 1 ? r1 + r2 : uni(0, 1.3 * (r1 + r2));
            V3 b2 = along(along(base, uni(-5, 5), axis), d, V3(n, n + 3));
            c2 = pair_test::cylinder(along(b2, -40, a2), along(b2, 40, a2), r2);
        }
        AG_PAIR_LINES out;
        double dd;
        int kind = ag_x_cyl_cyl_class(&c1, &c2, kTol, &out, &dd);
        IntAna_QuadQuadGeo occ(occ_cylinder(c1), occ_cylinder(c2), kTol);
        ASSERT_TRUE(occ.IsDone());
        ++seen[kind];
        IntAna_ResultType t = occ.TypeInter();
        switch (kind) {
        case 0:
            // OpenCASCADE leaves crossing axes to the general case; the
            // axes then lie farther apart than the radii reach.
            if (trial % 2) {
                double sa, ta, s2, t2;
                int par, uni;
                double d2 = ag_seg_seg_dist2(c1.centre0, c1.axis, c1.height, c2.centre0, c2.axis, c2.height, &sa, &ta,
                                             &s2, &t2, &par, &uni, 3);
                EXPECT_GT(std::sqrt(d2), r1 + r2) << trial;
                EXPECT_TRUE(t == IntAna_Empty || t == IntAna_NoGeometricSolution) << trial;
            } else {
                EXPECT_EQ(t, IntAna_Empty) << trial;
            }
            break;
        case 1:
            // A general curve; two ellipses for equal radii with axes that meet.
            EXPECT_TRUE(t == IntAna_NoGeometricSolution || t == IntAna_Ellipse) << trial;
            break;
        case 2:
            EXPECT_TRUE(t == IntAna_Point || t == IntAna_NoGeometricSolution) << trial;
            if (t == IntAna_Point) {
                EXPECT_LT(dist(out.P4, occ.Point(1)), 1e-6);
            }
            break;
        case 3:
        case 4:
            // Touching within our band of 1e-6 on the axis distance;
            // OpenCASCADE may instead see two lines a hair apart (their
            // spread grows with the square root of the band).
            ASSERT_EQ(t, IntAna_Line) << trial;
            for (int i = 1; i <= occ.NbSolutions(); ++i)
                EXPECT_LT(occ.Line(i).Distance(gp_Pnt(out.P[0], out.P[1], out.P[2])), 1e-3);
            break;
        case 5:
            ASSERT_EQ(t, IntAna_Line) << trial;
            ASSERT_EQ(occ.NbSolutions(), 2);
            expect_on_both_lines(occ, out);
            break;
        case 6:
            EXPECT_EQ(t, IntAna_Same) << trial;
            break;
        }
    }
    for (int k : {0, 1, 3, 4, 5, 6})
        EXPECT_GT(seen[k], 0) << "kind " << k;
}

TEST_F(OcctSpecialPairsTest, CylinderSphereCircles)
{
    int seen[8] = {0}, compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // A sphere centred on the axis (even trials) needs a centre exactly
        // on it: OpenCASCADE tests that without a tolerance. Such axes run
        // along a coordinate direction.
        V3 base = point(3), axis = direction();
        if (trial % 2 == 0) {
            axis = {0, 0, 0};
            axis[trial / 2 % 3] = trial % 4 ? 1 : -1;
        }
        double r = uni(0.5, 2);
        AG_CYLINDER_DATA cyl = pair_test::cylinder(along(base, -64, axis), along(base, 64, axis), r);
        double R = trial % 5 == 0 ? r : uni(0.3, 3);
        V3 c = along(base, std::ldexp(std::floor(uni(-5, 5) * 64), -6), axis);
        if (trial % 2) {
            double u[3], v[3], w[3];
            ag_v_ortho_frame(axis.data(), u, v, w);
            c = along(c, uni(0, 1.3 * (r + R)), V3(v, v + 3));
        }
        AG_SPHERE_DATA sph = pair_test::sphere(c, R);
        double first[3], second[3], touch[3];
        int kind = ag_x_cyl_sph_class(&cyl, &sph, kTol, first, second, touch);
        IntAna_QuadQuadGeo occ(occ_cylinder(cyl), occ_sphere(sph), kTol);
        ASSERT_TRUE(occ.IsDone());
        ++seen[kind];
        IntAna_ResultType t = occ.TypeInter();
        double b = ag_v3_dist_line(sph.centre, cyl.centre0, cyl.axis);
        if (kind == 0) {
            // Off the axis OpenCASCADE leaves even a far sphere to the
            // general case; the centre then lies beyond reach.
            if (t == IntAna_NoGeometricSolution) {
                EXPECT_TRUE(b > r + R || b + R < r) << trial;
            } else {
                EXPECT_EQ(t, IntAna_Empty) << trial;
            }
        } else if (kind == 1) {
            EXPECT_EQ(t, IntAna_NoGeometricSolution) << trial;
        } else if (kind == 2) {
            EXPECT_TRUE(t == IntAna_Point || t == IntAna_NoGeometricSolution) << trial;
        } else if (kind <= 4) {
            // Touching along a circle: OpenCASCADE may leave it to the
            // general case.
            ASSERT_TRUE(t == IntAna_Circle || t == IntAna_NoGeometricSolution) << trial;
            if (t == IntAna_Circle) {
                EXPECT_LT(dist(first, occ.Circle(1).Location()), 1e-9);
            }
        } else {
            // Circles across the axis: OpenCASCADE gives them only for
            // some configurations and leaves the rest to the general case;
            // then the circles are checked on both surfaces instead.
            int n = kind == 7 ? 2 : 1;
            std::vector<const double*> centres;
            if (kind != 6)
                centres.push_back(first);
            if (kind >= 6)
                centres.push_back(second);
            ASSERT_TRUE(t == IntAna_Circle || t == IntAna_NoGeometricSolution) << trial;
            if (t == IntAna_Circle) {
                ++compared;
                ASSERT_EQ(occ.NbSolutions(), n);
            }
            for (const double* p : centres) {
                EXPECT_LT(ag_v3_dist_line(p, cyl.centre0, cyl.axis), 1e-12);
                EXPECT_NEAR(std::sqrt(ag_v_dist2(p, sph.centre, 3) + r * r), R, 1e-12);
                double best = 1e9;
                for (int i = 1; t == IntAna_Circle && i <= n; ++i)
                    best = std::min(best, dist(p, occ.Circle(i).Location()));
                if (t == IntAna_Circle) {
                    EXPECT_LT(best, 1e-9);
                }
            }
        }
    }
    for (int k : {0, 1, 3, 7})
        EXPECT_GT(seen[k], 0) << "kind " << k;
    std::printf("circles across the axis compared with OpenCASCADE's: %d of %d\n", compared,
                seen[5] + seen[6] + seen[7]);
}

TEST_F(OcctSpecialPairsTest, SphereSphereCircleAndPoints)
{
    int seen[6] = {0}, occ_off = 0;
    for (int trial = 0; trial < 300; ++trial) {
        V3 c1 = point(3), d = direction();
        double R1 = uni(0.5, 2), R2 = uni(0.5, 2), w;
        switch (trial % 6) {
        case 0:
            w = R1 + R2;
            break;
        case 1:
            w = std::fabs(R1 - R2);
            break;
        default:
            w = uni(0, 1.3 * (R1 + R2));
        }
        AG_SPHERE_DATA s1 = pair_test::sphere(c1, R1), s2 = pair_test::sphere(along(c1, w, d), R2);
        AG_SPH_SPH_RESULT r;
        int kind = ag_x_sph_sph_class(&s1, &s2, kTol, &r);
        IntAna_QuadQuadGeo occ(occ_sphere(s1), occ_sphere(s2), kTol);
        ASSERT_TRUE(occ.IsDone());
        ++seen[kind];
        IntAna_ResultType t = occ.TypeInter();
        if (kind <= 1) {
            EXPECT_EQ(t, IntAna_Empty) << trial;
        } else if (kind <= 3) {
            // Touching: a point, or (within rounding) a circle of a radius
            // near the square root of it.
            ASSERT_TRUE(t == IntAna_Point || t == IntAna_Circle) << trial;
            // Ours lies on both spheres.
            EXPECT_NEAR(ag_v_dist(r.point, s1.centre, 3), R1, 1e-9);
            EXPECT_NEAR(ag_v_dist(r.point, s2.centre, 3), R2, 1e-9);
            if (t == IntAna_Point) {
                gp_Pnt o = occ.Point(1);
                double oc[3] = {o.X(), o.Y(), o.Z()};
                if (kind == 3 || std::fabs(ag_v_dist(oc, s2.centre, 3) - R2) < 1e-9) {
                    EXPECT_LT(dist(r.point, o), 1e-9) << trial;
                } else {
                    // OpenCASCADE's point for one sphere inside the other
                    // lies on the larger sphere only: counted, not compared.
                    ++occ_off;
                }
            } else {
                EXPECT_LT(occ.Circle(1).Radius(), 1e-6);
                EXPECT_LT(dist(r.point, occ.Circle(1).Location()), 1e-9);
            }
        } else if (kind == 4) {
            EXPECT_EQ(t, IntAna_Same);
        } else {
            ASSERT_EQ(t, IntAna_Circle) << trial;
            EXPECT_LT(dist(r.point, occ.Circle(1).Location()), 1e-9);
            EXPECT_NEAR(r.radius, occ.Circle(1).Radius(), 1e-9);
            EXPECT_GT(align(r.dir, occ.Circle(1).Axis().Direction()), 1 - 1e-12);
        }
    }
    for (int k : {0, 1, 2, 3, 5})
        EXPECT_GT(seen[k], 0) << "kind " << k;
    std::printf("inside touches whose reference point is off the smaller sphere: %d of %d\n", occ_off, seen[2]);
}
