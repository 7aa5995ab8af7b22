// Span-pair points and point segments: loop cutting and splicing, the
// dominant parameter direction, the join test, filing chains into
// segments, and the span-pair index of the bispan record.
#include <cmath>

#include "geometry/tests/surface_surface/xss_work_helpers.h"

using namespace xss_test;

namespace {

using Ids = std::vector<int>;

// The fixture holds two point rings and a segment list, and frees whatever they still hold after a
// test. The heads must never share points at that moment, so a test that passes points to another
// owner clears the head it passed them from, or they would be freed twice.
class XssPointsTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_ssxd_loop_free(&loop);
        ag_ssxd_loop_free(&run);
        ag_pseg_loop_free(&segs);
        KernelTest::TearDown();
    }
    // Points 1..n in one loop; returns them in order.
    std::vector<AG_SSXD*> make(int n)
    {
        // The vector keeps each point reachable after the ring is cut: p[i] is the point with id i
        // + 1.
        std::vector<AG_SSXD*> pts;
        for (int i = 1; i <= n; ++i)
            pts.push_back(point(&loop, i, 0));
        return pts;
    }
    // A chain of points with the given ids and s_e_i at x positions.
    AG_SSXD* chain(std::vector<std::pair<int, int>> pts, double x0 = 0)
    {
        // Successive points lie one unit apart along x, so x0 = 10 puts two points at 10 and 11.
        // No fixture head holds the ring; the caller has to file it in a segment or free it.
        AG_SSXD* c = nullptr;
        double x = x0;
        for (auto [id, sei] : pts)
            point(&c, id, sei, {x++, 0, 0});
        return c;
    }
    AG_SSXD* loop = nullptr;
    AG_SSXD* run = nullptr;
    AG_PSEG* segs = nullptr;
};

TEST_F(XssPointsTest, CuttingARunLeavesTwoConsistentLoops)
{
    auto p = make(5);
    // Both ends of the run are included: ids 2 and 3 go, and the cut run is closed into a ring of
    // its own.
    ag_ssxd_loop_cut(&loop, p[1], p[2]);
    run = p[1];
    EXPECT_EQ(ids(loop), (Ids{1, 4, 5}));
    EXPECT_EQ(ids(run), (Ids{2, 3}));
    EXPECT_TRUE(ring_consistent(loop) && ring_consistent(run));
    // The head inside the run moves to the member after it.
    ag_ssxd_loop_cut(&loop, p[0], p[0]);
    EXPECT_EQ(ids(loop), (Ids{4, 5}));
    // The single point cut out above is itself a valid ring, so it can be appended as it is; it
    // lands at the tail, after 3.
    ag_ssxd_loop_append(&run, p[0]);
    EXPECT_EQ(ids(run), (Ids{2, 3, 1}));
    EXPECT_TRUE(ring_consistent(run));
}

TEST_F(XssPointsTest, CuttingTheWholeLoopClearsTheHeadAndKeepsTheLinks)
{
    auto p = make(3);
    AG_SSXD* head = loop;
    // The run wraps past the head: from id 2 through 3 to 1 is the whole ring. Nothing remains for
    // the loop to point at, so the old head is saved beforehand to reach the points and let
    // teardown free them.
    ag_ssxd_loop_cut(&loop, p[1], p[0]);
    EXPECT_EQ(loop, nullptr);
    run = head;
    EXPECT_EQ(ids(run), (Ids{1, 2, 3}));
    EXPECT_TRUE(ring_consistent(run));
}

TEST_F(XssPointsTest, AppendingToAnEmptyLoopReturnsTheLoopItself)
{
    make(2);
    AG_SSXD* got = ag_ssxd_loop_append(&run, loop);
    EXPECT_EQ(got, loop);
    EXPECT_EQ(run, loop);
    // Both heads name one ring here, and teardown frees each head, so one of them is cleared.
    run = nullptr;
}

TEST_F(XssPointsTest, DominantParameterDirection)
{
    // The code is 1 or -1 when u changes faster and 2 or -2 otherwise, signed by that component. A
    // tie goes to v, so (1, 1) gives 2, and a zero v counts as negative, so (0, 0) gives -2.
    struct Case {
        double du, dv;
        int pc;
    } cases[] = {{1, 0, 1}, {-1, 0.5, -1}, {0.5, 1, 2}, {0.5, -1, -2}, {0, 0, -2}, {1, 1, 2}, {-1, -1, -2}};
    AG_SSXD* p = point(&loop, 1, 0);
    for (const Case& c : cases) {
        p->B.dpV[0] = c.du;
        p->B.dpV[1] = c.dv;
        EXPECT_EQ(ag_ssxd_set_pc_on_s(p, 1, 1), c.pc) << c.du << ", " << c.dv;
        EXPECT_EQ(p->B.pc_on_s, c.pc);
        // The second argument picks the surface, and the other surface's code must stay untouched.
        EXPECT_EQ(p->A.pc_on_s, 0);
    }
    p->B.pc_on_s = 7;
    // With the last argument 0 the call returns 0 and leaves the stored code alone; the 7 is a
    // marker that would reveal a write.
    EXPECT_EQ(ag_ssxd_set_pc_on_s(p, 1, 0), 0);
    EXPECT_EQ(p->B.pc_on_s, 7);
}

TEST_F(XssPointsTest, DirectionOfAPoint)
{
    AG_SSXD* p = point(&loop, 1, 0);
    // Codes 1 to 3 of either sign reduce to their sign, while 0 and 4 of either sign have no
    // direction.
    const int seis[] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
    const int dirs[] = {0, -1, -1, -1, 0, 1, 1, 1, 0};
    for (int i = 0; i < 9; ++i) {
        p->s_e_i = seis[i];
        EXPECT_EQ(ag_ssxd_dir(p), dirs[i]) << seis[i];
    }
    EXPECT_EQ(ag_ssxd_dir(nullptr), 0);
}

TEST_F(XssPointsTest, JoinTestNeedsMatchingEndsAndNoTangency)
{
    // The segment ends at a leaving point at the origin along x.
    AG_SSXD* sp = point(&run, 7, -1, {-1, 0, 0});
    AG_SSXD* se = point(&run, 8, 1, {0, 0, 0});
    segs = ag_pseg_new(nullptr, sp, se, 0, 0, 0, 0);
    run = nullptr;  // the segment owns its points
    const double c1 = std::cos(M_PI / 180), s1 = std::sin(M_PI / 180);
    // An equal vertex id gives 1 whatever the position or tangent. Different ids give 2 if the
    // points are close and parallel: 5e-7 apart passes, 2e-6 does not, and one degree between the
    // tangents is already too much. Tangency at either point, or a chain point whose code is not
    // -1, refuses even an equal id.
    struct Case {
        const char* what;
        int V_id, s_e_i, ss_tan_chain, ss_tan_seg;
        std::vector<double> V, dV;
        int expect;
    } cases[] = {
        {"same vertex far away", 8, -1, 0, 0, {5, 5, 5}, {0, 1, 0}, 1},
        {"near, parallel", 9, -1, 0, 0, {5e-7, 0, 0}, {1, 0, 0}, 2},
        {"near, one degree apart", 9, -1, 0, 0, {5e-7, 0, 0}, {c1, s1, 0}, 0},
        {"too far", 9, -1, 0, 0, {2e-6, 0, 0}, {1, 0, 0}, 0},
        {"chain point tangent", 8, -1, 1, 0, {0, 0, 0}, {1, 0, 0}, 0},
        {"segment point tangent", 8, -1, 0, 1, {0, 0, 0}, {1, 0, 0}, 0},
        {"chain point leaves", 8, 1, 0, 0, {0, 0, 0}, {1, 0, 0}, 0},
        {"chain point on the boundary", 8, -2, 0, 0, {0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        AG_SSXD* q = nullptr;
        point(&q, c.V_id, c.s_e_i, c.V, c.dV, c.ss_tan_chain);
        // The segment's end is shared by all the cases, so its flag is set afresh each time and
        // cleared after the loop.
        se->ss_tan = c.ss_tan_seg;
        double d = -1;
        EXPECT_EQ(ag_pseg_join_test(0, q, segs, &d), c.expect) << c.what;
        ag_ssxd_loop_free(&q);
    }
    se->ss_tan = 0;
    // Mode 1: the chain's last point enters the segment's first.
    AG_SSXD* q = nullptr;
    point(&q, 3, 0, {-3, 0, 0});
    point(&q, 7, 1, {-1, 0, 0});
    double d = -1;
    EXPECT_EQ(ag_pseg_join_test(1, q, segs, &d), 1);
    // In a ring the last point is the head's prev. Once it enters instead of leaving, the equal id
    // 7 no longer helps.
    q->prev->s_e_i = -1;
    EXPECT_EQ(ag_pseg_join_test(1, q, segs, &d), 0);
    ag_ssxd_loop_free(&q);
}

TEST_F(XssPointsTest, ChainsJoinSegmentsAtSharedVertices)
{
    // 1 -> 2 becomes a segment; 3 -> 4 another.
    ag_pseg_add_chain(&segs, chain({{1, -1}, {2, 1}}));
    ag_pseg_add_chain(&segs, chain({{3, -1}, {4, 1}}));
    EXPECT_EQ(seg_ids(segs).size(), 2u);
    // 2 -> 3 bridges them: one segment 1 2 2 3 3 4 remains.
    ag_pseg_add_chain(&segs, chain({{2, -1}, {3, 1}}));
    ASSERT_EQ(seg_ids(segs).size(), 1u);
    // A shared vertex stays in the segment twice, once from each chain, so the joined points are
    // not merged.
    EXPECT_EQ(seg_ids(segs)[0], (Ids{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(segs->ssxd1->V_id, 4);
    EXPECT_TRUE(ring_consistent(segs->ssxd0));
    // 0 -> 1 goes in front; 4 -> 0 closes the segment.
    ag_pseg_add_chain(&segs, chain({{0, -1}, {1, 1}}));
    EXPECT_EQ(seg_ids(segs)[0].front(), 0);
    EXPECT_EQ(segs->ssxd0->V_id, 0);
    // The ends are now vertices 0 and 4, neither on a boundary, so the segment can still grow.
    EXPECT_FALSE(ag_pseg_finished(segs));
    ag_pseg_add_chain(&segs, chain({{4, -1}, {0, 1}}));
    ASSERT_EQ(seg_ids(segs).size(), 1u);
    EXPECT_EQ(segs->ssxd1->V_id, 0);
    EXPECT_TRUE(ag_pseg_finished(segs));
}

TEST_F(XssPointsTest, ClosedAndBoundaryToBoundaryChainsStaySegmentsOfTheirOwn)
{
    ag_pseg_add_chain(&segs, chain({{1, -1}, {2, 1}}));
    // Its first point could join the segment's end (V_id 2), but it closes.
    ag_pseg_add_chain(&segs, chain({{2, -1}, {5, 0}, {2, 1}}));
    EXPECT_EQ(seg_ids(segs).size(), 2u);
    // From the surface's boundary to the boundary.
    ag_pseg_add_chain(&segs, chain({{2, -2}, {1, 2}}));
    EXPECT_EQ(seg_ids(segs).size(), 3u);
    // The head must have moved off the first segment for this to hold, since 1 -> 2 neither closes
    // nor runs from boundary to boundary.
    EXPECT_TRUE(ag_pseg_finished(segs));
}

TEST_F(XssPointsTest, NewSegmentsTakeTheSidesOfTheFirstUntangentPoint)
{
    AG_SSXD* c = chain({{1, -1}, {2, 1}});
    // The tangent first point is passed over, so the segment's sides come from the second point.
    c->ss_tan = 1;
    c->next->A.lhs = 3;
    c->next->A.rhs = 4;
    c->next->B.lhs = 5;
    c->next->B.rhs = 6;
    ag_pseg_add_chain(&segs, c);
    EXPECT_EQ(segs->lhsA, 3);
    EXPECT_EQ(segs->rhsA, 4);
    EXPECT_EQ(segs->lhsB, 5);
    EXPECT_EQ(segs->rhsB, 6);
}

TEST_F(XssPointsTest, SegmentIsFinished)
{
    // A segment is finished when its ends share a vertex or when both lie on the boundary (codes
    // -2 and 2); one boundary end is not enough.
    struct Case {
        int id0, sei0, id1, sei1;
        bool finished;
    } cases[] = {{1, -1, 1, 1, true}, {1, -2, 2, 2, true}, {1, -1, 2, 2, false}, {1, -2, 2, 1, false}};
    for (const Case& c : cases) {
        AG_SSXD* pts = chain({{c.id0, c.sei0}, {c.id1, c.sei1}});
        // This segment lives on the stack and borrows the points, so the ring is freed directly.
        AG_PSEG seg = {nullptr, nullptr, pts, pts->prev, 0, 0, 0, 0};
        EXPECT_EQ(ag_pseg_finished(&seg) != 0, c.finished) << c.id0 << " " << c.sei0 << " " << c.sei1;
        ag_ssxd_loop_free(&pts);
    }
}

TEST_F(XssPointsTest, FindBetweenLooksForALaterLeavingPoint)
{
    ag_pseg_add_chain(&segs, chain({{1, 0}, {2, 1}, {3, -1}}));  // leaving 2 before entering 3
    // Starting at x = 10 lets the checks below tell from the coordinates which segment was found.
    ag_pseg_add_chain(&segs, chain({{3, -1}, {2, 1}}, 10));
    AG_PSEG* seg;
    AG_SSXD *in, *out;
    // The search does not wrap round a segment: in the first one vertex 2 comes before 3, so the
    // match is the second, at x = 10 and 11.
    ag_pseg_find_between(segs, 3, 2, &seg, &in, &out);
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(in->V[0], 10);
    EXPECT_EQ(out->V[0], 11);
    ag_pseg_find_between(segs, 2, 3, &seg, &in, &out);
    EXPECT_EQ(seg, nullptr);
}

TEST_F(XssPointsTest, NearestPartnerLiesAheadAlongTheTangent)
{
    AG_SSXD* p = point(&loop, 1, -1, {0, 0, 0}, {1, 0, 0});
    point(&loop, 2, 1, {-1, 0, 0}, {1, 0, 0});  // behind
    AG_SSXD* far = point(&loop, 3, 1, {5, 0, 0}, {1, 0, 0});
    AG_SSXD* near = point(&loop, 4, 1, {2, 0.1, 0}, {1, 0, 0});
    point(&loop, 5, -1, {1, 0, 0}, {1, 0, 0});  // same direction
    // Point 5 is closer but has the same direction code as p, and point 2 lies behind it, so the
    // choice is between the points at x = 2 and x = 5.
    EXPECT_EQ(ag_ssxd_find_nearest_partner(p, loop), near);
    near->dV[0] = -1;  // turning back: the chord cosine is negative
    EXPECT_EQ(ag_ssxd_find_nearest_partner(p, loop), far);
    p->s_e_i = 0;
    EXPECT_EQ(ag_ssxd_find_nearest_partner(p, loop), nullptr);
}

TEST_F(XssPointsTest, ChordCosinesRefuseVanishingVectors)
{
    AG_SSXD* a = point(&loop, 1, 0, {0, 0, 0}, {2, 0, 0});
    AG_SSXD* b = point(&loop, 2, 0, {0, 3, 0}, {0, 0, 0});
    double ca, cb, cab;
    EXPECT_EQ(ag_ssxd_chord_cosines(a, b, &ca, &cb, &cab), 2);
    b->dV[1] = 1;
    EXPECT_EQ(ag_ssxd_chord_cosines(a, b, &ca, &cb, &cab), 0);
    // The call writes to its points: a's tangent, given with length 2, has been scaled to unit
    // length.
    EXPECT_DOUBLE_EQ(a->dV[0], 1);
    EXPECT_DOUBLE_EQ(cb, 1);
    EXPECT_DOUBLE_EQ(ca, 0);
    // Both points now lie at the origin, so the chord has no direction, which has its own code, 3,
    // apart from the 2 for a zero tangent.
    b->V[1] = 0;
    EXPECT_EQ(ag_ssxd_chord_cosines(a, b, &ca, &cb, &cab), 3);
}

TEST_F(XssPointsTest, TakingAVertexMovesEveryPointWithIt)
{
    point(&loop, 1, 0);
    point(&loop, 2, 0);
    point(&loop, 1, 0);
    // The head itself has vertex 1, so the loop's head has to move on to the point that stays.
    EXPECT_EQ(ag_ssxd_loop_take_vid(1, 1, &loop, &run), 2);
    EXPECT_EQ(ids(loop), (Ids{2}));
    EXPECT_EQ(ids(run), (Ids{1, 1}));
    EXPECT_TRUE(ag_ssxd_loop_has_vid(loop, 2));
    EXPECT_FALSE(ag_ssxd_loop_has_vid(loop, 1));
}

// Span nodes of a 3 x 2 grid of knots for the index tests.
class SpanPairIndexTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                // The nodes point at the fixture's knot arrays, and the index orders them by the
                // values found there.
                nodes[i][j].u = &us[i];
                nodes[i][j].v = &vs[j];
            }
        bispan = {};
    }
    void TearDown() override
    {
        ag_xss_bispan_free(&bispan);
        KernelTest::TearDown();
    }
    double us[3] = {0, 1, 2}, vs[2] = {0, 1};
    AG_SNODE nodes[3][2] = {};
    AG_XSS_BISPAN bispan;
};

TEST_F(SpanPairIndexTest, PairsAreMadeOnceInKnotOrder)
{
    // The pairs are requested out of order on purpose, so that sorted lists cannot come from the
    // order of insertion.
    AG_SPANPAIR* p21 = ag_xss_spanpair_get(&bispan, &nodes[2][1], &nodes[1][0]);
    AG_SPANPAIR* p01 = ag_xss_spanpair_get(&bispan, &nodes[0][1], &nodes[2][0]);
    AG_SPANPAIR* p00 = ag_xss_spanpair_get(&bispan, &nodes[0][0], &nodes[0][0]);
    AG_SPANPAIR* p01b = ag_xss_spanpair_get(&bispan, &nodes[0][1], &nodes[0][1]);
    AG_SPANPAIR* p01c = ag_xss_spanpair_get(&bispan, &nodes[0][1], &nodes[1][1]);
    EXPECT_EQ(ag_xss_spanpair_get(&bispan, &nodes[2][1], &nodes[1][0]), p21);
    std::vector<AG_SNODE*> order;
    for (AG_SPANA* a = bispan.nodeA; a; a = a->next == bispan.nodeA ? nullptr : a->next)
        order.push_back(a->node);
    EXPECT_EQ(order, (std::vector<AG_SNODE*>{&nodes[0][0], &nodes[0][1], &nodes[2][1]}));
    AG_SPANA* a01 = bispan.nodeA->next;
    // Under one node of A the pairs are sorted by B's node, u before v: (0, 1), (1, 1), (2, 0),
    // although the last was requested first.
    EXPECT_EQ(a01->pairs, p01b);
    EXPECT_EQ(p01b->next, p01c);
    EXPECT_EQ(p01c->next, p01);
    EXPECT_EQ(p01->owner, a01);
    EXPECT_EQ(p00->node, &nodes[0][0]);
    // Loops hung on the pairs go with the record.
    xss_test::point(&p21->ssxd, 1, 0);
    ag_cnorm_uvboxes(ag_cnorm_add(&p21->cnorm));
}

using XssBranchListTest = KernelTest;

TEST_F(XssBranchListTest, NeighboursMustAgreeAndTheListIsFreedFromAnyMember)
{
    AG_XSS_BRANCH* a = ag_xss_branch_new(nullptr, nullptr);
    AG_XSS_BRANCH* c = ag_xss_branch_new(a, nullptr);
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(ag_xss_branch_new(nullptr, c), nullptr);  // c's prev is a
    // Insertion between two members works when they are each other's neighbours, as a and c are
    // here.
    AG_XSS_BRANCH* b = ag_xss_branch_new(a, c);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(ag_xss_branch_free(&b), 0);
    EXPECT_EQ(a->next, c);
    // Freeing from the last member releases a as well, so a must not be used after this. The head
    // is cleared, and a second call on the null head reports 1.
    EXPECT_EQ(ag_xss_branch_list_free(&c), 0);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(ag_xss_branch_list_free(&c), 1);
}

}  // namespace
