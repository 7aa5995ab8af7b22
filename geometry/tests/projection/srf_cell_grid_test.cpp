// The cell grid over a surface's spans: its shape and links, finding the
// cell of a span, the crossings of a spline lying on the surface with the
// cells' edges (shared across each edge), and freeing it in its three modes.
#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "geometry/ag_srf_cell.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/tests/projection/kinds_fixture.h"

namespace {

class SrfCellGridTest : public SurfaceKindsTest {
protected:
    void SetUp() override
    {
        SurfaceKindsTest::SetUp();
        saddle = kinds[5];
    }
    void TearDown() override
    {
        ag_srf_cell_grid_free(0, &grid);
        if (iso)
            ag_bs_free((void**)&iso);
        SurfaceKindsTest::TearDown();
    }
    // The grid as columns of cells, bottom to top.
    std::vector<std::vector<AG_SRF_CELL*>> columns() const
    {
        std::vector<std::vector<AG_SRF_CELL*>> out;
        for (AG_SRF_CELL* c = grid; c; c = c->next_u) {
            out.emplace_back();
            for (AG_SRF_CELL* r = c; r; r = r->next_v)
                out.back().push_back(r);
        }
        return out;
    }
    AG_SURFACE* saddle = nullptr;
    AG_SRF_CELL* grid = nullptr;
    AG_SPLINE* iso = nullptr;
};

// Four by four spans give four columns of four cells whose corners are the
// spans' lower-left nodes and whose links agree both ways; every span's
// node is found from any cell.
TEST_F(SrfCellGridTest, GridFollowsTheSpansAndFindsThem)
{
    grid = ag_srf_cell_grid(saddle);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->node, saddle->node0);
    auto cols = columns();
    ASSERT_EQ(cols.size(), 4u);
    for (size_t i = 0; i < cols.size(); ++i) {
        ASSERT_EQ(cols[i].size(), 4u);
        for (size_t j = 0; j < 4; ++j) {
            AG_SRF_CELL* c = cols[i][j];
            EXPECT_EQ(c->prev_v, j ? cols[i][j - 1] : nullptr);
            EXPECT_EQ(c->next_u, i + 1 < 4 ? cols[i + 1][j] : nullptr);
            EXPECT_EQ(c->prev_u, i ? cols[i - 1][j] : nullptr);
            EXPECT_EQ(*c->node->u, *cols[i][0]->node->u);
            EXPECT_EQ(*c->node->v, *cols[0][j]->node->v);
            if (i) {
                EXPECT_GT(*c->node->u, *cols[i - 1][j]->node->u);
            }
        }
    }
    double dom[4];
    ag_domain(saddle, dom);
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) {
            double u = *cols[i][j]->node->u + 1e-3, v = *cols[i][j]->node->v + 1e-3;
            ag_srf_find_span(u, v, saddle);
            for (AG_SRF_CELL* from : {grid, cols[3][3], cols[1][2]})
                EXPECT_EQ(ag_cell_find(from, saddle->node), cols[i][j]) << i << " " << j;
        }
    // A one-span surface is a single cell.
    AG_SRF_CELL* one = ag_srf_cell_grid(kinds[0]);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->next_u, nullptr);
    EXPECT_EQ(one->next_v, nullptr);
    ag_srf_cell_grid_free(0, &one);
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(ag_srf_cell_grid(nullptr), nullptr);
}

// An iso-curve of constant v through the second row crosses the u-max
// edge of each cell of that row at t = v and s = the span's end u; the
// loop is the neighbour's u-min loop; the other rows see nothing.
TEST_F(SrfCellGridTest, CrossingsOfASplineOnTheSurfaceAreSharedAcrossEdges)
{
    grid = ag_srf_cell_grid(saddle);
    ASSERT_NE(grid, nullptr);
    auto cols = columns();
    const double v = 0.5 * (*cols[0][1]->node->v + *cols[0][2]->node->v);
    iso = ag_srf_iso_bs_v(v, saddle, nullptr);
    ASSERT_NE(iso, nullptr);
    int err = 0;
    for (auto& col : cols)
        for (AG_SRF_CELL* c : col)
            ag_cell_edge_crossings(iso, 1e-8, &err, saddle, c);
    ASSERT_EQ(err, 0);
    for (size_t i = 0; i < 4; ++i) {
        AG_SRF_CELL* c = cols[i][1];
        ASSERT_NE(c->patch, nullptr);
        if (i + 1 < 4) {
            ASSERT_NE(c->xings[1], nullptr) << i;
            const double u_end = *cols[i + 1][1]->node->u;
            EXPECT_NEAR(c->xings[1]->t, v, 1e-8);
            EXPECT_NEAR(c->xings[1]->s, u_end, 1e-8);
            EXPECT_EQ(cols[i + 1][1]->xings[3], c->xings[1]);
            EXPECT_EQ(cols[i + 1][1]->own[3], 2);
            EXPECT_EQ(c->own[1], 1);
        }
        for (size_t j : {0u, 3u})
            for (int e = 0; e < 4; ++e)
                EXPECT_EQ(cols[i][j]->xings[e], nullptr) << i << " " << j << " " << e;
    }
    // Mode 1 clears the loops and keeps the patches; mode 2 releases the
    // patches; both keep the cells (the fixture checks what is left).
    ag_srf_cell_grid_free(1, &grid);
    ASSERT_NE(grid, nullptr);
    for (auto& col : columns())
        for (AG_SRF_CELL* c : col)
            for (int e = 0; e < 4; ++e) {
                EXPECT_EQ(c->xings[e], nullptr);
                EXPECT_EQ(c->own[e], 0);
            }
    EXPECT_NE(cols[0][1]->patch, nullptr);
    ag_srf_cell_grid_free(2, &grid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(cols[0][1]->patch, nullptr);
}

// A crossing point of a hand-made loop: spline parameter s, edge parameter
// t, nearest both ways unless told, and its run and parallel marks.
struct Pt {
    double s, t;
    int both = 1, parallel = 0, from = 1, to = 1;
};

// Rings of the points per edge, owned by the test.
struct Loops {
    std::vector<AG_CCXD> pts[4];
    AG_SRF_CELL cell = {};
    Loops(std::initializer_list<std::pair<int, Pt>> items)
    {
        for (const auto& [e, p] : items) {
            AG_CCXD x = {};
            x.s = p.s, x.t = p.t, x.md_A_to_B = x.md_B_to_A = p.both, x.parallel = p.parallel, x.from = p.from,
            x.to = p.to;
            pts[e].push_back(x);
        }
        for (int e = 0; e < 4; ++e) {
            auto& v = pts[e];
            for (size_t k = 0; k < v.size(); ++k) {
                v[k].next = &v[(k + 1) % v.size()];
                v[k].prev = &v[(k + v.size() - 1) % v.size()];
            }
            cell.xings[e] = v.empty() ? nullptr : &v[0];
        }
    }
};

TEST(CellCrossing, NextCrossingOverTheFourEdges)
{
    struct Case {
        const char* name;
        Loops loops;
        double t;
        int mode, found, edge;
        double edge_param, curve_param;
    } cases[] = {
        {"nearest over the edges", {{0, {0.7, 0.1}}, {1, {0.4, 0.2}}, {2, {0.9, 0.3}}}, 0.0, 1, 1, 1, 0.2, 0.4},
        {"not nearest both ways is passed over", {{1, {0.4, 0.2, 0}}, {1, {0.6, 0.25}}}, 0.0, 1, 1, 1, 0.25, 0.6},
        {"a parallel stretch's start is passed over",
         {{2, {0.3, 0.5, 1, 1, 1, 0}}, {2, {0.5, 0.6}}},
         0.0,
         1,
         1,
         2,
         0.6,
         0.5},
        {"points before t are passed over", {{0, {0.2, 0.1}}, {0, {0.8, 0.4}}}, 0.5, 1, 1, 0, 0.4, 0.8},
        {"a run together at t is left first",
         {{3, {0.5, 0.3, 1, 0, 1, 0}}, {3, {0.6, 0.3, 1, 0, 0, 1}}, {3, {0.9, 0.7}}},
         0.5,
         1,
         1,
         3,
         0.7,
         0.9},
        {"nothing after t", {{0, {0.2, 0.1}}}, 0.5, 1, 0, -1, 0, 0},
        {"mode 0 takes the point at t", {{1, {0.5, 0.3, 0}}, {1, {0.5, 0.35}}}, 0.5, 0, 1, 1, 0.35, 0.5},
        {"mode 0 without a point at t", {{1, {0.6, 0.3}}}, 0.5, 0, 0, -1, 0, 0},
    };
    for (Case& c : cases) {
        double ep = -1, cp = -1;
        int edge = -1;
        EXPECT_EQ(ag_cell_crossing(c.t, c.mode, &ep, &edge, &c.loops.cell, &cp), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(edge, c.edge) << c.name;
            EXPECT_EQ(ep, c.edge_param) << c.name;
            EXPECT_EQ(cp, c.curve_param) << c.name;
        }
    }
}

}  // namespace
