// Ordering and merging intersection branches: which ends continue each
// other, the edge a branch runs along (the walk ends whatever the codes),
// seam keying on a surface closed in u, and the rebuilt ring; pairing loose
// ends into new branches.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_branches.h"
#include "geometry/ag_xss_loose_ends.h"
#include "geometry/tests/surface_surface/xss_work_helpers.h"

namespace {

using xss_test::ids;
using Ids = std::vector<int>;

class XssBranchesTest : public KernelTest {
protected:
    // A: z = 0 over [0, 1]^2 in 2 x 2 spans (u = x, v = y); B: the plane
    // x = bx + tilt y (u = y, v = z + 0.5), meeting A along its line u = bx
    // when tilt is 0.
    void make(double bx, double tilt = 0)
    {
        A = xss_test::grid_2x2([](double u, double v) { return std::vector<double>{u, v, 0.0}; });
        const double p[3] = {bx, 0, -0.5}, a[3] = {tilt, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {0, 0, 1, 1};
        B = ag_srf_plane_rect(p, a, b, rect);
        work.srfA = A;
        work.srfB = B;
        work.eps = 1e-6;
        this->bx = bx;
        this->tilt = tilt;
    }
    void TearDown() override
    {
        ag_pseg_loop_free(&psegs);
        ag_xss_bispan_free(&work);
        for (AG_SURFACE* s : {A, B}) {
            void* q = s;
            ag_free(&q);
        }
        ag_ssxd_loop_free(&pts);
        KernelTest::TearDown();
    }
    // An end on the common line at y travelling along +y (x = x0 off it).
    AG_SSXD* end(AG_SSXD** loop, int V_id, int s_e_i, double y, double x0 = -1)
    {
        double x = x0 < 0 ? bx + tilt * y : x0, n = std::sqrt(1 + tilt * tilt);
        AG_SSXD* q = xss_test::point(loop, V_id, s_e_i, {x, y, 0}, {tilt / n, 1 / n, 0});
        q->A.pV[0] = x, q->A.pV[1] = y;
        q->B.pV[0] = y, q->B.pV[1] = 0.5;
        q->A.dpV[0] = tilt / n, q->A.dpV[1] = 1 / n;
        q->B.dpV[0] = 1;
        ag_srf_find_span(x, y, A);
        AG_SNODE* na = A->node;
        ag_srf_find_span(y, 0.5, B);
        q->spAspB = ag_xss_spanpair_get(&work, na, B->node);
        return q;
    }
    // A branch of the ends (V_id, code, y) into the ring, at its end.
    AG_PSEG* branch(std::vector<std::vector<double>> ends, double x0 = -1)
    {
        AG_SSXD* loop = nullptr;
        for (const auto& e : ends)
            end(&loop, (int)e[0], (int)e[1], e[2], x0);
        AG_PSEG* g = ag_pseg_new(psegs, loop, loop->prev, 0, 0, 0, 0);
        if (!psegs)
            psegs = g;
        return g;
    }
    std::vector<Ids> order() const
    {
        std::vector<Ids> out;
        for (AG_PSEG* g = psegs; g; g = g->next == psegs ? nullptr : g->next)
            out.push_back(ids(g->ssxd0));
        return out;
    }
    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
    AG_XSS_BISPAN work = {};
    AG_PSEG* psegs = nullptr;
    AG_SSXD* pts = nullptr;
    double bx = 0, tilt = 0;
};

TEST_F(XssBranchesTest, BranchesContinueOnlyAtAPlainCommonEnd)
{
    make(0.0);
    struct Row {
        const char* name;
        int vid;
        int tan;
        double dy, dtan, duv;
        int expected;
    };
    const Row rows[] = {
        {"same vertex and data", 2, 0, 0, 0, 0, 1},
        {"other vertex", 9, 0, 0, 0, 0, 0},
        {"tangential", 2, 1, 0, 0, 0, 0},
        {"point 2e-6 away", 2, 0, 2e-6, 0, 0, 0},
        {"tangent turned by 0.01", 2, 0, 0, 0.01, 0, 0},
        {"(u, v) 1e-8 apart", 2, 0, 0, 0, 1e-8, 0},
    };
    for (const Row& r : rows) {
        AG_PSEG* a = branch({{1, -1, 0.1}, {2, 1, 0.4}});
        AG_PSEG* b = branch({{double(r.vid), -1, 0.4}, {3, 1, 0.8}});
        AG_SSXD* f = b->ssxd0;
        f->ss_tan = r.tan;
        f->V[1] += r.dy;
        f->dV[0] += r.dtan;
        f->B.pV[1] += r.duv;
        EXPECT_EQ(ag_ssx_pseg_match(a, b), r.expected) << r.name;
        EXPECT_EQ(ag_ssx_pseg_match(b, a), r.expected ? 2 : 0) << r.name;
        ag_pseg_loop_free(&psegs);
    }
}

// Along A's edge u = 0: the walk over ends whose codes run -1, -1, +1 (no
// rule of its own for the second entering end) steps on and ends.
TEST_F(XssBranchesTest, TheEdgeWalkEndsWhateverTheCodes)
{
    make(0.0);
    for (const std::vector<std::vector<double>>& ends :
         {std::vector<std::vector<double>>{{1, -1, 0.1}, {2, 1, 0.3}, {2, -1, 0.3}, {3, 1, 0.4}},
          std::vector<std::vector<double>>{{1, -1, 0.1}, {2, -1, 0.2}, {3, 1, 0.4}}}) {
        AG_PSEG* g = branch(ends);
        int eA = 9, eB = 9, err = 0;
        ag_ssx_pseg_run_edges(A, B, g, &eA, &eB, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(eA, 3);
        EXPECT_EQ(eB, -1);  // B's line v = 0.5 is no edge of B
        ag_pseg_loop_free(&psegs);
    }
}

// Branches along no edge come first in their order; the two along A's
// edge u = 0 that continue each other are merged into one, both joint
// ends kept.
TEST_F(XssBranchesTest, TheRingIsRebuiltInteriorFirstWithEdgeBranchesMerged)
{
    make(0.0);
    branch({{1, -1, 0.4}, {2, 1, 0.8}});
    branch({{10, -1, 0.2}, {11, 1, 0.3}}, 0.6);  // off B: along no edge
    branch({{3, -1, 0.1}, {1, 1, 0.4}});
    branch({{12, -1, 0.5}, {13, 1, 0.7}}, 0.7);
    int err = 0;
    ag_ssx_sort_psegs(&work, &psegs, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(order(), (std::vector<Ids>{{10, 11}, {12, 13}, {3, 1, 1, 2}}));
}

// A surface closed in u: a branch along u = umax is keyed to u = umin, its
// ends moved there and their span pairs to A's first column.
TEST_F(XssBranchesTest, ASeamBranchIsKeyedToTheLowSide)
{
    make(1.0);
    A->formu = 1;
    AG_PSEG* g = branch({{1, -1, 0.1}, {2, 1, 0.4}});
    int eA = 9, eB = 9, err = 0;
    ag_ssx_pseg_run_edges(A, B, g, &eA, &eB, &err);
    EXPECT_EQ(eA, 3);
    ag_ssx_pseg_snap_edge(&work, g, 0, eA);
    for (AG_SSXD* e = g->ssxd0; e; e = e->next == g->ssxd0 ? nullptr : e->next) {
        EXPECT_EQ(e->A.pV[0], 0.0);
        EXPECT_EQ(e->spAspB->owner->node->u, A->node0->u);
    }
    A->formu = 0;
}

// Loose ends on the crossing line x = 0.5 of the two planes.
TEST_F(XssBranchesTest, LooseEndsAlongIsoLinesOfBothAreJoinedAsTheyAre)
{
    make(0.5);
    int terr = 0;
    ag_srf_box_trees(A, B, 0, 1e-6, &work.treeA, &work.treeB, &terr);
    ASSERT_EQ(terr, 0);
    end(&pts, 1, -1, 0.1);
    end(&pts, 2, 1, 0.4);
    int err = 0;
    ag_ssx_pair_loose_ends(&work, &pts, &psegs, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(pts, nullptr);
    ASSERT_EQ(order(), (std::vector<Ids>{{1, 2}}));
    // The pair at the middle of their parameters: A's span at y = 0.25.
    AG_SSXD* c = psegs->ssxd0;
    EXPECT_EQ(c->spAspB, c->next->spAspB);
    EXPECT_LT(*c->spAspB->owner->node->v, 0.25);
    EXPECT_GT(*c->spAspB->owner->node->vnext->v, 0.25);
}

// Off a common iso-line of A (the crossing leans across A's knot lines)
// the gap must be straight enough: tangents within 60 degrees of the chord are joined and
// refined onto the pair at the gap's middle; beyond, nothing is joined
// and the ends are back in the ring, the collected one last.
TEST_F(XssBranchesTest, LooseEndsAcrossAGapNeedStraightTangents)
{
    make(0.4, 0.2);
    int terr = 0;
    ag_srf_box_trees(A, B, 0, 1e-6, &work.treeA, &work.treeB, &terr);
    ASSERT_EQ(terr, 0);
    for (double lean : {0.3, 0.9}) {
        AG_SSXD* c = end(&pts, 1, -1, 0.1);
        AG_SSXD* a = end(&pts, 2, 1, 0.4);
        for (AG_SSXD* q : {c, a})
            q->spAspB = nullptr;
        // The entering tangent turned away from the chord (0.2, 1) / |.|.
        c->dV[0] = -lean, c->dV[1] = std::sqrt(1 - lean * lean);
        int err = 0;
        ag_ssx_pair_loose_ends(&work, &pts, &psegs, &err);
        EXPECT_EQ(err, 0) << lean;
        if (lean < 0.5) {
            EXPECT_EQ(pts, nullptr);
            EXPECT_EQ(order(), (std::vector<Ids>{{1, 2}}));
            EXPECT_NE(c->spAspB, nullptr);
            EXPECT_EQ(c->spAspB, a->spAspB);
        } else {
            EXPECT_EQ(psegs, nullptr);
            EXPECT_EQ(ids(pts), (Ids{2, 1}));
        }
        ag_pseg_loop_free(&psegs);
        ag_ssxd_loop_free(&pts);
    }
}

// An entering end running off A's edge u = umax is not collected, so it
// stays where it is though a partner lies ahead; a ring of one is left.
TEST_F(XssBranchesTest, EndsRunningOffTheDomainStayInTheRing)
{
    make(1.0);
    AG_SSXD* off = end(&pts, 1, -1, 0.1);
    off->A.dpV[0] = 0.2, off->A.dpV[1] = std::sqrt(1 - 0.04);
    EXPECT_EQ(ag_ssx_end_leaves_domain(off, 0, A, B), 1);
    EXPECT_EQ(ag_ssx_end_leaves_domain(off, 1, A, B), 0);
    int err = 0;
    ag_ssx_pair_loose_ends(&work, &pts, &psegs, &err);  // alone: nothing to do
    EXPECT_EQ(ids(pts), (Ids{1}));
    end(&pts, 2, 1, 0.4);
    ag_ssx_pair_loose_ends(&work, &pts, &psegs, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(psegs, nullptr);
    EXPECT_EQ(ids(pts), (Ids{1, 2}));
    AG_SSXD* in = end(&pts, 3, 1, 0.2);
    in->A.dpV[0] = -0.2;  // a leaving end coming in at u = umax
    EXPECT_EQ(ag_ssx_end_enters_domain(in, 0, A, B), 1);
}

}  // namespace
