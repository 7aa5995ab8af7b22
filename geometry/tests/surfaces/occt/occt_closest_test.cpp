// Closest point against OpenCASCADE's point projection on random
// polynomial and rational surfaces and on the sphere: from points near the
// surface, far from it, beyond its edges and above the sphere's poles, our
// point is never farther than the nearest perpendicular foot it finds (we
// may find a nearer boundary point, which it does not look for).
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_SphericalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <random>

#include "geometry/ag_surface_closest.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/occt/occt_surface_pair.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceOcctClosestTest : public KernelTest {};

// Our distance from P, with the result checked to lie on the surface.
double our_distance(AG_SURFACE* srf, const double* P)
{
    double uv[2], S[3];
    int status = -1;
    EXPECT_EQ(ag_srf_closest_param(srf, P, uv, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ag_srf_in_domain(srf, uv[0], uv[1]));
    EXPECT_GE(ag_srf_eval_pt(uv[0], uv[1], srf, S), 0);
    return std::sqrt(ag_v_dist2(S, P, 3));
}

void expect_not_farther(AG_SURFACE* srf, const Handle(Geom_Surface) & occ, const double* P, const char* what)
{
    double ours = our_distance(srf, P);
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(P[0], P[1], P[2]), occ);
    if (proj.NbPoints() > 0) {
        EXPECT_LE(ours, proj.LowerDistance() + 1e-9) << what << " at " << P[0] << ", " << P[1] << ", " << P[2];
    }
}

TEST_F(SurfaceOcctClosestTest, RandomSurfacesNearFarAndBeyondTheirEdges)
{
    std::mt19937 rng(1218);
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.3, 0.3), far(-12.0, 12.0);
    for (int trial = 0; trial < 40; ++trial) {
        occt_test::Pair p = occt_test::random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        double u[2], v[2];
        ag_srf_domain(p.ours, u, v);
        for (int k = 0; k < 12; ++k) {
            double P[3];
            if (k < 6) {
                // Near: a surface point moved off by a little.
                double S[3];
                ag_srf_eval_pt(u[0] + unit(rng) * (u[1] - u[0]), v[0] + unit(rng) * (v[1] - v[0]), p.ours, S);
                for (int i = 0; i < 3; ++i)
                    P[i] = S[i] + off(rng);
                expect_not_farther(p.ours, p.occ, P, "near");
            } else if (k < 9) {
                for (double& x : P)
                    x = far(rng);
                expect_not_farther(p.ours, p.occ, P, "far");
            } else {
                // Beyond an edge: outwards from an edge point along the
                // edge's cross-tangent.
                double S[3], Su[3], Sv[3];
                bool on_u = k % 2 == 0;
                double a = on_u ? u[k == 10 ? 1 : 0] : u[0] + unit(rng) * (u[1] - u[0]);
                double b = on_u ? v[0] + unit(rng) * (v[1] - v[0]) : v[k == 11 ? 1 : 0];
                ag_srf_eval_d1(a, b, p.ours, S, Su, Sv);
                const double* T = on_u ? Su : Sv;
                double sign = (on_u ? a == u[1] : b == v[1]) ? 1.0 : -1.0;
                double len = std::max(ag_v_len(T, 3), 1e-12);
                for (int i = 0; i < 3; ++i)
                    P[i] = S[i] + sign * 0.7 * T[i] / len + off(rng);
                expect_not_farther(p.ours, p.occ, P, "beyond an edge");
            }
        }
        void* ob = p.ours;
        ag_srf_free(&ob);
    }
}

TEST_F(SurfaceOcctClosestTest, SphereAgreesEverywhereAndAtThePoles)
{
    const double C[3] = {1.0, -2.0, 0.5}, r = 2.5;
    AG_SURFACE* sphere = surface_test::rational_sphere(C, r);
    ASSERT_NE(sphere, nullptr);
    Handle(Geom_SphericalSurface) occ = new Geom_SphericalSurface(gp_Ax3(gp_Pnt(C[0], C[1], C[2]), gp::DZ()), r);
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> dir(-1.0, 1.0), scale(0.1, 5.0), tiny(-1e-7, 1e-7);
    for (int k = 0; k < 300; ++k) {
        double D[3] = {dir(rng), dir(rng), dir(rng)};
        if (k < 20)  // just off the axis through the poles
            D[0] = tiny(rng), D[1] = tiny(rng), D[2] = k % 2 ? 1.0 : -1.0;
        double len = ag_v_len(D, 3), s = scale(rng), P[3];
        for (int i = 0; i < 3; ++i)
            P[i] = C[i] + r * s * D[i] / len;
        double ours = our_distance(sphere, P);
        EXPECT_NEAR(ours, r * std::fabs(s - 1.0), 1e-12);
        expect_not_farther(sphere, occ, P, "sphere");
    }
    void* ob = sphere;
    ag_srf_free(&ob);
}

}  // namespace
