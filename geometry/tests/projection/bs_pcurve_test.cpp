// The (u, v) curve of a 3D spline lying on a surface, walked cell by cell:
// its image follows the spline, it starts where the spline starts, and a
// spline off the surface is refused.
#include <cmath>

#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_cell.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/tests/projection/kinds_fixture.h"

namespace {

class BsPcurveTest : public SurfaceKindsTest {
protected:
    // Largest distance from S(pcurve(s)) to the 3D spline over 301 samples.
    static double worst(AG_SURFACE* srf, AG_SPLINE* pc, AG_SPLINE* bs)
    {
        AG_CURVE* c = ag_crv_from_bs(ag_bs_copy(bs, nullptr, nullptr));
        double w = 0, a = *pc->node0->t, b = *pc->noden->t;
        for (int i = 0; i <= 300; ++i) {
            double s = a + (b - a) * i / 300.0, uv[2], S[3], Q[3], t = 0;
            ag_eval_pt(s, pc, uv);
            ag_eval_srf_pt(uv[0], uv[1], srf, S);
            ag_crv_closest_param(c, S, &t, nullptr);
            ag_eval_pt(t, c, Q);
            w = std::fmax(w, std::sqrt(ag_v_dist2(S, Q, 3)));
        }
        ag_crv_free((void**)&c);
        return w;
    }
};

// Splines across several spans of the saddle and round the torus: an
// iso-curve and the image of a (u, v) diagonal.
TEST_F(BsPcurveTest, ImageOfTheWalkFollowsTheSpline)
{
    for (AG_SURFACE* s : {kinds[5], kinds[4]}) {
        double dom[4];
        ag_domain(s, dom);
        const double a[2] = {dom[0] + 0.05 * (dom[2] - dom[0]), dom[1] + 0.1 * (dom[3] - dom[1])},
                     b[2] = {dom[0] + 0.9 * (dom[2] - dom[0]), dom[1] + 0.8 * (dom[3] - dom[1])};
        AG_SPLINE* iso = ag_srf_iso_bs_v(0.5 * (a[1] + b[1]), s, nullptr);
        AG_CURVE* line = own(ag_crv_from_bs(ag_bs_line_params(0, 1, a, b, 2)));
        AG_SPLINE* image = nullptr;
        ASSERT_EQ(ag_srf_uv_crv_image(line, s, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 10, &image), 0);
        // The domain's diagonal runs through the corners of the uniform
        // spans: the walk goes on in the diagonal cells.
        const double c[2] = {dom[0] + 0.05 * (dom[2] - dom[0]), dom[1] + 0.05 * (dom[3] - dom[1])},
                     d[2] = {dom[0] + 0.95 * (dom[2] - dom[0]), dom[1] + 0.95 * (dom[3] - dom[1])};
        AG_CURVE* diag = own(ag_crv_from_bs(ag_bs_line_params(0, 1, c, d, 2)));
        AG_SPLINE* corners = nullptr;
        ASSERT_EQ(ag_srf_uv_crv_image(diag, s, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 10, &corners), 0);
        for (AG_SPLINE* bs : {iso, image, corners}) {
            int status = -9, err = 0;
            AG_SPLINE* pc = ag_bs_pcurve(bs, s, 1e-6, 1e-6, &status, &err);
            ASSERT_NE(pc, nullptr) << "status " << status << " err " << err;
            EXPECT_EQ(status, 0);
            EXPECT_EQ(pc->dim, 2);
            EXPECT_LE(worst(s, pc, bs), 2e-6);
            // One piece per cell walked: the splines cross three span
            // borders at least.
            EXPECT_GE(ag_bs_n_distinct_spans(pc), 4);
            ag_bs_free((void**)&pc);
        }
        ag_bs_free((void**)&iso);
        ag_bs_free((void**)&image);
        ag_bs_free((void**)&corners);
    }
}

// A conic on a plane is mapped exactly, without walking.
TEST_F(BsPcurveTest, ConicOnAPlaneIsMappedExactly)
{
    double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {-1, 0, 0};
    int st = 0;
    AG_SPLINE* arc = ag_bs_circle_3pt(p1, p2, p3, 3, &st);
    ASSERT_NE(arc, nullptr);
    int status = -9, err = 0;
    AG_SPLINE* pc = ag_bs_pcurve(arc, kinds[0], 1e-6, 1e-6, &status, &err);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc->degree, arc->degree);
    EXPECT_LE(worst(kinds[0], pc, arc), 1e-12);
    ag_bs_free((void**)&pc);
    ag_bs_free((void**)&arc);
}

TEST_F(BsPcurveTest, SplineOffTheSurfaceIsRefused)
{
    double p[3] = {0, 0, 5}, q[3] = {1, 1, 5};
    AG_SPLINE* bs = ag_bs_line_params(0, 1, p, q, 3);
    ag_bs_raise_degree_to(bs, 3);
    int status = 0, err = 0;
    EXPECT_EQ(ag_bs_pcurve(bs, kinds[5], 1e-6, 1e-6, &status, &err), nullptr);
    EXPECT_EQ(status, -1);
    ag_bs_free((void**)&bs);
}

// A circle round the cylinder across its seam: the walk goes on in the
// first column, and the (u, v) jumps there by the period, so the result is
// two splines, each inside the domain: one rising to umax at the seam, the
// other from umin on round to the start. Each image runs along the circle
// in the circle's order (the iso-line at v = 1 is the whole circle, so a
// closest-point image alone would not see a path run the wrong way).
TEST_F(BsPcurveTest, CircleAcrossTheSeamOfACylinder)
{
    AG_SURFACE* cyl = kinds[3];
    double dom[4], seam[3];
    ag_domain(cyl, dom);
    ag_eval_srf_pt(dom[0], 1.0, cyl, seam);
    const double a0 = std::atan2(seam[1], seam[0]);
    double p1[3] = {std::cos(a0 - 0.6), std::sin(a0 - 0.6), 1}, p2[3] = {seam[0], seam[1], 1},
           p3[3] = {std::cos(a0 + 0.6), std::sin(a0 + 0.6), 1};
    int st = 0;
    AG_SPLINE* circle = ag_bs_circle_3pt(p1, p2, p3, 3, &st);
    ASSERT_NE(circle, nullptr);
    ag_bs_raise_degree_to(circle, 3);  // not a conic on a plane: walked
    int status = -9, err = 0;
    AG_SPLINE* pc = ag_bs_pcurve(circle, cyl, 1e-6, 1e-6, &status, &err);
    ASSERT_NE(pc, nullptr) << status << " " << err;
    EXPECT_EQ(status, 0);
    ASSERT_NE(pc->next, nullptr);
    ASSERT_NE(pc->next, pc);
    EXPECT_EQ(pc->next->next, pc);
    AG_SPLINE* sides[2] = {pc, pc->next};
    EXPECT_EQ(*sides[0]->node0->t, *circle->node0->t);
    EXPECT_EQ(*sides[0]->noden->t, *sides[1]->node0->t);
    EXPECT_EQ(*sides[1]->noden->t, *circle->noden->t);
    double end0[2], start1[2];
    ag_eval_pt(*sides[0]->noden->t, sides[0], end0);
    ag_eval_pt(*sides[1]->node0->t, sides[1], start1);
    EXPECT_NEAR(end0[0], dom[2], 1e-9);
    EXPECT_NEAR(start1[0], dom[0], 1e-9);
    EXPECT_NEAR(end0[1], start1[1], 1e-9);
    AG_CURVE* c = own(ag_crv_from_bs(ag_bs_copy(circle, nullptr, nullptr)));
    for (AG_SPLINE* side : sides) {
        const double a = *side->node0->t, b = *side->noden->t;
        double last_u = -1e300, last_t = a - 1e-9, worst = 0;
        for (int i = 1; i < 200; ++i) {
            double s = a + (b - a) * i / 200.0, uv[2], S[3], Q[3], t = s;
            ag_eval_pt(s, side, uv);
            EXPECT_GE(uv[0], dom[0] - 1e-9) << s;
            EXPECT_LE(uv[0], dom[2] + 1e-9) << s;
            EXPECT_GE(uv[0], last_u - 1e-9) << s;  // u rises with the circle
            last_u = uv[0];
            // The image runs along the circle in its own order, within the
            // side's stretch of it.
            ag_eval_srf_pt(uv[0], uv[1], cyl, S);
            ag_crv_closest_param(c, S, &t, nullptr);
            ag_eval_pt(t, c, Q);
            worst = std::fmax(worst, std::sqrt(ag_v_dist2(S, Q, 3)));
            EXPECT_GT(t, last_t) << s;
            EXPECT_LT(t, b + 1e-9) << s;
            last_t = t;
        }
        EXPECT_LE(worst, 2e-6);
    }
    ag_free_chain(&pc);
    ag_bs_free((void**)&circle);
}

}  // namespace
