// The surface closest points (patch quadtree, bounded descent and the
// kernel's global search) against OpenCASCADE's GeomAPI_ProjectPointOnSurf
// on random and special surfaces: near points, far points, points at the
// poles, and points whose orthogonal foot lies outside the domain, where
// ours end on the boundary no farther than any boundary point.
#include <gtest/gtest.h>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>

#include <cmath>
#include <random>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

class OcctSrfClosestTest : public KernelTest {
protected:
    void TearDown() override
    {
        for (AG_SURFACE* s : made) {
            void* p = s;
            ag_free(&p);
        }
        KernelTest::TearDown();
    }
    std::vector<AG_SURFACE*> made;
};

double dist_at(AG_SURFACE* s, double u, double v, const double* p)
{
    double P[3];
    ag_eval_srf_pt(u, v, s, P);
    return std::sqrt(ag_v_dist2(P, p, 3));
}

// Ours three ways; all must be real distances of surface points.
struct Ours {
    double qt, descent, global;
    double uv[2];
};

Ours ours(AG_SURFACE* s, const double* p)
{
    Ours o{};
    double d[4];
    ag_domain(s, d);
    AG_SRF_QTNODE* tree = nullptr;
    double best = -1;
    EXPECT_EQ(ag_srf_closest_qt(s, p, &best, &tree, 0, 0, o.uv), 1);
    ag_srf_qt_free(&tree);
    o.qt = best;
    EXPECT_NEAR(o.qt, dist_at(s, o.uv[0], o.uv[1], p), 1e-12);
    double u, v, dist = -1;
    EXPECT_EQ(ag_srf_closest_param_grid(s, d, p, 12, 12, &u, &v, &dist), 1);
    o.descent = dist;
    double g[2] = {0, 0};
    int status = 0;
    EXPECT_TRUE(ag_srf_closest_param(s, p, g, &status));
    o.global = dist_at(s, g[0], g[1], p);
    return o;
}

// OpenCASCADE's nearest orthogonal foot, or -1 when it has none.
double theirs(const Handle(Geom_Surface) & s, const double* p)
{
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(p[0], p[1], p[2]), s);
    return proj.IsDone() && proj.NbPoints() > 0 ? proj.LowerDistance() : -1.0;
}

bool on_boundary(AG_SURFACE* s, const double* uv)
{
    double d[4];
    ag_domain(s, d);
    double tu = 1e-9 * (d[2] - d[0]), tv = 1e-9 * (d[3] - d[1]);
    return std::fabs(uv[0] - d[0]) < tu || std::fabs(uv[0] - d[2]) < tu || std::fabs(uv[1] - d[1]) < tv ||
           std::fabs(uv[1] - d[3]) < tv;
}

}  // namespace

TEST_F(OcctSrfClosestTest, NearAndFarPointsAgreeWithOpenCascade)
{
    std::mt19937 rng(41);
    int code = 0;
    double o[3] = {0, 0, -1}, top[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, ax[3] = {0.2, 0.1, 1};
    made = {occt_surfaces::ours(occt_surfaces::random_surface(rng, 3, 3, {0.5}, {0.3, 0.7}, false)),
            occt_surfaces::ours(occt_surfaces::random_surface(rng, 2, 3, {0.4}, {}, true)),
            ag_srf_sphere(zero, 1.2, &code),
            ag_srf_cylinder(o, top, 1.0, &code),
            ag_srf_cone(o, top, 1.4, 0.6, &code),
            ag_srf_torus(zero, ax, 1.2, 0.4, &code)};
    std::uniform_real_distribution<double> unit(0.0, 1.0), near(-0.3, 0.3), far(-3.0, 3.0);
    int compared = 0;
    for (AG_SURFACE* s : made) {
        ASSERT_NE(s, nullptr);
        Handle(Geom_Surface) occ = occt_surfaces::theirs_of(s);
        double d[4];
        ag_domain(s, d);
        for (int k = 0; k < 16; ++k) {
            double p[3];
            if (k < 10) {
                double uv[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])}, S[3], N[3];
                ag_srf_pt_normal_side(uv[0], uv[1], s, 1, S, N);
                ag_v_add_scaled(S, near(rng), N, p, 3);
            } else {
                for (int i = 0; i < 3; ++i)
                    p[i] = far(rng);
            }
            Ours x = ours(s, p);
            // The quadtree and the global search find the same nearest
            // point; the descent never finds a nearer one and, from a fine
            // grid, the same one near an open surface (on a closed one it
            // stops at the seam when the best grid point lies across it).
            EXPECT_NEAR(x.qt, x.global, 1e-7) << "point " << k;
            EXPECT_GE(x.descent, x.qt - 1e-9) << "point " << k;
            if (k < 10 && !s->formu && !s->formv) {
                EXPECT_NEAR(x.descent, x.qt, 1e-7) << "point " << k;
            }
            double t = theirs(occ, p);
            if (t < 0)
                continue;
            ++compared;
            // Theirs are orthogonal feet only: ours is never farther, and
            // the same when ours is an interior foot.
            EXPECT_LE(x.qt, t + 1e-7) << "point " << k;
            if (!on_boundary(s, x.uv)) {
                EXPECT_NEAR(x.qt, t, 1e-7) << "point " << k;
            }
        }
    }
    EXPECT_GT(compared, 60);
}

TEST_F(OcctSrfClosestTest, PolesAndFeetOutsideTheDomain)
{
    std::mt19937 rng(43);
    int code = 0;
    double zero[3] = {0, 0, 0};
    AG_SURFACE* sphere = ag_srf_sphere(zero, 1.0, &code);
    AG_SURFACE* patch = occt_surfaces::ours(occt_surfaces::random_surface(rng, 3, 3, {}, {0.5}, false));
    made = {sphere, patch};
    // Above the sphere's poles: the nearest point is the pole itself.
    double d[4], P0[3], P1[3];
    ag_domain(sphere, d);
    ag_eval_srf_pt(d[0], d[1], sphere, P0);
    ag_eval_srf_pt(d[0], d[3], sphere, P1);
    Handle(Geom_Surface) occ = occt_surfaces::theirs_of(sphere);
    for (const double* pole : {P0, P1}) {
        double p[3];
        ag_v_scale(1.7, pole, p, 3);
        Ours x = ours(sphere, p);
        EXPECT_NEAR(x.qt, 0.7, 1e-9);
        EXPECT_NEAR(x.descent, 0.7, 1e-9);
        EXPECT_NEAR(x.global, 0.7, 1e-9);
        double t = theirs(occ, p);
        if (t >= 0) {
            EXPECT_NEAR(x.qt, t, 1e-7);
        }
    }
    // Beyond the patch's edges: the foot is on the boundary, no farther
    // than a dense sampling of the boundary.
    ag_domain(patch, d);
    for (int k = 0; k < 8; ++k) {
        double S[3], Su[3], Sv[3];
        double u = k % 2 ? d[2] : d[0], v = d[1] + (0.2 + 0.08 * k) * (d[3] - d[1]);
        ag_eval_srf_d1(u, v, patch, S, Su, Sv);
        double p[3];
        ag_v_add_scaled(S, (k % 2 ? 0.4 : -0.4) / ag_v_len(Su, 3), Su, p, 3);
        p[2] += 0.1;
        Ours x = ours(patch, p);
        EXPECT_TRUE(on_boundary(patch, x.uv)) << "point " << k;
        double sampled = HUGE_VAL;
        for (int i = 0; i <= 400; ++i) {
            double s = d[1] + i * (d[3] - d[1]) / 400, a = dist_at(patch, d[0], s, p), b = dist_at(patch, d[2], s, p);
            sampled = std::min(sampled, std::min(a, b));
        }
        EXPECT_LE(x.qt, sampled + 1e-12) << "point " << k;
        EXPECT_NEAR(x.qt, x.global, 1e-7) << "point " << k;
        EXPECT_NEAR(x.descent, x.qt, 1e-7) << "point " << k;
    }
}
