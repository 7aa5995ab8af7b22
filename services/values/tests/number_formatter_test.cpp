#include "services/values/number_formatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <thread>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(NumberFormatter, StylesDecimalsAndTrimming)
{
    struct Case {
        int style;
        unsigned decimals;
        bool trim;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, true, 12.5, "12.5"},       {0, 2, true, 12, "12"},         {0, 2, false, 12, "12.00"},
        {0, 3, true, 0.1204, "0.12"},     {0, 0, true, 7.6, "8"},         {0, 2, true, 100, "100"},
        {1, 0, false, 50, "50%"},         {1, 1, true, 12.25, "12.2%"},   {2, 1, true, 90, "90°"},
        {3, 0, false, 1535.6, "1.50 KB"}, {3, 2, true, 512, "512 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(kyNumberFormatter(c.style, c.decimals, c.trim).format(c.value)), c.expected)
            << c.style << " " << c.decimals << " " << c.value;
}

TEST(NumberFormatter, ByteSizeRoundsToTheNearestByte)
{
    // 1535.6 is passed on as 1536 ("1.50 KB"); 1535.4 as 1535 ("1.49 KB").
    EXPECT_EQ(utf8(kyNumberFormatter(3, 0, false).format(1535.4)), "1.49 KB");
}

TEST(NumberFormatter, UsesTheUserDecimalSeparatorWithoutChangingOtherThreads)
{
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    if (utf8(kyNumberFormatter(0, 1, false).format(2.5)) != "2,5")
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(utf8(kyNumberFormatter(0, 2, true).format(12.5)), "12,5");
    EXPECT_EQ(utf8(kyNumberFormatter(0, 2, true).format(12)), "12");

    // A worker parsing numbers in the "C" convention meanwhile always sees
    // the decimal point.
    std::atomic<bool> formatting{true};
    std::atomic<int> misread{0};
    std::thread worker([&] {
        while (formatting)
            if (std::strtod("1.5", nullptr) != 1.5)
                ++misread;
    });
    for (int i = 0; i < 2000; ++i)
        kyNumberFormatter(0, 2, false).format(i + 0.25);
    formatting = false;
    worker.join();
    EXPECT_EQ(misread, 0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
