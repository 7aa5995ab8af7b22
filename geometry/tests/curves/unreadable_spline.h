// A spline made unreadable: every evaluation goes to an attached evaluator
// that fails, so a caller that drops an evaluation's answer goes on with
// values never written.
#pragma once

#include <gtest/gtest.h>

#include "geometry/ag_kernel.h"
#include "geometry/ag_spline.h"

namespace unreadable_spline {

inline int refuse(double, int, void*, double**) { return 1; }

inline int keep_nothing(AG_BS_EVALUATOR*) { return 0; }

inline AG_SPLINE* make_unreadable(AG_SPLINE* bs)
{
    AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(bs, 0.5, 1, nullptr, nullptr, refuse, keep_nothing);
    EXPECT_NE(rec, nullptr);
    ag_attr_set(&bs->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0);
    return bs;
}

}  // namespace unreadable_spline
