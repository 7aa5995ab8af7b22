// The 3D image of a parameter-space spline: exact lines on a plane, a
// spline turning back in u cut at the turn and fitted on a cylinder
// within the tolerance, and without a surface a circle rebuilt as conic
// arcs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_pcrv_image.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

class PcrvImageTest : public OwningKernelTest {
protected:
    AG_SPLINE* make2d(int degree, const std::vector<std::vector<double>>& cps)
    {
        int spans = static_cast<int>(cps.size()) - degree, err = 0;
        std::vector<double> flat;
        for (const auto& p : cps)
            flat.insert(flat.end(), p.begin(), p.end());
        return own(ag_bs_build(degree, spans, nullptr, 0, flat.data(), 2, 0, &err));
    }
    static std::vector<std::vector<double>> samples(AG_CURVE* c, int n)
    {
        std::vector<std::vector<double>> out;
        AG_SPLINE* bs = c->bs0;
        for (int k = 0; k < c->nbs; ++k, bs = bs->next)
            for (int i = 0; i <= n; ++i) {
                double P[3] = {0, 0, 0};
                ag_eval_pt(*bs->node0->t + (*bs->noden->t - *bs->node0->t) * i / n, bs, P);
                out.push_back({P[0], P[1], P[2]});
            }
        return out;
    }
    static int knot_count(AG_SPLINE* bs)
    {
        int n = 0;
        for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next)
            n += *q->next->t > *q->t;
        return n;
    }
};

TEST_F(PcrvImageTest, AStraightSplineOnAPlaneGivesExactLines)
{
    double p[3] = {0, 0, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* pln = own(ag_srf_plane_rect(p, a, b, rect));
    AG_SPLINE* diag = make2d(1, {{0.2, 0.1}, {0.8, 0.7}, {1.5, 1.4}});
    int err = -1;
    AG_CURVE* c = own(ag_bs_pcrv_image(diag, pln, 1e-8, 0.0, &err));
    ASSERT_TRUE(c);
    EXPECT_EQ(err, 0);
    for (AG_SPLINE* bs = c->bs0; bs;) {
        EXPECT_EQ(bs->degree, 1);
        bs = bs->next == c->bs0 ? nullptr : bs->next;
    }
    for (const auto& P : samples(c, 20)) {
        EXPECT_NEAR(P[2], 1.0, 1e-15);
        EXPECT_NEAR(P[1] - P[0], -0.1, 1e-12);  // on the image of the diagonal
    }
}

// With each request refused in turn, a straight spline's image on a plane
// is the whole curve or comes with an error: a line that cannot be made is
// never taken for a piece too short to keep.
TEST_F(PcrvImageTest, ALineThatCannotBeMadeOnAPlaneIsAnError)
{
    double p[3] = {0, 0, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 2};
    AG_SURFACE* pln = own(ag_srf_plane_rect(p, a, b, rect));
    AG_SPLINE* diag = nullptr;
    AG_CURVE* c = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            diag = make2d(1, {{0.2, 0.1}, {0.8, 0.7}, {1.5, 1.4}});
        },
        [&](int* err) {
            c = ag_bs_pcrv_image(diag, pln, 1e-8, 0.0, err);
            std::vector<double> got;
            if (c)
                for (const auto& P : samples(c, 4))
                    got.insert(got.end(), P.begin(), P.end());
            return got;
        },
        [&] {
            void* q = c;
            if (q)
                (void)ag_crv_free(&q);
            c = nullptr;
        },
        [](int e) { return e == 1 || e == 2; });
}

TEST_F(PcrvImageTest, ASplineTurningBackInUIsCutThereAndFittedOnTheSurface)
{
    int code = 0;
    double c0[3] = {0, 0, 0}, c1[3] = {0, 0, 3};
    AG_SURFACE* cyl = own(ag_srf_cylinder(c0, c1, 1, &code));
    double U[2], V[2];
    ag_srf_domain(cyl, U, V);
    auto uv = [&](double x, double y) {
        return std::vector<double>{U[0] + x * (U[1] - U[0]), V[0] + y * (V[1] - V[0])};
    };
    AG_SPLINE* bs = make2d(2, {uv(0.1, 0.2), uv(0.7, 0.5), uv(0.1, 0.8)});
    ASSERT_EQ(knot_count(bs), 1);
    // The true image, densely.
    std::vector<std::vector<double>> truth;
    for (int i = 0; i <= 4000; ++i) {
        double t[2], S[3];
        ag_eval_pt(i / 4000.0, bs, t);
        ag_srf_eval_pt(t[0], t[1], cyl, S);
        truth.push_back({S[0], S[1], S[2]});
    }
    int err = -1;
    AG_CURVE* c = own(ag_bs_pcrv_image(bs, cyl, 1e-7, 0.0, &err));
    ASSERT_TRUE(c);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(knot_count(bs), 2);  // cut where u turns back
    double worst = 0;
    for (const auto& P : samples(c, 100)) {
        int bad = 0;
        EXPECT_LT(std::fabs(ag_srf_special_signed_dist(P.data(), cyl, &bad)), 1e-6);
        double best = 1e300;
        for (size_t i = 0; i + 1 < truth.size(); ++i) {
            double Q[3], t = 0;
            int flag = 0;
            ag_v_project_segment(P.data(), truth[i].data(), truth[i + 1].data(), Q, &t, 3, &flag);
            best = std::min(best, ag_v_dist(P.data(), Q, 3));
        }
        worst = std::max(worst, best);
    }
    EXPECT_LT(worst, 1e-6);  // the tolerance, and the dense truth's chords
}

TEST_F(PcrvImageTest, WithoutASurfaceACircleComesBackAsConicArcs)
{
    int status = 0;
    double c[2] = {0.5, 0.5};
    AG_SPLINE* circle = own(ag_bs_circle(c, 0.3, nullptr, 2, &status));
    ASSERT_TRUE(circle);
    int err = -1;
    AG_CURVE* out = own(ag_bs_pcrv_image(circle, nullptr, 1e-9, 0.0, &err));
    ASSERT_TRUE(out);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out->dim, 2);
    for (const auto& P : samples(out, 100))
        EXPECT_NEAR(std::hypot(P[0] - 0.5, P[1] - 0.5), 0.3, 1e-9);
}

}  // namespace
