#include "services/resources/c_locale_scope.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The process runs with a decimal comma; only the scope's thread sees "C".
TEST(CLocaleScope, SwitchesOnlyTheCallingThreadAndRestores)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated";
    ASSERT_EQ(printed(1.5), "1,5");
    {
        kyCLocaleScope scope(LC_NUMERIC);
        EXPECT_EQ(printed(1.5), "1.5");
        std::string other;
        std::thread worker([&] { other = printed(2.5); });
        worker.join();
        EXPECT_EQ(other, "2,5");
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
        {
            kyCLocaleScope nested(LC_ALL);
            EXPECT_EQ(printed(1.5), "1.5");
        }
        EXPECT_EQ(printed(1.5), "1.5");
    }
    EXPECT_EQ(printed(1.5), "1,5");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CLocaleScope, AnUnknownCategoryChangesNothing)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated";
    {
        kyCLocaleScope scope(-42);
        EXPECT_EQ(printed(1.5), "1,5");
    }
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
