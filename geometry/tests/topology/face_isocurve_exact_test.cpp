// The iso-curves of a face whose surface carries an exact evaluator are the
// exact surface's, through both ways of cutting the face's iso-curve to its
// loops, and the pieces outlive the whole curve they were cut from.
#include "geometry/ag_topology.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/sphere_evaluator_patch.h"

namespace {

using namespace evaluator_test;

using FaceIsocurveExact = KernelTest;

TEST_F(FaceIsocurveExact, PiecesOfAnEvaluatorFaceAreExact)
{
    AG_SURFACE* srf = evaluator_patch();
    AG_FACE* face = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
    ASSERT_NE(face, nullptr);
    for (bool by_breaks : {false, true})
        for (bool fixed_u : {true, false}) {
            SCOPED_TRACE(testing::Message() << (by_breaks ? "breakpoints " : "crossings ") << (fixed_u ? "u" : "v"));
            double x = fixed_u ? 0.9 : 0.2;
            int status = 0;
            AG_ISOCURVE_CUT in = {x, srf, face->ob, fixed_u ? 0 : 1, &status};
            AG_CURVE* crv = by_breaks ? ag_face_isocurve_cut(&in)
                                      : (fixed_u ? ag_face_isocurve_u : ag_face_isocurve_v)(x, srf, face->ob, &status);
            ASSERT_NE(crv, nullptr) << status;
            ASSERT_EQ(crv->nbs, 1);
            EXPECT_TRUE(ag_bs_has_evaluator(crv->bs0));
            EXPECT_LT(iso_error(crv->bs0, fixed_u, x), 1e-12);
            free_object(crv);
        }
    free_object(face);
}

}  // namespace
