// How an action's parameters go into a dictionary and come back: numbers
// keep their kind and are kept when missing, texts empty when missing,
// resolution units by their texts, keys compared exactly.
#include "actions/core/action_properties.h"

#include "services/values/array_value.h"

#include <gtest/gtest.h>

namespace {

// The fields of a canvas-size-like action, listed once the way every action
// lists them.
constexpr auto kFieldsListing = [](auto& f, auto visit) {
    visit(u"width", f.width);
    visit(u"brushType", f.brushType);
    visit(u"resolution", f.resolution);
    visit(u"show", f.show);
    visit(u"filePath", f.filePath);
    // The unit is an int in memory and a text in the dictionary; resolutionUnitField joins the
    // two.
    visit(u"resolutionUnit", resolutionUnitField(f.unit));
};

// The tests fill this positionally with braces, so the member order matters to them.
struct Fields {
    int width = 0;
    std::uint32_t brushType = 0;
    float resolution = 0.0f;
    bool show = false;
    kyString::IString filePath;
    int unit = 0;

    void read(const kyDictionary& d) { readFields(d, *this, kFieldsListing); }
    kyDictionary* write() const { return writeFields(*this, kFieldsListing); }
};

TEST(ActionProperties, MissingNumbersKeepTheirValueMissingTextsEmpty)
{
    Fields f{640, 7, 72.0f, true, u"/tmp/a.png", 1};
    kyDictionary empty;
    f.read(empty);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.brushType, 7u);
    EXPECT_EQ(f.resolution, 72.0f);
    EXPECT_TRUE(f.show);
    // Unlike the numbers, a missing text clears its field, and the unit, being stored as text,
    // falls to -1.
    EXPECT_TRUE(f.filePath.isEmpty());
    EXPECT_EQ(f.unit, -1);
}

TEST(ActionProperties, KeysAreCaseSensitive)
{
    kyDictionary d;
    writeNumber(d, u"Width", 99);
    Fields f;
    f.width = 5;
    f.read(d);
    EXPECT_EQ(f.width, 5);
}

TEST(ActionProperties, WrittenFieldsReadBackWithTheirKinds)
{
    // 4000000000 is above the signed 32-bit limit of 2147483647, so it would not survive being
    // stored as a signed int.
    const Fields original{-3, 4000000000u, 2.5f, true, u"name", 2};
    kyDictionary* d = original.write();
    EXPECT_EQ(d->numberFor(u"width")->type, kyNumberValue::Signed);
    EXPECT_EQ(d->numberFor(u"brushType")->type, kyNumberValue::Unsigned);
    // A float is stored under the double kind; there is no separate check for single precision.
    EXPECT_EQ(d->numberFor(u"resolution")->type, kyNumberValue::Double);
    EXPECT_EQ(d->numberFor(u"show")->type, kyNumberValue::Boolean);
    Fields copy;
    copy.read(*d);
    // Released before the checks, so the copied path must not depend on the dictionary's life.
    d->release();
    EXPECT_EQ(copy.width, -3);
    EXPECT_EQ(copy.brushType, 4000000000u);
    EXPECT_EQ(copy.resolution, 2.5f);
    EXPECT_TRUE(copy.show);
    EXPECT_TRUE(copy.filePath == kyString::IString(u"name"));
    EXPECT_EQ(copy.unit, 2);
}

TEST(ActionProperties, ResolutionUnitTexts)
{
    struct Case {
        int unit;
        const char16_t* text;
    };
    // Units outside 0 to 2 give an empty text.
    for (const Case& c :
         {Case{0, u"pixels/inch"}, Case{1, u"pixels/cm"}, Case{2, u"pixels/mm"}, Case{3, u""}, Case{-1, u""}})
        EXPECT_TRUE(resolutionUnitText(c.unit) == kyString::IString(c.text)) << c.unit;
    struct Read {
        const char16_t* text;
        int unit;
    };
    // Case is ignored but the whole text must match: pixels/m is too short and pixels/cmx too
    // long, and both give -1, as do the empty and the non-ASCII text.
    for (const Read& r : {Read{u"PIXELS/CM", 1}, Read{u"Pixels/Inch", 0}, Read{u"pixels/mm", 2}, Read{u"pixels/m", -1},
                          Read{u"pixels/cmx", -1}, Read{u"", -1}, Read{u"\u00e9", -1}})
        EXPECT_EQ(resolutionUnitFromText(r.text), r.unit);
}

TEST(ActionProperties, ColoursAreFourNumbersInOrder)
{
    kyDictionary d;
    writeColour(d, u"color", kyColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_EQ(d.arrayFor(u"color")->size(), 4);
    // Index 1 is green: the order is red, green, blue, alpha.
    EXPECT_EQ(d.arrayFor(u"color")->numberAt(1)->asFloat(), 0.5f);
    kyColorRGBA colour;
    ASSERT_TRUE(readColour(d, u"color", colour));
    EXPECT_EQ(colour.b, 0.75f);
    EXPECT_EQ(colour.a, 1.0f);
    kyColorRGBA kept(0.1f, 0.2f, 0.3f, 0.4f);
    // Two entries of the wrong shape follow, a plain number and an array of three. Both must be
    // refused, and the red already in kept must stay.
    writeNumber(d, u"short", 1);
    auto* three = new kyArray;
    for (int i = 0; i < 3; ++i)
        three->append(new kyNumberValue(1.0f));
    d.setValue(u"three", three);
    EXPECT_FALSE(readColour(d, u"three", kept));
    EXPECT_FALSE(readColour(d, u"short", kept));
    EXPECT_EQ(kept.r, 0.1f);
}

}  // namespace
