// Groundwork of the surface/surface tracer: stepping between spans across
// their edges (closed and open directions, repeated knots), start records
// where two planes cross and none where surfaces touch, the way an end
// leaves an edge, sorted node rings and rings of owned records.
#include <algorithm>
#include <vector>

#include "geometry/ag_ssx_support.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using SsxSupport = KernelTest;

// The lower-left node of the span holding (u, v).
AG_SNODE* span_at(AG_SURFACE* srf, double u, double v)
{
    ag_srf_find_span(u, v, srf);
    return srf->node;
}

TEST_F(SsxSupport, StepsAcrossSpanEdges)
{
    // The cylinder: u closed round the circle in four arcs (double knots),
    // v open over one span.
    AG_SURFACE* cyl = topo_test::cylinder();
    ASSERT_GE(cyl->formu, 1);
    AG_SNODE* first = span_at(cyl, 0.1, 0.5);
    AG_SNODE* n = nullptr;
    int code = -1;
    ASSERT_EQ(ag_srf_node_step_edge(cyl, first, 1, &n, &code), 1);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(*n->u, 0.25);
    EXPECT_EQ(*n->unext->u, 0.5) << "over the repeated knot, not into a span of no length";
    AG_SNODE* last = span_at(cyl, 0.9, 0.5);
    ASSERT_EQ(ag_srf_node_step_edge(cyl, last, 1, &n, &code), 1);
    EXPECT_EQ(n, first) << "across the closed end to the first span";
    ASSERT_EQ(ag_srf_node_step_edge(cyl, first, 3, &n, &code), 1);
    EXPECT_EQ(n, last);
    EXPECT_EQ(code, 1);
    AG_SNODE* second = nullptr;
    ag_srf_node_step_edge(cyl, first, 1, &second, &code);
    ASSERT_EQ(ag_srf_node_step_edge(cyl, second, 3, &n, &code), 1);
    EXPECT_EQ(n, first);
    for (int edge : {0, 2})
        EXPECT_EQ(ag_srf_node_step_edge(cyl, first, edge, &n, &code), 0) << "open in v";
    EXPECT_TRUE(ag_node_on_domain_edge(first, 0, cyl));
    EXPECT_TRUE(ag_node_on_domain_edge(first, 3, cyl));
    EXPECT_FALSE(ag_node_on_domain_edge(first, 1, cyl));
    EXPECT_TRUE(ag_node_on_domain_edge(last, 1, cyl));
    // On the domain's own edge the curve ends; on a span's inner edge it
    // passes on, and along-edge codes stay either way.
    struct DirCase {
        AG_SNODE* node;
        int dir, code, want;
    } dir_cases[] = {{first, 0, -1, -2}, {first, 0, 1, 2}, {first, 0, 4, 4},
                     {first, 1, -1, -1}, {last, 1, 1, 2},  {first, 3, 3, 3}};
    for (const DirCase& c : dir_cases) {
        EXPECT_EQ(ag_ssx_dir_on_edge(cyl, nullptr, c.node, nullptr, 1, c.dir, c.code), c.want)
            << c.dir << " " << c.code;
        EXPECT_EQ(ag_ssx_dir_on_edge(nullptr, cyl, nullptr, c.node, 2, c.dir, c.code), c.want);
    }

    double uv[2];
    ag_srf_edge_uv(second, 1, 0.7, uv);
    EXPECT_EQ(uv[0], 0.5);
    EXPECT_EQ(uv[1], 0.7);
    ag_srf_edge_uv(second, 2, 0.3, uv);
    EXPECT_EQ(uv[0], 0.3);
    EXPECT_EQ(uv[1], 1.0);
    ag_srf_free((void**)&cyl);
}

TEST_F(SsxSupport, StartsWhereSurfacesCrossAndNotWhereTheyTouch)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    const double O2[3] = {0.5, 0, -0.5};
    AG_SURFACE* floor = topo_test::plane(O, X, Y);  // z = 0
    AG_SURFACE* wall = topo_test::plane(O2, Y, Z);  // x = 0.5, z from -0.5
    const double uv1[2] = {0.5, 0.3}, uv2[2] = {0.3, 0.5};
    int err = 0;
    AG_SSX_START* s =
        ag_ssx_start_at(floor, wall, span_at(floor, 0.5, 0.3), span_at(wall, 0.3, 0.5), 1, -1, uv1, uv2, floor, &err);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s->dir, 4);
    EXPECT_EQ(s->owner1, floor);
    EXPECT_EQ(s->next, s);
    const double P[3] = {0.5, 0.3, 0};
    EXPECT_LT(ag_v_dist(s->P, P, 3), 1e-15);
    EXPECT_NEAR(std::fabs(s->T[1]), 1.0, 1e-15) << "along the line where they cross";
    // Each side's parameter direction maps onto the tangent.
    EXPECT_NEAR(s->side[0].du, 0.0, 1e-15);
    EXPECT_NEAR(s->side[0].dv, s->T[1], 1e-15);
    EXPECT_NEAR(s->side[1].du, s->T[1], 1e-15);
    EXPECT_NEAR(s->side[1].dv, 0.0, 1e-15);
    EXPECT_EQ(s->side[0].flag, 1);
    EXPECT_EQ(s->side[1].flag, 0);
    ag_ssx_start_free(&s);
    EXPECT_EQ(s, nullptr);

    // Two planes lying on each other touch everywhere: no start.
    const double O3[3] = {-1, -1, 0}, X2[3] = {3, 0, 0}, Y2[3] = {0, 3, 0};
    AG_SURFACE* over = topo_test::plane(O3, X2, Y2);
    const double uv3[2] = {0.5, 0.4333};
    EXPECT_EQ(ag_ssx_start_at(floor, over, span_at(floor, 0.5, 0.3), span_at(over, 0.5, 0.43), 1, -1, uv1, uv3, nullptr,
                              &err),
              nullptr);

    // The end of a curve on the floor's bottom edge: along that edge when
    // the other surface contains it, 3 when flagged.
    const double O4[3] = {0, 0, -0.5};
    AG_SURFACE* side_wall = topo_test::plane(O4, X, Z);  // y = 0
    AG_SSX_END_AT along = {0, {0.5, 0.0}, {0.5, 0.5}};
    EXPECT_EQ(ag_ssx_boundary_dir(floor, side_wall, span_at(floor, 0.5, 0), span_at(side_wall, 0.5, 0.5), 1, 0, &along),
              4);
    AG_SSX_END_AT across = {0, {0.5, 0.0}, {0.0, 0.5}};
    int d = ag_ssx_boundary_dir(floor, wall, span_at(floor, 0.5, 0), span_at(wall, 0, 0.5), 1, 0, &across);
    EXPECT_TRUE(d == 1 || d == -1) << d;
    int d2 = ag_ssx_boundary_dir(floor, wall, span_at(floor, 0.5, 0), span_at(wall, 0, 0.5), 1, 2, &across);
    EXPECT_EQ(d2, -d) << "the top edge runs the other way";
    across.flagged = 1;
    EXPECT_EQ(ag_ssx_boundary_dir(floor, wall, span_at(floor, 0.5, 0), span_at(wall, 0, 0.5), 1, 0, &across), 3);
    for (AG_SURFACE* srf : {floor, wall, over, side_wall})
        ag_srf_free((void**)&srf);
}

TEST_F(SsxSupport, NodeRingsStaySortedAndFindTheirEntries)
{
    AG_SURFACE* cyl = topo_test::cylinder();
    std::vector<AG_SNODE*> nodes;
    for (double u : {0.6, 0.1, 0.9, 0.3})
        nodes.push_back(span_at(cyl, u, 0.5));
    AG_SSX_NODE_ENTRY* ring = nullptr;
    AG_SSX_NODE_ENTRY* e = nullptr;
    int owner = 0;
    for (AG_SNODE* n : nodes)
        EXPECT_EQ(ag_ssx_node_insert(n, &owner, &ring, &e), 1);
    EXPECT_EQ(ag_ssx_node_insert(nodes[2], &owner, &ring, &e), 0) << "the same node again";
    EXPECT_EQ(e->node, nodes[2]);
    std::vector<double> us;
    AG_SSX_NODE_ENTRY* q = ring;
    do {
        us.push_back(*q->node->u);
        q = q->next;
    } while (q != ring);
    EXPECT_EQ(us.size(), 4u);
    EXPECT_TRUE(std::is_sorted(us.begin(), us.end()));
    // A pair registers under its first node.
    EXPECT_EQ(ag_ssx_node_register(nodes[1], nodes[3], &owner, &ring), 0);
    EXPECT_EQ(ag_ssx_node_register(nodes[1], nodes[0], &owner, &ring), 0);
    ag_ssx_node_insert(nodes[1], &owner, &ring, &e);
    ASSERT_NE(e->sub, nullptr);
    EXPECT_EQ(e->sub->node, nodes[3]) << "0.3 before 0.6";
    EXPECT_EQ(e->sub->next->node, nodes[0]);
    ag_ssx_node_ring_free(&ring);
    EXPECT_EQ(ring, nullptr);
    ag_srf_free((void**)&cyl);
}

TEST_F(SsxSupport, RingsOfOwnedRecords)
{
    struct Rec {
        Rec* next;
        Rec* prev;
        void* owner;
    };
    int a = 0, b = 0;
    Rec r[4] = {{nullptr, nullptr, &a}, {nullptr, nullptr, &b}, {nullptr, nullptr, &a}, {nullptr, nullptr, &b}};
    void* ring = nullptr;
    for (Rec& x : r)
        ag_ring_append(&x, &ring);
    EXPECT_EQ(ring, &r[0]);
    EXPECT_EQ(r[3].next, &r[0]);
    EXPECT_TRUE(ag_ring_has_owner(ring, &b));
    void* moved = nullptr;
    EXPECT_EQ(ag_ring_move_owned(&a, 0, &ring, &moved), 1) << "only the first";
    EXPECT_EQ(moved, &r[0]);
    EXPECT_EQ(ring, &r[1]);
    EXPECT_EQ(ag_ring_move_owned(&b, 1, &ring, &moved), 2);
    EXPECT_EQ(ring, &r[2]);
    EXPECT_FALSE(ag_ring_has_owner(ring, &b));
    EXPECT_EQ(ag_ring_move_owned(&a, 1, &ring, &moved), 1);
    EXPECT_EQ(ring, nullptr);
    int n = 0;
    Rec* q = static_cast<Rec*>(moved);
    do {
        ++n;
        q = q->next;
    } while (q != moved);
    EXPECT_EQ(n, 4);
}

}  // namespace
