/*
 * Checks that a Spy can be constructed and destroyed without a window.
 */
#include "platform/w32/w32test.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds) { w32test::Spy spy; }
