// The recorded event classes: the factory's table of ids, the compact forms
// the stroke events keep, the time each class keeps or ignores, and the
// dictionaries a recording stores them as.
#include "actions/core/point_events.h"
#include "actions/core/scroll_event.h"
#include "actions/core/stroke_events.h"
#include "foundation/log/debug_output.h"
#include "services/actions/event_factory.h"
#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Releases a dictionary returned by properties() at the end of the scope, also when an ASSERT
// leaves the test early. Null is allowed, because the round trip checks for it after the holder is
// built. A copy would release the same dictionary twice.
struct DictionaryHolder {
    explicit DictionaryHolder(kyDictionary* d) : dictionary(d) {}
    ~DictionaryHolder()
    {
        if (dictionary)
            dictionary->release();
    }
    kyDictionary* dictionary;
};

// Takes ownership of the new event; an id the factory does not know gives an empty pointer.
std::unique_ptr<kyActionEvent> created(int id)
{
    return std::unique_ptr<kyActionEvent>(ZnEventFactory::instance().createEvent(id));
}

// Every key of the dictionary with its number, "key=value;" in key order.
std::string numbers(const kyDictionary& d)
{
    std::string text;
    for (const auto& entry : d) {
        // The cast gives null for a value that is not a number, so the nested brush of a
        // stroke-down event appears as parameters=? and its contents are not compared through this
        // text.
        const auto* number = dynamic_cast<const kyNumberValue*>(entry.second);
        text += kyString::IString(entry.first.c_str()).asChar();
        text += "=";
        text += number ? number->description().asChar() : "?";
        text += ";";
    }
    return text;
}

class ActionEvents : public ::testing::Test {
protected:
    // Runs before each test, so the tests also rely on repeated registration leaving the table
    // intact.
    void SetUp() override { registerActionEvents(); }
};

TEST_F(ActionEvents, TheFactoryKnowsExactlyTheNineIds)
{
    const std::set<int> known = {1, 3, 22, 28, 29, 30, 31, 37, 38};
    // Indexed by id. The null slots belong to ids 0 and 2, which the loop leaves through continue
    // before it looks at a name.
    const char* names[] = {nullptr, "Scroll", nullptr, "Select"};
    for (int id = 0; id <= 64; ++id) {
        std::unique_ptr<kyActionEvent> event = created(id);
        if (!known.count(id)) {
            EXPECT_EQ(event, nullptr) << id;
            continue;
        }
        ASSERT_NE(event, nullptr) << id;
        EXPECT_EQ(event->typeId(), id);
        if (id < 4) {
            EXPECT_STREQ(event->typeName().c_str(), names[id]);
        }
    }
    // Ids must be compared at full width: cut to 16 bits, 65537 would become 1 and pass for the
    // scroll event.
    EXPECT_EQ(created(-1), nullptr);
    EXPECT_EQ(created(65536 + 1), nullptr);
    EXPECT_STREQ(created(22)->typeName().c_str(), "SimpleFloat");
    EXPECT_STREQ(created(31)->typeName().c_str(), "PreviewPoint");
    EXPECT_STREQ(created(37)->typeName().c_str(), "StrokeDown");
    EXPECT_TRUE(created(30)->isPreview());
    EXPECT_TRUE(created(31)->isPreview());
    EXPECT_FALSE(created(29)->isPreview());
}

TEST_F(ActionEvents, StrokePointsKeepFixedPointPositionsAndPressure)
{
    const ZnStrokePointEvent point(10.5f, -3.25f, 1.0f);
    EXPECT_EQ(point.x, 2688);
    EXPECT_EQ(point.y, -832);
    EXPECT_EQ(point.pressure, 65535);
    EXPECT_EQ(point.milliseconds, 0u);
    DictionaryHolder d(point.properties());
    EXPECT_EQ(numbers(*d.dictionary), "pressure=65535;timeStamp=0;x=2688;y=-832;");
    // -0.9 x 256 is about -230.4; rounding down would give -231.
    EXPECT_EQ(ZnStrokePointEvent(-0.9f, 0.00390625f, 0.0f).x, -230) << "truncated toward zero";
    // 0.5 x 65535 is 32767.5, which loses its half, while a pressure of 7.0 is held at the top.
    EXPECT_EQ(ZnStrokeDeltaEvent(1, 2, 0.5f, 3).pressure, 32767);
    EXPECT_EQ(ZnStrokeDeltaEvent(1, 2, 7.0f, 3).pressure, 65535);
    EXPECT_EQ(ZnPreviewPointEvent(1.0f, 2.0f).pressure, 0);
}

TEST_F(ActionEvents, EachClassKeepsTimeInItsOwnForm)
{
    ZnStrokePointEvent point;
    // 1234.5 ms is cut to 1234. Eight digits are printed below because the surplus of the
    // single-precision 0.001 shows in the last of them.
    point.setTime(1.2345);
    EXPECT_EQ(point.milliseconds, 1234u);
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", point.time());
    EXPECT_STREQ(text, "1.2340001");
    // 0.9 ms is cut, not rounded, to 0.
    point.setTime(0.0009);
    EXPECT_EQ(point.milliseconds, 0u);

    ZnSimpleFloatEvent simple(1, 2, 3);
    ZnSelectEvent select(1, 2, 3);
    ZnStrokeDeltaEvent delta(1, 2, 0.5f, 3);
    ZnPreviewDeltaEvent preview(1, 2, 3);
    // These four classes answer 0 whatever was set, also when called through the base pointer.
    for (kyActionEvent* event : std::initializer_list<kyActionEvent*>{&simple, &select, &delta, &preview}) {
        event->setTime(5.0);
        EXPECT_EQ(event->time(), 0.0) << event->typeName().c_str();
    }
    ZnScrollEvent scroll(1, 6, 0.25f);
    EXPECT_EQ(scroll.time(), 0.0);
    // Scroll keeps a double and returns what was set; the stroke's end narrows to float, hence the
    // comparison with 0.1f below.
    scroll.setTime(2.125);
    EXPECT_EQ(scroll.timeStamp, 2.125);
    ZnStrokeUpEvent up(1, 2);
    up.setTime(0.1);
    EXPECT_EQ(up.time(), double(0.1f));
}

TEST_F(ActionEvents, NumbersOfAnotherRangeSaturate)
{
    kyDictionary d;
    // A 16-bit wrap would turn 40000 into -25536; reading holds it at 32767 instead, and holds -5
    // at 0 for the unsigned field.
    d.setValue(u"dx", new kyNumberValue(40000));
    d.setValue(u"dy", new kyNumberValue(-40000));
    d.setValue(u"dt", new kyNumberValue(-5));
    ZnStrokeDeltaEvent delta;
    delta.setProperties(d);
    EXPECT_EQ(delta.dx, 32767);
    EXPECT_EQ(delta.dy, -32768);
    EXPECT_EQ(delta.dt, 0);
    ZnSimpleFloatEvent simple;
    // The dictionary is reused: its delta keys mean nothing to this class, and 300 is held at 127,
    // the top of a signed char.
    d.setValue(u"type", new kyNumberValue(300));
    simple.setProperties(d);
    EXPECT_EQ(simple.type, 127);
}

// Every field of every class survives its dictionary; a missing key leaves
// the field as it was.
TEST_F(ActionEvents, PropertiesRoundTripEveryClass)
{
    ZnScrollEvent scroll(1, 6, 0.75f);
    scroll.setTime(1.5);
    ZnSimpleFloatEvent simple(4, 1.25f, -2.5f);
    ZnSelectEvent select(9, 3.5f, 4.5f);
    ZnStrokeDeltaEvent delta(-7, 300, 0.25f, 16);
    ZnStrokePointEvent point(10.5f, -3.25f, 0.5f);
    point.setTime(2.5);
    ZnPreviewDeltaEvent previewDelta(5, -6, 33);
    ZnPreviewPointEvent previewPoint(7.75f, 8.5f);
    previewPoint.setTime(0.25);
    ZnStrokeDownEvent down(11.5f, 12.25f, 3);
    down.setTime(0.5);
    ZnStrokeUpEvent up(13.5f, 14.75f);
    up.setTime(0.75);
    const kyActionEvent* events[] = {&scroll,       &point,        &simple, &select, &delta,
                                     &previewDelta, &previewPoint, &down,   &up};
    for (const kyActionEvent* event : events) {
        DictionaryHolder written(event->properties());
        ASSERT_NE(written.dictionary, nullptr);
        // The copy is made from the id alone, so its recorded values have to come out of the
        // dictionary.
        std::unique_ptr<kyActionEvent> copy = created(event->typeId());
        ASSERT_NE(copy, nullptr);
        copy->setProperties(*written.dictionary);
        DictionaryHolder reread(copy->properties());
        EXPECT_EQ(numbers(*reread.dictionary), numbers(*written.dictionary)) << event->typeName().c_str();
        EXPECT_EQ(copy->time(), event->time()) << event->typeName().c_str();

        // With no keys at all nothing may change, a stored time included.
        copy->setProperties(kyDictionary());
        DictionaryHolder unchanged(copy->properties());
        EXPECT_EQ(numbers(*unchanged.dictionary), numbers(*written.dictionary)) << event->typeName().c_str();
    }
    DictionaryHolder a(simple.properties());
    ZnSelectEvent same(4, 1.25f, -2.5f);
    DictionaryHolder b(same.properties());
    EXPECT_EQ(numbers(*a.dictionary), numbers(*b.dictionary));
}

TEST_F(ActionEvents, TraceLinesOnlyWhileTheOutputIsEnabled)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/eventtraceXXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ::close(::mkstemp(name.data()));
    {
        // The block ends the output's life before the file is opened for reading. The output
        // starts disabled, so the first scroll leaves no line.
        kyDebugTools::kyDebugOutput output("events", name.data());
        ZnScrollEvent(1, 6, 0.5f).trace(output);
        output.setEnabled(true);
        ZnScrollEvent(0, 2, 0.25f).trace(output);
        ZnStrokeUpEvent(1.5f, 2.0f).trace(output);
    }
    FILE* file = std::fopen(name.data(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[512] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    std::remove(name.data());
    EXPECT_EQ(std::string(buffer, read),
              "\tZnScrollEvent{int orientation = 0, int hitPart = 2, float position = 0.250000}\n"
              "\tStroke Up{ x=1.500000, y=2.000000, time=0.000000 }\n");
}

}  // namespace
