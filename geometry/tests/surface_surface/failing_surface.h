// A surface that stops answering: its attached evaluator gives a plain
// copy's partials for a number of calls, then fails every one, so a
// caller that reads on past a failed evaluation is caught.
#pragma once

#include <gtest/gtest.h>

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_evaluator.h"

namespace failing_surface {

struct Budget {
    AG_SURFACE* plain = nullptr;
    long left = -1;  // calls still answered; negative: all of them
    long made = 0;   // calls made
};

inline int answer(double u, double v, int du, int dv, AG_SURFACE* srf, double** out)
{
    Budget* b = static_cast<Budget*>(ag_srf_evaluator_of(srf)->user);
    ++b->made;
    if (b->left == 0)
        return 1;
    if (b->left > 0)
        --b->left;
    return ag_srf_eval_list(u, v, du, dv, b->plain, out) < 0 ? 1 : 0;
}

// srf answered through the budget from now (b->plain its copy, for the
// caller to free); its box is made first, while every call is answered.
inline void attach(AG_SURFACE* srf, Budget* b)
{
    b->plain = static_cast<AG_SURFACE*>(ag_srf_copy(srf));
    ASSERT_NE(b->plain, nullptr);
    b->left = -1;
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, b, answer, nullptr, nullptr);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    ASSERT_NE(ag_srf_box_calc(srf), nullptr);
}

}  // namespace failing_surface
