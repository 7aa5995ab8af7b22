// Cone faces against planes: circle, ellipse, parabola and hyperbola
// sections between crossing vertices, against the section traced along the
// generators in closed form (points, lengths); and a plane through the apex
// giving two generator lines.
#include <cmath>
#include <memory>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/face_face/xff_edge_checks.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using XffConePlane = KernelTest;
using xff_checks::FacePair;

constexpr double kFtol = 1e-6;

// The cone with its apex at the origin about z, radius z / 2 up to z = 2;
// generator directions d(phi) = 0.5 (cos phi e1 + sin phi e2) + z with e1
// the direction of the surface's seam, so that phi = 0 is the seam.
struct Cone {
    AG_SURFACE* srf;
    double e1[3], e2[3];
    Cone()
    {
        int code = 0;
        const double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
        srf = ag_srf_cone(p, q, 0.0, 1.0, &code);
        double u[2], v[2], P[3];
        ag_srf_domain(srf, u, v);
        ag_eval_srf_pt(u[0], (v[0] + v[1]) / 2, srf, P);
        e1[0] = P[0];
        e1[1] = P[1];
        e1[2] = 0;
        ag_v_unit(e1, 3);
        const double z[3] = {0, 0, 1};
        ag_v_cross(z, e1, e2);
    }
    void dir(double phi, double* d) const
    {
        for (int i = 0; i < 3; ++i)
            d[i] = 0.5 * (std::cos(phi) * e1[i] + std::sin(phi) * e2[i]);
        d[2] += 1;
    }
};

// The section of the cone by the plane (Q, N) along the generators.
struct Section {
    const Cone& cone;
    double Q[3], N[3];
    void point(double phi, double* X) const
    {
        double d[3];
        cone.dir(phi, d);
        ag_v_scale(ag_v_dot(Q, N, 3) / ag_v_dot(d, N, 3), d, X, 3);
    }
    void tangent(double phi, double* T) const
    {
        double a[3], b[3];
        point(phi - 1e-6, a);
        point(phi + 1e-6, b);
        ag_v_sub(b, a, T, 3);
        ag_v_unit(T, 3);
    }
    double length(double a, double b) const
    {
        double P[3], R[3], len = 0;
        point(a, P);
        for (int i = 1; i <= 20000; ++i) {
            point(a + (b - a) * i / 20000, R);
            len += ag_v_dist(P, R, 3);
            ag_v_copy(R, P, 3);
        }
        return len;
    }
    // The angle in (0, pi) where the section reaches the top circle z = 2.
    double top_angle() const
    {
        double lo = 1e-3, hi = M_PI, X[3];
        for (int i = 0; i < 100; ++i) {
            const double m = (lo + hi) / 2;
            point(m, X);
            (X[2] > 2 || X[2] < 0 ? lo : hi) = m;
        }
        return (lo + hi) / 2;
    }
    AG_SURFACE* plane() const
    {
        double e[3], a[3], b[3];
        ag_v_ortho_frame(N, e, a, b);
        const double rect[4] = {-4, -4, 4, 4};
        return ag_srf_plane_rect(Q, a, b, rect);
    }
};

AG_XFF_VTX* add_at(FacePair& fp, const Section& s, int vid, double phi, int dir)
{
    double P[3], T[3];
    s.point(phi, P);
    s.tangent(phi, T);
    return fp.add(vid, P, T, dir);
}

TEST_F(XffConePlane, ClosedSectionsThroughTheSeam)
{
    // Circle and ellipses: one vertex on the seam (start on umin, end on umax).
    // The ellipses stay below the top circle (z = 2).
    for (double tilt : {0.0, 0.3, 0.6}) {
        const Cone cone;
        Section s{cone, {0, 0, 1}, {0, 0, 0}};
        for (int i = 0; i < 3; ++i)
            s.N[i] = std::sin(tilt) * cone.e1[i];
        s.N[2] = std::cos(tilt);
        FacePair fp(cone.srf, s.plane());
        AG_XFF_VTX* start = add_at(fp, s, 1, 0.0, -2);
        AG_XFF_VTX* end = add_at(fp, s, 1, 0.0, 2);
        double u[2], v[2];
        ag_srf_domain(cone.srf, u, v);
        const int k = cone.srf->mu == 2 ? 0 : 1;
        start->uvA[k] = k ? v[0] : u[0];
        end->uvA[k] = k ? v[1] : u[1];
        int err = 0;
        int vid = 100;
        ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        ASSERT_EQ(fp.count(), 1) << tilt;
        const double len = xff_checks::check_rings(fp, 2 * kFtol);
        EXPECT_NEAR(len, s.length(0, 2 * M_PI), 1e-5 * len) << tilt;
        EXPECT_EQ(fp.ringA->te->e_tol, 0.0);
        EXPECT_EQ(fp.ringA->te->pe_tol, kFtol);
        EXPECT_EQ(fp.ringB->te->pe_tol, 0.0);
        if (tilt == 0.0) {
            EXPECT_EQ(fp.ringA->te->pedge->bs0->degree, 1);
        }
    }
}

TEST_F(XffConePlane, OpenSectionsEndOnTheTopCircle)
{
    struct Case {
        const char* name;
        double Q[3], N[3];  // in (e1, e2, z) coordinates
    } cases[] = {
        {"parabola", {0, 0, 1}, {2, 0, -1}},  // parallel to the seam's generator
        {"hyperbola", {-0.3, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Cone cn;
        Section s{cn, {0, 0, 0}, {0, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            s.Q[i] = c.Q[0] * cn.e1[i] + c.Q[1] * cn.e2[i];
            s.N[i] = c.N[0] * cn.e1[i] + c.N[1] * cn.e2[i];
        }
        s.Q[2] += c.Q[2];
        s.N[2] += c.N[2];
        ag_v_unit(s.N, 3);
        FacePair fp(cn.srf, s.plane());
        const double a = s.top_angle();
        add_at(fp, s, 1, a, -2);
        add_at(fp, s, 2, 2 * M_PI - a, 2);
        int err = 0;
        int vid = 100;
        ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
        ASSERT_EQ(fp.count(), 1) << c.name;
        const double len = xff_checks::check_rings(fp, 2 * kFtol);
        EXPECT_NEAR(len, s.length(a, 2 * M_PI - a), 1e-5 * len) << c.name;
    }
}

// A tilted ellipse through the seam and a hyperbola ending on the top
// circle, each request refused in turn: the whole section, or an error
// heard through the hook (a conic, a (u, v) curve or an edge record that
// could not be made once left the pair with no edge and no error).
TEST_F(XffConePlane, RefusedMemoryGivesTheWholeSectionOrAnError)
{
    for (int hyperbola = 0; hyperbola < 2; ++hyperbola) {
        SCOPED_TRACE(hyperbola ? "hyperbola" : "ellipse");
        std::unique_ptr<Cone> cone;
        std::unique_ptr<Section> s;
        std::unique_ptr<FacePair> fp;
        kernel_test::expect_error_or_whole(
            [&] {
                cone = std::make_unique<Cone>();
                s.reset(new Section{*cone, {0, 0, 0}, {0, 0, 0}});
                if (hyperbola) {
                    for (int i = 0; i < 3; ++i) {
                        s->Q[i] = -0.3 * cone->e1[i];
                        s->N[i] = cone->e1[i];
                    }
                } else {
                    for (int i = 0; i < 3; ++i)
                        s->N[i] = std::sin(0.3) * cone->e1[i];
                    s->Q[2] = 1;
                    s->N[2] = std::cos(0.3);
                }
                fp = std::make_unique<FacePair>(cone->srf, s->plane());
                if (hyperbola) {
                    const double a = s->top_angle();
                    add_at(*fp, *s, 1, a, -2);
                    add_at(*fp, *s, 2, 2 * M_PI - a, 2);
                } else {
                    AG_XFF_VTX* start = add_at(*fp, *s, 1, 0.0, -2);
                    AG_XFF_VTX* end = add_at(*fp, *s, 1, 0.0, 2);
                    double u[2], v[2];
                    ag_srf_domain(cone->srf, u, v);
                    const int k = cone->srf->mu == 2 ? 0 : 1;
                    start->uvA[k] = k ? v[0] : u[0];
                    end->uvA[k] = k ? v[1] : u[1];
                }
            },
            [&](int* err) {
                heard_errors::Recording recording;
                int vid = 100;
                ag_xff_cone_plane(&vid, &fp->pair, kFtol, &fp->ringA, &fp->ringB, err);
                if (*err) {
                    EXPECT_FALSE(heard_errors::list().empty());
                    return std::vector<double>{};
                }
                const int n = fp->count();
                return std::vector<double>{double(n), n ? xff_checks::check_rings(*fp, 2 * kFtol) : 0.0};
            },
            [&] {
                fp.reset();
                s.reset();
                cone.reset();
            },
            [](int) { return true; }, 1e-9);
    }
}

TEST_F(XffConePlane, VertexLeavingThePlaneIsIgnored)
{
    const Cone cone;
    Section s{cone, {0, 0, 1}, {0, 0, 1}};
    FacePair fp(cone.srf, s.plane());
    AG_XFF_VTX* start = add_at(fp, s, 1, 1.0, -2);
    add_at(fp, s, 2, 2.0, 2);
    start->T[2] = 1e-7;  // beyond sqrt(eps)
    ag_v_unit(start->T, 3);
    int err = 0;
    int vid = 100;
    ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    EXPECT_EQ(fp.ringA, nullptr);
}

TEST_F(XffConePlane, PlaneThroughTheApexGivesTwoGenerators)
{
    const Cone cone;
    const double N[3] = {cone.e2[0], cone.e2[1], 0.2};
    Section s{cone, {0, 0, 0}, {N[0], N[1], N[2]}};
    ag_v_unit(s.N, 3);
    FacePair fp(cone.srf, s.plane());
    // The two generators where d(phi) . N = 0, from the apex to the top.
    int vid = 1;
    for (double phi : {M_PI - std::asin(-0.4), 2 * M_PI + std::asin(-0.4)}) {
        double d[3], top[3];
        cone.dir(phi, d);
        ASSERT_NEAR(ag_v_dot(d, s.N, 3), 0.0, 1e-12);
        ag_v_scale(2.0, d, top, 3);
        double bottom[3];
        ag_v_scale(0.25, d, bottom, 3);
        fp.add_line(vid, bottom, top);
        vid += 2;
    }
    int err = 0;
    ag_xff_cone_plane(&vid, &fp.pair, kFtol, &fp.ringA, &fp.ringB, &err);
    ASSERT_EQ(fp.count(), 2);
    const double gen = std::sqrt(1.25) * 1.75;
    EXPECT_NEAR(xff_checks::check_rings(fp, 1e-9), 2 * gen, 1e-9);
}

}  // namespace
