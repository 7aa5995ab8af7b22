// Single-span bicubic patches given by their control nets, shared by the
// surface/surface tracer's and driver's tests: the maker, a bump with
// a flat patch that meet in a closed loop inside both, and a ridge and hump
// whose loop with a flat patch lies beside a branch.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_surface.h"

namespace xss_cases {

// The patch whose control point (i, j) is at(i / 3, j / 3).
template <class F>
AG_SURFACE* bicubic(F at)
{
    std::vector<double> pts;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            std::vector<double> P = at(i / 3.0, j / 3.0);
            pts.insert(pts.end(), P.begin(), P.end());
        }
    int err = 0;
    return ag_srf_build(3, 1, nullptr, 3, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

// A bump over [0, 1]^2, flat on its boundary (z = 0) and rising to
// 0.5625 in the middle, and a flat patch at height z over a wider square:
// at z = 0.3 they meet in one closed loop strictly inside both patches.
inline AG_SURFACE* bump()
{
    return bicubic([](double s, double t) {
        bool inner = s > 0.1 && s < 0.9 && t > 0.1 && t < 0.9;
        return std::vector<double>{s, t, inner ? 1.0 : 0.0};
    });
}

inline AG_SURFACE* flat_at(double z)
{
    return bicubic([z](double s, double t) { return std::vector<double>{1.4 * s - 0.2, 1.4 * t - 0.2, z}; });
}

// A ridge along t = 1 and a hump near t = 0.27 with a trough between
// (the hump's control rows 0, 1.2, -0.6 along t, times 0, 1, 1, 0 along
// s; the last row at 0.6): a flat patch at z = 0.3 crosses the ridge from
// the edge s = 0 to s = 1 and meets the hump in a closed loop beside that
// branch, inside the same patch pair and off the patch's middle.
inline AG_SURFACE* ridge_and_hump()
{
    return bicubic([](double s, double t) {
        static const double row[3] = {0.0, 1.2, -0.6};
        int i = (int)std::lround(3 * s), j = (int)std::lround(3 * t);
        return std::vector<double>{s, t, j == 3 ? 0.6 : (i == 1 || i == 2 ? row[j] : 0.0)};
    });
}

}  // namespace xss_cases
