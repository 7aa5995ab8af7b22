/*
 * Exercises the wide and narrow string classes through construction, search, editing, comparison
 * and conversion between encodings. Much of it concerns the narrow copy that asChar and asUTF8
 * hand out: it stays valid while its string is unchanged, and after an edit the next call must
 * show the new text. Tests of that refresh therefore ask for the copy once before the edit and
 * again after it. Tests that convert non-ASCII text through the locale hold a LocaleGuard for
 * their whole body.
 */
#include "foundation/strings/istring.h"
#include "foundation/strings/cstring.h"

#include "locale_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using kyString::CString;
using kyString::IString;

namespace {

std::u16string text(const IString& s) { return s.text(); }

}  // namespace

TEST(StringConstruction, NullTextsGiveEmptyStrings)
{
    EXPECT_TRUE(IString(static_cast<const char16_t*>(nullptr)).isEmpty());
    // A count of 5 with a null text must not lead to a read; the result is simply empty.
    EXPECT_TRUE(IString(static_cast<const char16_t*>(nullptr), 5).isEmpty());
    // Starts false, so the true expected below can only come from the constructor: nothing to
    // convert counts as exact.
    bool exact = false;
    IString fromNarrow(static_cast<const char*>(nullptr), kyString::UTF8Encoding, &exact);
    EXPECT_TRUE(fromNarrow.isEmpty());
    EXPECT_TRUE(exact);
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(StringConstruction, CopyStopsAtFirstNulWhileAssignmentKeepsAll)
{
    // The count carries the NUL at index 2 into the string. Copy construction then gives only
    // "ab", while assignment keeps all five units, so index 3 still holds c. Swapping one form for
    // the other changes the result for such texts.
    IString withNul(u"ab\0cd", 5);
    ASSERT_EQ(withNul.length(), 5u);

    IString copy(withNul);
    EXPECT_EQ(text(copy), u"ab");

    IString assigned;
    assigned = withNul;
    EXPECT_EQ(assigned.length(), 5u);
    EXPECT_EQ(assigned.charAt(3), u'c');

    // CString copies its whole text.
    CString narrow("xy\0z", 4);
    EXPECT_EQ(CString(narrow).length(), 4u);
}

// The program's containers move their elements as bytes (realloc,
// memmove): a string made or changed in any way must keep its text and
// narrow copy through such a move, go on growing, and die in its new place.
TEST(StringStorage, SurvivesBeingMovedAsBytes)
{
    using kyString::UTF8Encoding;
    // One way to make or change a string. make constructs it in the raw storage it is given and
    // leaves it alive there; expected is its text after the move.
    struct Case {
        const char* what;
        std::function<void(void*)> make;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"empty", [](void* at) { new (at) IString(); }, u""},
        {"short", [](void* at) { new (at) IString(u"ab"); }, u"ab"},
        {"null", [](void* at) { new (at) IString(static_cast<const char16_t*>(nullptr)); }, u""},
        {"counted", [](void* at) { new (at) IString(u"abcdef", 3); }, u"abc"},
        {"unit", [](void* at) { new (at) IString(u'x'); }, u"x"},
        {"units", [](void* at) { new (at) IString(3u, u'y'); }, u"yyy"},
        {"copy",
         [](void* at) {
             // The source dies when the lambda returns, so the copy must not depend on the
             // source's storage afterwards.
             const IString source(u"cd");
             new (at) IString(source);
         },
         u"cd"},
        {"narrow", [](void* at) { new (at) IString("ef", UTF8Encoding); }, u"ef"},
        {"narrow unit", [](void* at) { new (at) IString('g', UTF8Encoding); }, u"g"},
        {"narrow units", [](void* at) { new (at) IString(2u, 'h', UTF8Encoding); }, u"hh"},
        {"narrow string", [](void* at) { new (at) IString(CString("ij"), UTF8Encoding); }, u"ij"},
        {"format", [](void* at) { (new (at) IString(u"a long text before the format"))->format(u"%d", 5); }, u"5"},
        {"swap",
         [](void* at) {
             IString other(u"k");
             (new (at) IString(u"a long text before the swap"))->swap(other);
         },
         u"k"},
        {"erase", [](void* at) { (new (at) IString(u"a long text"))->erase(1); }, u"a"},
        {"assign", [](void* at) { (new (at) IString(u"a long text"))->assign(u"z"); }, u"z"},
        {"narrow copy", [](void* at) { (new (at) IString(u"nc"))->asUTF8(); }, u"nc"},
    };
    for (const Case& c : cases) {
        // Raw aligned bytes rather than IString objects, so no destructor runs on its own when the
        // loop body ends.
        alignas(IString) unsigned char first[sizeof(IString)];
        alignas(IString) unsigned char second[sizeof(IString)];
        c.make(first);
        // Ownership of any heap storage goes over with the bytes. The first place is never
        // destroyed, since that would release the same storage a second time.
        std::memcpy(second, first, sizeof first);
        // Whatever still pointed into the old place reads garbage now.
        std::memset(first, 0xA5, sizeof first);
        // The compiler sees only a byte array here; launder yields a pointer to the string now
        // living in those bytes.
        IString* moved = std::launder(reinterpret_cast<IString*>(second));
        EXPECT_EQ(text(*moved), c.expected) << c.what;
        // In the "narrow copy" case the UTF-8 copy was built before the move, so this also checks
        // that it is still found from the new place.
        EXPECT_STREQ(moved->asUTF8(), IString(c.expected.c_str()).asUTF8()) << c.what;
        moved->append(u"!");
        EXPECT_EQ(text(*moved), c.expected + u"!") << c.what;
        // The one destructor call that matches the placement new in make.
        moved->~IString();
    }
}

TEST(StringIndices, LastIndexOfEmptyAndOneUnitStringsIsZero)
{
    // Zero is the answer for both the empty and the one-unit string, so callers must test for
    // emptiness before using it as an index.
    EXPECT_EQ(IString().lastIndex(), 0u);
    EXPECT_EQ(IString(u"a").lastIndex(), 0u);
    EXPECT_EQ(IString(u"abc").lastIndex(), 2u);
    EXPECT_EQ(CString().lastIndex(), 0u);
}

TEST(StringSearch, EmptyReceiverOrNeedleIsNeverFound)
{
    const IString empty;
    const IString abc(u"abc");
    const IString none;
    // The searches run while the table is being built; the loop only compares their stored results
    // with npos.
    struct Case {
        const char* what;
        unsigned result;
    };
    const Case cases[] = {
        {"find in empty", empty.find(u"a")},
        {"find empty needle", abc.find(none)},
        {"rfind in empty", empty.rfind(u"a")},
        {"rfind empty needle", abc.rfind(none)},
        {"findFirstOf in empty", empty.findFirstOf(u"a")},
        {"findFirstOf empty set", abc.findFirstOf(none)},
        {"findLastOf in empty", empty.findLastOf(u"a")},
        {"findLastOf empty set", abc.findLastOf(none)},
        {"find missing", abc.find(u"x")},
        {"find past the end", abc.find(u'a', 1)},
        {"findIf none", abc.findIf([](int u) { return u == 'z'; })},
        {"narrow find empty needle", CString("abc").find("")},
        {"narrow rfind in empty", CString().rfind('a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, IString::npos) << c.what;
}

TEST(StringSearch, FindsFirstAndLastOccurrences)
{
    const IString s(u"abcabc");
    // The needle "bc" starts at 1 and 4. For find, the second argument is the lowest start
    // allowed, so 2 gives 4. For rfind it is the highest, so 3 rules out the match at 4 and gives
    // 1.
    EXPECT_EQ(s.find(u"bc"), 1u);
    EXPECT_EQ(s.find(u"bc", 2), 4u);
    EXPECT_EQ(s.rfind(u"bc"), 4u);
    EXPECT_EQ(s.rfind(u"bc", 3), 1u);
    EXPECT_EQ(s.findFirstOf(u"xc"), 2u);
    EXPECT_EQ(s.findLastOf(u"ab"), 4u);
    // Index 2 holds c, which is not in the set, so the scan goes down to the b at 1.
    EXPECT_EQ(s.findLastOf(u"ab", 2), 1u);
    EXPECT_EQ(CString("a.b.c").rfind('.'), 3u);
}

TEST(StringSearch, RfindIfScansDownFromTheEnd)
{
    // Static, so the lambda can reach it without a capture. That also makes it outlive the test
    // body, hence the clear before use.
    static std::vector<int> seen;
    seen.clear();
    IString abc(u"abc");
    unsigned r = abc.rfindIf([](int u) {
        seen.push_back(u);
        return false;
    });
    EXPECT_EQ(r, IString::npos);
    EXPECT_EQ(seen, (std::vector<int>{'c', 'b', 'a'}));
    // The scan starts at index 1, passes over b and stops at the a at 0.
    EXPECT_EQ(abc.rfindIf([](int u) { return u == 'a'; }, 1), 0u);
}

TEST(StringSearch, PredicatesSeeUnitsZeroExtended)
{
    static int seen;
    // Where char is signed, this byte is -23; passed on without going through unsigned char it
    // would reach the predicate as that, not as 233.
    CString high("\xE9");
    high.findIf([](int u) {
        seen = u;
        return true;
    });
    EXPECT_EQ(seen, 0xE9);
    IString wide(u"\xFFFF");
    wide.findIf([](int u) {
        seen = u;
        return true;
    });
    EXPECT_EQ(seen, 0xFFFF);
}

TEST(StringEditing, ReplaceAllDoesNotSearchInsertedText)
{
    // One replacement and its result. The rows where the new text contains the old one fail or
    // never end if the search resumes inside inserted text: "xyx" with x replaced by "xyx" must
    // give "xyx", y, "xyx". An empty search text changes nothing.
    struct Case {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"aaa", u"a", u"aa", u"aaaaaa"},   {u"abc", u"", u"x", u"abc"},        {u"a-b-c", u"-", u"", u"abc"},
        {u"xyx", u"x", u"xyx", u"xyxyxyx"}, {u"hello", u"lo", u"p!", u"help!"},
    };
    for (const Case& c : cases) {
        IString s(c.text);
        s.replaceAll(c.from, c.to);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(StringEditing, OutOfRangePositionsThrowAndLeaveTextUnchanged)
{
    IString s(u"abc");
    // The length is 3, so 4 is the first position out of range; 3 itself, the end, is not tested
    // here.
    EXPECT_THROW(s.insert(4, u"x"), std::out_of_range);
    EXPECT_THROW(s.replace(5, 1, u"x"), std::out_of_range);
    EXPECT_THROW(s.erase(4, 1), std::out_of_range);
    EXPECT_THROW(s.substring(4), std::out_of_range);
    EXPECT_EQ(text(s), u"abc");
    IString empty;
    // An empty string is the exception: erasing from it is accepted even at a position far past
    // its end.
    EXPECT_NO_THROW(empty.erase(7, 1));
}

TEST(StringEditing, EditsAndCountsToTheEnd)
{
    IString s(u"  hello world  ");
    s.stripLeadingSpace().stripTrailingSpace();
    EXPECT_EQ(text(s), u"hello world");
    // The replacement leaves the length at 11, then npos as the count removes everything from
    // index 5, the six units of " world".
    s.replace(0, 5, u"HELLO").erase(5, IString::npos);
    EXPECT_EQ(text(s), u"HELLO");
    s.toLower().prepend(u'>').append(u'<');
    EXPECT_EQ(text(s), u">hello<");
    // The arguments are a position and a count, not two positions: three units from index 1 of
    // ">hello<".
    EXPECT_EQ(text(s.substring(1, 3)), u"hel");
    EXPECT_EQ(text(IString(u"xxaxx").stripLeading(u'x').stripTrailing(u'x')), u"a");
    EXPECT_EQ(text(IString(u"xx").stripLeading(u'x')), u"");

    CString n("Hello");
    n.toUpper().insert(0, "[").append("]");
    EXPECT_STREQ(n.asChar(), "[HELLO]");
}

TEST(StringEditing, NarrowAndWideTextsTrimTheSameSpaces)
{
    // The same bytes go through both classes, so the two must agree on which characters are
    // spaces. The space inside "a b" has to stay.
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  a b  ", "a b"}, {"\t\n\v\f\r x \r\n", "x"}, {"   ", ""}, {"", ""}, {"x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString narrow(c.text);
        narrow.stripLeadingSpace().stripTrailingSpace();
        EXPECT_STREQ(narrow.asChar(), c.trimmed);
        IString wide(c.text, kyString::UTF8Encoding);
        wide.stripLeadingSpace().stripTrailingSpace();
        EXPECT_STREQ(wide.asUTF8(), c.trimmed);
    }
}

TEST(StringComparison, OrdinalAndCaseInsensitive)
{
    EXPECT_LT(IString(u"a").compare(IString(u"b")), 0);
    // U+00E9 is 233 and z is 122. The byte form below would sort the other way round if bytes were
    // compared as signed values.
    EXPECT_GT(IString(u"\xE9").compare(IString(u"z")), 0);  // units compare unsigned
    EXPECT_EQ(IString(u"Hello").compareNoCase(IString(u"hELLO")), 0);
    EXPECT_TRUE(IString(u"abc") == IString(u"abc"));
    EXPECT_TRUE(IString(u"abc") < IString(u"abd"));
    EXPECT_GT(CString("\xE9").compare("z"), 0);  // bytes compare unsigned
    EXPECT_EQ(CString("ABC").compareNoCase(CString("abc")), 0);
}

// Every change of the text must refresh the narrow copy handed out later.
TEST(StringNarrowCopy, ChangesAreVisibleInTheNextNarrowCopy)
{
    using Edit = std::function<void(IString&)>;
    // One edit of a string that starts as "abc", with the narrow text expected afterwards. In the
    // substringInto case the edited string is the destination, not the source.
    struct Case {
        const char* what;
        Edit edit;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"append", [](IString& s) { s.append(u"!"); }, "abc!"},
        {"insert", [](IString& s) { s.insert(1, u"-"); }, "a-bc"},
        {"replace", [](IString& s) { s.replace(0, 1, u"A"); }, "Abc"},
        {"erase", [](IString& s) { s.erase(0, 1); }, "bc"},
        {"toUpper", [](IString& s) { s.toUpper(); }, "ABC"},
        {"toLower", [](IString& s) { s.toUpper().toLower(); }, "abc"},
        {"swap",
         [](IString& s) {
             IString other(u"xyz");
             s.swap(other);
         },
         "xyz"},
        {"format", [](IString& s) { s.format(u"%d", 42); }, "42"},
        {"format narrow", [](IString& s) { s.formatSized(4, "%s-%d", "ab", 7); }, "ab-7"},
        {"assign narrow", [](IString& s) { s.assign("q", kyString::UTF8Encoding); }, "q"},
        {"setNarrow", [](IString& s) { s.setNarrow("n", kyString::LocaleEncoding, nullptr); }, "n"},
        {"assign counted", [](IString& s) { s.assign(u"xyzw", 2); }, "xy"},
        {"assign unit", [](IString& s) { s.assign(u'u'); }, "u"},
        {"assign string", [](IString& s) { s = IString(u"other"); }, "other"},
        {"assign text", [](IString& s) { s = u"text"; }, "text"},
        {"prepend", [](IString& s) { s.prepend(u">"); }, ">abc"},
        {"replaceAll", [](IString& s) { s.replaceAll(IString(u"b"), IString(u"BB")); }, "aBBc"},
        {"remove", [](IString& s) { s.remove(1); }, "a"},
        {"stripLeading", [](IString& s) { s.stripLeading(u'a'); }, "bc"},
        {"stripTrailingSpace", [](IString& s) { s.append(u"  ").stripTrailingSpace(); }, "abc"},
        {"substringInto", [](IString& s) { IString(u"0123").substringInto(s, 1, 2); }, "12"},
    };
    for (const Case& c : cases) {
        IString s(u"abc");
        // Builds the narrow copy before the edit; without this call there would be no old copy to
        // show up by mistake.
        EXPECT_STREQ(s.asChar(), "abc");
        c.edit(s);
        EXPECT_STREQ(s.asChar(), c.expected) << c.what;
        // The expected texts are plain ASCII, so one literal serves for both encodings.
        EXPECT_STREQ(s.asUTF8(), c.expected) << c.what;
    }
}

// Reading a string, copying it or assigning it to another string is no
// change: the narrow copy handed out stays valid, and the copies' own
// changes never reach it.
TEST(StringNarrowCopy, StaysValidUntilTheStringItselfChanges)
{
    IString s(u"caf\u00E9 au lait, longer than a short text");
    // This pointer is held across everything below and read only at the end, so none of the calls
    // on s may free or rebuild its copy.
    const char* utf8 = s.asUTF8();
    IString copy(s);
    IString assigned;
    assigned = s;
    EXPECT_EQ(s.find(u'f'), 2u);
    EXPECT_EQ(s.compare(copy), 0);
    const IString& same = s;
    // Self-assignment counts as no change too, and must leave the narrow copy in place.
    s = same;
    s.assign(same);
    copy.append(u'!');
    assigned.assign(u"x", 1);
    EXPECT_STREQ(copy.asUTF8(), "caf\xC3\xA9 au lait, longer than a short text!");
    EXPECT_STREQ(assigned.asUTF8(), "x");
    EXPECT_STREQ(utf8, "caf\xC3\xA9 au lait, longer than a short text");
}

TEST(StringNarrowCopy, SelfAssignmentKeepsEveryUnit)
{
    // A self-assignment made by way of the copy constructor would cut this text to "ab", as that
    // stops at the first NUL.
    IString s(u"ab\0cd", 5);
    const IString& same = s;
    s = same;
    s.assign(same);
    EXPECT_EQ(text(s), std::u16string(u"ab\0cd", 5));
}

// The writable units are raw storage: writing through them is not an edit,
// so a narrow copy made before stays as it was until the next edit.
TEST(StringNarrowCopy, UnitWritesDoNotRefreshTheNarrowCopy)
{
    IString s(u"abc");
    EXPECT_STREQ(s.asChar(), "abc");
    s[0] = u'x';
    *s.at(1) = u'y';
    EXPECT_EQ(text(s), u"xyc");
    EXPECT_STREQ(s.asChar(), "abc");
    // The append is an edit, so the next narrow copy is built from the current units and the two
    // earlier writes appear along with the new one.
    s.append(u'!');
    EXPECT_STREQ(s.asChar(), "xyc!");
}

TEST(StringNarrowCopy, SwapRefreshesBothStrings)
{
    IString a(u"one"), b(u"two");
    // Both strings need a narrow copy before the swap, so that an old one left on either side
    // would be noticed.
    EXPECT_STREQ(a.asChar(), "one");
    EXPECT_STREQ(b.asChar(), "two");
    kyString::swap(a, b);
    EXPECT_STREQ(a.asChar(), "two");
    EXPECT_STREQ(b.asChar(), "one");
}

TEST(StringNarrowCopy, LossyLocaleCopyGivesOneQuestionMarkPerUnit)
{
    LocaleGuard locale(Latin1Locale);
    ASSERT_TRUE(locale.ok()) << "scripts/install-deps generates " << Latin1Locale;

    // U+00E9 fits the code page, U+20AC does not, U+1F600 is two units.
    IString s(u"\u00E9a\u20ACb\U0001F600");
    bool exact = true;
    // The expected literal is split after the escape because a is a hex digit and would otherwise
    // be read as part of it.
    EXPECT_STREQ(s.asChar(kyString::LocaleEncoding, nullptr),
                 "\xE9"
                 "a?b??");
    // Asking for exactness after a copy built without the question rebuilds it.
    EXPECT_STREQ(s.asChar(kyString::LocaleEncoding, &exact),
                 "\xE9"
                 "a?b??");
    EXPECT_FALSE(exact);
    // The same text is exact in UTF-8, so the flag has to go from false back to true: it describes
    // this conversion, not the last one.
    EXPECT_STREQ(s.asUTF8(&exact),
                 "\xC3\xA9"
                 "a\xE2\x82\xAC"
                 "b\xF0\x9F\x98\x80");
    EXPECT_TRUE(exact);

    IString fits(u"caf\u00E9");
    EXPECT_STREQ(fits.asChar(kyString::LocaleEncoding, &exact), "caf\xE9");
    EXPECT_TRUE(exact);
    // Both sizes include the terminating NUL: four bytes and one here, five and one in UTF-8,
    // where U+00E9 takes two bytes.
    EXPECT_EQ(fits.charByteSize(kyString::LocaleEncoding), 5u);
    EXPECT_EQ(fits.utf8ByteSize(), 6u);
}

TEST(StringNarrowCopy, LocaleTextConvertsIntoUtf16)
{
    LocaleGuard locale(Latin1Locale);
    ASSERT_TRUE(locale.ok());
    bool exact = false;
    IString s("caf\xE9", kyString::LocaleEncoding, &exact);
    EXPECT_EQ(text(s), u"caf\u00E9");
    EXPECT_TRUE(exact);
}

TEST(StringNarrowCopy, CopiesForCallersAreIndependent)
{
    IString s(u"h\u00E9");
    // The caller owns all three copies. Those from the two member functions are released with
    // free, the one from newWCharArray with delete[]; they must not be mixed.
    char* utf8 = s.newCharCopy(kyString::UTF8Encoding, nullptr);
    char16_t* wide = s.newWCharCopy();
    char16_t* array = kyString::newWCharArray(s);
    s.assign(u"changed");
    EXPECT_STREQ(utf8, "h\xC3\xA9");
    EXPECT_EQ(std::u16string(wide), u"h\u00E9");
    EXPECT_EQ(std::u16string(array), u"h\u00E9");
    std::free(utf8);
    std::free(wide);
    delete[] array;
}

TEST(StringNarrowInput, Utf8ByteOrderMarksAndInvalidBytes)
{
    // Bytes read as UTF-8, the text they give and whether the conversion was exact. A leading byte
    // order mark is dropped, but a mark with nothing after it counts as inexact. Overlong and
    // surrogate forms give one U+FFFD for each byte, the truncated sequence a single one for its
    // two bytes.
    struct Case {
        const char* bytes;
        std::u16string expected;
        bool exact;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         u"A", true},
        {"\xEF\xBB\xBF", u"", false},
        {"A\xFF"
         "B",
         u"A\uFFFDB", false},
        {"\xE2\x82\xAC", u"\u20AC", true},
        {"\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"\xC0\xAF", u"\uFFFD\uFFFD", false},            // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},  // encoded surrogate
        {"\xE2\x82", u"\uFFFD", false},                  // truncated sequence
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a constructor that never writes the
        // flag fails.
        bool exact = !c.exact;
        IString s(c.bytes, kyString::UTF8Encoding, &exact);
        EXPECT_EQ(text(s), c.expected) << c.bytes;
        EXPECT_EQ(exact, c.exact) << c.bytes;
    }
}

TEST(StringNarrowInput, UnconvertibleTextKeepsThePreviousText)
{
    IString s(u"keep");
    bool exact = true;
    // The mark alone leaves no text to convert, so setNarrow reports failure through the flag and
    // keeps the old text.
    s.setNarrow("\xEF\xBB\xBF", kyString::UTF8Encoding, &exact);
    EXPECT_EQ(text(s), u"keep");
    EXPECT_FALSE(exact);
    // Assignment goes through a temporary string and so empties it.
    s.assign("\xEF\xBB\xBF", kyString::UTF8Encoding, &exact);
    EXPECT_TRUE(s.isEmpty());
}

TEST(StringConversion, CStringFromLocaleCopy)
{
    CString out;
    IString(u"plain").toCString(out);
    EXPECT_STREQ(out.asChar(), "plain");
    EXPECT_TRUE(IString(u"plain").isAscii());
    EXPECT_FALSE(IString(u"pl\u00E4in").isAscii());
}
