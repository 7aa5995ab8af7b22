// The attributes read in place from the parser's pairs answer every question
// as the list holding the same names and values converted up front.
#include "foundation/xml/xml_parser_text.h"
#include "foundation/xml/xml_sax_attributes.h"
#include "foundation/xml/xml_sax_parser_attributes.h"

#include <gtest/gtest.h>

#include <vector>

using kyString::IString;

namespace {

using Bytes = const unsigned char*;

Bytes bytes(const char* text) { return reinterpret_cast<Bytes>(text); }

// Holds the same attributes in two forms, the parser's flat array and a converted list, and puts
// the same questions to both. The converted list is the yardstick: apart from the lookups with a
// namespace, a wrong answer shows as a difference between the two.
TEST(XmlSaxParserAttributes, AnswerAsTheConvertedListDoes)
{
    // Names as a document may hold them: mixed case, a capital I (lowered by
    // the locale), prefixes of one another, non-ASCII at the start, middle
    // and end, a sign that lowers to an ASCII letter elsewhere.
    const std::vector<const char*> names = {
        "value",   "Value",        "x:y",          "VALUES", "Id",          "\xC3\xA9t\xC3\xA9", "na\xC3\xAFve",
        "\xE2\x84\xAA", "k\xE2\x84\xAA", "valu",   "dotted.name", "ab\xC3\xA9",
    };
    // One value for each name, in the same order. They differ from one another, so a lookup that
    // lands on the wrong attribute is noticed: "value" and "Value" differ only in case but hold 1
    // and 2.
    const std::vector<const char*> values = {
        "1", "2", "3", "4", "5", "\xE7\xB7\x91", "", "8", "9", "10", "&#38;", "12",
    };
    std::vector<Bytes> pairs;
    kyXML::SAXAttributesImpl converted;
    for (size_t i = 0; i < names.size(); ++i) {
        pairs.push_back(bytes(names[i]));
        pairs.push_back(bytes(values[i]));
        converted.append(kyXML::textFromParser(bytes(names[i])), kyXML::textFromParser(bytes(values[i])));
    }
    // A null where the next name would stand ends the array, so 12 attributes take 25 pointers.
    // The array must be complete before its address is taken, since a later push_back could move
    // it.
    pairs.push_back(nullptr);
    const kyXML::SAXParserAttributes inPlace(pairs.data());

    // The loop below is bounded by the converted length, so the lengths must agree first.
    ASSERT_EQ(inPlace.getLength(), converted.getLength());
    // Starts one before the first index and ends one past the last, to compare the answers outside
    // the range too.
    for (int index = -1; index <= converted.getLength(); ++index) {
        EXPECT_EQ(inPlace.getLocalName(index), converted.getLocalName(index)) << index;
        EXPECT_EQ(inPlace.getValue(index), converted.getValue(index)) << index;
        EXPECT_EQ(inPlace.getQName(index), converted.getQName(index));
        EXPECT_EQ(inPlace.getURI(index), converted.getURI(index));
        EXPECT_EQ(inPlace.getType(index), converted.getType(index));
    }
    // Besides changes of case, these ask for a proper prefix ("val"), a name one character too
    // long ("DOTTED.NAME."), and both "k" and the Kelvin sign U+212A, whose lower case is "k".
    const std::vector<const char16_t*> asked = {
        u"value", u"VALUE", u"vAlUe", u"x:Y", u"values", u"valu", u"val", u"id", u"ID", u"iD",
        u"\u00c9T\u00c9", u"\u00e9t\u00e9", u"NA\u00cfVE", u"k", u"K", u"\u212a", u"kk", u"k\u212a",
        u"dotted.name", u"DOTTED.NAME.", u"ab\u00e9", u"AB\u00c9", u"ab", u"", u"absent",
    };
    for (const char16_t* name : asked) {
        EXPECT_EQ(inPlace.getValue(IString(), IString(name)), converted.getValue(IString(), IString(name)))
            << IString(name).asUTF8();
        EXPECT_EQ(inPlace.getValueOf(name), converted.getValueOf(name)) << IString(name).asUTF8();
        // Into texts that held something, longer or shorter, before.
        for (const char16_t* before : {u"", u"a much longer text than any value"}) {
            IString inPlaceOut(before), convertedOut(before);
            inPlace.assignValueOf(name, inPlaceOut);
            converted.assignValueOf(name, convertedOut);
            EXPECT_EQ(inPlaceOut, convertedOut) << IString(name).asUTF8();
            // The assigning form must agree with the returning one, so an absent name empties the
            // text instead of leaving the old contents.
            EXPECT_EQ(inPlaceOut, converted.getValueOf(name)) << IString(name).asUTF8();
        }
        // A lookup that gives a namespace finds nothing, even when the local name is present.
        EXPECT_EQ(inPlace.getValue(IString(u"urn:a"), IString(name)), IString());
        EXPECT_EQ(inPlace.getValue(IString(name)), converted.getValue(IString(name)));
        EXPECT_EQ(inPlace.getIndex(IString(name)), converted.getIndex(IString(name)));
    }
}

// A null array and an array holding just the terminator both count as no attributes.
TEST(XmlSaxParserAttributes, NoPairsIsAnEmptyList)
{
    const kyXML::SAXParserAttributes none(nullptr);
    EXPECT_EQ(none.getLength(), 0);
    EXPECT_EQ(none.getValue(IString(), IString(u"value")), IString());
    EXPECT_EQ(none.getValueOf(u"value"), IString());
    IString out(u"before");
    none.assignValueOf(u"value", out);
    // The old text is cleared although there was nothing to find.
    EXPECT_EQ(out, IString());
    EXPECT_EQ(none.getLocalName(0), IString());
    const Bytes terminatorOnly[] = {nullptr};
    EXPECT_EQ(kyXML::SAXParserAttributes(terminatorOnly).getLength(), 0);
}

}  // namespace
