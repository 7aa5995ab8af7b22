// The 3D curves of (u, v) curves: iso-lines exactly on the surface, other
// curves within the tolerance of their image, closed loops kept closed.
#include <array>
#include <cmath>
#include <initializer_list>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/tests/projection/kinds_fixture.h"

namespace {

class CrvUvTo3dTest : public SurfaceKindsTest {
protected:
    // A 2D curve through the (u, v) points, one line a spline, over [0, n].
    AG_CURVE* polyline(std::initializer_list<std::array<double, 2>> pts)
    {
        AG_CURVE* c = own(ag_crv_new(2));
        const std::array<double, 2>* prev = nullptr;
        int k = 0;
        for (const auto& p : pts) {
            if (prev)
                ag_crv_append_bs(c, ag_bs_line_params(k - 1, k, prev->data(), p.data(), 2));
            prev = &p;
            ++k;
        }
        return c;
    }
    // Largest distance between the 3D curve and S(c(t)) at the same t.
    static double worst_gap(AG_SURFACE* srf, AG_CURVE* c2, AG_CURVE* c3)
    {
        double d[2], worst = 0;
        EXPECT_EQ(ag_crv_get_domain(c2, d), 0);
        for (int i = 0; i <= 300; ++i) {
            double t = d[0] + (d[1] - d[0]) * i / 300.0, uv[2], S[3], P[3];
            ag_eval_pt(t, c2, uv);
            ag_eval_srf_pt(uv[0], uv[1], srf, S);
            ag_eval_pt(t, c3, P);
            worst = std::fmax(worst, std::sqrt(ag_v_dist2(S, P, 3)));
        }
        return worst;
    }
    double domain_at(AG_SURFACE* s, int k, double f)
    {
        double dom[4];
        ag_domain(s, dom);
        return dom[k] + f * (dom[k + 2] - dom[k]);
    }
};

// Lines of constant u or v, either way, on the sphere, the torus and the
// saddle: the surface's own iso-curves, at the 2D curve's parameters.
TEST_F(CrvUvTo3dTest, IsoLinesAreTheSurfacesOwnCurves)
{
    for (AG_SURFACE* s : {kinds[1], kinds[4], kinds[5]}) {
        const double u0 = domain_at(s, 0, 0.2), u1 = domain_at(s, 0, 0.9), v0 = domain_at(s, 1, 0.3),
                     v1 = domain_at(s, 1, 0.7);
        AG_CURVE* lines[4] = {polyline({{u0, v0}, {u0, v1}}), polyline({{u0, v1}, {u0, v0}}),
                              polyline({{u0, v0}, {u1, v0}}), polyline({{u1, v1}, {u0, v1}})};
        for (AG_CURVE* c2 : lines) {
            int status = -9;
            AG_CURVE* c3 = own(ag_crv_uv_to_3d(s, c2, 1e-3, &status));
            ASSERT_NE(c3, nullptr);
            EXPECT_EQ(status, 2);  // open
            EXPECT_LE(worst_gap(s, c2, c3), 1e-12);
        }
    }
}

// Other curves are images within the tolerance; a closed (u, v) loop gives
// a closed curve.
TEST_F(CrvUvTo3dTest, ImagesFollowTheirCurvesAndLoopsStayClosed)
{
    AG_SURFACE* s = kinds[5];
    const double a = domain_at(s, 0, 0.1), b = domain_at(s, 0, 0.8), c = domain_at(s, 1, 0.2), d = domain_at(s, 1, 0.9);
    for (double tol : {1e-3, 1e-6}) {
        int status = -9;
        AG_CURVE* diag = polyline({{a, c}, {b, d}, {a, d}});
        AG_CURVE* c3 = own(ag_crv_uv_to_3d(s, diag, tol, &status));
        ASSERT_NE(c3, nullptr);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(c3->nbs, 2);
        // The fit keeps the parameter at the ends only: compare at the ends
        // exactly and elsewhere by the closest point.
        double d2[2];
        ag_crv_get_domain(diag, d2);
        for (int i = 0; i <= 200; ++i) {
            double t = d2[0] + (d2[1] - d2[0]) * i / 200.0, uv[2], S[3], P[3], u = 0;
            ag_eval_pt(t, diag, uv);
            ag_eval_srf_pt(uv[0], uv[1], s, S);
            ag_crv_closest_param(c3, S, &u, nullptr);
            ag_eval_pt(u, c3, P);
            EXPECT_LE(std::sqrt(ag_v_dist2(S, P, 3)), tol) << t;
        }
    }
    // A triangle with one diagonal side, and a rectangle of iso-lines.
    AG_CURVE* loops[2] = {polyline({{a, c}, {b, d}, {a, d}, {a, c}}),
                          polyline({{a, c}, {b, c}, {b, d}, {a, d}, {a, c}})};
    for (AG_CURVE* loop : loops) {
        ASSERT_EQ(ag_crv_form(loop), 1);
        int status = -9;
        AG_CURVE* c3 = own(ag_crv_uv_to_3d(s, loop, 1e-6, &status));
        ASSERT_NE(c3, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ag_crv_form(c3), 1);
    }
}

TEST_F(CrvUvTo3dTest, BadInputGivesNothing)
{
    int status = -9;
    AG_CURVE* c2 = polyline({{0.1, 0.1}, {0.2, 0.3}});
    EXPECT_EQ(ag_crv_uv_to_3d(nullptr, c2, 1e-6, &status), nullptr);
    EXPECT_EQ(ag_crv_uv_to_3d(kinds[0], nullptr, 1e-6, &status), nullptr);
    double p[3] = {0, 0, 0}, q[3] = {1, 1, 1};
    AG_CURVE* c3 = own(ag_crv_from_bs(ag_bs_line_params(0, 1, p, q, 3)));
    EXPECT_EQ(ag_crv_uv_to_3d(kinds[0], c3, 1e-6, &status), nullptr);
}

}  // namespace
