#include "foundation/strings/text_format_roads.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace kyString;

namespace {

struct Roads {
    bool byCLibrary = false;
    std::string cOutput;
    bool directivesOk = false;
    std::string directivesOutput;
};

Roads bothRoads(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Roads r;
    char buffer[256];
    const int n = formatShortByCLibrary(buffer, sizeof buffer, fmt, args);
    r.byCLibrary = n >= 0;
    if (r.byCLibrary)
        r.cOutput.assign(buffer, static_cast<size_t>(n));
    r.directivesOk = formatByDirectives(r.directivesOutput, fmt, args);
    va_end(args);
    return r;
}

}  // namespace

TEST(TextFormatRoads, ShortFormatsTheCLibraryReadsAlikeGiveTheSameOutput)
{
    int target = 0;
    const std::string longest(255, 'w');
    const std::vector<std::function<Roads()>> cases = {
        [] { return bothRoads("%s: %d items, %.3f ms, id %08x", "layer", 42, 3.25, 0xBEEFu); },
        [] { return bothRoads("%+d|% d|%-6d|%06d|%.3d|%#o|%#x|%#X|%i", 5, 5, -5, -5, 7, 8u, 255u, 255u, -9); },
        [] {
            return bothRoads("%hhd|%hd|%ld|%lld|%jd|%zd|%td", 300, 70000, -1L, 1LL << 40, intmax_t(-3), ssize_t(9),
                             ptrdiff_t(-2));
        },
        [] {
            return bothRoads("%hhu|%hx|%lu|%llX|%ju|%zu|%to", 511u, 70000u, ~0UL, ~0ULL, uintmax_t(3), size_t(9),
                             ptrdiff_t(8));
        },
        [] {
            return bothRoads("%e|%E|%g|%G|%a|%A|%10.2f|%-10.2e|%Lf|%lf|%.0f|%#.0f|%5.f", 1e-5, 2.5e10, 0.0001, 1e20,
                             1.0, -0.5, 3.14159, 2.0, 1.5L, 0.25, 2.5, 3.0, 7.7);
        },
        [&target] { return bothRoads("%p|%p", static_cast<void*>(&target), static_cast<void*>(nullptr)); },
        [] { return bothRoads("%s|%-5s|%5s|%c|%-3c|%3c", static_cast<const char*>(nullptr), "ab", "cd", 'x', 'y', 'z'); },
        [] { return bothRoads("a%cb|%3c", 0, 0); },
        [] { return bothRoads("100%% plain, %'d", 1234567); },
        [] { return bothRoads("%254d", 1); },
        [&longest] { return bothRoads("%s", longest.substr(0, 254).c_str()); },
        [] { return bothRoads("no directives at all"); },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Roads r = cases[i]();
        EXPECT_TRUE(r.byCLibrary) << "case " << i;
        EXPECT_TRUE(r.directivesOk) << "case " << i;
        EXPECT_EQ(r.cOutput, r.directivesOutput) << "case " << i;
    }
}

TEST(TextFormatRoads, FormatsNeedingTheFormattersOwnRulesOrLongOutputStayOnTheDirectiveRoad)
{
    const std::string tooLong(256, 'w');
    const std::vector<std::function<Roads()>> cases = {
        [] { return bothRoads("%S|%ls", u"w", u"w"); },
        [] { return bothRoads("%C|%lc", u'w', u'w'); },
        [] { return bothRoads("%hs|%hc", "n", 'n'); },
        [] { return bothRoads("%I64d|%I32d|%Id", 1LL, 1, size_t(1)); },
        [] { return bothRoads("%qd|%wc", 1LL, u'w'); },
        [] { return bothRoads("%Ld", 1LL); },
        [] { return bothRoads("%hf", 1.0); },
        [] { return bothRoads("%llf", 1.0); },
        [] { return bothRoads("%lp", static_cast<void*>(nullptr)); },
        [] { return bothRoads("%.3s|%.3s", "abcdef", static_cast<const char*>(nullptr)); },
        [] { return bothRoads("%05s|%+s", "a", "b"); },
        [] { return bothRoads("%.2c", 'c'); },
        [] { return bothRoads("%*d|%.*f", 4, 1, 2, 1.0); },
        [] { return bothRoads("%n", static_cast<int*>(nullptr)); },
        [] { return bothRoads("%y|%5%"); },
        [] { return bothRoads("abc%"); },
        [] { return bothRoads("%256d|%.300f", 1, 1.0); },
        [&tooLong] { return bothRoads("%s", tooLong.c_str()); },
        [] { return bothRoads("%200s%200s", "a", "b"); },
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(cases[i]().byCLibrary) << "case " << i;
}
