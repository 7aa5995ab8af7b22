// The new face/face edges of the special-surface constructors against
// OpenCASCADE's BRepAlgoAPI_Section on the same faces (our surfaces read
// back as B-spline surfaces, faces over their whole domains): the number
// of section edges and their total length. Our crossing vertices are where
// the sections meet the faces' boundaries, placed from the closed forms.
#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <functional>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/face_face/occt/occt_section.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using OcctXffEdges = KernelTest;
using xff_checks::FacePair;

constexpr double kFtol = 1e-6;

using occt_section::Section;
using occt_section::theirs;

Section ours(const FacePair& fp)
{
    Section out;
    const AG_TEDL* e = fp.ringA;
    if (!e)
        return out;
    do {
        AG_CURVE* c = static_cast<AG_CURVE*>(e->te->edge);
        out.length += occt_section::sampled_length(c);
        ++out.edges;
        e = e->next;
    } while (e != fp.ringA);
    return out;
}

void compare(const FacePair& fp, const char* name)
{
    const Section a = ours(fp), b = theirs(fp.A->srf, fp.B->srf);
    EXPECT_GT(a.edges, 0) << name;
    EXPECT_EQ(a.edges, b.edges) << name;
    EXPECT_NEAR(a.length, b.length, 1e-4 * b.length) << name;
}

// The point of a surface at its u = umin (seam) side where the section
// plane (Q, N) cuts that seam line, by bisection in v.
void seam_point(AG_SURFACE* s, const double* Q, const double* N, double* P, double* v_out)
{
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    auto f = [&](double vv) {
        ag_eval_srf_pt(u[0], vv, s, P);
        return ag_v_dot_diff(P, Q, N, 3);
    };
    double lo = v[0], hi = v[1];
    const bool rising = f(lo) < 0;
    for (int i = 0; i < 200; ++i) {
        const double m = (lo + hi) / 2;
        ((f(m) < 0) == rising ? lo : hi) = m;
    }
    *v_out = (lo + hi) / 2;
    f(*v_out);
}

// A start and an end record on the seam of face A (umin and umax sides),
// the tangent from the two faces' normals.
void add_seam_vertex(FacePair& fp, const double* Q, const double* N)
{
    double P[3], vs, T[3], u[2], v[2];
    seam_point(fp.A->srf, Q, N, P, &vs);
    fp.tangent_at(P, T);
    AG_XFF_VTX* s = fp.add(1, P, T, -2);
    AG_XFF_VTX* e = fp.add(1, P, T, 2);
    ag_srf_domain(fp.A->srf, u, v);
    s->uvA[0] = u[0];
    s->uvA[1] = vs;
    e->uvA[0] = u[1];
    e->uvA[1] = vs;
    s->duvA[0] = 1;
}

AG_SURFACE* plane(const double* Q, const double* N, double half = 3.0)
{
    double e[3], a[3], b[3];
    ag_v_ortho_frame(N, e, a, b);
    const double rect[4] = {-half, -half, half, half};
    return ag_srf_plane_rect(Q, a, b, rect);
}

TEST_F(OcctXffEdges, PlaneAndCylinder)
{
    for (double tilt : {0.0, 0.3, 0.7}) {
        int code = 0;
        const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2}, Q[3] = {0, 0, 0.2};
        const double N[3] = {std::sin(tilt), 0, std::cos(tilt)};
        FacePair fp(ag_srf_cylinder(p, q, 1.0, &code), plane(Q, N));
        add_seam_vertex(fp, Q, N);
        int err = 0;
        ag_xff_cyl_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        compare(fp, "plane/cylinder");
    }
}

TEST_F(OcctXffEdges, PlaneAndCone)
{
    for (double tilt : {0.0, 0.5}) {
        int code = 0;
        const double p[3] = {0, 0, 0}, q[3] = {0, 0, 2}, Q[3] = {0, 0, 1};
        const double N[3] = {std::sin(tilt), 0, std::cos(tilt)};
        FacePair fp(ag_srf_cone(p, q, 0.2, 1.0, &code), plane(Q, N));
        add_seam_vertex(fp, Q, N);
        int err = 0;
        int vid = 100;
        ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        compare(fp, tilt == 0 ? "plane/cone circle" : "plane/cone ellipse");
    }
}

TEST_F(OcctXffEdges, SphereAndPlaneOrSphere)
{
    int code = 0;
    const double o[3] = {0, 0, 0};
    {
        AG_SURFACE* s = ag_srf_sphere(o, 1.0, &code);
        int err = 0;
        const AG_SPHERE_DATA* d = static_cast<const AG_SPHERE_DATA*>(ag_srf_special_get(s, &err));
        double Q[3];
        ag_v_scale(0.4, d->axis, Q, 3);
        FacePair fp(s, plane(Q, d->axis));
        add_seam_vertex(fp, Q, d->axis);
        int vid = 0;
        ag_xff_sph_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        compare(fp, "sphere/plane latitude");
    }
    {
        AG_SURFACE* s = ag_srf_sphere(o, 1.0, &code);
        int err = 0;
        const AG_SPHERE_DATA* d = static_cast<const AG_SPHERE_DATA*>(ag_srf_special_get(s, &err));
        // Around the equator point a quarter turn from the seam: clear of
        // the seam and the poles.
        double u[2], v[2], S[3], away[3], C[3];
        ag_srf_domain(s, u, v);
        ag_eval_srf_pt(u[0], (v[0] + v[1]) / 2, s, S);
        ag_v_cross(d->axis, S, away);
        ag_v_unit(away, 3);
        ag_v_scale(1.2, away, C, 3);
        FacePair fp(s, ag_srf_sphere(C, 1.0, &code));
        int vid = 0;
        ag_xff_sph_sph(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        compare(fp, "sphere/sphere");
    }
}

TEST_F(OcctXffEdges, CoaxialCones)
{
    int code = 0;
    const double a0[3] = {0, 0, 0.2}, a1[3] = {0, 0, 2}, b0[3] = {0, 0, 2.8}, b1[3] = {0, 0, 0.2};
    FacePair fp(ag_srf_cone(a0, a1, 0.1, 1.0, &code), ag_srf_cone(b0, b1, 0.1, 1.4, &code));
    // The circle where z / 2 = (3 - z) / 2: z = 1.5 (both cones have their
    // apex where the radius would vanish).
    const double Q[3] = {0, 0, 1.5}, N[3] = {0, 0, 1};
    add_seam_vertex(fp, Q, N);
    int err = 0;
    EXPECT_EQ(ag_xff_cone_cone(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
    compare(fp, "cone/cone");
}

// The cone of radius 0.2 + 0.4 z for z in [0, 2] cut by a plane whose
// branch rises on the side away from the seam and leaves through the top
// circle; the two top points are the crossings, the one where the branch
// enters the face (runs down) the start.
TEST_F(OcctXffEdges, PlaneAndConeOpenBranches)
{
    for (int parabola : {1, 0}) {
        int code = 0;
        const double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
        AG_SURFACE* cone = ag_srf_cone(p, q, 0.2, 1.0, &code);
        double u[2], v[2], S[3];
        ag_srf_domain(cone, u, v);
        ag_eval_srf_pt(u[0], v[1], cone, S);
        const double e1[3] = {S[0], S[1], 0}, z[3] = {0, 0, 1};
        double e2[3], N[3], Q[3];
        ag_v_cross(z, e1, e2);
        // Parallel to the seam's generator through (0, 0, 1); or the plane
        // x . e1 = -0.3.
        ag_v_lin_comb(1.0, e1, parabola ? -0.4 : 0.0, z, N, 3);
        ag_v_unit(N, 3);
        if (parabola)
            ag_v_scale(1.0, z, Q, 3);
        else
            ag_v_scale(-0.3, e1, Q, 3);
        FacePair fp(cone, plane(Q, N));
        // Top points: cos t = c with c = 0.4 (parabola) or -0.3.
        const double c = parabola ? 0.4 : -0.3, sn = std::sqrt(1 - c * c);
        double top[2][3], T[3];
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i)
                top[k][i] = c * e1[i] + (k ? -sn : sn) * e2[i] + 2 * z[i];
        fp.tangent_at(top[0], T);
        const int first = T[2] < 0 ? 0 : 1;
        fp.add(1, top[first], T, -2);
        fp.tangent_at(top[1 - first], T);
        fp.add(2, top[1 - first], T, 2);
        int err = 0;
        int vid = 100;
        ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        compare(fp, parabola ? "plane/cone parabola" : "plane/cone hyperbola");
    }
}

TEST_F(OcctXffEdges, StraightSections)
{
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, b[3] = {0, 0.6, 0.8};
        const double r1[4] = {-1, -1, 1, 1}, r2[4] = {-2, -2, 2, 2};
        FacePair fp(ag_srf_plane_rect(o, x, y, r1), ag_srf_plane_rect(o, x, b, r2));
        const double p0[3] = {-1, 0, 0}, p1[3] = {1, 0, 0};
        fp.add_line(1, p0, p1);
        int err = 0;
        ag_xff_plane_plane(&fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        EXPECT_EQ(err, 0);
        compare(fp, "plane/plane");
    }
    {
        int code = 0;
        const double a0[3] = {0, 0, -2}, a1[3] = {0, 0, 2}, b0[3] = {1, 0, -2}, b1[3] = {1, 0, 2};
        FacePair fp(ag_srf_cylinder(a0, a1, 1.0, &code), ag_srf_cylinder(b0, b1, 1.0, &code));
        const double y = std::sqrt(0.75);
        for (double s : {1.0, -1.0}) {
            const double p0[3] = {0.5, s * y, -2}, p1[3] = {0.5, s * y, 2};
            fp.add_line(s > 0 ? 1 : 3, p0, p1);
        }
        int err = 0;
        EXPECT_EQ(ag_xff_cyl_cyl(&fp.pair, &fp.ringA, &fp.ringB, &err), 1);
        compare(fp, "cylinder/cylinder");
    }
}

}  // namespace
