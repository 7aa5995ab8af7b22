/*
 * Checks how byte counts become short text, by running a table of sizes through the formatter and
 * by probing the exact buffer size at which it stops giving null.
 */
#include "platform/os/byte_size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(ByteSizeText, ThreeFiguresTruncatedInTheSmallestUnitBelowOneThousand)
{
    const std::pair<std::int64_t, const char16_t*> cases[] = {
        {0, u"0 bytes"},           {1023, u"1023 bytes"},
        {1024, u"1.00 KB"},        {1536, u"1.50 KB"},
        {2047, u"1.99 KB"},        {10240, u"10.0 KB"},
        {102400, u"100 KB"},       {999 * 1024 + 1023, u"999 KB"},
        {1000 * 1024, u"0.97 MB"}, {std::int64_t(5) << 30, u"5.00 GB"},
        {INT64_MAX, u"7.99 EB"},
    };
    for (const auto& c : cases) {
        char16_t buffer[64];
        ASSERT_EQ(w32::StrFormatByteSizeW(c.first, buffer, 64), buffer) << c.first;
        EXPECT_EQ(std::u16string(buffer), c.second) << c.first;
    }
}

TEST(ByteSizeText, TooSmallABufferGivesNull)
{
    // "1.50 KB" is seven characters, so with its terminating null it needs eight units: seven are
    // refused and eight just fit.
    char16_t buffer[7];
    EXPECT_EQ(w32::StrFormatByteSizeW(1536, buffer, 7), nullptr);
    char16_t fits[8];
    EXPECT_EQ(w32::StrFormatByteSizeW(1536, fits, 8), fits);
}

}  // namespace
