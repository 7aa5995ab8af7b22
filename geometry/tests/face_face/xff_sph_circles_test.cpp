// Sphere faces against planes, spheres and coaxial cylinders: full turns
// through the seam, open arcs, closed circles without crossing vertices,
// iso circles with exact (u, v) lines, touching planes, and the cases left
// to the general intersection. Lengths come from the circles' radii.
#include <cmath>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/edge_face/window_faces.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffSphCircles = KernelTest;
using xff_checks::FacePair;

constexpr double kFtol = 1e-6;

AG_SURFACE* sphere(const double* c, double r)
{
    int code = 0;
    return ag_srf_sphere(c, r, &code);
}

AG_SURFACE* plane_through(const double* o, const double* n, double half = 3.0)
{
    double e1[3], a[3], b[3];
    ag_v_ortho_frame(n, e1, a, b);
    const double rect[4] = {-half, -half, half, half};
    return ag_srf_plane_rect(o, a, b, rect);
}

// A circle C + r (cos t e + sin t (n x e)).
struct Circle {
    double C[3], n[3], e[3], r;
    void point(double t, double* P) const
    {
        double f[3];
        ag_v_cross(n, e, f);
        for (int i = 0; i < 3; ++i)
            P[i] = C[i] + r * (std::cos(t) * e[i] + std::sin(t) * f[i]);
    }
    void tangent(double t, double* T) const
    {
        double f[3];
        ag_v_cross(n, e, f);
        for (int i = 0; i < 3; ++i)
            T[i] = -std::sin(t) * e[i] + std::cos(t) * f[i];
    }
    AG_XFF_VTX* add(FacePair& fp, int vid, double t, int dir) const
    {
        double P[3], T[3];
        point(t, P);
        tangent(t, T);
        return fp.add(vid, P, T, dir);
    }
};

const AG_SPHERE_DATA* sphere_data(AG_SURFACE* s)
{
    int err = 0;
    return static_cast<const AG_SPHERE_DATA*>(ag_srf_special_get(s, &err));
}

// The unit sphere's pole axis, its seam direction on the equator, and a
// direction away from both.
struct Frame {
    double axis[3], seam[3], away[3];
    explicit Frame(AG_SURFACE* s)
    {
        ag_v_copy(sphere_data(s)->axis, axis, 3);
        double u[2], v[2], P[3];
        ag_srf_domain(s, u, v);
        ag_eval_srf_pt(u[0], (v[0] + v[1]) / 2, s, P);
        ag_v_sub_scaled(P, ag_v_dot(P, axis, 3), axis, seam, 3);
        ag_v_unit(seam, 3);
        ag_v_cross(axis, seam, away);
    }
};

// Every pcurve's image lies on both surfaces (the exact iso lines follow
// the circle, not its parameter).
void check_on_circle(const FacePair& fp, double tol)
{
    for (const AG_TEDL* e : {fp.ringA, fp.ringB}) {
        AG_CURVE* pc = e->te->pedge;
        double dom[2];
        ag_crv_get_domain(pc, dom);
        for (int i = 0; i <= 400; ++i) {
            double uv[2], S[3];
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 400, pc, uv);
            ag_eval_srf_pt(uv[0], uv[1], e == fp.ringA ? fp.A->srf : fp.B->srf, S);
            EXPECT_LT(xff_checks::srf_dist(fp.A->srf, S), tol);
            EXPECT_LT(xff_checks::srf_dist(fp.B->srf, S), tol);
        }
    }
}

double edge_length(const AG_TEDL* e)
{
    AG_CURVE* c = static_cast<AG_CURVE*>(e->te->edge);
    double dom[2], P[3], Q[3], len = 0;
    ag_crv_get_domain(c, dom);
    ag_eval_pt(dom[0], c, P);
    for (int i = 1; i <= 4000; ++i) {
        ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 4000, c, Q);
        len += ag_v_dist(P, Q, 3);
        ag_v_copy(Q, P, 3);
    }
    return len;
}

TEST_F(XffSphCircles, LatitudeThroughTheSeamIsOneExactFullTurn)
{
    const double o[3] = {0, 0, 0};
    AG_SURFACE* s = sphere(o, 1.0);
    const Frame f(s);
    double C[3];
    ag_v_scale(0.5, f.axis, C, 3);
    FacePair fp(s, plane_through(C, f.axis));
    const Circle circle{
        {C[0], C[1], C[2]}, {f.axis[0], f.axis[1], f.axis[2]}, {f.seam[0], f.seam[1], f.seam[2]}, std::sqrt(0.75)};
    AG_XFF_VTX* start = circle.add(fp, 1, 0.0, -2);
    AG_XFF_VTX* end = circle.add(fp, 1, 0.0, 2);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    start->uvA[0] = u[0];
    end->uvA[0] = u[1];
    start->duvA[0] = 1;  // along u
    int vid = 5, err = 0;
    ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(fp.count(), 1);
    EXPECT_EQ(vid, 5);
    EXPECT_EQ(fp.ringA->V_id0, 1);
    EXPECT_EQ(fp.ringA->V_id1, 1);
    EXPECT_EQ(fp.ringA->te->pe_tol, 0.0);
    EXPECT_EQ(fp.ringB->te->pe_tol, 0.0);
    check_on_circle(fp, 1e-9);
    EXPECT_NEAR(edge_length(fp.ringA), 2 * M_PI * circle.r, 1e-5);
}

// A tilted circle around the point away from the seam and the poles.
struct Tilted {
    AG_SURFACE* s;
    Frame f;
    Circle circle;
    explicit Tilted(AG_SURFACE* sph)
        : s(sph),
          f(sph),
          circle{{0.5 * f.away[0], 0.5 * f.away[1], 0.5 * f.away[2]},
                 {f.away[0], f.away[1], f.away[2]},
                 {f.axis[0], f.axis[1], f.axis[2]},
                 std::sqrt(0.75)}
    {}
};

TEST_F(XffSphCircles, TiltedCircleGivesFittedArcsBetweenVertices)
{
    const double o[3] = {0, 0, 0};
    const Tilted t(sphere(o, 1.0));
    FacePair fp(t.s, plane_through(t.circle.C, t.circle.n));
    const double th[4] = {0.2, 1.5, 2.5, 5.5};
    for (int i = 0; i < 4; ++i)
        t.circle.add(fp, 20 + i, th[i], i % 2 ? 2 : -2);
    int vid = 0, err = 0;
    ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    ASSERT_EQ(fp.count(), 2);
    EXPECT_EQ(fp.ringA->te->pe_tol, kFtol);
    EXPECT_EQ(fp.ringB->te->pe_tol, 0.0);
    const double a = xff_checks::check_pair(fp.ringA, fp.ringB, fp.A, fp.B, 2 * kFtol);
    const double b = xff_checks::check_pair(fp.ringA->next, fp.ringB->next, fp.A, fp.B, 2 * kFtol);
    EXPECT_NEAR(a, t.circle.r * (th[1] - th[0]), 1e-5);
    EXPECT_NEAR(b, t.circle.r * (th[3] - th[2]), 1e-5);
}

TEST_F(XffSphCircles, CircleWithoutVerticesInsideBothFacesIsOneClosedEdge)
{
    const double o[3] = {0, 0, 0};
    const Tilted t(sphere(o, 1.0));
    FacePair fp(t.s, plane_through(t.circle.C, t.circle.n));
    int vid = 7, err = 0;
    ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    ASSERT_EQ(fp.count(), 1);
    EXPECT_EQ(vid, 8);
    for (const AG_TEDL* e : {fp.ringA, fp.ringB}) {
        EXPECT_EQ(e->V_id0, 8);
        EXPECT_EQ(e->V_id1, 8);
        EXPECT_EQ(e->lhs, 1);
        EXPECT_EQ(e->rhs, -1);
    }
    check_on_circle(fp, 2 * kFtol);
    EXPECT_NEAR(edge_length(fp.ringA), 2 * M_PI * t.circle.r, 1e-5);
}

TEST_F(XffSphCircles, TouchingPlaneGivesNoEdge)
{
    const double o[3] = {0, 0, 0};
    AG_SURFACE* s = sphere(o, 1.0);
    const Frame f(s);
    FacePair fp(s, plane_through(f.away, f.away));
    const double T[3] = {f.axis[0], f.axis[1], f.axis[2]};
    fp.add(1, f.away, T, -2);
    int vid = 0, err = 0;
    ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(fp.ringA, nullptr);
    EXPECT_EQ(vid, 0);
}

TEST_F(XffSphCircles, TwoSpheresMeetInOneCircle)
{
    const double o[3] = {0, 0, 0};
    AG_SURFACE* s = sphere(o, 1.0);
    const Frame f(s);
    double cB[3];
    ag_v_scale(1.2, f.away, cB, 3);
    // Without vertices: one closed edge; the circle keeps clear of both seams.
    {
        FacePair fp(s, sphere(cB, 1.0));
        int vid = 0, err = 0;
        EXPECT_EQ(ag_xff_sph_sph(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err), 1);
        ASSERT_EQ(fp.count(), 1);
        EXPECT_EQ(fp.ringA->V_id0, 1);
        EXPECT_EQ(fp.ringA->te->pe_tol, kFtol);
        check_on_circle(fp, 2 * kFtol);
        EXPECT_NEAR(edge_length(fp.ringA), 2 * M_PI * 0.8, 1e-5);
    }
    // With two vertices: the arc between them.
    {
        FacePair fp(sphere(o, 1.0), sphere(cB, 1.0));
        const Circle c{{0.6 * f.away[0], 0.6 * f.away[1], 0.6 * f.away[2]},
                       {f.away[0], f.away[1], f.away[2]},
                       {f.axis[0], f.axis[1], f.axis[2]},
                       0.8};
        c.add(fp, 1, 0.5, -2);
        c.add(fp, 2, 2.0, 2);
        int vid = 0, err = 0;
        ag_xff_sph_sph(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        ASSERT_EQ(fp.count(), 1);
        EXPECT_NEAR(xff_checks::check_rings(fp, 2 * kFtol), 0.8 * 1.5, 1e-5);
    }
}

// A cylinder of radius 0.6 about the sphere's pole axis cuts it in two
// latitude circles at heights +-0.8.
TEST_F(XffSphCircles, CoaxialCylinderGivesExactLatitudeArcs)
{
    const double o[3] = {0, 0, 0};
    AG_SURFACE* s = sphere(o, 1.0);
    const Frame f(s);
    double p[3], q[3];
    ag_v_scale(-2, f.axis, p, 3);
    ag_v_scale(2, f.axis, q, 3);
    int code = 0;
    FacePair fp(s, ag_srf_cylinder(p, q, 0.6, &code));
    // Arcs on the side of the away direction, clear of both surfaces' seams.
    for (double h : {0.8, -0.8}) {
        const Circle c{{h * f.axis[0], h * f.axis[1], h * f.axis[2]},
                       {f.axis[0], f.axis[1], f.axis[2]},
                       {f.away[0], f.away[1], f.away[2]},
                       0.6};
        AG_XFF_VTX* a = c.add(fp, h > 0 ? 1 : 3, -0.5, -2);
        AG_XFF_VTX* b = c.add(fp, h > 0 ? 2 : 4, 0.7, 2);
        a->duvA[0] = b->duvA[0] = 1;
    }
    int vid = 10, err = 0;
    EXPECT_EQ(ag_xff_sph_cyl(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err), 1);
    ASSERT_EQ(fp.count(), 2);
    for (const AG_TEDL *e = fp.ringA, *g = fp.ringB; e; e = e->next == fp.ringA ? nullptr : e->next, g = g->next) {
        EXPECT_EQ(e->te->pe_tol, 0.0);
        EXPECT_EQ(g->te->pe_tol, 0.0);
        EXPECT_EQ(e->lhs, 1);
        EXPECT_EQ(g->lhs, -1);
        EXPECT_NEAR(edge_length(e), 0.6 * 1.2, 1e-6);
    }
    check_on_circle(fp, 1e-9);
}

TEST_F(XffSphCircles, SphereCylinderCasesLeftToTheGeneralRoute)
{
    const double o[3] = {0, 0, 0};
    AG_SURFACE* s = sphere(o, 1.0);
    const Frame f(s);
    double p[3], q[3];
    ag_v_scale(-2, f.axis, p, 3);
    ag_v_scale(2, f.axis, q, 3);
    int code = 0;
    {
        FacePair fp(s, ag_srf_cylinder(p, q, 0.6, &code));
        int vid = 10, err = 0;
        EXPECT_EQ(ag_xff_sph_cyl(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err), 0);  // no crossing vertex
    }
    {
        // A vertex on neither circle ends the case (handled, nothing made).
        FacePair fp(sphere(o, 1.0), ag_srf_cylinder(p, q, 0.6, &code));
        double P[3], T[3];
        ag_v_scale(0.6, f.away, P, 3);
        ag_v_cross(f.axis, f.away, T);
        fp.add(1, P, T, -2);
        int vid = 10, err = 0;
        EXPECT_EQ(ag_xff_sph_cyl(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err), 1);
        EXPECT_EQ(fp.ringA, nullptr);
    }
}

// On a sphere face with a window a closed circle counts only when it lies
// on the face: a small circle around the window's middle does not.
TEST_F(XffSphCircles, ClosedCircleInAWindowIsNotAnEdge)
{
    for (bool in_window : {true, false}) {
        AG_FACE* face = window_faces::sphere_with_window();
        face->srf->stype = AG_SRF_SPHERE;  // the fixture's net is a sphere's
        ASSERT_EQ(ag_srf_special(face->srf), AG_SRF_SPHERE);
        double P[3], C[3];
        ag_eval_srf_pt(in_window ? 0.4 : 0.9, in_window ? 0.7 : 0.3, face->srf, P);
        ag_v_unit(P, 3);
        ag_v_scale(0.99, P, C, 3);
        FacePair fp(face, ag_face_new(nullptr, nullptr, nullptr, plane_through(C, P), 0, 0, nullptr));
        int vid = 0, err = 0;
        ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(fp.count(), in_window ? 0 : 1) << in_window;
    }
}

}  // namespace
