// Dividing one trimming edge of a loop: where the new edge goes, which
// pieces each side keeps, the pedges made to meet at the surface point of
// the split, and an edge whose twin holds the 3D curve.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TeDivide = KernelTest;

using topo_test::ring_size;

AG_TEDGE* holder_with_twin(AG_SHELL* shell)
{
    for (AG_TEDGE* te : topo_test::shell_tedges(shell))
        if (te->twin && te->edge)
            return te;
    return nullptr;
}

void pedge_end(AG_TEDGE* te, int end, double* uv) { ag_crv_end_pt(te->pedge, end, uv); }

// Shifts every pedge control point by d in u.
void shift_pedge(AG_TEDGE* te, double d)
{
    AG_SPLINE* bs = te->pedge->bs0;
    do {
        for (AG_CNODE* q = bs->node0; q; q = q == bs->noden ? nullptr : q->next)
            q->Pw[0] += d;
        ag_box_invalidate(bs);
        bs = bs->next;
    } while (bs != te->pedge->bs0);
    ag_box_invalidate(te->pedge);
}

double surface_gap(AG_TEDGE* te, const double* uv, const double* Q)
{
    double S[3];
    ag_srf_eval_pt(uv[0], uv[1], ag_face_srf(ag_te_face(te)), S);
    return ag_v_dist(S, Q, 3);
}

// The divided edge and its new neighbour meet, in the loop's order, exactly
// at a point whose surface image is Q.
void expect_pedges_meet(AG_TEDGE* te, AG_TEDGE* n, const double* Q)
{
    AG_TEDGE* first = te->revedge ? te : n;
    AG_TEDGE* second = te->revedge ? n : te;
    double a[2], b[2];
    pedge_end(first, 1, a);
    pedge_end(second, 0, b);
    EXPECT_EQ(ag_v_dist(a, b, 2), 0.0);
    EXPECT_LT(surface_gap(te, a, Q), 1e-12) << "the meeting point is the split point's (u, v)";
}

TEST_F(TeDivide, EitherSideOfAPairDividesAlone)
{
    for (bool holder : {true, false}) {
        SCOPED_TRACE(holder ? "the edge with the curve" : "the edge without");
        AG_SHELL* cube = topo_test::cube_shell();
        AG_TEDGE* h = holder_with_twin(cube);
        AG_TEDGE* te = holder ? h : h->twin;
        AG_TEDGE* tw = te->twin;
        auto* G = static_cast<AG_CURVE*>(h->edge);
        double d[2], Q[3];
        ag_crv_get_domain(G, d);
        double x = d[0] + 0.3 * (d[1] - d[0]);
        ag_eval_pt(x, G, Q);
        int before = ring_size(te), twin_before = ring_size(tw), status = 7;
        AG_TEDGE* n = ag_te_divide(x, te, &status);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ring_size(te), before + 1);
        EXPECT_EQ(ring_size(tw), twin_before) << "the twin is not divided";
        EXPECT_EQ(te->twin, tw);
        EXPECT_EQ(n->twin, nullptr);
        EXPECT_EQ(n->owner, te->owner);
        EXPECT_EQ(n->revedge, te->revedge);
        EXPECT_NE(te->gcon, -1) << "computed before the division";
        EXPECT_EQ(n->gcon, -1) << "an edge without a twin has no continuity";
        // The new edge runs first along the loop when the edge follows its
        // 3D curve, second when it runs against it.
        EXPECT_EQ(te->revedge ? te->next : te->prev, n);
        // It holds the part of the 3D curve before x, as its own curve.
        ASSERT_NE(n->edge, nullptr);
        double end[3], dn[2];
        ag_crv_end_pt(static_cast<AG_CURVE*>(n->edge), 1, end);
        EXPECT_LT(ag_v_dist(end, Q, 3), 1e-15);
        ag_crv_get_domain(static_cast<AG_CURVE*>(n->edge), dn);
        EXPECT_EQ(dn[1], x);
        if (holder) {
            double dt[2];
            ag_crv_get_domain(static_cast<AG_CURVE*>(te->edge), dt);
            EXPECT_EQ(dt[0], x);
        } else {
            EXPECT_EQ(te->edge, nullptr) << "still shares the twin's curve";
            double dt[2];
            ag_crv_get_domain(G, dt);
            EXPECT_EQ(dt[0], d[0]) << "the twin's curve is left whole";
            EXPECT_EQ(dt[1], d[1]);
        }
        expect_pedges_meet(te, n, Q);
        // The twin no longer matches until it is divided too (below).
        EXPECT_EQ(ag_check(n), 0);
        if (holder) {
            EXPECT_EQ(ag_check(te), 0);
        }
        ag_free(&cube);
    }
}

// The side without the curve first, then its twin at the same parameter:
// the two new edges paired again leave a valid shell.
TEST_F(TeDivide, DividingBothSidesOfAPairKeepsTheShellValid)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* h = holder_with_twin(cube);
    AG_TEDGE* te = h->twin;
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(h->edge), d);
    double x = d[0] + 0.45 * (d[1] - d[0]);
    int status = 0;
    AG_TEDGE* n = ag_te_divide(x, te, &status);
    AG_TEDGE* n_h = ag_te_divide(x, h, &status);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n_h, nullptr);
    EXPECT_EQ(ag_check(te), 0) << "its twin's curve now covers its part";
    ag_free(&n->edge);  // one curve for the new pair
    n->twin = n_h;
    n_h->twin = n;
    EXPECT_EQ(ag_check(cube), 0);
    ag_free(&cube);
}

// With pe_tol set, the pedges are moved to meet at the surface point of the
// split, even when the pedge itself is a little off; an edge without its
// own 3D curve takes that point from its twin's curve.
// A cube whose chosen edge (the curve's holder, or its twin) has a pedge
// shifted 2e-4 off the curve under a pe_tol of 1e-3, and the split point
// at 60 % of the shared curve.
struct ShiftedEdge {
    AG_SHELL* cube;
    AG_TEDGE* te;
    AG_CURVE* G;
    double x, Q[3];
};

ShiftedEdge shifted_edge(bool holder, bool as_plane)
{
    ShiftedEdge s{};
    s.cube = topo_test::cube_shell();
    AG_TEDGE* h = holder_with_twin(s.cube);
    s.te = holder ? h : h->twin;
    if (as_plane)
        ag_face_srf(ag_te_face(s.te))->stype = AG_SRF_PLANE;  // the direct solve instead of Newton
    s.te->pe_tol = 1e-3;
    shift_pedge(s.te, 2e-4);
    s.G = static_cast<AG_CURVE*>(h->edge);
    double d[2];
    ag_crv_get_domain(s.G, d);
    s.x = d[0] + 0.6 * (d[1] - d[0]);
    ag_eval_pt(s.x, s.G, s.Q);
    return s;
}

TEST_F(TeDivide, PedgesMeetAtTheProjectedSplitPoint)
{
    for (bool holder : {true, false}) {
        for (bool as_plane : {false, true}) {
            SCOPED_TRACE(std::string(holder ? "own curve" : "twin's curve") + (as_plane ? ", plane" : ", spline"));
            ShiftedEdge e = shifted_edge(holder, as_plane);
            AG_SHELL* cube = e.cube;
            AG_TEDGE* te = e.te;
            int status = 7;
            AG_TEDGE* n = ag_te_divide(e.x, te, &status);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(n->pe_tol, 1e-3);
            expect_pedges_meet(te, n, e.Q);
            ag_free(&cube);
        }
    }
}

TEST_F(TeDivide, RefusalsLeaveTheLoopAsItWas)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = holder_with_twin(cube);
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(te->edge), d);
    AG_CURVE* pedge = te->pedge;
    void* edge = te->edge;
    int before = ring_size(te);
    for (double x : {d[0], d[1], d[1] + 1.0}) {
        int status = 0;
        EXPECT_EQ(ag_te_divide(x, te, &status), nullptr) << x;
        EXPECT_EQ(status, 1);
        EXPECT_EQ(ring_size(te), before);
        EXPECT_EQ(te->pedge, pedge);
        EXPECT_EQ(te->edge, edge);
    }
    int status = 0;
    EXPECT_EQ(ag_te_divide(0.5, nullptr, &status), nullptr);
    EXPECT_EQ(status, 1);
    ag_free(&cube);
}

// The same spline count, domain and points at nine parameters.
bool same_curve(AG_CURVE* a, AG_CURVE* b)
{
    double da[2], db[2];
    if (a->nbs != b->nbs || ag_crv_get_domain(a, da) != 0 || ag_crv_get_domain(b, db) != 0 || da[0] != db[0] ||
        da[1] != db[1])
        return false;
    for (int k = 0; k <= 8; ++k) {
        double t = da[0] + (da[1] - da[0]) * k / 8.0, P[4] = {0}, Q[4] = {0};
        ag_eval_pt(t, a, P);
        ag_eval_pt(t, b, Q);
        if (!ag_v_equal(P, Q, a->dim))
            return false;
    }
    return true;
}

// A refused allocation anywhere in the division (copies, splits, the
// projection that makes the pedges meet) either fails it with the edge, its
// curves and its loop as they were and nothing left over, or (a refusal in
// the continuity test, which then stays unknown) gives a whole
// division.
TEST_F(TeDivide, ARefusedAllocationLeavesTheEdgeAsItWas)
{
    for (bool holder : {true, false}) {
        SCOPED_TRACE(holder ? "own curve" : "twin's curve");
        int failures = 0;
        for (long n = 0;; ++n) {
            // Boxes and other records made on demand hang on the shell's
            // objects: what is left over shows once the shell is freed.
            long live = kernel_test::live_allocations();
            ShiftedEdge e = shifted_edge(holder, false);
            AG_SHELL* cube = e.cube;
            AG_TEDGE* te = e.te;
            AG_CURVE* G = e.G;
            AG_CURVE* pedge = te->pedge;
            void* edge = te->edge;
            AG_CURVE* pedge_before = ag_crv_copy(pedge, nullptr);
            AG_CURVE* edge_before = ag_crv_copy(G, nullptr);
            int size = ring_size(te);
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = n;
            int status = 0;
            AG_TEDGE* made = ag_te_divide(e.x, te, &status);
            bool refused = kernel_test::refuse_at() == -1;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            if (made) {
                EXPECT_EQ(status, 0) << n;
                EXPECT_EQ(ring_size(te), size + 1) << n;
                expect_pedges_meet(te, made, e.Q);
            } else {
                ++failures;
                EXPECT_EQ(status, 1) << n;
                EXPECT_EQ(ring_size(te), size) << n;
                EXPECT_EQ(te->pedge, pedge) << n;
                EXPECT_EQ(te->edge, edge) << n;
                EXPECT_TRUE(same_curve(te->pedge, pedge_before)) << n;
                EXPECT_TRUE(same_curve(G, edge_before)) << n;
            }
            ag_free((void**)&pedge_before);
            ag_free((void**)&edge_before);
            ag_free(&cube);
            EXPECT_EQ(kernel_test::live_allocations(), live) << n;
            if (!refused) {
                EXPECT_NE(made, nullptr) << "nothing refused: the division is whole";
                break;
            }
        }
        EXPECT_GT(failures, 10);
    }
}

TEST_F(TeDivide, TheClassSplitSlotDivides)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = holder_with_twin(cube);
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(te->edge), d);
    int before = ring_size(te);
    void* n = ag_split(te, 0.5 * (d[0] + d[1]));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(ag_type(n), AG_TEDGE_ID);
    EXPECT_EQ(ring_size(te), before + 1);
    ag_free(&cube);
}

}  // namespace
