// Pieces of a curve inside a face: a line across a unit square (one piece
// from edge to edge, its ends exactly on the edges), wholly inside (start
// to end, no edges), wholly outside, starting on an edge, along a side of
// the domain without a 3D curve, and a line across the window of a
// cylinder face (two pieces on the cylinder, the window's edges named);
// moving a curve's end exactly onto a point.
#include <cmath>
#include <vector>

#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/tests/splitting/trim_fixtures.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using XCrvFacePieces = KernelTest;

struct Pieces {
    AG_TEDL* ring = nullptr;
    int err = -1;
    ~Pieces() { ag_tedl_ring_free(&ring); }
    std::vector<AG_TEDL*> all() const { return trim_test::ring_members(ring); }
};

using trim_test::side;
using trim_test::unit_square;
using Uv = trim_test::Segment;

void end_points(AG_CURVE* c, double* a, double* b)
{
    a[2] = b[2] = 0;
    ag_crv_end_pt(c, 0, a);
    ag_crv_end_pt(c, 1, b);
}

TEST_F(XCrvFacePieces, PiecesOfLinesOnASquare)
{
    AG_FACE* sq = unit_square();
    struct Case {
        const char* what;
        double u0, v0, u1, v1;
        int count;
        int side0, side1;   // -1: a free end
        double a[2], b[2];  // the piece's (u, v) ends
    };
    const Case cases[] = {
        {"across", -0.5, 0.5, 1.5, 0.5, 1, 3, 1, {0, 0.5}, {1, 0.5}},
        {"inside", 0.2, 0.3, 0.7, 0.6, 1, -1, -1, {0.2, 0.3}, {0.7, 0.6}},
        {"outside", 1.2, 0.3, 1.7, 0.6, 0, 0, 0, {0, 0}, {0, 0}},
        {"from an edge", 0.0, 0.25, 0.5, 0.75, 1, 3, -1, {0, 0.25}, {0.5, 0.75}},
        {"into a corner", 0.5, 0.5, 1.25, 1.25, 1, -1, 1, {0.5, 0.5}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uv uv(c.u0, c.v0, c.u1, c.v1);
        Pieces p;
        p.ring = ag_x_uv_crv_face_pieces(sq, uv.uv, 1e-6, &p.err);
        EXPECT_EQ(p.err, 0);
        std::vector<AG_TEDL*> r = p.all();
        ASSERT_EQ(int(r.size()), c.count);
        if (!c.count)
            continue;
        AG_TEDL* e = r[0];
        EXPECT_EQ(e->ote0, c.side0 < 0 ? nullptr : side(sq, c.side0));
        if (c.side1 >= 0)
            EXPECT_NE(e->ote1, nullptr);  // a corner lies on two edges: either
        else
            EXPECT_EQ(e->ote1, nullptr);
        EXPECT_EQ(e->te->twin, nullptr);
        EXPECT_EQ(e->te->owner, nullptr);
        double a[3], b[3];
        end_points(e->te->pedge, a, b);
        // Ends on edges are exact; free ends are the curve's own.
        EXPECT_EQ(a[0], c.a[0]);
        EXPECT_EQ(a[1], c.a[1]);
        EXPECT_NEAR(b[0], c.b[0], c.side1 >= 0 ? 0 : 1e-15);
        EXPECT_NEAR(b[1], c.b[1], c.side1 >= 0 ? 0 : 1e-15);
        // The 3D piece over the same parameters, on the plane z = 0.
        double d2[2], d3[2], A[3], B[3];
        ag_crv_domain(e->te->pedge, d2);
        ag_crv_domain(static_cast<AG_CURVE*>(e->te->edge), d3);
        EXPECT_DOUBLE_EQ(d2[0], d3[0]);
        EXPECT_DOUBLE_EQ(d2[1], d3[1]);
        end_points(static_cast<AG_CURVE*>(e->te->edge), A, B);
        EXPECT_NEAR(A[0], c.a[0], 1e-12);
        EXPECT_NEAR(B[1], c.b[1], 1e-12);
        if (e->ote0) {  // the recorded pedge parameter names the crossing
            double q[3] = {0, 0, 0};
            ag_crv_pt_at(e->ote0->pedge, e->pt0, q);
            EXPECT_NEAR(q[0], c.a[0], 1e-12);
            EXPECT_NEAR(q[1], c.a[1], 1e-12);
        }
    }
    ag_free(&sq);
}

// A line across the square with each request refused in turn: the one
// stretch inside, or an error. A (u, v) line (a refused copy of the line
// once gave nothing and no error, and a refused lift wrote through a
// missing point array); a 3D line above the square and two 3D strokes,
// projected onto it (a pair whose copy or crossings were refused gave no
// pieces and no error).
TEST_F(XCrvFacePieces, RefusedMemoryGivesTheStretchOrAnError)
{
    using Cut = AG_TEDL* (*)(AG_FACE*, AG_CURVE*, AG_CURVE*, int*);
    struct Row {
        const char* what;
        bool strokes;  // else one line
        bool in_3d;
        Cut cut;
    };
    const Row rows[] = {
        {"a (u, v) line", false, false,
         [](AG_FACE* f, AG_CURVE* uv, AG_CURVE*, int* err) { return ag_x_uv_crv_face_pieces(f, uv, 1e-6, err); }},
        {"a 3D line above", false, true,
         [](AG_FACE* f, AG_CURVE*, AG_CURVE* xyz, int* err) {
             return ag_x_crv_face_pieces(f, nullptr, xyz, 1e-6, 0, err);
         }},
        {"two 3D strokes above", true, true,
         [](AG_FACE* f, AG_CURVE*, AG_CURVE* xyz, int* err) {
             return ag_x_splines_face_pieces(f, xyz, 1e-6, 0, err);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AG_FACE* sq = nullptr;
        Uv* uv = nullptr;
        AG_CURVE* xyz = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                sq = unit_square();
                uv = new Uv(-0.5, 0.5, 1.5, 0.5);
                const double a[3] = {-0.5, 0.3, 0.2}, b[3] = {1.5, 0.3, 0.2}, c[3] = {1.5, 0.7, 0.2},
                             d[3] = {-0.5, 0.7, 0.2};
                xyz = topo_test::line(a, b, 3, 0, 1);
                if (row.strokes) {
                    AG_CURVE* second = topo_test::line(c, d, 3, 1, 2);
                    trim_test::append_splines(xyz, &second);
                }
            },
            [&](int* err) {
                Pieces p;
                p.ring = row.cut(sq, uv->uv, row.in_3d ? xyz : nullptr, &p.err);
                *err = p.err;
                std::vector<double> got;
                for (AG_TEDL* e : p.all()) {
                    double a[3], b[3], A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
                    end_points(e->te->pedge, a, b);
                    ag_crv_end_pt(static_cast<AG_CURVE*>(e->te->edge), 0, A);
                    ag_crv_end_pt(static_cast<AG_CURVE*>(e->te->edge), 1, B);
                    got.insert(got.end(), {a[0], a[1], b[0], b[1], A[0], A[1], A[2], B[0], B[1], B[2]});
                }
                return got;
            },
            [&] {
                delete uv;
                ag_free(&xyz);
                ag_free(&sq);
            },
            [](int e) { return e == 1; }, 1e-12);
    }
}

TEST_F(XCrvFacePieces, UvCurveAlongTheDomainsSideGivesNothing)
{
    AG_FACE* sq = unit_square();
    Uv along(0.0, 0.2, 0.0, 0.8);
    Pieces p;
    p.ring = ag_x_crv_face_pieces(sq, along.uv, nullptr, 1e-6, 0, &p.err);
    EXPECT_EQ(p.ring, nullptr);
    EXPECT_EQ(p.err, 0);
    Pieces none;
    none.ring = ag_x_crv_face_pieces(nullptr, along.uv, nullptr, 1e-6, 0, &none.err);
    EXPECT_EQ(none.err, 1);
    ag_free(&sq);
}

TEST_F(XCrvFacePieces, LineAcrossACylinderWindowGivesTwoPiecesOnTheCylinder)
{
    AG_FACE* cyl = topo_test::cylinder_face_with_hole();  // window [0.3, 0.45] x [0.3, 0.7]
    Uv across(0.1, 0.5, 0.6, 0.5);
    Pieces p;
    p.ring = ag_x_crv_face_pieces(cyl, across.uv, nullptr, 1e-6, 0, &p.err);
    EXPECT_EQ(p.err, 0);
    std::vector<AG_TEDL*> r = p.all();
    ASSERT_EQ(r.size(), 2u);
    AG_TEDGE* window = cyl->ob->next->te0;  // u = 0.3 going up
    EXPECT_EQ(r[0]->ote0, nullptr);
    EXPECT_EQ(r[0]->ote1, window);
    EXPECT_EQ(r[1]->ote0, window->next->next);  // u = 0.45
    EXPECT_EQ(r[1]->ote1, nullptr);
    const double want[2][2] = {{0.1, 0.3}, {0.45, 0.6}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        double a[3], b[3];
        end_points(r[k]->te->pedge, a, b);
        EXPECT_NEAR(a[0], want[k][0], 1e-9);
        EXPECT_NEAR(b[0], want[k][1], 1e-9);
        // The fitted 3D piece runs on the cylinder at height 0.5 over the same
        // parameter range, from the surface point of its (u, v) start to that
        // of its end.
        AG_CURVE* e3 = static_cast<AG_CURVE*>(r[k]->te->edge);
        double d[2], d3[2];
        ag_crv_domain(r[k]->te->pedge, d);
        ag_crv_domain(e3, d3);
        EXPECT_NEAR(d[0], (want[k][0] - 0.1) / 0.5, 1e-9);  // the curve's own parameters
        EXPECT_NEAR(d[1], (want[k][1] - 0.1) / 0.5, 1e-9);
        EXPECT_DOUBLE_EQ(d3[0], d[0]);
        EXPECT_DOUBLE_EQ(d3[1], d[1]);
        for (int i = 0; i <= 20; ++i) {
            double P[3] = {0, 0, 0};
            ag_crv_pt_at(e3, d[0] + (d[1] - d[0]) * i / 20.0, P);
            EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-6);
            EXPECT_NEAR(P[2], 0.5, 1e-6);
        }
        double A[3], B[3], SA[3], SB[3];
        end_points(e3, A, B);
        ag_srf_eval_pt(a[0], a[1], cyl->srf, SA);
        ag_srf_eval_pt(b[0], b[1], cyl->srf, SB);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(A[i], SA[i], 1e-9);
            EXPECT_NEAR(B[i], SB[i], 1e-9);
        }
    }
    ag_free(&cyl);
}

TEST_F(XCrvFacePieces, SetEndPointMovesExactlyOneEnd)
{
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double cv[12] = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0};
    for (int degree : {1, 3}) {
        SCOPED_TRACE(degree);
        for (int end : {0, 1}) {
            int err = 0;
            AG_CURVE* c = degree == 3 ? ag_crv_from_bs(ag_bs_build(3, 1, knots, 0, cv, 3, 0, &err))
                                      : ag_crv_from_bs(ag_bs_build(1, 1, knots + 2, 0, cv + 3, 3, 0, &err));
            ASSERT_NE(c, nullptr);
            double other[3], P[3], Q[3];
            ag_crv_end_pt(c, 1 - end, other);
            ag_crv_end_pt(c, end, P);
            const double near[3] = {P[0] + 1e-16, P[1], P[2]};
            EXPECT_EQ(ag_crv_set_end_pt(c, end, 1e-15, near), 0);
            const double target[3] = {P[0] + 0.01, P[1] - 0.02, 0.03};
            EXPECT_EQ(ag_crv_set_end_pt(c, end, 1e-15, target), 1);
            ag_crv_end_pt(c, end, Q);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Q[i], target[i]);
            ag_crv_end_pt(c, 1 - end, Q);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Q[i], other[i]);
            ag_free(&c);
        }
    }
}

// An end point that cannot be had is a failure heard once, never "already
// there"; the curve stays as it was.
TEST_F(XCrvFacePieces, SetEndPointFailsWhenTheEndCannotBeHad)
{
    const double knots[2] = {0, 1};
    const double cv[6] = {0, 0, 0, 3, 0, 0};
    int err = 0;
    AG_CURVE* c = ag_crv_from_bs(ag_bs_build(1, 1, knots, 0, cv, 3, 0, &err));
    ASSERT_NE(c, nullptr);
    trim_test::fail_evaluations(c->bs0);
    const double target[3] = {0.5, 0.5, 0};
    heard_errors::Recording heard;
    EXPECT_EQ(ag_crv_set_end_pt(c, 0, 0.0, target), -1);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_SET_END_ERR, 1}}));
    EXPECT_EQ(c->bs0->node0->Pw[0], 0.0);
    EXPECT_EQ(c->bs0->node0->Pw[1], 0.0);
    ag_free(&c);
}

// The crossings of a curve whose 3D end cannot be evaluated are none: the
// failure heard once, never an end record at a point never evaluated.
TEST_F(XCrvFacePieces, CrossingsFailWhereThe3DEndCannotBeEvaluated)
{
    AG_FACE* sq = unit_square();
    Uv uv(0.2, 0.3, 0.7, 0.6);
    const double a[3] = {0.2, 0.3, 0}, b[3] = {0.7, 0.6, 0};
    AG_CURVE* c3 = topo_test::line(a, b, 3, 0, 1);
    trim_test::fail_evaluations(c3->bs0);
    heard_errors::Recording heard;
    AG_TRIMPT* ring = ag_x_crv_face_crossings(sq, uv.uv, c3, 1e-6);
    EXPECT_EQ(ring, nullptr);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_X_CRV_FACE_ERR, AG_X_CRV_FACE_NO_END}}));
    ag_trimpt_ring_free(&ring);
    ag_free(&c3);
    ag_free(&sq);
}

// An end whose last span has no length cannot be clamped, so it does not
// lie on its control point: a failure heard once, the curve as it was.
TEST_F(XCrvFacePieces, SetEndPointFailsWhereTheEndCannotBeClamped)
{
    struct Case {
        double knots[7];
        int end;
    };
    const Case cases[] = {{{0, 1, 2, 2, 3, 4, 5}, 0}, {{0, 1, 2, 3, 3, 4, 5}, 1}};
    const double cv[15] = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0, 4, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        int err = 0;
        AG_CURVE* crv = ag_crv_from_bs(ag_bs_build(3, 2, c.knots, 0, cv, 3, 0, &err));
        ASSERT_NE(crv, nullptr);
        double before[3], after[3];
        ASSERT_EQ(ag_crv_end_pt(crv, c.end, before), 0);
        const double target[3] = {before[0] + 0.5, before[1], 0};
        heard_errors::Recording heard;
        EXPECT_EQ(ag_crv_set_end_pt(crv, c.end, 0.0, target), -1);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_SET_END_ERR, 2}}));
        ASSERT_EQ(ag_crv_end_pt(crv, c.end, after), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(after[i], before[i]);
        ag_free(&crv);
    }
}

TEST_F(XCrvFacePieces, ThreeDCurveAloneIsProjectedOntoTheFace)
{
    AG_FACE* left = trim_test::two_squares(false);
    AG_FACE* right = left->next;
    // 0.2 above the plane, across both squares.
    const double a[3] = {-0.5, 0.5, 0.2}, b[3] = {2.5, 0.5, 0.2};
    AG_CURVE* above = topo_test::line(a, b, 3, 0, 1);
    Pieces one;
    one.ring = ag_x_crv_face_pieces(left, nullptr, above, 1e-6, 0, &one.err);
    EXPECT_EQ(one.err, 0);
    ASSERT_EQ(one.all().size(), 1u);
    EXPECT_EQ(one.ring->ote0, side(left, 3));
    EXPECT_EQ(one.ring->ote1, side(left, 1));
    double A[3], B[3];
    end_points(static_cast<AG_CURVE*>(one.ring->te->edge), A, B);
    EXPECT_NEAR(A[2], 0.0, 1e-12);  // on the surface
    EXPECT_NEAR(A[0], 0.0, 1e-12);
    EXPECT_NEAR(B[0], 1.0, 1e-12);

    Pieces both;
    EXPECT_EQ(ag_x_crv_faces_pieces(above, left, 1e-6, &both.ring), 0);
    std::vector<AG_TEDL*> r = both.all();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ag_te_face(r[0]->ote0), left);
    EXPECT_EQ(ag_te_face(r[1]->ote0), right);

    // Their edges joined into one curve from x = 0 to x = 2, whichever face
    // comes first (from the right one the left piece goes in front).
    for (AG_FACE* first : {left, right}) {
        AG_CRVS_LIST* edges = nullptr;
        EXPECT_EQ(ag_x_crv_faces_edges(above, first, 1e-6, &edges), 0);
        ASSERT_NE(edges, nullptr);
        EXPECT_EQ(edges->n, 1);
        end_points(edges->crvs0->crv, A, B);
        EXPECT_NEAR(A[0], 0.0, 1e-12);
        EXPECT_NEAR(B[0], 2.0, 1e-12);
        EXPECT_EQ(ag_x_crv_faces_edges(above, first, 1e-6, &edges), -1);  // already set
        ag_crvs_list_free(&edges);
    }
    ag_free(&above);
    ag_free(&left);
    ag_free(&right);
}

TEST_F(XCrvFacePieces, SeparateSplinesAreProjectedAndImprintedOneByOne)
{
    // Two strokes 0.2 above the square, at y = 0.3 left to right and at
    // y = 0.7 right to left, over t in [0, 1] and [1, 2].
    const double a[3] = {-0.5, 0.3, 0.2}, b[3] = {1.5, 0.3, 0.2}, c[3] = {1.5, 0.7, 0.2}, d[3] = {-0.5, 0.7, 0.2};
    AG_CURVE* strokes = topo_test::line(a, b, 3, 0, 1);
    AG_CURVE* second = topo_test::line(c, d, 3, 1, 2);
    trim_test::append_splines(strokes, &second);
    AG_FACE* sq = unit_square();
    Pieces p;
    p.ring = ag_x_splines_face_pieces(sq, strokes, 1e-6, 0, &p.err);
    EXPECT_EQ(p.err, 0);
    std::vector<AG_TEDL*> r = p.all();
    ASSERT_EQ(r.size(), 2u);
    const struct {
        int from, to;
        double y;
    } want[2] = {{3, 1, 0.3}, {1, 3, 0.7}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i]->ote0, side(sq, want[i].from));
        EXPECT_EQ(r[i]->ote1, side(sq, want[i].to));
        double A[3], B[3];
        end_points(static_cast<AG_CURVE*>(r[i]->te->edge), A, B);
        EXPECT_NEAR(A[0], want[i].from == 3 ? 0.0 : 1.0, 1e-12);
        EXPECT_NEAR(B[0], want[i].to == 3 ? 0.0 : 1.0, 1e-12);
        EXPECT_NEAR(A[1], want[i].y, 1e-9);
        EXPECT_NEAR(A[2], 0.0, 1e-12);  // on the surface
        end_points(r[i]->te->pedge, A, B);
        EXPECT_NEAR(B[1], want[i].y, 1e-9);
    }
    Pieces none;
    EXPECT_EQ(ag_x_splines_face_pieces(sq, nullptr, 1e-6, 0, &none.err), nullptr);
    EXPECT_EQ(none.err, 1);
    EXPECT_EQ(ag_x_splines_face_pieces(nullptr, strokes, 1e-6, 0, &none.err), nullptr);
    EXPECT_EQ(none.err, 1);
    ag_free(&strokes);
    ag_free(&sq);
}

}  // namespace

namespace {

// Two unit squares, the second 10 along x. A piece inside the first is
// held by it; one along the first's edge is held by neither (a nudge either
// way along u leaves the face) and goes to the face with a boundary end
// nearest its start; with one face that face is taken untested.
TEST_F(XCrvFacePieces, PieceIsLocatedInItsFaceOrNearestBoundary)
{
    const double O[3] = {0, 0, 0}, far[3] = {10, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* sa = topo_test::plane(O, X, Y);
    AG_SURFACE* sb = topo_test::plane(far, X, Y);
    AG_FACE* A = ag_face_new(nullptr, nullptr, nullptr, sa, 0, 0, ag_srf_boundary(sa, 1));
    AG_FACE* B = ag_face_new(nullptr, nullptr, nullptr, sb, 0, 0, ag_srf_boundary(sb, 1));
    A->next = A->prev = B;
    B->next = B->prev = A;
    struct Case {
        double uv0[2], uv1[2], P0[3], P1[3];
        int n, result;
        AG_FACE* face;
    } cases[] = {
        {{0.5, 0.2}, {0.5, 0.8}, {0.5, 0.2, 0}, {0.5, 0.8, 0}, 2, 1, A},
        {{0.0, 0.2}, {0.0, 0.8}, {10.0, 0.0, 0}, {10.0, 0.8, 0}, 2, -1, B},
        {{0.0, 0.2}, {0.0, 0.8}, {10.0, 0.0, 0}, {10.0, 0.8, 0}, 1, 1, A},
    };
    for (const Case& c : cases) {
        AG_TEDGE* piece = ag_te_new(nullptr, nullptr, nullptr, topo_test::line(c.P0, c.P1, 3, 0, 1), 0, 0, -1, 0,
                                    topo_test::line(c.uv0, c.uv1, 2, 0, 1), 0, nullptr);
        AG_FACE* found = nullptr;
        EXPECT_EQ(ag_tedl_locate_face(A, c.n, piece, &found), c.result) << c.uv0[0] << " n " << c.n;
        EXPECT_EQ(found, c.face);
        ag_free(reinterpret_cast<void**>(&piece));
    }
    A->next = A->prev = nullptr;
    B->next = B->prev = nullptr;
    ag_free(reinterpret_cast<void**>(&A));
    ag_free(reinterpret_cast<void**>(&B));
}

}  // namespace
