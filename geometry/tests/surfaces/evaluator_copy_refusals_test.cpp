// Copies and quarters of a surface carried by an exact evaluator, each
// request refused in turn: what comes out keeps the evaluator and bounds
// the exact surface, or is not had at all.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surfaces/sphere_evaluator_patch.h"

namespace {

// Copies and splits a surface that carries an evaluator, each inside expect_error_or_whole, which
// takes four lambdas: make the patch, do the work, free the patch, and accept error code 1. The
// work lambda signals failure through *err and otherwise returns its outcome as plain doubles, so
// a result can be compared number by number. The patch pointer is captured by reference, so the
// maker, the work and the release share one surface per run.
class EvaluatorCopyRefusals : public KernelTest {};

// Appends nine numbers in a fixed order: origin, normal, then lu, lv and half. The slab is
// dereferenced unchecked, so the caller must pass a node that has its bound.
void add_slab(const AG_SLAB* s, std::vector<double>* out)
{
    out->insert(out->end(), s->org, s->org + 3);
    out->insert(out->end(), s->nrm, s->nrm + 3);
    out->insert(out->end(), {s->lu, s->lv, s->half});
}

TEST_F(EvaluatorCopyRefusals, ACopyKeepsTheEvaluatorOrIsNotMade)
{
    AG_SURFACE* srf = nullptr;
    kernel_test::expect_error_or_whole([&] { srf = evaluator_test::evaluator_patch(); },
                                       [&](int* err) {
                                           AG_SURFACE* copy = ag_srf_copy_data(srf, nullptr);
                                           if (!copy) {
                                               *err = 1;
                                               return std::vector<double>{};
                                           }
                                           // A copy that lost its evaluator is not an error here:
                                           // it yields {0} instead of {1}, so the loss shows up in
                                           // the compared result.
                                           std::vector<double> got{double(ag_srf_evaluator_of(copy) != nullptr)};
                                           evaluator_test::free_object(copy);
                                           return got;
                                       },
                                       [&] { evaluator_test::free_object(srf); }, [](int e) { return e == 1; });
}

// The quarters bound the exact sphere through their own evaluators, every
// one with its slab; a split that cannot be had whole leaves none.
TEST_F(EvaluatorCopyRefusals, QuartersBoundTheExactSurfaceOrAreNotMade)
{
    AG_SURFACE* srf = nullptr;
    kernel_test::expect_error_or_whole([&] { srf = evaluator_test::evaluator_patch(); },
                                       [&](int* err) {
                                           std::vector<double> got;
                                           AG_SRF_SEG* root = ag_srf_seg_new(srf);
                                           // The split's outcome is read from root->child[0], not
                                           // from a return value.
                                           if (root)
                                               ag_srf_seg_split(root, srf);
                                           // A null first child means no split, and then the other
                                           // three must be null as well; the root test in the loop
                                           // covers a root that was never made.
                                           if (!root || !root->child[0]) {
                                               for (int k = 1; root && k < 4; ++k)
                                                   EXPECT_EQ(root->child[k], nullptr);
                                               *err = 1;
                                           } else {
                                               // Root first, then the four quarters: 5 slabs of 9
                                               // numbers, 45 in all.
                                               add_slab(root->bound, &got);
                                               for (AG_SRF_SEG* q : root->child)
                                                   add_slab(q->bound, &got);
                                           }
                                           // Runs on both outcomes, with root possibly null, and
                                           // before the patch itself is released.
                                           ag_srf_seg_free(&root);
                                           return got;
                                       },
                                       [&] { evaluator_test::free_object(srf); }, [](int e) { return e == 1; });
}

}  // namespace
