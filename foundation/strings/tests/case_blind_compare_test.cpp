/*
 * Checks that case-blind ordering and equality of UTF-16 texts agree with each other and with the
 * string class. Each table row goes through expectOrder, which compares the pair in both
 * directions as strings and once in place on the raw units. Rows outside ASCII depend on the
 * process locale, so their tests hold a LocaleGuard while they run.
 */
#include "foundation/strings/case_blind_compare.h"
#include "foundation/strings/istring.h"

#include "locale_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kyString::IString;

namespace {

struct Case {
    std::u16string a;
    std::u16string b;
    // Exactly -1, 0 or 1, not just a sign: the checks compare with EXPECT_EQ and negate it for the
    // swapped order.
    int expected;
};

// Passes the size along, so a NUL inside the text counts as a unit.
IString make(const std::u16string& s) { return IString(s.data(), static_cast<unsigned>(s.size())); }

// Checks both orders, through the string class and the in-place form.
void expectOrder(const Case& c)
{
    EXPECT_EQ(make(c.a).compareNoCase(make(c.b)), c.expected);
    EXPECT_EQ(make(c.b).compareNoCase(make(c.a)), -c.expected);
    EXPECT_EQ(kyString::compareTextsNoCase(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.expected);
    EXPECT_EQ(kyString::equalTextsNoCase(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.expected == 0);
}

}  // namespace

TEST(CaseBlindCompare, AsciiFoldsLettersBeforeOrdering)
{
    const std::vector<Case> cases = {
        {u"Hello", u"hELLO", 0},
        {u"abc", u"ABD", -1},
        // Unfolded, 'Z' sorts before 'a' and '[' after 'A'.
        {u"Zeta", u"alpha", 1},
        {u"[", u"A", -1},
        {u"maxCount", u"MAXCOUNT", 0},
        {u"a-1", u"A-2", -1},
        {u"", u"", 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        expectOrder(cases[i]);
    }
}

TEST(CaseBlindCompare, DifferentLengthsOrderByFirstDifferenceThenLength)
{
    // The explicit lengths keep the NUL units. In the last row "a\0" equals "A" over one unit,
    // then wins by being longer, 2 against 1.
    const std::vector<Case> cases = {
        {u"abc", u"ABCD", -1},
        {u"", u"a", -1},
        {u"b", u"ABC", 1},
        {std::u16string(u"a\0B", 3), std::u16string(u"A\0b", 3), 0},
        {std::u16string(u"a\0", 2), u"A", 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        expectOrder(cases[i]);
    }
}

TEST(CaseBlindCompare, NonAsciiFollowsTheLocaleLowering)
{
    LocaleGuard locale("en_US.UTF-8");
    ASSERT_TRUE(locale.ok());
    const std::vector<Case> cases = {
        {u"\u00C9T\u00C9", u"\u00E9t\u00E9", 0},
        {u"\u0394elta", u"\u03B4ELTA", 0},
        {u"\u00C9", u"f", 1},
        // The Kelvin sign lowers to an ASCII k.
        {u"\u212A", u"k", 0},
        {u"\u212A", u"K", 0},
        // Surrogates are never lowered: Deseret capital and small letters differ.
        {u"\U00010400", u"\U00010428", -1},
        {u"\U0001F600", u"\U0001F600", 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        expectOrder(cases[i]);
    }
}

TEST(CaseBlindCompare, LowerUnitMatchesToLower)
{
    LocaleGuard locale("en_US.UTF-8");
    ASSERT_TRUE(locale.ok());
    // Holds the neighbours of the ASCII letter ranges, which must stay as they are, and units
    // whose lowering leaves their block: U+0130 becomes a plain i and U+212A a plain k.
    const std::u16string mixed = u"AZaz@[`{I\u00C0\u00DE\u0130\u0391\u212A\uFF21";
    IString lowered = make(mixed);
    lowered.toLower();
    const std::u16string expected = u"azaz@[`{i\u00E0\u00FEi\u03B1k\uFF41";
    EXPECT_EQ(lowered.text(), expected);
}
