// The polygon mesh and its elements: construction from index arrays with
// its statistics, the incidence arrays' growth and shrinking, the cascade
// of frees, checks that catch broken incidences, renumbering, the relinking
// copy (also past the label tables' stack size and under failing
// allocations) and the element streams.
#include <cstring>
#include <string>
#include <vector>

#include "geometry/ag_mesh.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

std::string printed;
void capture(const char* text) { printed += text; }

// Fails every allocation once `allowance` runs out, counting like the fixture.
long allowance = -1;
void* failing_alloc(size_t size)
{
    if (allowance == 0)
        return nullptr;
    if (allowance > 0)
        --allowance;
    return kernel_test::counting_alloc(size);
}

const double SQUARE[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

AG_MESH* two_triangles()
{
    const int triples[] = {1, 2, 3, 1, 3, 4};
    return ag_mesh_from_arrays(4, 0, 2, &SQUARE[0][0], nullptr, triples);
}

// A strip of 2n triangles over 2(n + 1) points.
AG_MESH* strip(int n)
{
    std::vector<double> pts;
    std::vector<int> tri;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < 2; ++j)
            pts.insert(pts.end(), {(double)i, (double)j, 0.0});
    for (int i = 0; i < n; ++i) {
        int a = 2 * i + 1, b = a + 1, c = a + 2, d = a + 3;
        tri.insert(tri.end(), {a, c, d, a, d, b});
    }
    return ag_mesh_from_arrays(2 * (n + 1), 0, 2 * n, pts.data(), nullptr, tri.data());
}

}  // namespace

class MeshTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_set_print_fn(nullptr);
        allowance = -1;
        KernelTest::TearDown();
    }
};

TEST_F(MeshTest, TwoTrianglesShareOneEdgeUsedBothWays)
{
    AG_MESH* mesh = two_triangles();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(ag_mesh_count(mesh, 0), 4);
    EXPECT_EQ(ag_mesh_count(mesh, 1), 5);
    EXPECT_EQ(ag_mesh_count(mesh, 2), 2);
    EXPECT_EQ(ag_mesh_euler(mesh), 1);
    EXPECT_EQ(ag_check(mesh), 0);
    // The second face's corners are its triple, in order.
    AG_MESHVERTEX *c0, *c1, *c2;
    ASSERT_EQ(ag_mf_vertices(mesh->faces->next, &c0, &c1, &c2), 0);
    EXPECT_EQ(c0->label, 1);
    EXPECT_EQ(c1->label, 3);
    EXPECT_EQ(c2->label, 4);
    int a, b, c;
    EXPECT_EQ(ag_mf_vertex_labels(mesh->faces->next, &a, &b, &c), 0);
    EXPECT_EQ(a, -1);  // edge 1→3 is shared
    EXPECT_EQ(b, 3);

    ag_set_print_fn(capture);
    EXPECT_EQ(ag_print(mesh, 1), 0);
    EXPECT_NE(printed.find("    1 oriented manifold interior edges (two faces)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("    4 manifold boundary edges (one face)\n"), std::string::npos);
    EXPECT_NE(printed.find("2 faces\nEuler Number: 1\n"), std::string::npos);
    ag_free(&mesh);
}

TEST_F(MeshTest, BadPairsAndTriplesAreSkipped)
{
    const int pairs[] = {2, 2, 0, 1, 1, 5, 1, 2};
    const int triples[] = {1, 1, 2, 0, 1, 2, 1, 2, 5, 2, 3, 4};
    AG_MESH* mesh = ag_mesh_from_arrays(4, 4, 4, &SQUARE[0][0], pairs, triples);
    // Only the pair (1, 2) with label 4 and the last triple are made.
    EXPECT_EQ(ag_mesh_count(mesh, 1), 4);
    EXPECT_EQ(mesh->edges->label, 4);
    EXPECT_EQ(ag_mesh_count(mesh, 2), 1);
    EXPECT_EQ(mesh->faces->label, 4);
    EXPECT_EQ(ag_check(mesh), 0);
    ag_free(&mesh);
}

TEST_F(MeshTest, LoopEdgeIsListedTwiceAtItsVertex)
{
    AG_MESHVERTEX* v = ag_mv_new(SQUARE[1]);
    AG_MESHEDGE* loop = ag_mesh_new_edge(v, v);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(v->edgecnt, 2u);
    EXPECT_EQ(ag_check(v), 0);
    EXPECT_EQ(ag_check(loop), 0);
    v->edgecnt = 1;
    EXPECT_EQ(ag_check(v), 8);
    v->edgecnt = 2;
    EXPECT_EQ(ag_free(&v), 0);  // frees the loop with it, once
}

TEST_F(MeshTest, VertexEdgeArrayGrowsInStepsOfEight)
{
    AG_MESHVERTEX* hub = ag_mv_new(nullptr);
    std::vector<AG_MESHVERTEX*> rim;
    int base = 0;
    for (int i = 0; i < 9; ++i) {
        rim.push_back(ag_mv_new(SQUARE[i % 4]));
        ag_mesh_new_edge(hub, rim.back());
        if (i == 0)
            base = ag_mem_size(hub) - 8 * (int)sizeof(void*);
    }
    EXPECT_EQ(ag_mem_size(hub), base + 16 * (int)sizeof(void*));
    ag_free(&rim[8]);  // its edge leaves the hub's array
    EXPECT_EQ(hub->edgecnt, 8u);
    EXPECT_EQ(ag_mem_size(hub), base + 8 * (int)sizeof(void*));
    EXPECT_EQ(ag_check(hub), 0);
    for (int i = 0; i < 8; ++i)
        ag_free(&rim[i]);
    EXPECT_EQ(hub->edgecnt, 0u);
    EXPECT_EQ(hub->edge, nullptr);
    ag_free(&hub);
}

TEST_F(MeshTest, FreeingAVertexTakesItsEdgesAndTheirFaces)
{
    AG_MESHVERTEX* v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = ag_mv_new(SQUARE[i]);
    AG_MESHEDGE* e[3] = {ag_mesh_new_edge(v[0], v[1]), ag_mesh_new_edge(v[1], v[2]), ag_mesh_new_edge(v[2], v[0])};
    AG_MESHFACE* f = ag_mesh_new_face(e[0], 0, e[1], 0, e[2], 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ag_check(f), 0);
    // Flipped, it stays a closed loop, running the other way.
    EXPECT_EQ(ag_mf_flip(f), 0);
    EXPECT_EQ(ag_check(f), 0);
    AG_MESHVERTEX *c0, *c1, *c2;
    ag_mf_vertices(f, &c0, &c1, &c2);
    EXPECT_EQ(c1, v[1]);
    EXPECT_EQ(c2, v[0]);

    ag_free(&v[0]);
    EXPECT_EQ(e[1]->facecnt, 0u);
    EXPECT_EQ(e[1]->face, nullptr);
    EXPECT_EQ(v[1]->edgecnt, 1u);
    EXPECT_EQ(ag_check(e[1]), 0);
    ag_free(&v[1]);
    ag_free(&v[2]);
}

TEST_F(MeshTest, ChecksFindBrokenIncidences)
{
    AG_MESH* mesh = two_triangles();
    AG_MESHEDGE* e = mesh->edges;
    AG_MESHVERTEX* end = e->vertex[1];
    // The end vertex no longer lists the edge: the start alone is not enough.
    AG_MESHEDGE* saved = nullptr;
    for (int i = 0; i < (int)end->edgecnt; ++i)
        if (end->edge[i] == e)
            saved = end->edge[i], end->edge[i] = e->next;
    EXPECT_EQ(ag_check(e), 11);
    EXPECT_EQ(ag_check(mesh), 2);  // the end vertex now lists an edge not at it
    for (int i = 0; i < (int)end->edgecnt; ++i)
        if (end->edge[i] == e->next && saved)
            end->edge[i] = saved, saved = nullptr;
    EXPECT_EQ(ag_check(mesh), 0);
    // A face whose loop does not close.
    AG_MESHFACE* f = mesh->faces;
    f->reverse0 = !f->reverse0;
    EXPECT_EQ(ag_check(f), 14);
    EXPECT_EQ(ag_check(mesh), 4);
    f->reverse0 = !f->reverse0;
    ag_free(&mesh);
}

TEST_F(MeshTest, RenumberReportsRepeatedAndUnknownLetters)
{
    struct {
        const char* text;
        int expected;
    } cases[] = {{"vv", 1}, {"x", 2}, {"vef", 0}, {nullptr, 2}, {"fe", 0}};
    AG_MESH* mesh = two_triangles();
    for (const auto& c : cases)
        EXPECT_EQ(ag_mesh_renumber(mesh, c.text), c.expected) << (c.text ? c.text : "null");
    ag_free(&mesh);
}

TEST_F(MeshTest, CopyRelabelsTheSourceAndComparesEqual)
{
    AG_MESH* mesh = two_triangles();
    mesh->vertices->label = 40;
    mesh->edges->next->label = 7;
    AG_MESH* copy = (AG_MESH*)ag_copy(mesh);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(mesh->vertices->label, 1);
    EXPECT_EQ(ag_compare(mesh, copy), 0);
    EXPECT_EQ(ag_check(copy), 0);
    copy->faces->next->label = 9;
    EXPECT_EQ(ag_compare(mesh, copy), 503);
    ag_free(&copy);
    ag_free(&mesh);
}

// Past 1024 elements the label tables come from the allocator; they are
// given back on success and on every failure.
TEST_F(MeshTest, LargeMeshCopiesAndFailedCopiesLeakNothing)
{
    AG_MESH* mesh = strip(600);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(ag_mesh_count(mesh, 0), 1202);
    EXPECT_EQ(ag_mesh_count(mesh, 1), 1200 + 601 + 600);
    AG_MESH* copy = (AG_MESH*)ag_copy(mesh);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(mesh, copy), 0);
    EXPECT_EQ(ag_check(copy), 0);
    ag_free(&copy);

    ag_set_mem_fns(failing_alloc, kernel_test::counting_free);
    for (long budget : {0L, 1L, 2L, 3L, 50L, 3000L, 9000L}) {
        long before = kernel_test::live_allocations();
        allowance = budget;
        void* failed = ag_copy(mesh);
        allowance = -1;
        if (failed)
            ag_free(&failed);
        EXPECT_EQ(kernel_test::live_allocations(), before) << budget;
        allowance = budget;
        AG_MESH* built = strip(600);
        allowance = -1;
        ag_free(&built);
        EXPECT_EQ(kernel_test::live_allocations(), before) << budget;
    }
    ag_free(&mesh);
}

TEST_F(MeshTest, ElementStreamsCarryTheirOwnFields)
{
    AG_MESH* mesh = two_triangles();
    AG_MESHVERTEX* v = mesh->vertices;  // three edges
    AG_MEM_BLOCK* blk = ag_write_mem(v);
    ASSERT_NE(blk, nullptr);
    AG_MESHVERTEX* back = (AG_MESHVERTEX*)ag_read_mem(blk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->edgecnt, 3u);
    EXPECT_EQ(ag_mem_size(back), (int)sizeof(AG_MESHVERTEX) + 8 * (int)sizeof(void*));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back->edge[i], nullptr);
    EXPECT_EQ(ag_compare(v, back), 0);
    ag_mem_block_free(&blk);
    // The edge array's null entries are not edges: the free says so.
    EXPECT_EQ(ag_free(&back), -1);

    AG_MESHEDGE* e = mesh->edges;
    e->tangent1 = 1;
    e->tangent[1][2] = 0.5;
    blk = ag_write_mem(e);
    AG_MESHEDGE* eback = (AG_MESHEDGE*)ag_read_mem(blk);
    ASSERT_NE(eback, nullptr);
    EXPECT_EQ(eback->tangent1, 1u);
    EXPECT_EQ(eback->tangent[1][2], 0.5);
    EXPECT_EQ(eback->label, e->label);
    ag_free(&eback);
    // A tangent flag other than 0 or 1 is refused.
    std::vector<unsigned char> bad(blk->data, blk->data + blk->count);
    bad[sizeof "AG_MESHEDGE" + 7] = 2;
    AG_MEM_BLOCK bad_blk = {(int)bad.size(), bad.data()};
    EXPECT_EQ(ag_read_mem(&bad_blk), nullptr);
    ag_mem_block_free(&blk);
    EXPECT_EQ(ag_write_mem(mesh), nullptr);
    ag_free(&mesh);
}

TEST_F(MeshTest, BoxCoversTheVerticesAndNeedsSome)
{
    AG_MESH* empty = (AG_MESH*)ag_create(AG_MESH_ID);
    double lo[3], hi[3];
    EXPECT_EQ(ag_box(empty), nullptr);
    EXPECT_EQ(ag_get_box(empty, lo, hi), -1);
    ag_free(&empty);
    AG_MESH* mesh = two_triangles();
    EXPECT_EQ(ag_get_box(mesh, lo, hi), 0);
    EXPECT_EQ(hi[0], 1.0);
    EXPECT_EQ(lo[1], 0.0);
    ag_free(&mesh);
}

TEST_F(MeshTest, AttachedVerticesSitOnTheirObjectsAndAreCopiedThere)
{
    const double O[3] = {0, 0, 1}, a[3] = {2, 0, 0}, b[3] = {0, 4, 0};
    AG_SURFACE* plane = topo_test::plane(O, a, b);
    AG_MESHVERTEX* mv = ag_mv_new_on_srf(plane, 0.25, 0.5);
    ASSERT_NE(mv, nullptr);
    EXPECT_EQ(mv->type, 2u);
    EXPECT_DOUBLE_EQ(mv->P[0], 0.5);
    EXPECT_DOUBLE_EQ(mv->P[1], 2.0);
    EXPECT_EQ(ag_check(mv), 0);
    // Writing the point of an attached vertex raises its flag.
    EXPECT_EQ(ag_mv_set_coords(mv->P, mv), 0);
    EXPECT_EQ(mv->flag, 1u);
    // A copy is evaluated on the object again.
    const double up[3] = {0, 0, 1};
    ag_translate(plane, up);
    AG_MESHVERTEX* copy = (AG_MESHVERTEX*)ag_copy(mv);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->P[2], 2.0);
    EXPECT_EQ(ag_compare(mv, copy), 501);

    ag_set_print_fn(capture);
    ag_print(mv, 1);
    EXPECT_NE(printed.find("( AG_SURFACE )  parameter: ( 0.25, 0.5 )\n"), std::string::npos) << printed;
    // Tied to something that is no parametric object, the vertex refuses.
    const double params[2] = {0.1, 0.2};
    EXPECT_EQ(ag_mv_attach(copy, params, mv), -1);
    EXPECT_EQ(ag_mv_attach(plane, params, mv), 0);
    EXPECT_EQ(mv->param[1], 0.2);
    ag_free(&copy);
    ag_free(&mv);
    ag_free(&plane);

    AG_SPLINE* line = ag_bs_line(O, a, 3);
    AG_MESHVERTEX* on_line = ag_mv_new_on_curve(line, 0.5);
    ASSERT_NE(on_line, nullptr);
    EXPECT_EQ(on_line->type, 1u);
    double Q[3];
    ag_eval_pt(0.5, line, Q);
    EXPECT_EQ(std::memcmp(on_line->P, Q, sizeof Q), 0);
    EXPECT_EQ(on_line->param[1], 0.5);
    EXPECT_EQ(ag_check(on_line), 0);
    EXPECT_EQ(ag_mv_new_on_curve(nullptr, 0.5), nullptr);
    ag_free(&on_line);
    ag_free(&line);
}
