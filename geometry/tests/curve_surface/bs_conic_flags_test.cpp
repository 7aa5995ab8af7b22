// Which closed forms a span may use: the interior search against planes
// always, against quadrics and tori only up to quadratic spans, never with
// an attached evaluator; edges marked as lines or circles for the
// curve/curve closed forms by degree, weights and the surface's kind.
#include <cmath>

#include "geometry/tests/curve_surface/curve_surface_helpers.h"

namespace {

using BsSpecialFlags = KernelTest;

// Evaluator callback in the form ag_bs_evaluator_new takes. The test that attaches it checks only
// the closed-form flag, so no assertion rests on the values written here.
int quarter(double t, int n, void*, double** v)
{
    for (int k = 0; k <= n; ++k)
        if (v[k]) {
            v[k][0] = k ? 0 : t;
            v[k][1] = v[k][2] = 0;
        }
    return 0;
}

int release(AG_BS_EVALUATOR*) { return 0; }

// One non-rational span on [0, 1] with degree + 1 control points on y = 0.1 x^2. Degree 2 gives
// (0, 0), (1, 0.1), (2, 0.4) with knots 0 0 1 1.
AG_SPLINE* span_of_degree(int degree)
{
    spline_test::Points cps;
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i)
        cps.push_back({double(i), 0.1 * i * i, 0.0});
    // The kernel's knot form: degree zeros and degree ones.
    for (int i = 0; i < 2 * degree; ++i)
        knots.push_back(i < degree ? 0.0 : 1.0);
    return spline_test::make(degree, knots, cps);
}

TEST_F(BsSpecialFlags, TheInteriorClosedFormNeedsASpecialSurfaceAndALowDegree)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, top[3] = {0, 0, 1};
    const double rect[4] = {-1, -1, 1, 1};
    int code = 0;
    AG_SURFACE* plane = ag_srf_plane_rect(o, x, y, rect);
    AG_SURFACE* cyl = ag_srf_cylinder(o, top, 1.0, &code);
    AG_SURFACE* sphere = ag_srf_sphere(o, 1.0, &code);
    AG_SURFACE* torus = ag_srf_torus(o, z, 2.0, 0.5, &code);
    AG_SURFACE* general = ag_srf_plane_rect(o, x, y, rect);
    // Still flat, but with its kind cleared: the rows for it expect 0 even at degree 1, so the
    // answer follows stype and not the shape.
    general->stype = 0;
    struct {
        AG_SURFACE* srf;
        int degree;
        int want;
    } cases[] = {
        {plane, 1, 1}, {plane, 3, 1}, {cyl, 2, 1},     {cyl, 3, 0},     {sphere, 1, 1},
        {torus, 2, 1}, {torus, 3, 0}, {general, 1, 0}, {general, 2, 0},
    };
    for (auto& k : cases) {
        ASSERT_NE(k.srf, nullptr);
        AG_SPLINE* bs = span_of_degree(k.degree);
        int err = 0;
        EXPECT_EQ(ag_bs_on_special_flag(bs, k.srf, &err), k.want) << ag_srf_special(k.srf) << " degree " << k.degree;
        // The flag and the error are separate, so a 0 above is a real "no" and not a failed query.
        EXPECT_EQ(err, 0);
        ag_bs_release(&bs);
    }
    // An attached evaluator keeps the span on the general search.
    AG_SPLINE* bs = span_of_degree(1);
    AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(bs, 0.5, 1, nullptr, nullptr, quarter, release);
    ASSERT_NE(rec, nullptr);
    ag_attr_set(&bs->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0);
    int err = 0;
    // The same degree against the same plane gave 1 in the table, so the attached record alone
    // turns the answer to 0.
    EXPECT_EQ(ag_bs_on_special_flag(bs, plane, &err), 0);
    ag_bs_release(&bs);
    for (AG_SURFACE* s : {plane, cyl, sphere, torus, general})
        ag_free((void**)&s);
}

TEST_F(BsSpecialFlags, EdgesAreMarkedAsLinesOrCirclesForTheirSurface)
{
    // Middle weight of a quarter circle: at t = 0.5 the arc below gives x = (0.25 + 0.5 w) / (0.5
    // + 0.5 w) = 0.7071, which is on the unit circle.
    const double w = std::sqrt(0.5);
    struct {
        int degree;
        bool rational;
        int along_u, kind, want;
    } cases[] = {
        {1, false, 0, 0, AG_LINE},
        {1, false, 1, AG_SRF_SPHERE, AG_LINE},
        {2, true, 0, AG_SRF_CYLINDER, AG_CIRCLE},
        {2, true, 1, AG_SRF_TORUS, AG_CIRCLE},
        {2, true, 0, AG_SRF_REV, AG_CIRCLE},
        {2, true, 1, AG_SRF_REV, AG_NOTHING_SPECIAL},
        {3, false, 0, AG_SRF_REV, AG_NOTHING_SPECIAL},
        {2, true, 0, AG_SRF_PLANE, AG_NOTHING_SPECIAL},
        {2, true, 0, 0, AG_NOTHING_SPECIAL},
    };
    for (auto& k : cases) {
        // The rational column is read only above degree 1. The rational rows all share one true
        // quarter arc, so their differing results come from along_u and kind alone.
        AG_SPLINE* bs = k.degree == 1 ? spline_test::make(1, {0, 1}, {{0, 0, 0}, {1, 0, 0}})
                        : k.rational
                            ? spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 0, 1}, {1, 1, 0, w}, {0, 1, 0, 1}}, true)
                            : span_of_degree(k.degree);
        // Gives every row the same starting ctype, whatever the builder left there.
        bs->ctype = AG_BEZIER;
        ag_bs_mark_conic_ctype(bs, k.along_u, k.kind);
        EXPECT_EQ(bs->ctype, k.want) << k.degree << " " << k.along_u << " kind " << k.kind;
        ag_bs_release(&bs);
    }
}

}  // namespace
