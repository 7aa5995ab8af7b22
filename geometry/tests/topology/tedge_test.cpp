// The trimming edge: twin ownership rules, freeing a twin, the parameter of
// a reversed edge, the continuity code's range and the constructor's
// pairing.
#include <cmath>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Tedges = KernelTest;

// Two faces of the cube that share an edge, and that pair.
struct CubePair {
    AG_SHELL* shell = topo_test::cube_shell();
    AG_TEDGE* owner = nullptr;
    AG_TEDGE* other = nullptr;
    CubePair()
    {
        // In a pair only one edge has a non-null edge pointer, because pairing frees the other's
        // curve. The first hit is therefore the owner and its twin the borrower. With no pair both
        // pointers stay null.
        for (AG_TEDGE* te : topo_test::shell_tedges(shell))
            if (te->twin && te->edge) {
                owner = te;
                other = te->twin;
                break;
            }
    }
    // Frees the whole shell, so a test that rewires the pair puts it back, or leaves intact rings,
    // before the fixture goes out of scope.
    ~CubePair() { ag_free(&shell); }
};

TEST_F(Tedges, TwinOwnershipDecidesCheck)
{
    CubePair c;
    ASSERT_NE(c.owner, nullptr);
    EXPECT_EQ(ag_check(c.owner), 0);
    EXPECT_EQ(ag_check(c.other), 0);

    // Both own a curve: 6; neither: 7.
    c.other->edge = ag_copy(c.owner->edge);
    EXPECT_EQ(ag_check(c.owner), 6);
    // Holds the only pointer to the curve while the owner is without it; it goes back before the
    // shell is freed.
    void* kept = c.owner->edge;
    c.owner->edge = nullptr;
    ag_free(&c.other->edge);
    EXPECT_EQ(ag_check(c.owner), 7);
    c.owner->edge = kept;
    EXPECT_EQ(ag_check(c.owner), 0);
}

TEST_F(Tedges, FreeingTheOwnerHandsTheCurveToTheTwin)
{
    CubePair c;
    // Both codes start at 1, so the -1 found on the survivor at the end can only come from the
    // free.
    c.other->gcon = 1;
    c.owner->gcon = 1;
    // Kept for its address: the twin must end up with this very curve, not a copy.
    void* curve = c.owner->edge;
    AG_TEDGE* other = c.other;
    // Out of its loop first, so that the loop stays a ring.
    AG_TEDGE* te = c.owner;
    te->prev->next = te->next;
    te->next->prev = te->prev;
    // If the boundary starts at this edge, its head moves on, or it would point at freed memory.
    if (te->owner->te0 == te)
        te->owner->te0 = te->next;
    // A ring of one leaves the edge no link to its former neighbours when it is freed.
    te->next = te->prev = te;
    EXPECT_EQ(ag_free(&te), 0);
    EXPECT_EQ(other->twin, nullptr);
    EXPECT_EQ(other->gcon, -1);
    EXPECT_EQ(other->edge, curve);
}

TEST_F(Tedges, FreeingTheBorrowerLeavesTheOwnerAlone)
{
    CubePair c;
    AG_TEDGE* owner = c.owner;
    void* curve = owner->edge;
    AG_TEDGE* te = c.other;
    te->prev->next = te->next;
    te->next->prev = te->prev;
    if (te->owner->te0 == te)
        te->owner->te0 = te->next;
    te->next = te->prev = te;
    EXPECT_EQ(ag_free(&te), 0);
    EXPECT_EQ(owner->twin, nullptr);
    EXPECT_EQ(owner->edge, curve);
}

TEST_F(Tedges, ReversedEdgeRunsTheCurveBackwards)
{
    CubePair c;
    AG_TEDGE* te = c.other;
    ASSERT_EQ(te->revedge, 1);
    double d[2];
    ASSERT_EQ(ag_domain(te, d), 0);
    // The shared curve runs over [0, 1], so the reversed edge has the negated range [-1, 0].
    EXPECT_DOUBLE_EQ(d[0], -1.0);
    EXPECT_DOUBLE_EQ(d[1], 0.0);
    for (double t : {-0.9, -0.5, -0.2}) {
        double P[3], D[3], Q[3], E[3];
        ASSERT_EQ(ag_eval_d1(t, te, P, D), 0);
        ASSERT_EQ(ag_eval_d1(-t, c.owner->edge, Q, E), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(P[k], Q[k]);
            // The edge at t is the curve at -t, so the chain rule flips the first derivative: t =
            // -0.2 gives the curve's point at 0.2 and its negated tangent.
            EXPECT_DOUBLE_EQ(D[k], -E[k]);
        }
    }
    double br[4];
    ASSERT_EQ(ag_breaks(te, br), 2);
    EXPECT_DOUBLE_EQ(br[0], -1.0);
    EXPECT_DOUBLE_EQ(br[1], 0.0);
    double P[3];
    ag_eval_pt(-0.25, te, P);
    double t = 0.0;
    ASSERT_EQ(ag_closest_param(te, P, &t), 0);
    // The answer comes back in the edge's own range, -0.25 and not the curve's 0.25.
    EXPECT_NEAR(t, -0.25, 1e-9);
}

TEST_F(Tedges, ContinuityCodeRange)
{
    CubePair c;
    struct Case {
        int gcon;
        int check;
    } cases[] = {{-2, 0}, {-1, 0}, {0, 0}, {2, 0}, {-3, 39}, {3, 39}};
    for (const Case& k : cases) {
        c.owner->gcon = k.gcon;
        EXPECT_EQ(ag_check(c.owner), k.check) << k.gcon;
    }
    // A code that needs a twin on an edge without one.
    c.owner->gcon = 0;
    AG_TEDGE* twin = c.owner->twin;
    c.owner->twin = nullptr;
    twin->twin = nullptr;
    // The unpaired twin gets a curve of its own, since it had only borrowed one.
    twin->edge = ag_copy(c.owner->edge);
    EXPECT_EQ(ag_check(c.owner), 33);
    c.owner->twin = twin;
    twin->twin = c.owner;
    // Drops the copy again, so that the restored pair has a single owner.
    ag_free(&twin->edge);
    c.owner->gcon = -1;
}

TEST_F(Tedges, StreamKeepsMinusTwoAndRefusesOutOfRange)
{
    AG_TEDGE* te = static_cast<AG_TEDGE*>(ag_create(AG_TEDGE_ID));
    const double a[2] = {0, 0}, b[2] = {1, 0};
    te->pedge = topo_test::line(a, b, 2, 0, 1);
    te->gcon = -2;
    te->mono = 1;
    te->e_tol = 1e-7;
    AG_MEM_BLOCK* blk = ag_write_mem(te);
    ASSERT_NE(blk, nullptr);
    auto* back = static_cast<AG_TEDGE*>(ag_read_mem(blk));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->gcon, -2);
    // An edge written alone reads back as a ring of one.
    EXPECT_EQ(back->next, back);
    EXPECT_EQ(ag_compare(te, back), 0);
    ag_free(&back);
    ag_mem_block_free(&blk);

    te->gcon = 3;
    EXPECT_EQ(ag_write_mem(te), nullptr);
    // Back to a valid code, so the next refusal is due to the negative tolerance alone.
    te->gcon = -1;
    te->e_tol = -1.0;
    EXPECT_EQ(ag_write_mem(te), nullptr);
    ag_free(&te);
}

TEST_F(Tedges, CompareMatchesUnsetContinuityWithAnyCode)
{
    CubePair c;
    AG_TEDGE* a = static_cast<AG_TEDGE*>(ag_copy(c.owner));
    AG_TEDGE* b = static_cast<AG_TEDGE*>(ag_copy(c.owner));
    a->gcon = -1;
    b->gcon = 1;
    EXPECT_EQ(ag_compare(a, b), 0);
    a->gcon = 0;
    EXPECT_EQ(ag_compare(a, b), 504);
    // Equal codes again, which leaves the reversed flag as the difference that gives 503.
    a->gcon = 1;
    a->revedge = 1;
    EXPECT_EQ(ag_compare(a, b), 503);
    ag_free(&a);
    ag_free(&b);
}

TEST_F(Tedges, ConstructorPairsBothWaysAndMakesARing)
{
    AG_TEDGE* a = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 1, nullptr, 0, nullptr);
    // The first edge is passed both as the ring neighbour and as the twin; the call updates its
    // links too.
    AG_TEDGE* b = ag_te_new(nullptr, a, nullptr, nullptr, 0, 0, -1, 1, nullptr, 0, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->twin, b);
    EXPECT_EQ(b->twin, a);
    EXPECT_EQ(ag_te_ring_free(&a), 0);
    EXPECT_EQ(a, nullptr);
}

TEST_F(Tedges, MessagesCountTheirTables)
{
    AG_TEDGE* te = static_cast<AG_TEDGE*>(ag_create(AG_TEDGE_ID));
    EXPECT_STREQ(ag_message(te, 43), "43: unknown trouble with edge and pedge");
    // Compare codes print less 500, so 507 shows as 7.
    EXPECT_STREQ(ag_message(te, 507), "7: Different parameter space edges");
    EXPECT_STREQ(ag_message(te, 44), "No AG_TEDGE message for number 44.\n");
    ag_free(&te);
}

}  // namespace
