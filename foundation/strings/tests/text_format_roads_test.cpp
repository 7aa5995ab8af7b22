/*
 * Runs the same printf-style call through formatShort and formatByDirectives and requires equal
 * text wherever formatShort accepts it. bothRoads makes both calls over one argument list and
 * hands the two results to the tests in a Roads. The tests fix which directives and lengths the
 * short road takes and which it must decline, then sweep integers and doubles over flags, widths
 * and precisions. The floating-point sweep is repeated in a comma locale and in another rounding
 * mode, because both can change the printed text.
 */
#include "foundation/strings/text_format_roads.h"
#include "locale_guard.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace kyString;

namespace {

// cOutput stays empty when shortRoad is false, so the two texts can be compared only when the flag
// is true.
struct Roads {
    bool shortRoad = false;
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
    // formatShort has to leave args at the first argument, because the directive road reads the
    // same list next; where va_list is an array type, a callee's reads would advance the caller's
    // list.
    const int n = formatShort(buffer, sizeof buffer, fmt, args);
    // Zero is a success: "%.0d" with the value 0 prints nothing and still counts as the short
    // road.
    r.shortRoad = n >= 0;
    // The length comes from n rather than from a terminator, so "a%cb" with 0 keeps its three
    // bytes and the NUL is compared too.
    if (r.shortRoad)
        r.cOutput.assign(buffer, static_cast<size_t>(n));
    r.directivesOk = formatByDirectives(r.directivesOutput, fmt, args);
    va_end(args);
    return r;
}

}  // namespace

TEST(TextFormatRoads, ShortOutputsOfTheCommonDirectivesAgree)
{
    int target = 0;
    const std::string longest(255, 'w');
    // The lambdas delay the calls until the loop, which can then name the failing case; they hold
    // target and longest by reference, so both must outlive the vector.
    const std::vector<std::function<Roads()>> cases = {
        [] { return bothRoads("%s: %d items, %.3f ms, id %08x", "layer", 42, 3.25, 0xBEEFu); },
        [] { return bothRoads("%+d|% d|%-6d|%06d|%.3d|%#o|%#x|%#X|%i", 5, 5, -5, -5, 7, 8u, 255u, 255u, -9); },
        [] {
            // The short lengths narrow the promoted int: 300 prints as 44 and 70000 as 4464.
            return bothRoads("%hhd|%hd|%ld|%lld|%jd|%zd|%td", 300, 70000, -1L, 1LL << 40, intmax_t(-3), ssize_t(9),
                             ptrdiff_t(-2));
        },
        [] {
            return bothRoads("%hhu|%hx|%lu|%llX|%ju|%zu|%to", 511u, 70000u, ~0UL, ~0ULL, uintmax_t(3), size_t(9),
                             ptrdiff_t(8));
        },
        [] {
            // %Lf takes a long double in the middle of the list; a road that fetched a double
            // there would misread the arguments after it.
            return bothRoads("%e|%E|%g|%G|%a|%A|%10.2f|%-10.2e|%Lf|%lf|%.0f|%#.0f|%5.f", 1e-5, 2.5e10, 0.0001, 1e20,
                             1.0, -0.5, 3.14159, 2.0, 1.5L, 0.25, 2.5, 3.0, 7.7);
        },
        [&target] { return bothRoads("%p|%p", static_cast<void*>(&target), static_cast<void*>(nullptr)); },
        [] {
            return bothRoads("%s|%-5s|%5s|%c|%-3c|%3c", static_cast<const char*>(nullptr), "ab", "cd", 'x', 'y', 'z');
        },
        [] { return bothRoads("a%cb|%3c", 0, 0); },
        [] { return bothRoads("100%% plain, %'d", 1234567); },
        [] { return bothRoads("%254d", 1); },
        [&longest] { return bothRoads("%s", longest.substr(0, 254).c_str()); },
        [] { return bothRoads("no directives at all"); },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Roads r = cases[i]();
        EXPECT_TRUE(r.shortRoad) << "case " << i;
        EXPECT_TRUE(r.directivesOk) << "case " << i;
        EXPECT_EQ(r.cOutput, r.directivesOutput) << "case " << i;
    }
}

TEST(TextFormatRoads, OtherDirectivesAndLongOutputsStayOnTheDirectiveRoad)
{
    // One character more than a 256-byte buffer holds beside its terminator.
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
    // The directive road's verdict is left out because it refuses some of these too, such as "%n"
    // and "abc%".
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(cases[i]().shortRoad) << "case " << i;
}

TEST(TextFormatRoads, IntegersAgreeOverFlagsWidthsAndPrecisions)
{
    const char* const signedForms[] = {"%d",    "%5d",     "%-5d",  "%05d",   "%+d",    "% d",   "%.3d",  "%.0d",
                                       "%8.3d", "%-+8.3d", "%0+8d", "%# 08d", "%08.3d", "%- 6i", "%+.0d", "%'d"};
    // INT32_MIN has no positive counterpart in an int, so a road that negated it to get its digits
    // would go wrong here.
    const int signedValues[] = {0, 1, -1, 42, -42, 100000, INT32_MIN, INT32_MAX};
    for (const char* form : signedForms) {
        for (int value : signedValues) {
            const Roads r = bothRoads(form, value);
            EXPECT_TRUE(r.shortRoad) << form << " " << value;
            EXPECT_EQ(r.cOutput, r.directivesOutput) << form << " " << value;
        }
    }
    // Zero separates the forms: "%#.0o" prints "0" for it while "%#.0x" prints nothing.
    const char* const unsignedForms[] = {"%u",     "%o",     "%#o",    "%x",   "%#x", "%#X", "%#.0o", "%#.0x",
                                         "%#8.3o", "%-#10x", "%#010x", "%.0u", "%+u", "% x", "%#5o",  "%08.2X"};
    const unsigned unsignedValues[] = {0u, 1u, 7u, 8u, 255u, 0xBEEFu, UINT32_MAX};
    for (const char* form : unsignedForms) {
        for (unsigned value : unsignedValues) {
            const Roads r = bothRoads(form, value);
            EXPECT_TRUE(r.shortRoad) << form << " " << value;
            EXPECT_EQ(r.cOutput, r.directivesOutput) << form << " " << value;
        }
    }
    const std::vector<std::function<Roads()>> lengths = {
        [] { return bothRoads("%lld|%lli|%#llx|%llo", INT64_MIN, INT64_MAX, UINT64_MAX, 1ULL << 63); },
        [] { return bothRoads("%hhd|%hhd|%hhu|%hd|%hu|%#hhx", 200, -129, 300u, 40000, 70000u, 0x1FFu); },
        [] {
            return bothRoads("%zd|%zu|%td|%tu|%jd|%ju", ssize_t(-5), size_t(-1), ptrdiff_t(-7), ptrdiff_t(-7),
                             INTMAX_MIN, UINTMAX_MAX);
        },
        [] { return bothRoads("%'lld|%'zu|%'.3i", 1234567890123LL, size_t(99999), 12); },
    };
    for (size_t i = 0; i < lengths.size(); ++i) {
        const Roads r = lengths[i]();
        EXPECT_TRUE(r.shortRoad) << "case " << i;
        EXPECT_EQ(r.cOutput, r.directivesOutput) << "case " << i;
    }
}

namespace {

// Floating-point forms over values that round at ties, lose or keep the sign
// of zero, need hundreds of digits, or are not finite.
void expectFloatsAgree()
{
    const char* const forms[] = {"%f",      "%.0f", "%.2f", "%#.0f", "%+.3f", "% f",   "%010.3f", "%-10.1f",
                                 "%+08.0f", "%F",   "%e",   "%.0e",  "%E",    "%+.3e", "%012.2e", "%-12.4E",
                                 "%#.0e",   "%g",   "%.3g", "%#g",   "%a",    "%lf",   "%.200f",  "%'.2f"};
    // 2.5 is a tie for "%.0f", -0.0005 keeps its sign as "-0.00" in "%.2f", and 1e300 needs 301
    // digits before the point in "%f", too long for the buffer.
    const double values[] = {0.0,   -0.0,   0.125,  0.5,     2.5,  -1.5,     3.25,      1e-5,        123456.789,
                             1e300, 1e-300, 5e-324, -0.0005, 1e22, HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (const char* form : forms) {
        for (double value : values) {
            const Roads r = bothRoads(form, value);
            // Every form is a common one: only outputs too long for the
            // buffer stay on the directive road.
            EXPECT_EQ(r.shortRoad, r.directivesOutput.size() <= 255) << form << " " << value;
            if (r.shortRoad) {
                EXPECT_EQ(r.cOutput, r.directivesOutput) << form << " " << value;
            }
        }
    }
}

}  // namespace

TEST(TextFormatRoads, FloatingPointNumbersAgree) { expectFloatsAgree(); }

// The decimal point is a comma here, so a road that wrote '.' by itself would differ.
TEST(TextFormatRoads, FloatingPointNumbersAgreeInACommaLocale)
{
    LocaleGuard locale("de_DE.UTF-8");
    if (!locale.ok())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    expectFloatsAgree();
}

TEST(TextFormatRoads, FloatingPointNumbersAgreeInAnotherRoundingMode)
{
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    expectFloatsAgree();
    // The rounding mode belongs to the thread and would carry over into later tests; EXPECT
    // failures do not return, so this line is still reached.
    std::fesetround(FE_TONEAREST);
}
