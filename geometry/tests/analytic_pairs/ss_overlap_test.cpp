// The overlap border of coincident special surfaces: identical faces pair
// every boundary piece, faces sharing an edge keep only it, and partly
// overlapping faces keep the pieces that bound the common region.
#include <cmath>
#include <vector>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class SsOverlapTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss3d_header_free(&hdr);  // with its lists
        OwningKernelTest::TearDown();
    }
    // The square [x0, x0 + w] x [y0, y0 + w] in z = 0.
    AG_SURFACE* square(double x0, double y0, double w)
    {
        double p[3] = {x0, y0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, w, w};
        return own(ag_srf_plane_rect(p, a, b, rect));
    }
    int run(AG_SURFACE* A, AG_SURFACE* B)
    {
        hdr = ag_xss3d_header_new(A, B, nullptr, nullptr, nullptr, 1e-6);
        int err = -1, ok = ag_x_ss_overlap_bnd(hdr, 1e-6, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(ok, 1);
        return hdr->x_crvs_ov ? hdr->x_crvs_ov->n : 0;
    }
    int n_pts() const { return hdr && hdr->x_pts ? hdr->x_pts->n : 0; }
    // Every overlap curve's ends, in a list.
    std::vector<std::vector<double>> ends() const
    {
        std::vector<std::vector<double>> out;
        for (AG_CRVS* l = hdr->x_crvs_ov ? hdr->x_crvs_ov->crvs0 : nullptr; l; l = l->next)
            for (int e = 0; e < 2; ++e) {
                double P[3];
                ag_crv_end_pt(l->crv, e, P);
                out.push_back({P[0], P[1], P[2]});
            }
        return out;
    }
    AG_XSS_3D_HEADER* hdr = nullptr;
};

}  // namespace

TEST_F(SsOverlapTest, IdenticalFacesPairEveryPieceAndKeepTheBorderOnce)
{
    // Every piece of A pairs with B's in the same direction: A's four go
    // in, B's (all paired) do not repeat them.
    EXPECT_EQ(run(square(0, 0, 1), square(0, 0, 1)), 4);
    EXPECT_EQ(n_pts(), 0);  // the corners are ends of overlap curves
}

TEST_F(SsOverlapTest, FacesSharingAnEdgeKeepOnlyIt)
{
    ASSERT_EQ(run(square(0, 0, 1), square(1, 0, 1)), 1);
    for (auto& P : ends())
        EXPECT_NEAR(P[0], 1.0, 1e-12);
}

TEST_F(SsOverlapTest, PartlyOverlappingFacesKeepTheCommonRegionsBorder)
{
    // [0, 1]^2 and [0.5, 1.5]^2: the border of [0.5, 1]^2.
    ASSERT_EQ(run(square(0, 0, 1), square(0.5, 0.5, 1)), 4);
    for (auto& P : ends()) {
        EXPECT_GE(P[0], 0.5 - 1e-12);
        EXPECT_LE(P[0], 1.0 + 1e-12);
        EXPECT_GE(P[1], 0.5 - 1e-12);
        EXPECT_LE(P[1], 1.0 + 1e-12);
        bool on_border = std::fabs(P[0] - 0.5) < 1e-12 || std::fabs(P[0] - 1) < 1e-12 ||
                         std::fabs(P[1] - 0.5) < 1e-12 || std::fabs(P[1] - 1) < 1e-12;
        EXPECT_TRUE(on_border);
    }
}

TEST_F(SsOverlapTest, BoundaryCurvesSkipACollapsedEdge)
{
    // A cone with an apex: three boundary curves, the apex edge missing.
    int code = 0;
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
    AG_SURFACE* cone = ag_srf_cone(p, q, 0.0, 1.0, &code);
    ASSERT_NE(cone, nullptr);
    own(cone);
    AG_CURVE *c[4], *pc[4];
    ASSERT_EQ(ag_srf_bnd_curves(cone, pc, c, 0), 1);
    int present = 0;
    for (int e = 0; e < 4; ++e) {
        present += c[e] != nullptr;
        EXPECT_EQ(c[e] == nullptr, pc[e] == nullptr);
        for (AG_CURVE* x : {c[e], pc[e]})
            if (x) {
                void* v = x;
                ag_free(&v);
            }
    }
    EXPECT_EQ(present, 3);
}

// A boundary curve whose start cannot be evaluated (its weight there is 0)
// leaves the end tests and the split without an answer, never a guess
// from an unwritten point.
TEST_F(SsOverlapTest, AnEndThatCannotBeEvaluatedIsNoAnswer)
{
    const double cps[8] = {0, 0, 0, 0, 1, 0, 0, 1};
    int err = 0;
    AG_CURVE* c = own(ag_crv_from_bs(ag_bs_build(1, 1, nullptr, 0, cps, 3, 1, &err)));
    AG_CURVE* pc = own(ag_crv_from_bs(ag_bs_build(1, 1, nullptr, 0, cps, 3, 0, &err)));
    ASSERT_TRUE(c && pc);
    double S[3];
    ASSERT_LT(ag_crv_end_pt(c, 0, S), 0);
    const double P[3] = {0.5, 0, 0};
    AG_CRVS_LIST* list = ag_crvs_list_new(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ag_crvs_end_near(1e-6, list, P), -1);
    list->crvs0->crv = nullptr;  // c stays owned by the test
    void* l = list;
    ag_free(&l);
    AG_CURVE* crvs[4] = {c, nullptr, nullptr, nullptr};
    AG_CURVE* pcrvs[4] = {pc, nullptr, nullptr, nullptr};
    EXPECT_EQ(ag_bnd_split_at_pt(1e-6, crvs, pcrvs, P), -1);
}
