// The cut of the interior loop search where the pair's special points
// decide it: inactive points on the patches' edges (a branch between two of
// them crosses any cut that parts them), and a common-normal point with a
// gap that keeps the resolver from settling the pair even where the loop
// model predicts no loop (a cut through it ends that).
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surface_surface/xss_patch_cases.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

class XssCutChoice : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_ipt_loop_free(&pair.ipt);
        ag_cnorm_loop_free(&pair.cnorm);
        ag_ssxd_loop_free(&ring);
        OwningKernelTest::TearDown();
    }
    // Two unit squares, the same patch on both sides.
    void squares()
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 1, 1};
        A = own(ag_srf_plane_rect(o, x, y, rect));
        B = own(ag_srf_plane_rect(o, x, y, rect));
        work.srfA = A;
        work.srfB = B;
        ag_ssx_patch_init(&pA, A, A->node0, A);
        ag_ssx_patch_init(&pB, B, B->node0, B);
    }
    void inactive_at(double u, double v, int V_id)
    {
        const double uv[2] = {u, v}, V[3] = {u, v, 0};
        ASSERT_NE(ag_ipt_new(V, V, &work, V_id, uv, uv, -1, -1, -1, -1, 4, &pair), nullptr);
    }
    AG_SURFACE *A = nullptr, *B = nullptr;
    AG_XSS_BISPAN work = {};
    AG_SPANPAIR pair = {};
    AG_SSX_PATCH pA = {}, pB = {};
    AG_SSXD* ring = nullptr;
};

}  // namespace

TEST_F(XssCutChoice, InactivePointsArePartedByTheCut)
{
    // Points of a short branch across the corner (1, 0), alone or beside a
    // point of the ring: the cut must fall between them, else the half
    // holding both can never be settled.
    struct Case {
        const char* name;
        std::vector<std::vector<double>> ipts;  // u, v
        std::vector<std::vector<double>> ends;  // u, v, code, du, dv
    };
    const std::vector<Case> cases = {
        {"two inactive points", {{0.9, 0.0}, {1.0, 0.1}}, {}},
        {"an end and an inactive point", {{0.9, 0.0}}, {{0.2, 0.6, -1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        squares();
        int id = 1;
        for (const auto& p : c.ipts)
            inactive_at(p[0], p[1], id++);
        for (const auto& e : c.ends) {
            AG_SSXD* p = xss_test::point(&ring, id++, (int)e[2]);
            p->A.pV[0] = p->B.pV[0] = e[0];
            p->A.pV[1] = p->B.pV[1] = e[1];
            p->A.dpV[0] = p->B.dpV[0] = e[3];
            p->A.dpV[1] = p->B.dpV[1] = e[4];
        }
        int side = -1, dir = -1, err = 0;
        double par = -1;
        ASSERT_EQ(ag_ssx_choose_split(&pair, &pA, &pB, &ring, &side, &dir, &par, &err), 1);
        ASSERT_EQ(err, 0);
        // Which side is cut does not matter here: both are the square.
        std::vector<double> below, above;
        for (const auto& p : c.ipts)
            (p[dir] < par ? below : above).push_back(p[dir]);
        for (const auto& e : c.ends)
            (e[dir] < par ? below : above).push_back(e[dir]);
        EXPECT_FALSE(below.empty()) << "dir " << dir << " par " << par;
        EXPECT_FALSE(above.empty()) << "dir " << dir << " par " << par;
        ag_ipt_loop_free(&pair.ipt);
        ag_ssxd_loop_free(&ring);
    }
}

TEST_F(XssCutChoice, ACriticalPointThatBlocksThePairIsCutThrough)
{
    // A flat patch 0.05 above another: a common normal with that gap in the
    // middle of both. No loop closes around it (the model says so), yet the
    // resolver will not settle a pair holding it; the cut goes through it.
    AG_SURFACE* low = own(xss_cases::flat_at(0.0));
    AG_SURFACE* high = own(xss_cases::flat_at(0.05));
    ag_ssx_patch_init(&pA, low, low->node0, low);
    ag_ssx_patch_init(&pB, high, high->node0, high);
    AG_CNORM* c = ag_cnorm_add(&pair.cnorm);
    ASSERT_NE(c, nullptr);
    c->V_id = 7;
    c->pVa[0] = c->pVb[0] = 0.4;
    c->pVa[1] = c->pVb[1] = 0.7;
    c->dist = 0.05;
    ASSERT_EQ(ag_ssx_cpt_loop_test(c, low, high), 0);
    ASSERT_EQ(ag_spanpair_blocking_cnorm(&pair, ring, low, high), c);
    int side = -1, dir = -1, err = 0;
    double par = -1;
    EXPECT_EQ(ag_ssx_choose_split(&pair, &pA, &pB, &ring, &side, &dir, &par, &err), 2);
    EXPECT_EQ(err, 0);
    ASSERT_GE(side, 0);
    ASSERT_GE(dir, 0);
    EXPECT_EQ(par, (side ? c->pVb : c->pVa)[dir]);
    // A gap below the limit of 0.001 does not block.
    c->dist = 5e-4;
    EXPECT_EQ(ag_spanpair_blocking_cnorm(&pair, ring, low, high), nullptr);
}
