// Matching the ends of consecutive pedges: the level table (met, below
// 1e-6 with an axis-parallel leg on either side, a large gap moved to the
// middle, a new edge along a collapsed side), and the chain's largest
// level.
#include <cmath>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using JoinEnds = KernelTest;

struct Pair {
    AG_BOUNDARY* loop;
    AG_TEDGE *A, *B;
    Pair(std::vector<double> a, std::vector<double> b)
    {
        loop = uv_test::loop({ag_crv_from_bs(uv_test::segment(a[0], a[1], a[2], a[3], 0, 1)),
                              ag_crv_from_bs(uv_test::segment(b[0], b[1], b[2], b[3], 0, 1))},
                             0, nullptr);
        A = loop->te0;
        B = A->next;
    }
    ~Pair() { ag_free(&loop); }
    void end_of_a(double* p) { ag_eval_pt_left(1.0, A->pedge, p); }
    void start_of_b(double* p) { ag_eval_pt(0.0, B->pedge, p); }
};

TEST_F(JoinEnds, Levels)
{
    AG_SURFACE* plane = uv_test::plane_srf(-5, 5);
    struct Row {
        const char* name;
        std::vector<double> a, b;
        int level;
        double meet[2];
    } rows[] = {
        {"already met", {0, 0, 1, 1}, {1, 1, 2, 0}, 0, {1, 1}},
        // A's last leg keeps u: B's start takes A's u.
        {"u gap, A along v", {0.5, 0, 0.5, 1}, {0.5 + 1e-8, 1, 1, 1.5}, 3, {0.5, 1}},
        // B's first leg keeps u: A's end takes B's u.
        {"u gap, B along v", {0, 0, 1, 1}, {1 + 1e-11, 1, 1 + 1e-11, 2}, 2, {1 + 1e-11, 1}},
        {"tiny gap", {0, 0, 1, 1}, {1 + 1e-15, 1, 2, 0}, 1, {0.5 * (1.0 + (1.0 + 1e-15)), 1}},
        {"large gap, no parallel legs", {0, 0, 1, 1}, {1.5, 1.5, 2, 3}, 10, {1.25, 1.25}},
    };
    for (Row& r : rows) {
        Pair p(r.a, r.b);
        EXPECT_EQ(ag_te_join_pcurve_ends(p.A, p.B, plane), r.level) << r.name;
        double e[2], s[2];
        p.end_of_a(e);
        p.start_of_b(s);
        EXPECT_EQ(e[0], s[0]) << r.name;
        EXPECT_EQ(e[1], s[1]) << r.name;
        EXPECT_NEAR(e[0], r.meet[0], 1e-17) << r.name;
        EXPECT_NEAR(e[1], r.meet[1], 1e-17) << r.name;
    }
    ag_free(&plane);
}

TEST_F(JoinEnds, CollapsedSideGetsAnEdge)
{
    AG_SURFACE* sphere = topo_test::sphere();
    // Both ends on the north pole side v = 1, 0.3 apart.
    Pair p({0.2, 0.5, 0.2, 1}, {0.5, 1, 0.5, 0.5});
    EXPECT_EQ(ag_te_join_pcurve_ends(p.A, p.B, sphere), 20);
    AG_TEDGE* mid = p.A->next;
    ASSERT_NE(mid, p.B);
    EXPECT_EQ(mid->next, p.B);
    double d[2], s[2], e[2];
    ag_crv_get_domain(mid->pedge, d);
    ag_eval_pt(d[0], mid->pedge, s);
    ag_eval_pt_left(d[1], mid->pedge, e);
    EXPECT_EQ(s[0], 0.2);
    EXPECT_EQ(s[1], 1.0);
    EXPECT_EQ(e[0], 0.5);
    EXPECT_EQ(e[1], 1.0);
    // The chain over the loop now has every pair met.
    EXPECT_EQ(ag_te_chain_join_ends(p.A, p.B, sphere, 0), 0);
    ag_free(&sphere);
}

// The edge along a collapsed side with each request refused in turn: the
// chain gets it, or answers -2 keeping nothing of it.
TEST_F(JoinEnds, ACollapsedSideEdgeIsMadeOrTheChainFails)
{
    AG_SURFACE* sphere = topo_test::sphere();
    Pair* p = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { p = new Pair({0.2, 0.5, 0.2, 1}, {0.5, 1, 0.5, 0.5}); },
        [&](int* err) {
            const int level = ag_te_chain_join_ends(p->A, p->B, sphere, 0);
            *err = level < 0 ? level : 0;
            double edges = 1;
            for (AG_TEDGE* te = p->A->next; te && te != p->A; te = te->next)
                ++edges;
            return std::vector<double>{double(level), edges};
        },
        [&] { delete p; }, [](int e) { return e == -2; });
    ag_free(&sphere);
}

TEST_F(JoinEnds, ChainLevelAndMissingPedge)
{
    AG_SURFACE* plane = uv_test::plane_srf(-5, 5);
    AG_BOUNDARY* tri = uv_test::polygon({0, 0, 1, 0, 0, 1}, 0, nullptr);
    // Open a gap of 1e-7 between the second and third edge.
    AG_TEDGE* third = tri->te0->next->next;
    third->pedge->bs0->node0->Pw[1] += 1e-7;
    EXPECT_EQ(ag_te_chain_join_ends(tri->te0, third, plane, 0), 3);
    EXPECT_EQ(ag_te_chain_join_ends(tri->te0, third, plane, 3), 0);
    AG_CURVE* keep = third->pedge;
    third->pedge = nullptr;
    EXPECT_EQ(ag_te_chain_join_ends(tri->te0, third, plane, 0), -2);
    third->pedge = keep;
    ag_free(&tri);
    ag_free(&plane);
}

}  // namespace
