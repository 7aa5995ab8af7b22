// The (u, v) of a point on a surface and the unit (u, v) direction of a
// 3D tangent there, as a tracer's chain point carries them.
#pragma once

#include <gtest/gtest.h>

#include "geometry/ag_surface_closest.h"

inline void invert_on_surface(AG_SURFACE* srf, const double* P, const double* T, double* uv, double* d)
{
    int status = 0;
    ASSERT_TRUE(ag_srf_closest_param(srf, P, uv, &status));
    double S[3], Su[3], Sv[3], a, b;
    ag_srf_eval_d1(uv[0], uv[1], srf, S, Su, Sv);
    ag_v_decompose2(T, Sv, Su, &a, &b);
    d[0] = a;
    d[1] = b;
    ag_v_unit(d, 2);
}
