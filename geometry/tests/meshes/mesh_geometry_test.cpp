// Geometry of the mesh elements: the edge as a segment (closest parameter,
// point-on, classes, evaluation), the face as a flat triangle (evaluation,
// iso-lines, corner normals, orientation in its surface's (u, v)), the
// vertex transforms, drawing through the display hooks, and midpoints of
// edges on the objects their vertices lie on.
#include <cmath>
#include <vector>

#include "geometry/ag_mesh.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

std::vector<int> drawn;  // points per call of the display hook
int draw_hook(int n, double** points)
{
    (void)points;
    drawn.push_back(n);
    return 0;
}
int points_drawn = 0;
int point_hook(double* P)
{
    (void)P;
    ++points_drawn;
    return 0;
}

class MeshGeometry : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        drawn.clear();
        points_drawn = 0;
    }
    void TearDown() override
    {
        ag_set_draw_fn(nullptr);
        ag_set_point_draw_fn(nullptr);
        KernelTest::TearDown();
    }
};

AG_MESHEDGE* edge(const double* a, const double* b) { return ag_mesh_new_edge(ag_mv_new(a), ag_mv_new(b)); }

void free_edge(AG_MESHEDGE* me)
{
    AG_MESHVERTEX *v0 = me->vertex[0], *v1 = me->vertex[1];
    ag_free(&me);
    ag_free(&v0);
    if (v1 != v0)
        ag_free(&v1);
}

TEST_F(MeshGeometry, EdgeIsTheSegmentBetweenItsVertices)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    AG_MESHEDGE* me = edge(a, b);
    double t = -1;
    const double P[3] = {0.25, 5, 0}, Q[3] = {-3, 0, 0};
    EXPECT_EQ(ag_closest_param(me, P, &t), 0);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(ag_closest_param(me, Q, &t), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(ag_pt_on(me, P, 5.1, &t), 1);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(ag_pt_on(me, P, 4.9, &t), 0);
    struct Class {
        double t;
        int want;
    };
    for (const Class& c : {Class{-1e-9, 0},
                           {-1e-11, 3},
                           {0.0, 2},
                           {1e-11, 2},
                           {0.5, 1},
                           {1 - 1e-11, 2},
                           {1.0, 2},
                           {1 + 1e-11, 3},
                           {1 + 1e-9, 0}})
        EXPECT_EQ(ag_param_class(me, c.t), c.want) << c.t;
    double p0[3], d1[3], d2[3] = {9, 9, 9};
    double* out[3] = {p0, d1, d2};
    EXPECT_EQ(ag_eval(0.3, me, 1, 2, out), 0);
    EXPECT_EQ(p0[0], 0.3);
    EXPECT_EQ(d1[0], 1.0);
    EXPECT_EQ(d2[2], 0.0);
    double d[2], br[2];
    EXPECT_EQ(ag_domain(me, d), 0);
    EXPECT_EQ(d[1], 1.0);
    AG_CLASS* cls = ag_class_of(AG_MESHEDGE_ID);
    EXPECT_EQ(cls->methods.breaks.c(me, br), 2);
    double lo[3], hi[3];
    me->vertex[1]->P[1] = -2;
    EXPECT_EQ(ag_get_box(me, lo, hi), 0);
    EXPECT_EQ(lo[1], -2.0);
    EXPECT_EQ(hi[0], 1.0);
    EXPECT_EQ(ag_box(me), nullptr);
    free_edge(me);

    AG_MESHEDGE* dot = edge(a, a);
    EXPECT_EQ(ag_closest_param(dot, P, &t), 0);
    EXPECT_EQ(t, 0.0);
    free_edge(dot);
}

TEST_F(MeshGeometry, VertexTransformsMoveThePoint)
{
    const double X[3] = {1, 2, 3}, O[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
    AG_MESHVERTEX* mv = ag_mv_new(X);
    EXPECT_EQ(ag_mirror(mv, O, Z), 0);
    EXPECT_EQ(mv->P[2], -3.0);
    EXPECT_EQ(mv->P[1], 2.0);
    const double C[3] = {1, 1, 1};
    EXPECT_EQ(ag_scale(mv, C, 2.0), 0);  // (1, 2, -3) about (1, 1, 1)
    EXPECT_EQ(mv->P[1], 3.0);
    EXPECT_EQ(mv->P[2], -7.0);
    const double T[3] = {0, -3, 7};
    EXPECT_EQ(ag_translate(mv, T), 0);
    EXPECT_EQ(mv->P[0], 1.0);
    EXPECT_EQ(mv->P[1], 0.0);
    EXPECT_EQ(mv->P[2], 0.0);
    // A projective map: x and z doubled over w = 1 + y; a point with w = 0
    // keeps its undivided image and reports -1.
    double m[4][4] = {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 1}, {0, 1, 0, 1}};
    double* rows[4] = {m[0], m[1], m[2], m[3]};
    mv->P[2] = 1;
    EXPECT_EQ(ag_transform(mv, rows), 0);  // (1, 0, 1) -> (2, 0, 3)
    EXPECT_EQ(mv->P[0], 2.0);
    EXPECT_EQ(mv->P[2], 3.0);
    mv->P[1] = -1;
    EXPECT_EQ(ag_transform(mv, rows), -1);
    EXPECT_EQ(mv->P[0], 4.0);
    EXPECT_EQ(mv->P[2], 7.0);
    EXPECT_EQ(ag_dim(mv), 3);
    ag_free(&mv);

    // Attached vertices are flagged as moved.
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    int err;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    mv = ag_mv_new_on_srf(s, 0.5, 0.5);
    EXPECT_EQ(mv->flag, 0u);
    EXPECT_EQ(ag_translate(mv, T), 0);
    EXPECT_EQ(mv->flag, 1u);
    ag_free(&mv);
    ag_srf_release(&s);
}

TEST_F(MeshGeometry, FaceIsTheFlatTriangle)
{
    const double corners[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 1}};
    const int tri[3] = {1, 2, 3};
    AG_MESH* mesh = ag_mesh_from_arrays(3, 0, 1, &corners[0][0], nullptr, tri);
    AG_MESHFACE* mf = mesh->faces;
    double P[3];
    for (int k = 0; k < 3; ++k) {
        const double uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        EXPECT_EQ(ag_eval_srf_pt(uv[k][0], uv[k][1], mf, P), 0);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(P[x], corners[k][x]) << k;
    }
    double out[6][3];
    double* rows[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
    out[5][0] = 9;
    EXPECT_EQ(ag_eval_srf(0.25, 0.5, mf, 1, 2, rows), 0);
    EXPECT_EQ(out[0][0], 0.5);
    EXPECT_EQ(out[1][0], 2.0);
    EXPECT_EQ(out[2][2], 1.0);
    EXPECT_EQ(out[5][0], 0.0);
    EXPECT_EQ(ag_class_of(AG_MESHFACE_ID)->methods.param_class.s(mf, 0.3, 0.3), 1);
    double lo[3], hi[3];
    EXPECT_EQ(ag_get_box(mf, lo, hi), 0);
    EXPECT_EQ(hi[0], 2.0);
    EXPECT_EQ(hi[2], 1.0);

    // Iso-lines u = x, v = x and w = x, each over [0, 1 - x].
    struct Iso {
        int direction;
        double start[2], end[2];
    };
    for (const Iso& c : {Iso{1, {0.25, 0}, {0.25, 0.75}}, {2, {0, 0.25}, {0.75, 0.25}}, {0, {0.75, 0}, {0, 0.75}}}) {
        auto* bs = static_cast<AG_SPLINE*>(ag_isocurve(mf, 0.25, c.direction));
        ASSERT_NE(bs, nullptr);
        double d[2], S[3], E[3], W[3];
        ag_domain(bs, d);
        EXPECT_EQ(d[1], 0.75);
        ag_eval_pt(d[0], bs, S);
        ag_eval_pt(d[1], bs, E);
        ag_eval_srf_pt(c.end[0], c.end[1], mf, W);
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(E[x], W[x], 1e-15);
        ag_eval_srf_pt(c.start[0], c.start[1], mf, W);
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(S[x], W[x], 1e-15);
        ag_free(&bs);
    }
    EXPECT_EQ(ag_isocurve(mf, 1.0, 1), nullptr);

    // Corner normals: the triangle's normal (1 - 0, ...) direction at each
    // corner from the default thirds of the edges.
    double N[3][3];
    EXPECT_EQ(ag_mf_normals(mf, N[0], N[1], N[2]), 0);
    double e1[3] = {2, 0, 0}, e2[3] = {0, 1, 1}, n[3];
    ag_v_cross(e1, e2, n);
    for (int j = 0; j < 3; ++j) {
        double c[3];
        ag_v_cross(N[j], n, c);
        EXPECT_NEAR(ag_v_len(c, 3), 0.0, 1e-15) << j;
        EXPECT_GT(ag_v_dot(N[j], n, 3), 0.0) << j;
    }

    // Drawing: a normal stroke and the edge per corner.
    ag_set_draw_fn(draw_hook);
    EXPECT_EQ(ag_draw(mf), 0);
    EXPECT_EQ(drawn, (std::vector<int>{2, 2, 2, 2, 2, 2}));
    ag_free(&mesh);
}

TEST_F(MeshGeometry, DrawingThroughTheHooks)
{
    ag_set_draw_fn(draw_hook);
    ag_set_point_draw_fn(point_hook);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    AG_MESHEDGE* me = edge(a, b);
    me->tangent0 = 1;
    EXPECT_EQ(ag_draw(me), 0);  // one tangent: still a line
    me->tangent1 = 1;
    EXPECT_EQ(ag_draw(me), 0);
    EXPECT_EQ(drawn, (std::vector<int>{2, 4}));
    EXPECT_EQ(ag_draw(me->vertex[0]), 0);  // a vertex with edges is not drawn
    EXPECT_EQ(points_drawn, 0);
    free_edge(me);
    AG_MESHVERTEX* lone = ag_mv_new(b);
    EXPECT_EQ(ag_draw(lone), 0);
    EXPECT_EQ(points_drawn, 1);
    ag_free(&lone);
}

TEST_F(MeshGeometry, OrientationInTheSurfaceDomain)
{
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    int err;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    struct Case {
        double uv[3][2];
        int want;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, 0}, {{{0, 0}, {0, 1}, {1, 0}}, 1}, {{{0, 0}, {0.5, 0.5}, {1, 1}}, 2}};
    for (const Case& c : cases) {
        AG_MESHVERTEX* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = ag_mv_new_on_srf(s, c.uv[k][0], c.uv[k][1]);
        // Corners C0, C1, C2 start edges 2, 0, 1.
        AG_MESHEDGE* e0 = ag_mesh_new_edge(v[1], v[2]);
        AG_MESHEDGE* e1 = ag_mesh_new_edge(v[2], v[0]);
        AG_MESHEDGE* e2 = ag_mesh_new_edge(v[0], v[1]);
        AG_MESHFACE* mf = ag_mesh_new_face(e0, 0, e1, 0, e2, 0);
        EXPECT_EQ(ag_mf_uv_orientation(mf), c.want);
        void* ob;
        int flipped = -1;
        double uv0[2];
        EXPECT_EQ(ag_mf_uv_on_object(mf, &ob, &flipped, uv0, nullptr, nullptr), 0);
        EXPECT_EQ(ob, s);
        EXPECT_EQ(flipped, 0);
        EXPECT_EQ(uv0[0], c.uv[0][0]);
        ag_free(&mf);
        for (AG_MESHEDGE* e : {e0, e1, e2})
            ag_free(&e);
        for (AG_MESHVERTEX* x : v)
            ag_free(&x);
    }
    // A free corner has no object.
    const int tri[3] = {1, 2, 3};
    AG_MESH* mesh = ag_mesh_from_arrays(3, 0, 1, pts, nullptr, tri);
    void* ob;
    EXPECT_EQ(ag_mf_uv_on_object(mesh->faces, &ob, nullptr, nullptr, nullptr, nullptr), -1);
    ag_free(&mesh);
    ag_srf_release(&s);
}

TEST_F(MeshGeometry, MidpointsOnTheVerticesObjects)
{
    const double pts[] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 2, 1};
    int err;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    AG_SPLINE* line = ag_bs_line(a, b, 3);  // [0, 5]
    double P[3], params[2];
    void* ob;

    // Free vertices: the mean of the points.
    AG_MESHEDGE* me = edge(a, b);
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), 0);
    EXPECT_EQ(P[0], 1.5);
    free_edge(me);

    // On one surface: the (u, v) midpoint, on the surface.
    me = ag_mesh_new_edge(ag_mv_new_on_srf(s, 0, 0), ag_mv_new_on_srf(s, 1, 1));
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), 2);
    EXPECT_EQ(ob, s);
    EXPECT_EQ(params[0], 0.5);
    EXPECT_EQ(P[2], 0.25);  // the bilinear patch, not the chord
    free_edge(me);

    // On one curve: the parameter midpoint; an end flag takes the domain's
    // end; both flags set the same way cannot be.
    me = ag_mesh_new_edge(ag_mv_new_on_curve(line, 1.0), ag_mv_new_on_curve(line, 2.0));
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), 1);
    EXPECT_EQ(params[0], 1.5);
    EXPECT_NEAR(P[0], 0.9, 1e-15);
    me->at_end1 = 2;
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), 1);
    EXPECT_EQ(params[0], 3.0);
    me->at_end0 = 2;
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), -1);
    free_edge(me);

    // A curve and a surface that are not a trimming edge and its face.
    me = ag_mesh_new_edge(ag_mv_new_on_curve(line, 1.0), ag_mv_new_on_srf(s, 0.5, 0.5));
    EXPECT_EQ(ag_me_midpoint(me, P, &ob, params), -1);
    free_edge(me);
    ag_free(&line);
    ag_srf_release(&s);
}

}  // namespace

namespace {

// A mesh moves as its vertices do, whichever element is asked first, and
// draws its edges and its loose vertices but not its faces.
TEST_F(MeshGeometry, WholeMeshMovesAndDrawsThroughItsElements)
{
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5};
    const int tri[] = {1, 2, 3};
    AG_MESH* mesh = ag_mesh_from_arrays(4, 0, 1, pts, nullptr, tri);  // vertex 4 stays loose
    ASSERT_NE(mesh, nullptr);
    const double T[3] = {1, 2, 3}, O[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
    EXPECT_EQ(ag_translate(mesh, T), 0);
    EXPECT_EQ(ag_scale(mesh, O, 2.0), 0);
    EXPECT_EQ(ag_mirror(mesh, O, Z), 0);
    double P0[3], P1[3], P2[3];
    ASSERT_EQ(ag_mf_corner_pts(mesh->faces, P0, P1, P2), 0);
    const double want[3][3] = {{2, 4, -6}, {4, 4, -6}, {2, 6, -6}};
    const double* got[3] = {P0, P1, P2};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(got[j][k], want[j][k]) << j << " " << k;
    double m[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // a quarter turn about z
    double* rows[4] = {m[0], m[1], m[2], m[3]};
    EXPECT_EQ(ag_transform(mesh, rows), 0);
    ASSERT_EQ(ag_mf_corner_pts(mesh->faces, P0, P1, P2), 0);
    EXPECT_DOUBLE_EQ(P0[0], -4.0);
    EXPECT_DOUBLE_EQ(P0[1], 2.0);

    ag_set_draw_fn(draw_hook);
    ag_set_point_draw_fn(point_hook);
    EXPECT_EQ(ag_draw(mesh), 0);
    EXPECT_EQ(drawn, (std::vector<int>{2, 2, 2}));  // the three edges, no face strokes
    EXPECT_EQ(points_drawn, 1);                     // the loose vertex
    ag_free(&mesh);
}

}  // namespace

namespace {

// Attached vertices move to their parameters (a trimming edge's to its
// face's (u, v)); a free vertex stays.
TEST_F(MeshGeometry, AttachedVerticesMoveToTheirParameters)
{
    const double pts[] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 2, 1};
    int err;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    AG_FACE* face = ag_face_new(nullptr, nullptr, nullptr, ag_srf_copy_data(s, nullptr), 0, 0, ag_srf_boundary(s, 1));
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0}, loose[3] = {7, 8, 9};
    AG_SPLINE* line = ag_bs_line(a, b, 3);  // [0, 5]
    AG_TEDGE* te = face->ob->te0;
    double d[2], mid[3];
    ASSERT_EQ(ag_crv_get_domain(static_cast<AG_CURVE*>(ag_te_edge(te)), d), 0);
    AG_MESH* mesh = static_cast<AG_MESH*>(ag_create(AG_MESH_ID));
    AG_MESHVERTEX* on_srf = ag_mv_new_on_srf(s, 0.25, 0.75);
    AG_MESHVERTEX* on_line = ag_mv_new_on_curve(line, 2.0);
    AG_MESHVERTEX* on_te = ag_mv_new_on_curve(te, 0.5 * (d[0] + d[1]));
    AG_MESHVERTEX* free_v = ag_mv_new(loose);
    ASSERT_NE(on_te, nullptr);
    for (AG_MESHVERTEX* v : {on_srf, on_line, on_te, free_v})
        ag_mesh_add_vertex(v, 0, mesh);
    ASSERT_GE(ag_eval_pt(on_te->param[1], te->pedge, mid), 0);
    EXPECT_EQ(ag_mesh_to_param_space(mesh), 0);
    EXPECT_EQ(on_srf->P[0], 0.25);
    EXPECT_EQ(on_srf->P[1], 0.75);
    EXPECT_EQ(on_srf->P[2], 0.0);
    EXPECT_EQ(on_line->P[0], 2.0);
    EXPECT_EQ(on_line->P[1], 0.0);
    EXPECT_EQ(on_te->P[0], mid[0]);
    EXPECT_EQ(on_te->P[1], mid[1]);
    EXPECT_EQ(on_te->P[2], 0.0);
    EXPECT_EQ(free_v->P[0], 7.0);
    EXPECT_EQ(ag_mesh_to_param_space(nullptr), -1);
    ag_free(reinterpret_cast<void**>(&mesh));
    ag_free(reinterpret_cast<void**>(&line));
    ag_free(reinterpret_cast<void**>(&face));
    ag_srf_release(&s);
}

}  // namespace
