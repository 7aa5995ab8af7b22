#pragma once
// Component-wise closeness checks for the kyLinear tests.
#include "foundation/maths/linear_vector.h"

#include <gtest/gtest.h>

inline void expectNear(const kyLinear::Vec3& expected, const kyLinear::Vec3& actual, double tol = 1e-12)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

inline void expectNear(const kyLinear::Point3& expected, const kyLinear::Point3& actual, double tol = 1e-12)
{
    expectNear(kyLinear::Vec3(expected), kyLinear::Vec3(actual), tol);
}
