// The boundary rows of a patch that carries an exact evaluator (the curves
// the tracer cuts patches along) evaluate the exact surface, written into
// a given spline or made new.
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/sphere_evaluator_patch.h"

namespace {

using namespace evaluator_test;

using BndRowExact = KernelTest;

TEST_F(BndRowExact, RowsOfAnEvaluatorPatchAreTheExactIsoCurves)
{
    AG_SURFACE* srf = evaluator_patch();
    struct Case {
        bool fixed_u;
        int which;
        double x;
    } cases[] = {{true, 0, kU0}, {true, 1, kU1}, {false, 0, kV0}, {false, 1, kV1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fixed_u ? "u" : "v") << " row " << c.which);
        AG_SPLINE* made = (c.fixed_u ? ag_srf_bnd_row_u : ag_srf_bnd_row_v)(c.which, srf, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_LT(iso_error(made, c.fixed_u, c.x), 1e-12);
        // A spline given to fill is refilled and evaluates exactly too.
        AG_SPLINE* given = ag_srf_iso_bs(c.fixed_u ? 0 : 1, c.x, srf, nullptr);
        EXPECT_EQ((c.fixed_u ? ag_srf_bnd_row_u : ag_srf_bnd_row_v)(c.which, srf, given), given);
        EXPECT_LT(iso_error(given, c.fixed_u, c.x), 1e-12);
        free_object(made);
        free_object(given);
    }
    free_object(srf);
}

}  // namespace
