#include "services/resources/format_conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatConversions, CountsOnlyTheAskedKindAndRefusesEverythingElse)
{
    const struct {
        const char* pattern;
        char kind;
        int expected;
    } cases[] = {
        {"Luminance: %d%%", 'd', 1}, {"Zoom: %d%%  Angle: %d\xC2\xB0", 'd', 2},
        {"Size: %4.1f", 'f', 1},     {"no number", 'd', 0},
        {"100%%", 'd', 0},           {"%s", 'd', -1},
        {"%d %n", 'd', -1},          {"%f", 'd', -1},
        {"ends in %", 'd', -1},      {"%5", 'd', -1},
        {"%-5d", 'd', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatConversions(c.pattern, c.kind), c.expected) << c.pattern;
}

}  // namespace
