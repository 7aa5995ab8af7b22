// The tessellation mesh: pool blocks and rings, the class methods (check
// messages, print, stream, the full copy), and the tessellation steps —
// random splits and collapses on a rectangle and on a cylinder with a seam
// that keep the check at 0, the twins consistent and the (u, v) area, the
// collapse count, loop order, point-in-polygon and fan tests, centroids,
// seams, segment intersections and the dump as curves.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_tss_mesh.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

// The kernel takes its print hook as a plain function pointer with no context argument, so capture
// can only hand its text over through this global. The text piles up until somebody clears it:
// SetUp does so for every test, and a test that compares the whole string clears it again before
// each case.
std::string printed;
void capture(const char* text) { printed += text; }

class TssMesh : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        printed.clear();
    }
    void TearDown() override
    {
        // Takes capture out again, so that a test which installed it does not leave it collecting
        // the output of the next one.
        ag_set_print_fn(nullptr);
        KernelTest::TearDown();
    }
};

// A grid of nu x nv quads over a surface's domain, every quad a polygon of
// four edges counter-clockwise in (u, v), neighbours twinned; across the
// seam of a surface closed in u the last column's right edges twin the
// first column's left edges and the vertices there are shared.
struct Grid {
    // The grid owns the mesh but not the surface, which the test releases itself. Pass a Grid by
    // reference: a copy would hold the same pointer and free the mesh a second time.
    AG_TSS_MESH* mesh = nullptr;
    AG_TSS_SOURCE src{};
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool closed = false;

    Grid(AG_SURFACE* srf, int nu, int nv)
    {
        ag_tss_src_init(srf, &src);
        double u[2], v[2];
        ag_srf_domain(srf, u, v);
        u0 = u[0], u1 = u[1], v0 = v[0], v1 = v[1];
        closed = srf->formu != 0;
        // A block holds 40 edges here, and the 4 x 3 grid used below makes 4 * 12 = 48 of them, so
        // even the starting mesh spreads its edges over two blocks.
        mesh = ag_tss_mesh_new(20, 40, 20);
        // An open surface needs one more column of vertices than of quads; on a closed one the
        // last column is the first again. The 4 x 3 plane gets 5 * 4 = 20 vertices, the 6 x 2
        // cylinder 6 * 3 = 18.
        int cols = closed ? nu : nu + 1;
        std::vector<AG_TSS_VERTEX*> vert(cols * (nv + 1));
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i < cols; ++i) {
                AG_TSS_VERTEX* x = ag_tss_new_vertex(mesh);
                ag_tss_src_pt(uu(i, nu), vv(j, nv), &src, x->P);
                ag_tss_add_vertex(mesh, x);
                vert[j * cols + i] = x;
            }
        // The modulo matters only for a closed surface, where column nu wraps to column 0. On an
        // open one i never exceeds nu, which is below cols, and stays as it is.
        auto at = [&](int i, int j) { return vert[j * cols + (i % cols)]; };
        // Edge k of quad (i, j): bottom, right, top, left.
        std::vector<AG_TSS_EDGE*> edges(4 * nu * nv);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
                ag_tss_add_polygon(mesh, p);
                // Corners in counter-clockwise order with the first repeated, so edge k runs from
                // corner k to corner k + 1 without a special case for the last one. Edge 1, the
                // right side, goes from (i + 1, j) to (i + 1, j + 1).
                const int ci[5] = {i, i + 1, i + 1, i, i}, cj[5] = {j, j, j + 1, j + 1, j};
                for (int k = 0; k < 4; ++k) {
                    AG_TSS_EDGE* e = ag_tss_new_edge(mesh);
                    ag_tss_add_edge(mesh, e);
                    ag_tss_poly_add_edge(p, e, nullptr);
                    for (int end = 0; end < 2; ++end) {
                        // The end takes the unwrapped column. In the last column of a closed
                        // surface the right edge therefore carries u1, although its vertex is the
                        // one made at u0. Each polygon keeps its true width in u this way, and
                        // twins at the seam differ by the whole period.
                        e->ends[end] = {srf, uu(ci[k + end], nu), vv(cj[k + end], nv), 0, 0};
                        ag_tss_edge_set_vertex(e, end, at(ci[k + end], cj[k + end]));
                    }
                    edges[4 * (j * nu + i) + k] = e;
                }
            }
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                // The bottom of a quad pairs with the top, edge 2, of the quad below. Both are
                // counter-clockwise in their own polygon, so they run in opposite directions along
                // the shared side, as twins must.
                if (j > 0)
                    ag_tss_edge_set_twin(edges[4 * (j * nu + i)], edges[4 * ((j - 1) * nu + i) + 2]);
                // The left side pairs with the right side, edge 1, of the quad before it. With nu
                // = 6 and i = 0 the neighbour is (0 + 5) % 6 = 5, the last column; an open surface
                // skips i = 0 and leaves its border without twins.
                if (i > 0 || closed)
                    ag_tss_edge_set_twin(edges[4 * (j * nu + i) + 3], edges[4 * (j * nu + (i + nu - 1) % nu) + 1]);
            }
    }
    ~Grid() { ag_tss_mesh_free(&mesh); }
    // The last index returns the domain's end itself, because u0 + (u1 - u0) * i / nu may round to
    // a value just beside it, and the mesh check is strict about points outside the domain.
    double uu(int i, int nu) const { return i == nu ? u1 : u0 + (u1 - u0) * i / nu; }
    double vv(int j, int nv) const { return j == nv ? v1 : v0 + (v1 - v0) * j / nv; }
    // Works on the end's own (u, v), so both sides of a cylinder's seam count as border although
    // the surface continues there.
    bool on_border(const AG_TSS_END& e) const
    {
        return std::fabs(e.u - u0) < 1e-12 || std::fabs(e.u - u1) < 1e-12 || std::fabs(e.v - v0) < 1e-12 ||
               std::fabs(e.v - v1) < 1e-12;
    }
};

// The elements form a ring with no null at its end, so the walk goes by the count. An empty mesh
// has a null head and a count of 0, and the head is then never followed.
std::vector<AG_TSS_EDGE*> edges_of(AG_TSS_MESH* mesh)
{
    std::vector<AG_TSS_EDGE*> out;
    AG_TSS_EDGE* e = mesh->edges;
    for (int i = 0; i < mesh->n_edges; ++i, e = e->next)
        out.push_back(e);
    return out;
}

std::vector<AG_TSS_POLYGON*> polygons_of(AG_TSS_MESH* mesh)
{
    std::vector<AG_TSS_POLYGON*> out;
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; i < mesh->n_polygons; ++i, p = p->next)
        out.push_back(p);
    return out;
}

// Signed (u, v) area of a polygon by its edges.
double area(const AG_TSS_POLYGON* p)
{
    double a = 0;
    const AG_TSS_EDGE* e = p->first_edge;
    for (int k = 0; k < p->edge_count; ++k, e = e->next_in_poly)
        a += 0.5 * (e->ends[0].u * e->ends[1].v - e->ends[1].u * e->ends[0].v);
    return a;
}

// The areas are added with their signs, so a polygon turned over by a step lowers the sum instead
// of hiding in it.
double total_area(AG_TSS_MESH* mesh)
{
    double a = 0;
    for (AG_TSS_POLYGON* p : polygons_of(mesh))
        a += area(p);
    return a;
}

// Twins run between the same (u, v) the other way, up to the seam.
void expect_twins_consistent(const Grid& g)
{
    for (AG_TSS_EDGE* e : edges_of(g.mesh)) {
        if (!e->twin)
            continue;
        for (int end = 0; end < 2; ++end) {
            // Twins run against each other, so end 0 of one is compared with end 1 of the other.
            const AG_TSS_END &a = e->ends[end], &b = e->twin->ends[1 - end];
            double du = std::fabs(a.u - b.u);
            // On a closed surface a difference of exactly one period in u is accepted too; v has
            // no such allowance.
            EXPECT_TRUE(du < 1e-12 || (g.closed && std::fabs(du - (g.u1 - g.u0)) < 1e-12)) << a.u << " " << b.u;
            EXPECT_NEAR(a.v, b.v, 1e-12);
        }
    }
}

// A polygon's loop split by a diagonal from last's end to first's start.
void split_by_diagonal(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* first, AG_TSS_EDGE* last)
{
    AG_TSS_END from = last->ends[1], to = first->ends[0];
    AG_TSS_VERTEX *vf = last->end, *vt = first->start;
    AG_TSS_POLYGON* q = ag_tss_split_polygon(mesh, p, first, last);
    ASSERT_NE(q, nullptr);
    AG_TSS_EDGE* d = ag_tss_new_edge(mesh);
    AG_TSS_EDGE* r = ag_tss_new_edge(mesh);
    ag_tss_add_edge(mesh, d);
    ag_tss_add_edge(mesh, r);
    // In q the chain is already in order from first to last, so adding d at the loop's end is
    // enough to close it.
    ag_tss_poly_add_edge(q, d, nullptr);
    d->ends[0] = from, d->ends[1] = to;
    ag_tss_edge_set_vertex(d, 0, vf);
    ag_tss_edge_set_vertex(d, 1, vt);
    // In p the diagonal closes the gap where the chain was.
    AG_TSS_EDGE* before = p->first_edge;
    // Looks for the edge of p that starts where the chain ended, because r has to go directly
    // before it. The vertex alone would not settle it: near a seam one vertex can be met at two
    // values of u, so (u, v) is compared as well.
    for (int k = 0; k < p->edge_count; ++k, before = before->next_in_poly)
        if (before->start == vf && std::fabs(before->ends[0].u - from.u) < 1e-12 &&
            std::fabs(before->ends[0].v - from.v) < 1e-12)
            break;
    ag_tss_poly_add_edge(p, r, before);
    r->ends[0] = to, r->ends[1] = from;
    ag_tss_edge_set_vertex(r, 0, vt);
    ag_tss_edge_set_vertex(r, 1, vf);
    // The twins are set last, when both edges have their ends and vertices and run opposite ways
    // between them.
    ag_tss_edge_set_twin(d, r);
}

void random_steps(Grid& g, unsigned seed)
{
    // The standard fixes the sequence of mt19937 for a given seed, and the choices are made with
    // plain remainders, not with library distributions, whose results may differ between
    // implementations. A failing seed and step can therefore be repeated anywhere.
    std::mt19937 rng(seed);
    const double domain = (g.u1 - g.u0) * (g.v1 - g.v0);
    int splits = 0, cuts = 0, collapses = 0;
    for (int step = 0; step < 150; ++step) {
        int kind = rng() % 3;
        if (kind == 0) {
            std::vector<AG_TSS_EDGE*> all = edges_of(g.mesh);
            AG_TSS_EDGE* e = all[rng() % all.size()];
            // The split point is the middle of the edge in (u, v), taken from the ends of e
            // itself, so that on a seam it lies on the side of the polygon that owns e.
            double uv[2] = {0.5 * (e->ends[0].u + e->ends[1].u), 0.5 * (e->ends[0].v + e->ends[1].v)};
            int nv = g.mesh->n_vertices, ne = g.mesh->n_edges;
            ASSERT_EQ(ag_tss_split_edge_plain(&g.src, nullptr, g.mesh, e->owner, e, nullptr, uv, 0, 0), 0);
            EXPECT_EQ(g.mesh->n_vertices, nv + 1);
            // An edge with a twin is split on both sides and adds two edges; a border edge adds
            // one. Either way there is a single new vertex.
            EXPECT_EQ(g.mesh->n_edges, ne + (e->twin ? 2 : 1));
            ++splits;
        } else if (kind == 1) {
            std::vector<AG_TSS_POLYGON*> polys;
            // A triangle has no diagonal. The limit of 4 also keeps n - 3 below at 1 or more, so
            // that the remainder is never taken by zero.
            for (AG_TSS_POLYGON* p : polygons_of(g.mesh))
                if (p->edge_count >= 4)
                    polys.push_back(p);
            if (polys.empty())
                continue;
            AG_TSS_POLYGON* p = polys[rng() % polys.size()];
            // The chain gets from 2 to n - 2 edges, which leaves at least 2 for the other side, so
            // with the diagonal both pieces have three edges or more. For n = 4 the length is
            // always 2; for n = 6 it is 2, 3 or 4.
            int n = p->edge_count, len = 2 + rng() % (n - 3);
            AG_TSS_EDGE* first = p->first_edge;
            for (int k = rng() % n; k > 0; --k)
                first = first->next_in_poly;
            AG_TSS_EDGE* last = first;
            for (int k = 1; k < len; ++k)
                last = last->next_in_poly;
            split_by_diagonal(g.mesh, p, first, last);
            ++cuts;
        } else {
            // Only vertices inside the domain may move: the domain stays.
            std::vector<AG_TSS_EDGE*> candidates;
            // Only end 1 is tested, since it is the end that gives way when the collapse is called
            // with 0; the start may lie on the border. Edges without a twin are border edges, and
            // an edge that starts and ends at one vertex has no second vertex to merge.
            for (AG_TSS_EDGE* e : edges_of(g.mesh))
                if (e->twin && !g.on_border(e->ends[1]) && e->start != e->end)
                    candidates.push_back(e);
            if (candidates.empty())
                continue;
            AG_TSS_EDGE* e = candidates[rng() % candidates.size()];
            int r = ag_tss_collapse_edge(e, 0, g.mesh);
            EXPECT_GE(r, 2);
            // The limit of 6 is reached when both neighbours are triangles, as
            // CollapsingBetweenTwoTriangles shows.
            EXPECT_LE(r, 6);
            ++collapses;
        }
        // Checked after every step, so that the message names the step and kind that broke the
        // mesh and not some later one that stumbled over it.
        ASSERT_EQ(ag_check(g.mesh), 0) << "step " << step << " kind " << kind;
    }
    expect_twins_consistent(g);
    // The border never moves, so the signed areas must still add up to the area of the domain. A
    // gap, an overlap or a lost polygon shows here even where the links are all consistent.
    EXPECT_NEAR(total_area(g.mesh), domain, 1e-12);
    // Steps without a candidate are skipped and still use up one of the 150, so these floors prove
    // that each kind really ran. About 50 of each are to be expected.
    EXPECT_GT(splits, 10);
    EXPECT_GT(cuts, 10);
    EXPECT_GT(collapses, 10);
}

TEST_F(TssMesh, RandomStepsKeepTheMeshSound)
{
    std::vector<double> pts;
    // The height 0.1 * i * j makes the surface twisted in spite of its name: three corners have z
    // = 0 and the one at i = 2, j = 1 has z = 0.2.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            pts.insert(pts.end(), {double(i), 0.5 * j, 0.1 * i * j});
    int err;
    AG_SURFACE* plane = ag_srf_build(1, 2, nullptr, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(plane, nullptr);
    for (unsigned seed : {1u, 2u, 3u}) {
        // The grid lives inside the loop, so its mesh is freed before the surface its edges refer
        // to is released.
        Grid g(plane, 4, 3);
        ASSERT_EQ(ag_check(g.mesh), 0);
        random_steps(g, seed);
    }
    ag_srf_release(&plane);

    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
    int code;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
    ASSERT_NE(cyl, nullptr);
    // Grid decides from formu whether to close the columns, so with 0 here the test would pass on
    // an open strip without ever touching a seam.
    ASSERT_NE(cyl->formu, 0) << "the test needs the seam in u";
    for (unsigned seed : {4u, 5u}) {
        Grid g(cyl, 6, 2);
        ASSERT_EQ(ag_check(g.mesh), 0);
        random_steps(g, seed);
    }
    ag_srf_release(&cyl);
}

// Pool blocks, rings and loops.
TEST_F(TssMesh, BlocksRingsAndLoops)
{
    AG_TSS_MESH* mesh = ag_tss_mesh_new(20, 40, 20);
    std::vector<AG_TSS_EDGE*> made;
    // With 40 edges to a block, 41 is the smallest number that needs a second one. The first 40
    // fill the slots 0 to 39 of the first block, and b->prev, the ring's tail, is the block opened
    // last.
    for (int i = 0; i < 41; ++i)
        made.push_back(ag_tss_new_edge(mesh));
    AG_TSS_BLOCK* b = mesh->pool->blocks[AG_TSS_EDGES];
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->next, b);
    EXPECT_EQ(b->next->next, b);  // two blocks in the ring
    EXPECT_EQ(made[40], b->prev->memory) << "the 41st edge opens the second block";
    EXPECT_EQ(made[39], static_cast<AG_TSS_EDGE*>(b->memory) + 39);

    for (int i = 0; i < 3; ++i)
        ag_tss_add_edge(mesh, made[i]);
    // Removing the head must move the head on to the next edge; removing the last one must leave
    // it null and not pointing at an edge outside the ring.
    ag_tss_remove_edge(made[0], mesh);
    EXPECT_EQ(mesh->edges, made[1]);
    EXPECT_EQ(mesh->n_edges, 2);
    ag_tss_remove_edge(made[1], mesh);
    ag_tss_remove_edge(made[2], mesh);
    EXPECT_EQ(mesh->edges, nullptr);
    EXPECT_EQ(mesh->n_edges, 0);
    ag_tss_remove_edge(made[2], mesh);  // an empty ring: nothing
    EXPECT_EQ(mesh->n_edges, 0);

    // A polygon's loop is separate from the mesh's rings: neither p nor the edges from made[5] on
    // were added to the mesh, and linking them works all the same.
    AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
    ag_tss_poly_add_edge(p, made[5], nullptr);
    EXPECT_EQ(ag_tss_poly_edge_unlink(p, made[5]), 1);
    EXPECT_EQ(p->edge_count, 0);
    EXPECT_EQ(p->first_edge, nullptr);
    EXPECT_EQ(ag_tss_poly_edge_unlink(p, made[5]), 0);
    // Before a given edge, or at the loop's end.
    ag_tss_poly_add_edge(p, made[6], nullptr);
    ag_tss_poly_add_edge(p, made[7], nullptr);
    // Inserting before made[7] turns the loop 6, 7 into 6, 8, 7, and the last edge still leads
    // back to made[6].
    ag_tss_poly_add_edge(p, made[8], made[7]);
    EXPECT_EQ(made[6]->next_in_poly, made[8]);
    EXPECT_EQ(made[8]->next_in_poly, made[7]);
    EXPECT_EQ(made[7]->next_in_poly, made[6]);
    ag_tss_mesh_free(&mesh);
    EXPECT_EQ(mesh, nullptr);
}

// One triangle over the unit square's lower half.
AG_TSS_MESH* triangle(AG_SURFACE* srf)
{
    // Made through the class and not by ag_tss_mesh_new, so the tests release it with ag_free.
    AG_TSS_MESH* mesh = static_cast<AG_TSS_MESH*>(ag_create(AG_TSS_MESH_ID));
    const double uv[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    AG_TSS_VERTEX* v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = ag_tss_new_vertex(mesh);
        v[i]->P[0] = uv[i][0];
        v[i]->P[1] = uv[i][1];
        // The heights 0, 0.5 and 1 are not on the flat surface given as source. The check still
        // returns 0, and the values let a test tell vertex positions from points evaluated on the
        // surface.
        v[i]->P[2] = 0.5 * i;
        ag_tss_add_vertex(mesh, v[i]);
    }
    AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
    ag_tss_add_polygon(mesh, p);
    p->level = 2;
    mesh->max_level = 2;
    for (int k = 0; k < 3; ++k) {
        AG_TSS_EDGE* e = ag_tss_new_edge(mesh);
        ag_tss_add_edge(mesh, e);
        ag_tss_poly_add_edge(p, e, nullptr);
        for (int end = 0; end < 2; ++end) {
            int c = (k + end) % 3;
            // The values of s differ for all six ends: 0 and 1, 0.25 and 1.25, 0.5 and 1.5. With t
            // = 0, -1 and -2 per edge, swapped ends or mixed-up edges show after a copy.
            e->ends[end] = {srf, uv[c][0], uv[c][1], 0.25 * k + end, -1.0 * k};
            ag_tss_edge_set_vertex(e, end, v[c]);
        }
        e->along_boundary = k == 1;
    }
    return mesh;
}

AG_SURFACE* unit_plane()
{
    // The first direction runs fastest, so the corners are (0, 0), (1, 0), (0, 1) and (1, 1), and
    // a point at (u, v) has x = u, y = v and z = 0.
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    int err;
    return ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
}

TEST_F(TssMesh, EmptyMeshChecksAndPrintsItsCounts)
{
    void* mesh = ag_create(AG_TSS_MESH_ID);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(ag_check(mesh), 0);
    ag_set_print_fn(capture);
    const std::string counts =
        "Number of polygons:        0\nNumber of edges:           0\n"
        "Number of vertices:        0\nMaximum subdivision level: 0\n";
    // The class's own print, without the kernel's class line.
    auto print = ag_class_of(AG_TSS_MESH_ID)->methods.print;
    // An empty mesh has no elements to list, so every level must give the same four lines.
    for (int level : {0, 1, 2, 3}) {
        printed.clear();
        EXPECT_EQ(print(mesh, level), 0);
        EXPECT_EQ(printed, counts) << level;
    }
    EXPECT_STREQ(ag_message(mesh, 3), "3: Polygon loop is corrupted");
    EXPECT_EQ(ag_dim(mesh), 3);
    const double shift[3] = {1, 0, 0};
    EXPECT_EQ(ag_translate(mesh, shift), -1);
    ag_free(&mesh);
}

TEST_F(TssMesh, StreamAndFullCopy)
{
    AG_SURFACE* srf = unit_plane();
    AG_TSS_MESH* mesh = triangle(srf);
    ASSERT_EQ(ag_check(mesh), 0);
    AG_MEM_BLOCK* block = ag_write_mem(mesh);
    ASSERT_NE(block, nullptr);
    auto* back = static_cast<AG_TSS_MESH*>(ag_read_mem(block));
    // The block goes before the mesh is looked at, so the mesh read back must not depend on its
    // memory.
    ag_mem_block_free(&block);
    ASSERT_NE(back, nullptr);
    // The copy shares the sources; the stream does not carry them.
    auto* copy = static_cast<AG_TSS_MESH*>(ag_copy(mesh));
    ASSERT_NE(copy, nullptr);
    for (AG_TSS_MESH* m : {back, copy}) {
        // The two results differ in one point only, the source of the ends: null after the stream,
        // shared with the original after the copy.
        bool streamed = m == back;
        EXPECT_EQ(ag_compare(m, mesh), 0);
        EXPECT_EQ(ag_check(m), 0);
        ASSERT_EQ(m->n_edges, 3);
        EXPECT_EQ(m->polygons->level, 2);
        EXPECT_EQ(m->polygons->first_edge, m->edges);
        AG_TSS_EDGE *a = mesh->edges, *b = m->edges;
        for (int k = 0; k < 3; ++k, a = a->next, b = b->next) {
            EXPECT_EQ(b->owner, m->polygons);
            EXPECT_EQ(b->next_in_poly, b->next);
            // Vertices are compared by index because each mesh has its own, at its own addresses;
            // the other fields must match exactly, with no tolerance.
            EXPECT_EQ(b->start->index, a->start->index);
            EXPECT_EQ(b->end->index, a->end->index);
            EXPECT_EQ(b->along_boundary, a->along_boundary);
            for (int end = 0; end < 2; ++end) {
                EXPECT_EQ(b->ends[end].u, a->ends[end].u);
                EXPECT_EQ(b->ends[end].v, a->ends[end].v);
                EXPECT_EQ(b->ends[end].s, a->ends[end].s);
                EXPECT_EQ(b->ends[end].t, a->ends[end].t);
                EXPECT_EQ(b->ends[end].source, streamed ? nullptr : a->ends[end].source);
            }
        }
        AG_TSS_VERTEX* v = m->vertices->next;
        EXPECT_EQ(v->P[2], 0.5);
        // A pointer comparison within m: it fails if the first edge still belongs to the original
        // mesh, whose edges hold other vertices.
        EXPECT_TRUE(v->first_edge->start == v || v->first_edge->end == v);
    }
    EXPECT_EQ(back->pool->block_size[1], 40);
    // The copy is a mesh of its own: changing it leaves the source.
    copy->edges->ends[0].u = 7.0;
    EXPECT_EQ(mesh->edges->ends[0].u, 0.0);

    // Print at level 2: elements by index.
    ag_set_print_fn(capture);
    ag_print(mesh, 2);
    EXPECT_NE(
        printed.find("Polygon 0:\n   Subdivision level:  2\n   Number of edges:    3\n   Edges:              0 1 2\n"),
        std::string::npos)
        << printed;
    // Edge 1 is the only one marked as along the boundary, so this text can come from no other
    // edge.
    EXPECT_NE(printed.find("   Along boundary:      yes\n   Owner polygon:       0\n   Twin edge:           NULL\n"),
              std::string::npos);
    EXPECT_NE(printed.find("   End vertex:          2 (1, 1)\n"), std::string::npos);
    EXPECT_NE(printed.find("Vertex 1:\n   First incident edge: 1\n   Position:            (1, 0, 0.5)\n"),
              std::string::npos);
    ag_free(&back);
    ag_free(&copy);
    ag_free(&mesh);
    ag_srf_release(&srf);
}

TEST_F(TssMesh, CheckMessages)
{
    AG_SURFACE* srf = unit_plane();
    ag_set_print_fn(capture);
    struct Case {
        const char* name;
        // A lambda without captures converts to a plain function pointer, which keeps the table
        // simple. Each case spoils a fresh triangle, so the faults cannot add up.
        void (*spoil)(AG_TSS_MESH*);
        int want;
    };
    const Case cases[] = {
        {"uv 1e-11 outside", [](AG_TSS_MESH* m) { m->edges->ends[0].u = -1e-11; }, 0},
        {"uv 1e-9 outside", [](AG_TSS_MESH* m) { m->edges->ends[0].u = -1e-9; }, 21},
        {"twin with its own vertices",
         [](AG_TSS_MESH* m) {
             AG_TSS_EDGE* t = ag_tss_new_edge(m);
             *t = *m->edges;
             ag_tss_edge_set_twin(m->edges, t);
         },
         14},
        {"twin not paired back", [](AG_TSS_MESH* m) { m->edges->twin = m->edges->next; }, 13},
        {"wrong owner", [](AG_TSS_MESH* m) { m->edges->next->owner = ag_tss_new_polygon(m); }, 7},
        {"edges that do not meet", [](AG_TSS_MESH* m) { m->edges->end = m->vertices; }, 15},
        {"loop of the wrong size", [](AG_TSS_MESH* m) { m->polygons->edge_count = 2; }, 8},
        {"a vertex without edges", [](AG_TSS_MESH* m) { m->vertices->first_edge = nullptr; }, 24},
        {"a vertex its edge does not hold", [](AG_TSS_MESH* m) { m->vertices->first_edge = m->edges->next; }, 25},
        {"a polygon without edges", [](AG_TSS_MESH* m) { ag_tss_add_polygon(m, ag_tss_new_polygon(m)); }, 4},
    };
    for (const Case& c : cases) {
        AG_TSS_MESH* mesh = triangle(srf);
        c.spoil(mesh);
        printed.clear();
        EXPECT_EQ(ag_check(mesh), c.want) << c.name;
        // The text is compared before ag_check_report runs, since that call could add output of
        // its own to printed.
        if (c.want == 21) {
            EXPECT_EQ(printed, "Object: AG_SURFACE\nParameters: 2\nDomain: (0, 0) to (1, 1)\nPoint:  (-1e-09, 0)\n");
        }
        // The report does not return the code of the check: any error gives 100, a sound mesh 0.
        EXPECT_EQ(ag_check_report(mesh, 0), c.want ? 100 : 0) << c.name;
        ag_free(&mesh);
    }
    ag_srf_release(&srf);
}

TEST_F(TssMesh, CollapsingBetweenTwoTriangles)
{
    // Two triangles sharing the diagonal of the unit square.
    AG_SURFACE* srf = unit_plane();
    Grid g(srf, 1, 1);
    AG_TSS_POLYGON* p = g.mesh->polygons;
    AG_TSS_EDGE* first = p->first_edge;  // bottom, right: the new triangle
    split_by_diagonal(g.mesh, p, first, first->next_in_poly);
    ASSERT_EQ(ag_check(g.mesh), 0);
    ASSERT_EQ(g.mesh->n_polygons, 2);
    // New edges join the ring at its tail, and split_by_diagonal adds its second diagonal edge
    // last, so the edge before the head is that one.
    AG_TSS_EDGE* diagonal = g.mesh->edges->prev;
    ASSERT_NE(diagonal->twin, nullptr);
    // Both triangles fall flat when the diagonal shrinks to a point. Their 3 + 3 = 6 edges all go,
    // which is the value returned, and the mesh is left empty yet still passes the check.
    EXPECT_EQ(ag_tss_collapse_edge(diagonal, 0, g.mesh), 6);
    EXPECT_EQ(g.mesh->n_polygons, 0);
    EXPECT_EQ(g.mesh->n_edges, 0);
    EXPECT_EQ(g.mesh->n_vertices, 0);
    EXPECT_EQ(ag_check(g.mesh), 0);
    ag_srf_release(&srf);
}

// Loops of edges between (u, v) points; `order` lists the points.
AG_TSS_POLYGON* loop(AG_TSS_MESH* mesh, const std::vector<std::vector<double>>& pts, std::vector<int> order = {})
{
    int n = (int)pts.size();
    if (order.empty())
        for (int i = 0; i < n; ++i)
            order.push_back(i);
    AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
    ag_tss_add_polygon(mesh, p);
    for (int i : order) {
        AG_TSS_EDGE* e = ag_tss_new_edge(mesh);
        ag_tss_add_edge(mesh, e);
        ag_tss_poly_add_edge(p, e, nullptr);
        const std::vector<double>&a = pts[i], &b = pts[(i + 1) % n];
        e->ends[0].u = a[0], e->ends[0].v = a[1];
        e->ends[1].u = b[0], e->ends[1].v = b[1];
    }
    return p;
}

TEST_F(TssMesh, PolygonsInTheParameterDomain)
{
    AG_TSS_MESH* mesh = ag_tss_mesh_new(4, 8, 4);
    AG_TSS_POLYGON* square = loop(mesh, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(ag_tss_pt_in_poly(square, 1.0, 1.0), 1);
    EXPECT_EQ(ag_tss_pt_in_poly(square, 3.0, 1.0), 0);
    EXPECT_EQ(ag_tss_pt_in_poly(square, 1e-3, 0.5), 1);
    EXPECT_EQ(ag_tss_poly_convex(square), 1);
    double u, v;
    ag_tss_poly_centroid(square, &u, &v);
    EXPECT_NEAR(u, 1.0, 1e-15);
    EXPECT_NEAR(v, 1.0, 1e-15);

    // An L: concave, centroid by pieces (3 unit squares).
    AG_TSS_POLYGON* ell = loop(mesh, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(ag_tss_poly_convex(ell), 0);
    ag_tss_poly_centroid(ell, &u, &v);
    EXPECT_NEAR(u, (0.5 + 1.5 + 0.5) / 3, 1e-15);
    EXPECT_NEAR(v, (0.5 + 0.5 + 1.5) / 3, 1e-15);
    EXPECT_EQ(ag_tss_pt_in_poly(ell, 1.5, 1.5), 0);
    EXPECT_EQ(ag_tss_pt_in_poly(ell, 0.5, 1.5), 1);
    // Sharing its u with the inner corner: a ray in v would run through
    // that corner and along an edge, so it goes in u.
    EXPECT_EQ(ag_tss_pt_in_poly(ell, 1.0, 0.5), 1);
    // Sharing u and v with vertices: towards the far point.
    EXPECT_EQ(ag_tss_pt_in_poly(ell, 2.0, 2.0), 0);
    double umin, umax, vmin, vmax;
    ag_tss_poly_uv_box(ell, &umin, &umax, &vmin, &vmax);
    EXPECT_EQ(umax, 2.0);
    ag_tss_poly_min_v(ell, &vmin);
    EXPECT_EQ(vmin, 0.0);
    // The nearest value among the coordinates in the mesh, with 0 for u and 1 for v. The loops so
    // far have only 0, 1 and 2, so 1.4 goes to 1 and 1.6 to 2; a loop with other coordinates added
    // above would change the answers.
    EXPECT_EQ(ag_tss_nearest_coord(0, 1.4, mesh), 1.0);
    EXPECT_EQ(ag_tss_nearest_coord(1, 1.6, mesh), 2.0);

    // A shuffled loop comes back in order; two pieces are two chains; a
    // loop that does not close is -1.
    AG_TSS_POLYGON* shuffled = loop(mesh, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 3, 1});
    AG_TSS_EDGE* last;
    // The sides are linked as 0, 2, 3, 1 and must be relinked as one chain, with last at its tail,
    // directly before the first edge.
    EXPECT_EQ(ag_tss_poly_fix_order(shuffled, &last), 1);
    EXPECT_EQ(last, shuffled->first_edge->prev_in_poly);
    AG_TSS_EDGE* e = shuffled->first_edge;
    for (int k = 0; k < 4; ++k, e = e->next_in_poly)
        EXPECT_TRUE(ag_tss_edge_follows(e->next_in_poly, e));
    // Three of the four sides: the end at (0, 1) has no edge leading on to (0, 0).
    AG_TSS_POLYGON* open = loop(mesh, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2});
    EXPECT_EQ(ag_tss_poly_fix_order(open, &last), -1);
    AG_TSS_POLYGON* empty = ag_tss_new_polygon(mesh);
    EXPECT_EQ(ag_tss_poly_fix_order(empty, &last), 0);
    // last still holds the pointer from an earlier call, so this shows that an empty polygon sets
    // it to null and does not leave it alone.
    EXPECT_EQ(last, nullptr);
    ag_tss_mesh_free(&mesh);
}

TEST_F(TssMesh, FanCentres)
{
    AG_SURFACE* srf = unit_plane();
    Grid g(srf, 1, 1);
    AG_TSS_POLYGON* p = g.mesh->polygons;
    double P[3];
    // The polygon is the whole unit square. A centre at a corner or on an edge would make fan
    // triangles of zero area, so both are refused below, while 0.9, close to the right edge but
    // inside, is accepted.
    EXPECT_EQ(ag_tss_fan_center_ok(&g.src, p, 0.5, 0.5, P), 1);
    EXPECT_NEAR(P[0], 0.5, 1e-15);
    EXPECT_EQ(ag_tss_fan_center_ok(&g.src, p, 0.0, 0.0, P), 0);  // a corner
    EXPECT_EQ(ag_tss_fan_center_ok(&g.src, p, 1.0, 0.5, P), 0);  // on an edge
    EXPECT_EQ(ag_tss_fan_center_ok(&g.src, p, 1.5, 0.5, P), 0);  // outside
    EXPECT_EQ(ag_tss_fan_center_ok(&g.src, p, 0.9, 0.5, P), 1);
    // A face's centre needs the face's point classification.
    AG_TSS_SOURCE face_src = g.src;
    face_src.face = reinterpret_cast<AG_FACE*>(srf);
    EXPECT_EQ(ag_tss_fan_center_ok(&face_src, p, 0.5, 0.5, P), 0);
    ag_srf_release(&srf);
}

TEST_F(TssMesh, SeamsOfClosedSurfaces)
{
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
    int code;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
    double u[2], v[2];
    ag_srf_domain(cyl, u, v);
    double a[2] = {u[0], 0.5 * (v[0] + v[1])};
    // The point is changed in place: u jumps from one end of the domain to the other, and a second
    // call brings it back to exactly the same value.
    EXPECT_EQ(ag_tss_seam_flip(cyl, a), 1);
    EXPECT_EQ(a[0], u[1]);
    EXPECT_EQ(ag_tss_seam_flip(cyl, a), 1);
    EXPECT_EQ(a[0], u[0]);
    // Here u is on the seam, but v is at the end of its range as well, and such a corner is not
    // flipped.
    double corner[2] = {u[1], v[0]};
    EXPECT_EQ(ag_tss_seam_flip(cyl, corner), 0);
    double inside[2] = {0.5 * (u[0] + u[1]), v[0] + 0.1};
    EXPECT_EQ(ag_tss_seam_flip(cyl, inside), 0);
    AG_SURFACE* plane = unit_plane();
    // u = 0 is an end of this domain too, but the surface is not closed, so there is no other side
    // to go to.
    double edge[2] = {0.0, 0.5};
    EXPECT_EQ(ag_tss_seam_flip(plane, edge), 0);
    ag_srf_release(&plane);
    ag_srf_release(&cyl);
}

TEST_F(TssMesh, SegmentIntersections)
{
    struct Case {
        double a0[2], a1[2], b0[2], b1[2];
        // The number of points reported. One point uses only sA and sB; an overlap gives its two
        // ends, in order along the first segment.
        int want;
        double sA, sB, sA2, sB2;
    };
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, 1, 0.5, 0.5, 0, 0},            // crossing
        {{0, 0}, {2, 0}, {2, 0}, {3, 1}, 1, 1.0, 0.0, 0, 0},             // meeting at an end
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, 0.5, 0.0, 1.0, 0.5},         // collinear overlap
        {{0, 0}, {2, 0}, {3, 0}, {1.5, 0}, 2, 0.75, 1.0, 1.0, 2.0 / 3},  // against it
        {{0, 0}, {2, 0}, {2, 0}, {3, 0}, 1, 1.0, 0.0, 0, 0},             // collinear, touching
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, 0, 0, 0, 0, 0},                 // parallel apart
        {{0, 0}, {2, 0}, {3, -1}, {3, 1}, 0, 0, 0, 0, 0},                // beyond the box
        {{0, 0}, {2, 0}, {1, 0.5}, {1, 2}, 0, 0, 0, 0, 0},               // short of it
    };
    for (const Case& c : cases) {
        // No expected parameter is negative, so an output that was never written stands out as -1.
        double sA = -1, sB = -1, sA2 = -1, sB2 = -1;
        int r = ag_seg2_intersect(c.a0, c.a1, c.b0, c.b1, 1e-12, &sA, &sB, &sA2, &sB2);
        EXPECT_EQ(r, c.want) << c.b0[0] << " " << c.b0[1];
        if (r >= 1) {
            EXPECT_NEAR(sA, c.sA, 1e-12);
            EXPECT_NEAR(sB, c.sB, 1e-12);
        }
        if (r == 2) {
            EXPECT_NEAR(sA2, c.sA2, 1e-12);
            EXPECT_NEAR(sB2, c.sB2, 1e-12);
        }
    }
    double t;
    const double P0[2] = {0, 0}, P1[2] = {4, 0}, Q[2] = {1, 3};
    // The parameter is that of the foot of the perpendicular from Q: (1 * 4 + 3 * 0) / 16 = 0.25.
    // The distance of 3 from the line plays no part, and a segment of no length has no parameter,
    // hence the -1 below.
    EXPECT_EQ(ag_seg2_param(P0, P1, Q, &t), 0);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(ag_seg2_param(P0, P0, Q, &t), -1);
}

TEST_F(TssMesh, EdgesAsCurves)
{
    AG_SURFACE* srf = unit_plane();
    AG_TSS_MESH* mesh = triangle(srf);
    // A fourth edge of no length, closing on the first vertex.
    AG_TSS_EDGE* e = ag_tss_new_edge(mesh);
    ag_tss_add_edge(mesh, e);
    ag_tss_poly_add_edge(mesh->polygons, e, nullptr);
    // The last edge of the triangle ends at the first vertex, so an edge that starts and ends
    // there keeps the loop closed.
    e->ends[0] = e->ends[1] = mesh->edges->ends[0];
    ag_tss_edge_set_vertex(e, 0, mesh->vertices);
    ag_tss_edge_set_vertex(e, 1, mesh->vertices);
    for (int mode : {0, 2}) {
        AG_CRVS_LIST* list = ag_tss_edges_to_curves(mode, mesh);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->n, 1);
        AG_CURVE* crv = list->crvs0->crv;
        EXPECT_EQ(crv->dim, mode == 2 ? 2 : 3);
        // In (u, v) the short edge is a small circle; in 3D it is left out.
        EXPECT_EQ(crv->nbs, mode == 2 ? 4 : 3);
        double P[3];
        // The last node of the first spline is the end of edge 0, which has u = 1. In 3D the
        // height 0.5 is that of the vertex; the surface itself has z = 0 there.
        ag_eval_pt(*crv->bs0->noden->t, crv->bs0, P);
        EXPECT_EQ(P[0], 1.0);
        if (mode != 2) {
            EXPECT_EQ(P[2], 0.5);
        }
        ag_crvs_list_free(&list);
    }
    ag_free(&mesh);
    ag_srf_release(&srf);
}

// With each allocation of the dump refused in turn, in 3D and in (u, v),
// the dump is whole or null with nothing left behind: an edge whose line
// could not be made never leaves its curve shorter, nor becomes a circle.
// An edge without its end vertex cannot be drawn in 3D.
TEST_F(TssMesh, EdgesAsCurvesAreWholeOrNullWhenMemoryRunsOut)
{
    AG_SURFACE* srf = unit_plane();
    AG_TSS_MESH* mesh = triangle(srf);
    // The ends of every spline of every curve.
    auto ends = [](AG_CRVS_LIST* list) {
        std::vector<double> out;
        for (AG_CRVS* c = list->crvs0; c; c = c->next) {
            AG_SPLINE* bs = c->crv->bs0;
            for (int k = 0; k < c->crv->nbs; ++k, bs = bs->next) {
                // Zeroed because a curve in (u, v) fills only two coordinates; the third would
                // otherwise be compared as garbage.
                double P[3] = {0, 0, 0};
                ag_eval_pt(*bs->noden->t, bs, P);
                out.insert(out.end(), P, P + 3);
            }
        }
        return out;
    };
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        const long before = kernel_test::total_allocations();
        AG_CRVS_LIST* whole = ag_tss_edges_to_curves(mode, mesh);
        ASSERT_NE(whole, nullptr);
        // One undisturbed run tells how many allocations the dump makes, and each of them is then
        // refused once, from number 0 on.
        const long requests = kernel_test::total_allocations() - before;
        const std::vector<double> want = ends(whole);
        // Three edges, one spline each, three coordinates per end point.
        ASSERT_EQ(want.size(), 9u);
        ag_crvs_list_free(&whole);
        for (long n = 0; n < requests; ++n) {
            SCOPED_TRACE(n);
            const long live = kernel_test::live_allocations();
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = n;
            AG_CRVS_LIST* list = ag_tss_edges_to_curves(mode, mesh);
            // Refusal is switched off and the usual allocator restored before the result is looked
            // at, so that only the dump itself runs short of memory.
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            // A list may come back in spite of the refusal, but then its end points must equal
            // those of the undisturbed run.
            if (list) {
                EXPECT_EQ(ends(list), want);
                ag_crvs_list_free(&list);
            }
            // Counted after the list is freed, so it must match in both outcomes; a higher number
            // means a leak on the path where an allocation failed.
            EXPECT_EQ(kernel_test::live_allocations(), live);
        }
    }
    // The dump in 3D takes its points from the vertices and must give up here, while the one in
    // (u, v) needs only the ends and still succeeds.
    ag_tss_edge_set_vertex(mesh->edges, 1, nullptr);
    EXPECT_EQ(ag_tss_edges_to_curves(0, mesh), nullptr);
    AG_CRVS_LIST* flat = ag_tss_edges_to_curves(2, mesh);
    ASSERT_NE(flat, nullptr);
    ag_crvs_list_free(&flat);
    ag_free(&mesh);
    ag_srf_release(&srf);
}

// Splitting an edge along a trimming edge: the vertex on the edge's 3D
// curve, the twin's new end on the twin trimming edge's pedge, across the
// seam of a sphere face whose seam sides are twins.
TEST_F(TssMesh, SplitAlongATrimmingEdge)
{
    AG_FACE* face = topo_test::sphere_face();
    AG_SURFACE* srf = face->srf;
    AG_TEDGE* right = face->ob->te0->next;  // u-max
    AG_TEDGE* left = right->next->next;     // u-min
    ASSERT_EQ(right->twin, left);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    AG_TSS_SOURCE src;
    ag_tss_src_init(face, &src);
    AG_TSS_MESH* mesh = ag_tss_mesh_new(4, 8, 4);
    // One polygon over the whole domain; the seam sides are twins, the
    // poles and the seam's ends single vertices.
    AG_TSS_VERTEX *south = ag_tss_new_vertex(mesh), *north = ag_tss_new_vertex(mesh);
    // At a pole every u gives the same point, so one vertex serves the whole side of the domain.
    ag_tss_src_pt(u[0], v[0], &src, south->P);
    ag_tss_src_pt(u[0], v[1], &src, north->P);
    ag_tss_add_vertex(mesh, south);
    ag_tss_add_vertex(mesh, north);
    AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
    ag_tss_add_polygon(mesh, p);
    const double c[5][2] = {{u[0], v[0]}, {u[1], v[0]}, {u[1], v[1]}, {u[0], v[1]}, {u[0], v[0]}};
    // The bottom and top sides start and end at the same vertex, having length in (u, v) but none
    // in 3D. The right side runs from south to north and the left side back, which makes them a
    // valid pair of twins.
    AG_TSS_VERTEX* at[5] = {south, south, north, north, south};
    AG_TSS_EDGE* e[4];
    for (int k = 0; k < 4; ++k) {
        e[k] = ag_tss_new_edge(mesh);
        ag_tss_add_edge(mesh, e[k]);
        ag_tss_poly_add_edge(p, e[k], nullptr);
        e[k]->along_boundary = 1;
        for (int end = 0; end < 2; ++end) {
            e[k]->ends[end] = {face, c[k + end][0], c[k + end][1], 0, 0};
            ag_tss_edge_set_vertex(e[k], end, at[k + end]);
        }
    }
    ag_tss_edge_set_twin(e[1], e[3]);
    ASSERT_EQ(ag_check(mesh), 0);

    // A point on the u-max side, 70 percent of the way up in v.
    const double uv[2] = {u[1], 0.3 * v[0] + 0.7 * v[1]};
    double P[3], t, s, twin_s;
    ag_tss_src_pt(uv[0], uv[1], &src, P);
    // The point's parameters on the trimming edge: t and s go into the split, while twin_s is kept
    // aside as the value the split has to find for the twin by itself.
    ASSERT_EQ(ag_te_closest_params(right, P, &t, &s, &twin_s), 0);
    EXPECT_EQ(ag_tss_split_edge_plain(&src, nullptr, mesh, p, e[1], right, uv, s, t), 0);
    EXPECT_EQ(mesh->n_vertices, 3);
    // The side has a twin, so both are split: 4 + 2 = 6.
    EXPECT_EQ(mesh->n_edges, 6);
    EXPECT_EQ(ag_check(mesh), 0);
    // Each old edge keeps its first half, and the new edge after it is the second half. Both new
    // edges start at the new vertex.
    AG_TSS_EDGE* f = e[1]->next_in_poly;
    AG_TSS_EDGE* h = e[3]->next_in_poly;
    EXPECT_EQ(f->start, h->start);
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(f->start->P[x], P[x], 1e-9);
    EXPECT_EQ(f->ends[0].source, right);
    EXPECT_EQ(f->ends[0].t, t);
    EXPECT_EQ(h->ends[0].source, left);
    EXPECT_NEAR(h->ends[0].s, twin_s, 1e-9);
    EXPECT_NEAR(h->ends[0].u, u[0], 1e-9);  // the other side of the seam
    EXPECT_NEAR(h->ends[0].v, uv[1], 1e-9);
    // The sides run opposite ways, so the pairs cross over: the first half of e[1], from south to
    // the new vertex, pairs with the second half of e[3], and the other two halves pair likewise.
    EXPECT_EQ(e[1]->twin, h);
    EXPECT_EQ(f->twin, e[3]);
    double umin, umax, vmin, vmax;
    EXPECT_EQ(ag_tss_poly_uv_box_trim(p, &umin, &umax, &vmin, &vmax), 6);
    EXPECT_EQ(umin, u[0]);
    EXPECT_EQ(vmax, v[1]);
    ag_tss_mesh_free(&mesh);
    ag_free(&face);
}

}  // namespace
