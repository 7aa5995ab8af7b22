/*
 * Checks how preferences are registered, reset, turned into text and dumped, and in what order
 * reset handlers are called. Registering gives a pointer straight to the stored value, so the
 * tests write through it and then see what a later registration, a reset or a listing makes of it.
 * Some tests fill a map of their own; the others pass only a name, so their entries outlast the
 * call and need names that no other test uses. The text tests hold each kind's assignText against
 * printf, through one string reused per kind.
 */
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"

#include "foundation/log/debug_output.h"
#include "preferences_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <string>
#include <vector>

namespace {

using kyString::IString;

TEST(PreferenceRegistry, KeepsTheStoredValueAndTakesTheNewDefault)
{
    unsigned* first = kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30);
    EXPECT_EQ(*first, 30u);
    // The value stays 30 but the default becomes 50, which shows only when the reset below sets
    // the value to 50 through the first pointer.
    unsigned* second = kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 50);
    EXPECT_EQ(second, first);
    EXPECT_EQ(*second, 30u);
    kyUserPreference::resetByName(u"Undo Queue Size");
    EXPECT_EQ(*first, 50u);
    kyUserPreference::resetByName(u"No Such Preference");  // nothing happens
}

TEST(PreferenceRegistry, AnotherKindTakesTheNameOverAndOldPointersStayAlive)
{
    kyPersistentDataMap map;
    bool* flag = kyUserPreferenceBool::registerOrGetIn(u"Left Handed", true, map);
    // The name now belongs to an int, so the map holds a new object. The bool's object has to stay
    // allocated, because callers may still hold the pointer they were given.
    int* number = kyUserPreferenceInt::registerOrGetIn(u"Left Handed", 7, map);
    EXPECT_EQ(*number, 7);
    EXPECT_NE(static_cast<void*>(flag), static_cast<void*>(number));
    *flag = false;  // still a live bool, no longer in the map
    auto* stored = dynamic_cast<kyUserPreferenceInt*>(map.find(u"Left Handed"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(&stored->value, number);
    EXPECT_EQ(map.size(), 1u);
}

TEST(PreferenceRegistry, ValueForMakesTheKindsStartingValues)
{
    const w32::RECT rect = *kyUserPreferenceRect::valueFor(u"test.valueFor.rect");
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 1);
    EXPECT_EQ(rect.bottom, 1);
    EXPECT_EQ(*kyUserPreferenceColor::valueFor(u"test.valueFor.color"), kyColorRGBA(0, 0, 0, 1));
    // The two readings of the clock bracket the date made between them. The comparisons allow
    // equality since all three may fall on the same tick.
    const kyDate before = kyDate::now();
    const kyDate date = *kyUserPreferenceDate::valueFor(u"test.valueFor.date");
    EXPECT_LE(before, date);
    EXPECT_LE(date, kyDate::now());
    // valueFor leaves an existing default alone.
    *kyUserPreferenceInt::registerOrGet(u"test.valueFor.int", 4) = 9;
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(u"test.valueFor.int"), 9);
    // Going back to 4 shows that the valueFor call above did not put another default in place of
    // the registered one.
    kyUserPreference::resetByName(u"test.valueFor.int");
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(u"test.valueFor.int"), 4);
}

TEST(PreferenceRegistry, TextFormsOfEveryKind)
{
    kyPersistentDataMap map;
    kyUserPreferenceBool::registerOrGetIn(u"a", true, map);
    kyUserPreferenceFloat::registerOrGetIn(u"b", 1.0f, map);
    kyUserPreferenceDate::registerOrGetIn(
        u"c",
        [] {
            // The one-digit month, day, hour, minute and second show the zero padding: 3 must come
            // out as 03.
            kyDate d;
            d.set(2024, 3, 5, 7, 8, 9);
            return d;
        }(),
        map);
    kyUserPreferenceString::registerOrGetIn(u"d", IString(u"x & y"), map);
    // Above INT_MAX, so a text made through a signed int would come out negative.
    kyUserPreferenceUInt::registerOrGetIn(u"e", 4000000000u, map);
    kyUserPreferenceInt::registerOrGetIn(u"f", -3, map);
    kyUserPreferenceColor::registerOrGetIn(u"g", kyColorRGBA(1, 0.5f, 0, 1), map);
    // Right is less than left and bottom less than top. The text must give the four fields as
    // stored, without putting them in order.
    kyUserPreferenceRect::registerOrGetIn(u"h", w32::RECT{30, 20, 10, 0}, map);
    kyUserPreferencePoint::registerOrGetIn(u"i", w32::POINT{-1, 2}, map);
    // The names a to i make the map's order the order of this list, so entries can be matched by
    // position. A newly registered preference has its default as its value, hence one expected
    // text for both.
    const std::vector<std::pair<std::string, std::string>> expected = {{"bool", "true"},
                                                                       {"float", "1.000000"},
                                                                       {"date", "2024-03-05:07:08:09"},
                                                                       {"string", "x & y"},
                                                                       {"uint", "4000000000"},
                                                                       {"int", "-3"},
                                                                       {"color", "1.000000,0.500000,0.000000,1.000000"},
                                                                       {"rect", "30,20,10,0"},
                                                                       {"point", "-1,2"}};
    size_t i = 0;
    for (const auto& entry : map) {
        auto* preference = dynamic_cast<kyUserPreference*>(entry.second);
        ASSERT_NE(preference, nullptr);
        // Stops the test before expected is read past its end, should the map hold more entries
        // than the list.
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(kyString::IString(preference->kindName()).asUTF8(), expected[i].first);
        EXPECT_EQ(preference->valueText().asUTF8(), expected[i].second);
        EXPECT_EQ(preference->defaultText().asUTF8(), expected[i].second);
        ++i;
    }
    // The loop alone would pass if entries were missing from the map; the count catches that.
    EXPECT_EQ(i, expected.size());
}

// Declared apart from its body because GCC does not take an attribute after the parameters of a
// definition. It lets the compiler check the arguments against a literal format.
std::string printfText(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string printfText(const char* format, ...)
{
    // Longer results would be cut by vsnprintf without a word. The longest single float, -FLT_MAX
    // under "%f", takes 47 characters, so there is ample room.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Every text goes into one text per kind that is reused, as the file's
// writer reuses its own, so a shorter text after a longer one would show any
// units left over.
template <class Traits>
std::string textOf(const typename Traits::Value& value)
{
    // Each Traits has its own static string. Its starting text of 56 units is longer than the
    // first text any test here writes, so leftovers would show from the first call on.
    static kyString::IString reused(u"-340282346638528859811704183484516925440.000000,leftover");
    Traits::assignText(value, reused);
    return reused.asUTF8();
}

// The numbers' text forms are printf's "%d", "%u" and "%f" to the byte,
// the largest and smallest of each kind, rounding cases and non-numbers
// among them.
TEST(PreferenceRegistry, NumberTextsArePrintfs)
{
    // Constants such as 5e-7f look like ties at the sixth decimal, but no float holds them
    // exactly. The text must follow the exact stored value, not the decimal written here.
    const float floats[] = {0.0f,         -0.0f,   1e-7f,    5e-7f,     0.5f,    1.0f / 3,     -2.0f / 3, 0.25f,
                            123456.79f,   1e30f,   FLT_MAX,  -FLT_MAX,  FLT_MIN, FLT_TRUE_MIN, 1e-6f,     0.0000015f,
                            9.999999e-7f, 2.5e-6f, INFINITY, -INFINITY, NAN,     -NAN};
    for (float f : floats) {
        const double d = f;
        // "%a" shows the exact value in hexadecimal, so a failure tells apart floats that look
        // alike under "%f".
        SCOPED_TRACE(printfText("%a", d));
        EXPECT_EQ(textOf<kyFloatPreferenceTraits>(f), printfText("%f", d));
        // The expected text below is made from the fields of c after construction, so this checks
        // the formatting whatever the constructor did to the components.
        const kyColorRGBA c(f, -f, f, 1 - f);  // held within 0 to 1
        EXPECT_EQ(textOf<kyColorPreferenceTraits>(c),
                  printfText("%f,%f,%f,%f", double(c.r), double(c.g), double(c.b), double(c.a)));
    }
    for (int i : {INT_MIN, INT_MIN + 1, -1, 0, 1, 9, 10, INT_MAX}) {
        EXPECT_EQ(textOf<kyIntPreferenceTraits>(i), printfText("%d", i));
        const int mirrored = ~i;  // -i - 1, defined for INT_MIN too
        EXPECT_EQ(textOf<kyRectPreferenceTraits>(w32::RECT{i, INT_MIN, INT_MAX, mirrored}),
                  printfText("%d,%d,%d,%d", i, INT_MIN, INT_MAX, mirrored));
        EXPECT_EQ(textOf<kyPointPreferenceTraits>(w32::POINT{i, INT_MIN}), printfText("%d,%d", i, INT_MIN));
    }
    for (unsigned u : {0u, 1u, 4000000000u, UINT_MAX})
        EXPECT_EQ(textOf<kyUIntPreferenceTraits>(u), printfText("%u", u));
    EXPECT_EQ(textOf<kyBoolPreferenceTraits>(true), std::string("true"));
    EXPECT_EQ(textOf<kyBoolPreferenceTraits>(false), std::string("false"));
}

// Floats take an integer road where it can; across the whole range of bit
// patterns, at the ties of the sixth decimal and at either side of the
// halfway points, its text is printf's, sign and rounding included.
TEST(PreferenceRegistry, FloatTextsArePrintfsAcrossTheRange)
{
    std::vector<float> floats;
    // The counter has 64 bits because a 32-bit one would wrap past 0xFFFFFFFF and the loop would
    // never end. The step yields about 107,000 patterns, among them subnormals, infinities and
    // NaNs of both signs.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009) {
        std::uint32_t pattern = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &pattern, sizeof f);
        floats.push_back(f);
    }
    // 1/128 is 0.0078125, exactly between 0.007812 and 0.007813. glibc's printf takes the even
    // last digit, giving 0.007812, while 3/128, or 0.0234375, goes up to 0.023438. Smaller powers
    // fit in six decimals and larger ones leave more digits to round away.
    for (int power = 1; power <= 24; ++power)
        for (int odd = 1; odd < 4000; odd += 2)
            floats.push_back(std::ldexp(float(odd), -power));  // ties when power is 7
    // k = 997 gives 0.0009975, halfway between two texts. The nearest float lies slightly to one
    // side, and a single float step may change the last digit.
    for (int k = 0; k < 3000000; k += 997) {
        const float halfway = float((k + 0.5) / 1e6);
        floats.push_back(halfway);
        floats.push_back(std::nextafter(halfway, 0.0f));
        floats.push_back(std::nextafter(halfway, 2.0f));
    }
    // The first bound is 2^40, from which writeSixDecimals refuses values and another conversion
    // has to serve. From 2^23 on floats have no fraction, and beyond 2^24 they skip whole numbers.
    for (float bound : {1099511627776.0f, 8388608.0f, 16777216.0f})
        for (float f : {std::nextafter(bound, 0.0f), bound, std::nextafter(bound, INFINITY)})
            floats.push_back(f);
    for (float f : floats) {
        for (float value : {f, -f}) {
            const std::string expected = printfText("%f", double(value));
            ASSERT_EQ(textOf<kyFloatPreferenceTraits>(value), expected) << printfText("%a", double(value));
        }
    }
}

// As a copy of the value would, the text ends at the first NUL unit; the
// reused text keeps nothing of a longer text before it.
TEST(PreferenceRegistry, AStringsTextEndsAtItsFirstNul)
{
    // The length of 12 counts the NUL and the five letters after it, so the string really holds
    // them and it is assignText that must stop.
    EXPECT_EQ(textOf<kyStringPreferenceTraits>(IString(u"before\0after", 12)), "before");
    EXPECT_EQ(textOf<kyStringPreferenceTraits>(IString(u"\u00fc")), "\xc3\xbc");
    EXPECT_EQ(textOf<kyStringPreferenceTraits>(IString()), "");
}

TEST(PreferenceRegistry, DumpListsEveryEntryInNameOrder)
{
    ScratchConfigFolder folder;
    const std::string file = folder.path() + "/dump.dbg";
    kyPersistentDataMap map;
    kyUserPreferencePoint::registerOrGetIn(u"b", w32::POINT{1, 2}, map);
    kyUserPreferenceBool::registerOrGetIn(u"a", true, map);
    // A plain kyPersistentData is no preference, so the dump has neither kind nor value for it and
    // writes NULL after the name.
    map.store(u"c", new kyPersistentData(u"c"));
    {
        // The inner block destroys the output before the file is read back, so nothing it may
        // still hold is missed.
        kyDebugTools::kyDebugOutput output("prefs", file.c_str());
        dumpUserPreferences(map, &output);  // disabled: nothing
        output.setEnabled(true);
        dumpUserPreferences(map, &output);
    }
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "User Preferences\n{\n   a (bool) = true\n   b (point) = 1,2\n   c = NULL\n}\n");
}

// Handlers write to one shared log, which is what makes the order between them visible. The log is
// held by reference and must outlive them.
struct RecordingHandler : kyPreferenceResetEventHandler {
    RecordingHandler(const char* name, std::vector<std::string>& log) : name(name), log(log) {}
    void beforeReset(int kind) override { log.push_back(name + ".before" + std::to_string(kind)); }
    void afterReset(int kind) override { log.push_back(name + ".after" + std::to_string(kind)); }
    std::string name;
    std::vector<std::string>& log;
};

TEST(PreferenceResetHandlers, AllBeforesThenAllAftersInListOrder)
{
    std::vector<std::string> log;
    RecordingHandler a("A", log), b("B", log);
    kyPreferenceResetEventHandler::registerHandler(&a);
    // A null handler is ignored, as the log shows: only A and B are called, in the order they were
    // registered.
    kyPreferenceResetEventHandler::registerHandler(nullptr);
    kyPreferenceResetEventHandler::registerHandler(&b);
    kyPreferenceResetEventHandler::notifyAll(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A.before2", "B.before2", "A.after2", "B.after2"}));

    log.clear();
    kyPreferenceResetEventHandler::unregisterHandler(&a);
    kyPreferenceResetEventHandler::unregisterHandler(&a);  // not in the list: nothing
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.before1", "B.after1"}));
    // The list is reached through static calls and outlives this test, while a and b are locals.
    // One left registered would be called through a dangling pointer by the next notifyAll.
    kyPreferenceResetEventHandler::unregisterHandler(&b);
}

TEST(PreferenceResetHandlers, AHandlerLeavingDuringTheCallIsNotCalledAgain)
{
    struct Leaving : kyPreferenceResetEventHandler {
        void beforeReset(int) override
        {
            ++calls;
            // Changes the list while notifyAll is going through it, so notifyAll has to cope with
            // an entry vanishing during the first round.
            kyPreferenceResetEventHandler::unregisterHandler(this);
        }
        void afterReset(int) override { ++calls; }
        int calls = 0;
    } leaving;
    kyPreferenceResetEventHandler::registerHandler(&leaving);
    kyPreferenceResetEventHandler::notifyAll(4);
    // One call means that beforeReset ran and afterReset did not, the handler having left between
    // the two rounds.
    EXPECT_EQ(leaving.calls, 1);
}

}  // namespace
