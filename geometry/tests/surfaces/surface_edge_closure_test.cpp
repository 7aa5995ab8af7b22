// Edge tests on control points (coincident neighbours, collapsed ends),
// single Bezier patches, and closure of a surface in each direction.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::rational_sphere;

class SurfaceEdgeClosureTest : public KernelTest {};

namespace {

// A uniform cubic in u whose last three control-point columns repeat the
// first three, so the surface wraps around periodically; open in v.
AG_SURFACE* periodic_in_u(int nu)
{
    const int mu = 3, mv = 1, nv = 1;
    std::vector<double> ku, kv{0, 1};
    for (int i = 0; i < nu + 2 * mu - 1; ++i)
        ku.push_back(i - (mu - 1));
    std::vector<double> pts;
    for (int j = 0; j < nv + mv; ++j)
        for (int i = 0; i < nu + mu; ++i) {
            int k = i % nu;
            pts.push_back(std::cos(k * 0.7));
            pts.push_back(std::sin(k * 0.7));
            pts.push_back(j);
        }
    int err = 0;
    AG_SURFACE* s = ag_srf_build(mu, nu, ku.data(), mv, nv, kv.data(), 0, 0, pts.data(), 3, 0, &err);
    if (s)
        s->formu = 2;
    return s;
}

// The control point of column i on the bottom row.
AG_SNODE* bottom(AG_SURFACE* s, int i)
{
    AG_SNODE* nd = s->node0;
    while (i-- > 0)
        nd = nd->unext;
    return nd;
}

}  // namespace

TEST_F(SurfaceEdgeClosureTest, CoincidentEdgePointsAndCollapsedEnds)
{
    AG_SURFACE* s = grid_surface(3, 2, 3, 1);
    for (int edge = 0; edge < 4; ++edge) {
        EXPECT_EQ(ag_srf_edge_cvs_coincide(s, edge), 0) << edge;
        EXPECT_EQ(ag_srf_edge_end_degenerate(s, edge), 0) << edge;
    }
    EXPECT_EQ(ag_srf_edge_cvs_coincide(s, 4), 0);
    EXPECT_EQ(ag_srf_edge_cvs_coincide(nullptr, 0), 0);

    // The second point of the bottom edge onto the first: coincident, and
    // the clamped edge's start collapses; a looser tolerance sees the gap of
    // the untouched edges as coincident too.
    ag_v_copy(bottom(s, 0)->Pw, bottom(s, 1)->Pw, 3);
    EXPECT_EQ(ag_srf_edge_cvs_coincide(s, 0), 1);
    EXPECT_EQ(ag_srf_edge_end_degenerate(s, 0), 1);
    EXPECT_EQ(ag_srf_edge_has_coincident_cvs(s, 2, 0.5), 0);
    EXPECT_EQ(ag_srf_edge_has_coincident_cvs(s, 2, 1.5), 1);
    EXPECT_EQ(ag_check(s), 50);  // a non-singular edge with coincident points
    ag_free(&s);

    // A declared pole edge is never reported as coincident, but its ends are
    // collapsed by declaration.
    const double C[3] = {0, 0, 0};
    AG_SURFACE* sph = rational_sphere(C, 1.0);
    ASSERT_EQ(sph->polev, 3);
    EXPECT_EQ(ag_srf_edge_has_coincident_cvs(sph, 0, 1e-9), 0);
    EXPECT_EQ(ag_srf_edge_end_degenerate(sph, 0), 1);
    EXPECT_EQ(ag_srf_edge_end_degenerate(sph, 3), 0);
    ag_free(&sph);
}

TEST_F(SurfaceEdgeClosureTest, BezierPatchesByShapeAndType)
{
    struct Case {
        int nu, stype, expected;
    } cases[] = {{1, 0, 1}, {1, AG_POWER, 0}, {1, AG_POWER01, 0}, {1, AG_BEZIER01, 1}, {2, 0, 0}, {2, AG_BEZIER01, 0}};
    for (const Case& c : cases) {
        AG_SURFACE* s = grid_surface(3, c.nu, 3, 1);
        s->stype = c.stype;
        EXPECT_EQ(ag_srf_is_bezier_patch(s), c.expected) << c.nu << " " << c.stype;
        s->stype = 0;
        ag_free(&s);
    }
    EXPECT_EQ(ag_srf_is_bezier_patch(nullptr), 0);
}

TEST_F(SurfaceEdgeClosureTest, ClosureForms)
{
    // Open grid: neither closed nor periodic.
    AG_SURFACE* open = grid_surface(2, 2, 2, 2);
    int fu = -1, fv = -1;
    EXPECT_EQ(ag_obj_closure_forms(open, 1e-10, 1e-9, &fu, &fv), 0);
    EXPECT_EQ(fu, 0);
    EXPECT_EQ(fv, 0);
    EXPECT_EQ(ag_srf_closed_u(open), 0);
    ag_free(&open);

    // The sphere closes around the axis (clamped, so closed rather than
    // periodic) and runs from pole to pole in v.
    const double C[3] = {1, 2, 3};
    AG_SURFACE* sph = rational_sphere(C, 2.0);
    EXPECT_EQ(ag_obj_closure_forms(sph, 1e-10, 1e-9, &fu, &fv), 1);
    EXPECT_EQ(fu, 1);
    EXPECT_EQ(fv, 0);
    EXPECT_EQ(ag_srf_closed_u(sph), 1);
    EXPECT_EQ(ag_srf_closed_v(sph), 0);
    ag_free(&sph);

    // Wrapping control points and knots make a periodic direction; a knot
    // beyond the end that no longer repeats the start's spacing breaks it,
    // and the ends then only meet, or not, by evaluation.
    AG_SURFACE* per = periodic_in_u(5);
    ASSERT_NE(per, nullptr);
    EXPECT_EQ(ag_obj_closure_forms(per, 1e-10, 1e-9, &fu, &fv), 1);
    EXPECT_EQ(fu, 2);
    EXPECT_EQ(fv, 0);
    EXPECT_EQ(per->formu, 2);             // kept through the evaluations
    EXPECT_EQ(ag_srf_closed_u(per), -1);  // unclamped ends
    AG_SNODE* last = per->noden;
    while (last->unext)
        last = last->unext;
    *last->u += 0.25;
    EXPECT_EQ(ag_obj_closure_forms(per, 1e-10, 1e-9, &fu, &fv), 0);
    EXPECT_EQ(fu, 0);
    ag_free(&per);

    EXPECT_EQ(ag_obj_closure_forms(nullptr, 0, 0, &fu, &fv), 0);
}

// Each request refused in turn while the sphere's forms are found: the
// forms come whole or the answer is -1. Before, a refused array of the
// parameters compared read as "the ends do not meet": an open sphere.
TEST_F(SurfaceEdgeClosureTest, ARefusedRequestGivesTheFormsOrMinusOne)
{
    const double C[3] = {1, 2, 3};
    AG_SURFACE* sph = nullptr;
    kernel_test::expect_error_or_whole([&] { sph = rational_sphere(C, 2.0); },
                                       [&](int* err) {
                                           int fu = -1, fv = -1;
                                           int r = ag_obj_closure_forms(sph, 1e-10, 1e-9, &fu, &fv);
                                           if (r < 0) {
                                               *err = 1;
                                               EXPECT_EQ(fu, 0);
                                               EXPECT_EQ(fv, 0);
                                               return std::vector<double>{};
                                           }
                                           return std::vector<double>{double(r), double(fu), double(fv)};
                                       },
                                       [&] { ag_free(&sph); }, [](int err) { return err == 1; });
}

TEST_F(SurfaceEdgeClosureTest, ACollapsedEdgeIsAPoleInAnyDimensionWithoutMemory)
{
    // A bilinear patch in 9 dimensions whose bottom edge is one point: the
    // poles found do not hang on the memory there is.
    const int dim = 9;
    const double knots[2] = {0, 1};
    std::vector<double> pts(4 * dim, 0.0);
    for (int c = 0; c < dim; ++c) {
        pts[2 * dim + c] = c;
        pts[3 * dim + c] = c + 1.0;
    }
    AG_SURFACE* s = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            int err = 0;
            s = ag_srf_build(1, 1, knots, 1, 1, knots, 0, 0, pts.data(), dim, 0, &err);
            ASSERT_NE(s, nullptr);
            s->poleu = s->polev = 0;
        },
        [&](int*) {
            EXPECT_EQ(ag_srf_set_poles(s), 0);
            EXPECT_EQ(s->polev, 1);
            return std::vector<double>{double(s->poleu), double(s->polev)};
        },
        [&] { ag_free(&s); }, [](int) { return false; });
}
