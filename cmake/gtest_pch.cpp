// The translation unit that owns the tests' shared precompiled header.
#include <gtest/gtest.h>
