// Pieces of a surface that carries an exact evaluator: its iso-curves and
// its split halves answer with the exact surface, not with a blend of the
// coarse proxy net.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/sphere_evaluator_patch.h"

namespace {

// Takes iso-curves and split halves from a sphere patch whose control net only approximates the
// sphere, and measures them against exact_sphere. An error near rounding shows that the evaluator
// answered, while one above 1e-4 is what the net gives. The evaluator is a record in the surface's
// attributes, which the pieces carry on; halves of one surface share its master data, so the order
// of freeing matters.
class EvaluatorSurfacePieces : public KernelTest {};

using namespace evaluator_test;

TEST_F(EvaluatorSurfacePieces, IsoCurvesEvaluateTheExactSurface)
{
    AG_SURFACE* srf = evaluator_patch();
    // The first word of entry picks the function to call, and fixed_u says which parameter is held
    // at x while the curve runs along the other.
    struct Case {
        const char* entry;
        bool fixed_u;
        double x;
    } cases[] = {{"crv u", true, 0.5},          {"crv v", false, 0.1},  {"class slot u", true, 1.1},
                 {"class slot v", false, -0.4}, {"power u", true, 0.9}, {"power v", false, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        AG_SPLINE* bs = nullptr;
        AG_CURVE* crv = nullptr;
        std::string entry = c.entry;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (entry.rfind("crv", 0) == 0) {
            crv = c.fixed_u ? ag_srf_iso_crv_u(c.x, srf, nullptr) : ag_srf_iso_crv_v(c.x, srf, nullptr);
            // bs is only borrowed from the curve here; the curve stays its owner.
            bs = crv ? crv->bs0 : nullptr;
        } else if (entry.rfind("class", 0) == 0) {
            // The last argument is 1 for a fixed u, the reverse of ag_srf_iso_bs below, where 0
            // means a fixed u.
            bs = static_cast<AG_SPLINE*>(ag_isocurve(srf, c.x, c.fixed_u ? 1 : 0));
        } else {
            bs = (c.fixed_u ? ag_power_srf_iso_u : ag_power_srf_iso_v)(c.x, srf, nullptr);
            ASSERT_NE(bs, nullptr);
            EXPECT_EQ(bs->ctype, AG_POWER);
        }
        ASSERT_NE(bs, nullptr);
        EXPECT_TRUE(ag_bs_has_evaluator(bs));
        EXPECT_LT(iso_error(bs, c.fixed_u, c.x), 1e-12);
        // The proxy net's own iso-spline is only near the sphere, which is
        // what the entries gave before.
        AG_SPLINE* net = ag_srf_iso_bs(c.fixed_u ? 0 : 1, c.x, srf, nullptr);
        ASSERT_NE(net, nullptr);
        EXPECT_GT(iso_error(net, c.fixed_u, c.x), 1e-4);
        free_object(net);
        // Frees the owner just once: the curve together with its spline, or the spline when there
        // is no curve. The cast gives both branches of the conditional a common pointer type.
        free_object(crv ? static_cast<void*>(crv) : bs);
    }
    free_object(srf);
}

TEST_F(EvaluatorSurfacePieces, IsoCurveRefusalsAndItsUnitParameter)
{
    AG_SURFACE* srf = evaluator_patch();
    // With the patch's own parameters a value 1e-3 past the end is refused, not moved to the end
    // as it is for unit parameters below.
    EXPECT_EQ(ag_srf_iso_crv_u(kU1 + 1e-3, srf, nullptr), nullptr) << "off the domain";
    EXPECT_EQ(ag_srf_iso_bs_exact(1, kV0 - 1e-3, srf, nullptr), nullptr) << "off the domain";
    // A patch of unit parameters maps x onto the domain, and stays in it.
    srf->stype = AG_POWER01;
    const double inside[] = {0.25, 1.7};
    // 0.25 lands a quarter of the way along the u domain, and 1.7, being past 1, is held at kU1.
    const double mapped[] = {kU0 + 0.25 * (kU1 - kU0), kU1};
    for (int i = 0; i < 2; ++i) {
        AG_SPLINE* bs = ag_power_srf_iso_u(inside[i], srf, nullptr);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->ctype, AG_POWER01);
        EXPECT_LT(iso_error(bs, true, mapped[i]), 1e-12);
        free_object(bs);
    }
    srf->stype = 0;
    // Without an evaluator there is no exact iso-curve.
    const double ku[] = {0, 1}, pts[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    int err = 0;
    AG_SURFACE* plain = ag_srf_build(1, 1, ku, 1, 1, ku, 0, 0, pts, 3, 0, &err);
    EXPECT_EQ(ag_srf_evaluator_isocurve(plain, nullptr, 0, 0.5), nullptr);
    // Unlike ag_srf_evaluator_isocurve, this entry still returns a curve for a plain surface: the
    // net's own iso-spline, with no evaluator on it.
    AG_SPLINE* net = ag_srf_iso_bs_exact(0, 0.5, plain, nullptr);
    ASSERT_NE(net, nullptr);
    EXPECT_FALSE(ag_bs_has_evaluator(net));
    free_object(net);
    free_object(plain);
    free_object(srf);
}

TEST_F(EvaluatorSurfacePieces, SplitHalvesKeepTheEvaluatorAndTheirNetsAreExact)
{
    for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(dir ? "v" : "u");
        // The count of released evaluator data is shared by both passes, so each one starts it
        // from zero.
        released = 0;
        AG_SURFACE* srf = evaluator_patch();
        AG_SURFACE* before = static_cast<AG_SURFACE*>(ag_srf_copy(srf));
        double x = dir ? 0.2 : 0.9;
        ASSERT_EQ((dir ? ag_srf_bezier_split_v : ag_srf_bezier_split_u)(srf, x, before), 0);
        ASSERT_TRUE(ag_srf_has_tag38(srf));
        ASSERT_TRUE(ag_srf_has_tag38(before));
        // The halves point to one master record instead of each having its own.
        EXPECT_EQ(ag_srf_evaluator_of(before)->master, ag_srf_evaluator_of(srf)->master);
        double u[2], v[2];
        ag_srf_domain(before, u, v);
        // before receives the part below x and srf keeps the part above it.
        EXPECT_DOUBLE_EQ(dir ? v[1] : u[1], x);
        ag_srf_domain(srf, u, v);
        EXPECT_DOUBLE_EQ(dir ? v[0] : u[0], x);
        // Every proxy point is the exact point at its node, in both halves.
        for (AG_SURFACE* half : {srf, before})
            for (AG_SNODE* col = half->node0; col; col = col->unext)
                for (AG_SNODE* nd = col; nd; nd = nd->vnext) {
                    // A node can carry knots without a control point, and then there is nothing to
                    // compare.
                    if (!nd->Pw)
                        continue;
                    double E[3];
                    // exact_sphere writes through an array of pointers; with both derivative
                    // orders 0 one entry, the position, is enough.
                    double* want[1] = {E};
                    exact_sphere(*nd->u, *nd->v, 0, 0, nullptr, want);
                    EXPECT_LT(gap(nd->Pw, E), 1e-14);
                }
        // And the half that was made new evaluates the sphere.
        double P[3], E[3];
        double* want[1] = {E};
        // Both points lie in the lower half: v = 0.0 is below the split at 0.2, and u = 0.5 is
        // below the one at 0.9.
        double pu = dir ? 0.8 : 0.5, pv = dir ? 0.0 : 0.3;
        ASSERT_GE(ag_srf_eval_pt(pu, pv, before, P), 0);
        exact_sphere(pu, pv, 0, 0, nullptr, want);
        EXPECT_LT(gap(P, E), 1e-14);
        // before goes first because the data it shares is released along with srf: the count stays
        // 0 here and becomes 1 only when srf is freed.
        free_object(before);
        EXPECT_EQ(released, 0) << "the copy never releases the caller's data";
        free_object(srf);
        EXPECT_EQ(released, 1);
    }
}

TEST_F(EvaluatorSurfacePieces, SplitRefusalsLeaveTheEvaluatorInPlace)
{
    AG_SURFACE* srf = evaluator_patch();
    AG_SURFACE* other = static_cast<AG_SURFACE*>(ag_srf_copy(srf));
    EXPECT_EQ(ag_srf_bezier_split_u(srf, kU1 + 0.5, other), -1) << "outside the domain";
    EXPECT_EQ(ag_srf_bezier_split_v(srf, 0.1, srf), -1) << "into itself";
    EXPECT_TRUE(ag_srf_has_tag38(srf));
    double P[3], E[3];
    double* want[1] = {E};
    // Evaluating after both refusals shows that the record still works, not merely that its tag is
    // present.
    ASSERT_GE(ag_srf_eval_pt(0.7, 0.1, srf, P), 0);
    exact_sphere(0.7, 0.1, 0, 0, nullptr, want);
    EXPECT_LT(gap(P, E), 1e-14);
    free_object(other);
    // A plain surface is none of its business.
    const double ku[] = {0, 1}, pts[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    int err = 0;
    AG_SURFACE* plain = ag_srf_build(1, 1, ku, 1, 1, ku, 0, 0, pts, 3, 0, &err);
    // The result 1 differs from both the 0 of a finished split and the -1 of a refusal: the
    // surface has no evaluator to split.
    EXPECT_EQ(ag_srf_evaluator_split(plain, 0, 0.5, srf), 1);
    free_object(plain);
    free_object(srf);
}

TEST_F(EvaluatorSurfacePieces, ARecordThatCannotEvaluateLeavesTheNet)
{
    AG_SURFACE* srf = evaluator_patch();
    // The same net with a record whose entries are all empty.
    AG_SURFACE* net = static_cast<AG_SURFACE*>(ag_srf_copy(srf));
    // The copy's own evaluator has to go first, so that the empty record is the only one attached.
    ag_attr_clear(&net->attr);
    ASSERT_EQ(
        ag_srf_evaluator_attach(net, ag_srf_evaluator_new(net, 0.0, 0, nullptr, nullptr, nullptr, nullptr, nullptr)),
        0);
    // The tag alone is not enough for an exact curve: with no entries to call, the result is the
    // net's iso-spline, equal to it point by point.
    AG_SPLINE* iso = static_cast<AG_SPLINE*>(ag_isocurve(net, 0.5, 1));
    AG_SPLINE* plain = ag_srf_iso_bs(0, 0.5, net, nullptr);
    ASSERT_NE(iso, nullptr);
    EXPECT_FALSE(ag_bs_has_evaluator(iso));
    for (AG_CNODE *a = iso->node0, *b = plain->node0; a && b; a = a->next, b = b->next)
        EXPECT_EQ(gap(a->Pw, b->Pw), 0.0);
    AG_SURFACE* before = static_cast<AG_SURFACE*>(ag_srf_copy(net));
    // The split succeeds on the net alone, and the empty record is still passed on to the new
    // half.
    EXPECT_EQ(ag_srf_bezier_split_u(net, 0.8, before), 0);
    EXPECT_TRUE(ag_srf_has_tag38(before));
    free_object(iso);
    free_object(plain);
    free_object(before);
    free_object(net);
    free_object(srf);
}

}  // namespace
