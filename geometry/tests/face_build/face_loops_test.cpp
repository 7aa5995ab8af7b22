// Face loops from curves on the surface: outer and inner loops with their
// orientation checked (refusals leave the face as it was), loops from 3D
// curves with their ends joined, faces from (u, v) trimming curves, and the
// surface clipped and re-parametrised to the loops.
#include <cmath>
#include <vector>

#include "geometry/ag_face_loops.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, O[3] = {0, 0, 0};

// The square [a, b]^2 as a closed polyline of four segments in dim 2 or 3
// (z = 0), counter-clockwise unless cw.
AG_CURVE* square(double a, double b, int dim, bool cw)
{
    double c[5][3] = {{a, a, 0}, {b, a, 0}, {b, b, 0}, {a, b, 0}, {a, a, 0}};
    AG_CURVE* crv = ag_crv_new(dim);
    for (int i = 0; i < 4; ++i) {
        int k = cw ? 4 - i : i, l = cw ? 3 - i : i + 1;
        ag_crv_append_bs(crv, ag_bs_line_params(i, i + 1, c[k], c[l], dim));
    }
    return crv;
}

AG_FACE* unit_face() { return ag_face_from_srf(topo_test::plane(O, X, Y)); }

int loop_count(AG_FACE* f)
{
    int n = 0;
    AG_BOUNDARY* b = f->ob;
    if (b)
        do {
            ++n;
            b = b->next;
        } while (b != f->ob);
    return n;
}

int te_count(AG_BOUNDARY* b)
{
    int n = 0;
    AG_TEDGE* te = b->te0;
    do {
        ++n;
        te = te->next;
    } while (te != b->te0);
    return n;
}

void domain(AG_SURFACE* srf, double* d)
{
    d[0] = *srf->node0->u;
    d[1] = *srf->noden->u;
    d[2] = *srf->node0->v;
    d[3] = *srf->noden->v;
}

// Every tedge's pedge, taken onto the surface, meets its 3D curve at both
// ends.
double worst_end_gap(AG_FACE* f)
{
    double worst = 0;
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            for (int end = 0; end < 2; ++end) {
                double uv[4] = {0}, S[3], P[4] = {0};
                ag_crv_end_pt(te->pedge, end, uv);
                ag_eval_srf_pt(uv[0], uv[1], f->srf, S);
                ag_crv_end_pt((AG_CURVE*)te->edge, te->revedge ? !end : end, P);
                worst = std::fmax(worst, std::hypot(S[0] - P[0], S[1] - P[1], S[2] - P[2]));
            }
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    return worst;
}

class FaceLoops : public KernelTest {};

TEST_F(FaceLoops, LoopsGoInOnlyWithTheirOrientation)
{
    AG_FACE* face = unit_face();
    AG_BOUNDARY* old = face->ob;
    int status = -7;

    // A loop drawn clockwise is no outer loop; one drawn counter-clockwise
    // no inner loop: both refused with 2 and the face left as it was.
    AG_CURVE* cw = square(0.2, 0.8, 3, true);
    AG_BOUNDARY* loop = ag_bnd_from_crv(cw, face, 0.0, 0.0, &status);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(ag_face_replace_outer(face, loop), 2);
    EXPECT_EQ(face->ob, old);
    EXPECT_EQ(loop_count(face), 1);
    ag_free((void**)&loop);

    AG_CURVE* ccw = square(0.2, 0.8, 3, false);
    EXPECT_EQ(ag_face_replace_outer_crv(ccw, face, 0.0, 0.0, &status), 0);
    EXPECT_EQ(face->ob->btype, 0);
    EXPECT_EQ(te_count(face->ob), 4);
    EXPECT_EQ(face->ob->owner, face);
    EXPECT_EQ(ag_check(face), 0);

    AG_CURVE* hole_ccw = square(0.4, 0.6, 3, false);
    AG_CURVE* hole_cw = square(0.4, 0.6, 3, true);
    EXPECT_EQ(ag_face_add_inner_crv(hole_ccw, face, 0.0, 0.0, &status), 2);
    EXPECT_EQ(loop_count(face), 1);
    EXPECT_EQ(ag_face_add_inner_crv(hole_cw, face, 0.0, 0.0, &status), 0);
    ASSERT_EQ(loop_count(face), 2);
    EXPECT_EQ(face->ob->next->btype, 1);
    EXPECT_EQ(face->ob->prev, face->ob->next);  // at the end of the ring
    EXPECT_EQ(ag_check(face), 0);
    EXPECT_LT(worst_end_gap(face), 1e-9);

    // Null operands change nothing.
    EXPECT_EQ(ag_face_replace_outer(face, nullptr), 0);
    EXPECT_EQ(ag_face_replace_outer(nullptr, nullptr), 0);
    EXPECT_EQ(ag_face_add_inner(nullptr, nullptr), 3);
    EXPECT_EQ(ag_face_add_inner_crv(nullptr, face, 0, 0, &status), 0);

    for (AG_CURVE* c : {cw, ccw, hole_ccw, hole_cw})
        ag_free((void**)&c);
    ag_free((void**)&face);
}

int g_error_code = 0;
void record_error(int code, int, int, int, int* status)
{
    g_error_code = code;
    if (status)
        *status = code;
}

// A loop whose orientation cannot be decided (collapsed to a point) is
// refused as an error, reported through the kernel's error hook, and the
// face keeps its loops.
TEST_F(FaceLoops, AnUndecidedLoopIsRefusedAndReported)
{
    AG_FACE* face = unit_face();
    AG_BOUNDARY* old = face->ob;
    const double P[2] = {0.5, 0.5};
    AG_TEDGE* te =
        ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 0, topo_test::line(P, P, 2, 0, 1), 0, nullptr);
    AG_BOUNDARY* loop = ag_bnd_new(nullptr, nullptr, nullptr, -1, te);
    ag_set_error_fn(record_error);
    for (int inner = 0; inner < 2; ++inner) {
        g_error_code = 0;
        EXPECT_EQ(inner ? ag_face_add_inner(face, loop) : ag_face_replace_outer(face, loop), 1) << inner;
        EXPECT_EQ(g_error_code, 7760) << inner;
        EXPECT_EQ(face->ob, old);
        EXPECT_EQ(loop_count(face), 1);
    }
    ag_set_error_fn(nullptr);
    EXPECT_EQ(ag_check(face), 0);
    ag_free((void**)&loop);
    ag_free((void**)&face);
}

TEST_F(FaceLoops, PairedOuterLoopsAreNotReplaced)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* face = cube->face0;
    AG_BOUNDARY* old = face->ob;
    AG_CURVE* ccw = square(0.2, 0.8, 3, false);
    int status = 0;
    EXPECT_EQ(ag_face_replace_outer_crv(ccw, face, 0.0, 0.0, &status), 1);
    EXPECT_EQ(face->ob, old);
    ag_face_reset_outer(face, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(face->ob, old);
    EXPECT_EQ(ag_check(cube), 0);
    ag_free((void**)&ccw);
    ag_free((void**)&cube);
}

TEST_F(FaceLoops, LoopsFromCurvesJoinTheirEnds)
{
    AG_FACE* face = unit_face();
    int status = 0;
    struct {
        double gap;
        int form, btype;
    } cases[] = {
        {0.0, 1, -2},   // closed
        {1e-4, 1, -2},  // closed with its ends a little apart: joined
        {0.0, 0, -1},   // open
    };
    for (auto& c : cases) {
        AG_CURVE* crv = square(0.2, 0.8, 3, false);
        double P[3] = {0.2 + c.gap, 0.2, 0};
        ag_crv_set_end_pt(crv, 1, 0.0, P);
        crv->form = c.form;
        AG_BOUNDARY* loop = ag_bnd_from_crv(crv, face, 0.0, 1e-7, &status);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->btype, c.btype) << c.gap;
        EXPECT_EQ(loop->next, loop);
        ASSERT_EQ(te_count(loop), 4);
        // Consecutive pedges meet exactly, and so do the two ends of a
        // joined loop.
        AG_TEDGE* te = loop->te0;
        for (int i = 0; i < (c.btype == -2 ? 4 : 3); ++i, te = te->next) {
            double a[4] = {0}, b[4] = {0};
            ag_crv_end_pt(te->pedge, 1, a);
            ag_crv_end_pt(te->next->pedge, 0, b);
            EXPECT_EQ(a[0], b[0]);
            EXPECT_EQ(a[1], b[1]);
        }
        EXPECT_EQ(loop->te0->pe_tol, 1e-7);
        EXPECT_EQ(loop->te0->gcon, -1);
        EXPECT_EQ(loop->te0->twin, nullptr);
        ag_free((void**)&loop);
        ag_free((void**)&crv);
    }

    // Splines that do not join: a ring of one-edge loops, one per spline.
    AG_CURVE* apart = ag_crv_line(O, X, 3);
    const double p[3] = {0.5, 0.5, 0}, q[3] = {0.5, 0.9, 0};
    ag_crv_append_bs(apart, ag_bs_line(p, q, 3));
    AG_BOUNDARY* ring = ag_bnd_from_crv(apart, face, 0.0, 0.0, &status);
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring->next, ring);
    EXPECT_EQ(ring->next->next, ring);
    EXPECT_EQ(ring->btype, -1);
    EXPECT_EQ(te_count(ring), 1);
    ag_ring_free(&ring);
    ag_free((void**)&apart);
    ag_free((void**)&face);
}

TEST_F(FaceLoops, FacesFromTrimmingCurvesTurnWrongLoopsRound)
{
    // The outer curve drawn clockwise and the hole counter-clockwise: both
    // are turned round and the face gets one outer and one inner loop.
    AG_CURVE* crvs[3] = {square(0.1, 0.9, 2, true), nullptr, square(0.3, 0.5, 2, false)};
    int status = -1;
    AG_FACE* face = ag_face_from_crvs(topo_test::plane(O, X, Y), 3, crvs, 0.0, 0.0, 0, &status);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(loop_count(face), 2);
    EXPECT_EQ(face->ob->btype, 0);
    EXPECT_EQ(face->ob->next->btype, 1);
    EXPECT_EQ(ag_bnd_loop_orientation(face->ob), 0);
    EXPECT_EQ(ag_bnd_loop_orientation(face->ob->next), 1);
    EXPECT_EQ(ag_check(face), 0);
    EXPECT_LT(worst_end_gap(face), 1e-9);
    ag_free((void**)&face);

    // Without curves: the face of the whole domain.
    face = ag_face_from_crvs(topo_test::plane(O, X, Y), 0, crvs, 0.0, 0.0, 0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_face_is_natural(face), 1);
    ag_free((void**)&face);
    for (AG_CURVE* c : crvs)
        ag_free((void**)&c);
}

// The plane [0, 10]^2 with knots at every unit in u and v.
AG_SURFACE* gridded_plane()
{
    std::vector<double> knots, pts;
    for (int i = 0; i <= 10; ++i)
        knots.push_back(i);
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i) {
            pts.push_back(i);
            pts.push_back(j);
            pts.push_back(0);
        }
    int err = 0;
    return ag_srf_build(1, 10, knots.data(), 1, 10, knots.data(), 0, 0, pts.data(), 3, 0, &err);
}

TEST_F(FaceLoops, ResetOuterGivesTheDomainBack)
{
    AG_CURVE* crvs[1] = {square(2.0, 8.0, 2, false)};
    int status = -1;
    AG_FACE* face = ag_face_from_crvs(gridded_plane(), 1, crvs, 0.0, 0.0, 0, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ag_face_is_natural(face), 0);
    ag_face_reset_outer(face, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_face_is_natural(face), 1);
    EXPECT_EQ(face->ob->btype, 0);
    EXPECT_EQ(ag_check(face), 0);
    AG_BOUNDARY* ob = face->ob;
    face->ob = nullptr;
    ag_face_reset_outer(face, &status);
    EXPECT_EQ(status, 1);
    face->ob = ob;
    ag_free((void**)&face);
    ag_free((void**)&crvs[0]);
}

TEST_F(FaceLoops, ReplacingAPlaneOuterLoopRestrictsThePlane)
{
    AG_CURVE* crvs[1] = {square(0.2, 0.8, 2, false)};
    int status = -1;
    AG_FACE* face = ag_face_from_crvs(topo_test::plane(O, X, Y), 1, crvs, 0.0, 0.0, 0, &status);
    ASSERT_EQ(status, 0);
    double d[4];
    domain(face->srf, d);
    EXPECT_EQ(d[0], 0.2);
    EXPECT_EQ(d[3], 0.8);
    EXPECT_EQ(ag_check(face), 0);
    ag_free((void**)&face);
    ag_free((void**)&crvs[0]);
}

TEST_F(FaceLoops, ClippingMovesOutToKnotsOrWidens)
{
    AG_SURFACE* srf = gridded_plane();
    EXPECT_EQ(ag_srf_knot_below(srf, 3.5, 0), 3.0);
    EXPECT_EQ(ag_srf_knot_above(srf, 3.5, 1), 4.0);
    EXPECT_EQ(ag_srf_knot_below(srf, 4.0, 0), 4.0);
    EXPECT_EQ(ag_srf_knot_below(srf, -1.0, 0), -1.0);  // below the first knot
    EXPECT_EQ(ag_srf_knot_above(srf, 11.0, 1), 11.0);

    AG_CURVE* crvs[1] = {square(3.5, 6.5, 2, false)};
    int status = -1;
    AG_FACE* face = ag_face_from_crvs(srf, 1, crvs, 0.0, 0.0, 0, &status);
    ASSERT_EQ(status, 0);
    AG_FACE* copy = ag_face_copy(face, 0);
    double d[4];
    ag_face_clip_to_loops(face, 0, 0);
    domain(face->srf, d);
    EXPECT_EQ(d[0], 3.0);
    EXPECT_EQ(d[1], 7.0);
    EXPECT_EQ(d[2], 3.0);
    EXPECT_EQ(d[3], 7.0);
    EXPECT_EQ(ag_check(face), 0);
    ag_face_clip_to_loops(copy, 1, 0);
    domain(copy->srf, d);
    EXPECT_NEAR(d[0], 3.44, 1e-12);
    EXPECT_NEAR(d[1], 6.56, 1e-12);
    EXPECT_EQ(d[2], 3.0);
    EXPECT_EQ(d[3], 7.0);
    ag_free((void**)&copy);
    ag_free((void**)&face);
    ag_free((void**)&crvs[0]);
}

TEST_F(FaceLoops, FittingTheDomainReparametrisesSmallFaces)
{
    // Most of the surface: left as it is.
    AG_CURVE* big[1] = {square(0.5, 9.5, 2, false)};
    int status = -1;
    AG_FACE* face = ag_face_from_crvs(gridded_plane(), 1, big, 0.0, 0.0, 1, &status);
    ASSERT_EQ(status, 0);
    double d[4];
    domain(face->srf, d);
    EXPECT_EQ(d[0], 0.5);  // clipped to the loop, parameters kept
    EXPECT_EQ(d[1], 9.5);
    ag_free((void**)&face);

    // A small face: clipped to the loop and then run by length from 0, the
    // loops following the surface.
    AG_CURVE* small[1] = {square(2.5, 3.5, 2, false)};
    face = ag_face_from_crvs(gridded_plane(), 1, small, 0.0, 0.0, 0, &status);
    ASSERT_EQ(status, 0);
    double P[3], Q[3], uv[4] = {0};
    AG_TEDGE* te = face->ob->te0;
    ag_crv_end_pt(te->pedge, 0, uv);
    ag_eval_srf_pt(uv[0], uv[1], face->srf, P);
    EXPECT_EQ(ag_face_fit_domain(face), 1);
    domain(face->srf, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_NEAR(d[1], 1.0, 1e-9);
    EXPECT_EQ(d[2], 0.0);
    EXPECT_NEAR(d[3], 1.0, 1e-9);
    ag_crv_end_pt(te->pedge, 0, uv);
    ag_eval_srf_pt(uv[0], uv[1], face->srf, Q);
    EXPECT_NEAR(std::hypot(P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]), 0.0, 1e-12);
    EXPECT_LT(worst_end_gap(face), 1e-9);
    EXPECT_EQ(ag_check(face), 0);
    EXPECT_EQ(ag_face_reparam(face, 0.0, 1.0, 0), 1);
    EXPECT_EQ(ag_face_reparam(nullptr, 0.0, 1.0, 0), 0);
    EXPECT_EQ(ag_check(face), 0);
    // A straight pedge whose ends cannot be had cannot be told straight or
    // not: refused, heard once, before anything is changed.
    // (The tedge is made one of the parameter plane alone for it.)
    AG_SPLINE* seg = te->pedge->bs0;
    ASSERT_TRUE(te->pedge->nbs == 1 && seg->degree == 1 && seg->spans == 1 && !seg->rat);
    unreadable_spline::make_unreadable(seg);
    void* edge = te->edge;
    te->edge = nullptr;
    {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_face_reparam(face, 5.0, 6.0, 0), 0);
        EXPECT_EQ(heard_errors::list().size(), 1u);
    }
    te->edge = static_cast<decltype(te->edge)>(edge);
    domain(face->srf, d);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_NEAR(d[1], 1.0, 1e-9);
    ag_free((void**)&face);
    ag_free((void**)&big[0]);
    ag_free((void**)&small[0]);
}

}  // namespace
