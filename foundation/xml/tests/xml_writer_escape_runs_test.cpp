// The writer converts runs of plain units whole; every character class must
// come out as the unit-by-unit road wrote it: escape each unit into UTF-16,
// then convert the result to UTF-8.
#include "foundation/strings/text_conversion.h"
#include "foundation/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using kyString::IString;

namespace {

// Builds the reference result. The order of the checks matters: tab, line feed and carriage return
// are turned into references first, so they never reach the control-character check that would
// drop them.
std::string escapedUnitByUnit(const std::u16string& in)
{
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t unit = in[i];
        // Markup characters and the white space an attribute must keep
        // become numeric references.
        if (unit == u'&' || unit == u'"' || unit == u'<' || unit == u'>' || unit == u'\t' || unit == u'\n' ||
            unit == u'\r') {
            const std::string digits = std::to_string(int(unit));
            out += u"&#";
            out.append(digits.begin(), digits.end());
            out += u';';
            continue;
        }
        // A high surrogate is kept only with its low half, which ++i consumes. For DBFF DBFF DFFF
        // the first unit is dropped and the other two are kept as a pair.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                out += unit;
                out += in[++i];
            }
            continue;
        }
        if ((unit >= 0xDC00 && unit <= 0xDFFF) || (unit < 0x20) || unit == 0xFFFE || unit == 0xFFFF)
            continue;
        out += unit;
    }
    // One UTF-16 unit needs at most three UTF-8 bytes, and a pair needs four for its two units, so
    // this room suffices; the resize then cuts to the length returned.
    std::string bytes(out.size() * 3 + 1, '\0');
    bytes.resize(kyString::wideToUTF8(out.data(), static_cast<int>(out.size()), &bytes[0],
                                      static_cast<unsigned>(bytes.size()), nullptr));
    return bytes;
}

std::string utf8Of(const IString& text) { return text.isEmpty() ? std::string() : std::string(text.asUTF8()); }

// Sends the value through a whole document in memory and cuts the attribute's text back out. The
// stream is closed before buffer and size are read, since open_memstream only promises them after
// a flush or close; the buffer is then freed here.
std::string attributeWritten(const std::u16string& value)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    EXPECT_NE(stream, nullptr);
    {
        kyXML::XMLWriter writer;
        EXPECT_TRUE(writer.attach(stream));
        EXPECT_TRUE(writer.writeDeclaration());
        EXPECT_TRUE(writer.startElement(u"e"));
        EXPECT_TRUE(writer.writeAttribute(u"v", IString(value.data(), static_cast<unsigned>(value.size()))));
        EXPECT_TRUE(writer.detach());
    }
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    // In the declaration no name ends in v, so the first hit is the attribute. Quotes in the value
    // are written as references and cannot be taken for the closing one.
    const size_t start = text.find("v=\"") + 3;
    return text.substr(start, text.rfind("\"/>") - start);
}

TEST(XmlWriterEscapeRuns, EveryUnitAloneAndBetweenPlainTextIsWrittenAsUnitByUnit)
{
    // The counter is wider than a unit, since a 16-bit one would wrap after 0xFFFF and loop
    // forever.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const std::u16string alone(1, static_cast<char16_t>(unit));
        const std::u16string framed = u"ab" + alone + u"c\u00e9";
        ASSERT_EQ(utf8Of(kyXML::escape(IString(alone.data(), 1))), escapedUnitByUnit(alone)) << unsigned(unit);
        ASSERT_EQ(attributeWritten(framed), escapedUnitByUnit(framed)) << unsigned(unit);
    }
}

// Short attributes are written on the stack, long ones in the line itself:
// every length across the change is written alike.
TEST(XmlWriterEscapeRuns, AttributesOfEveryLengthAreWrittenAsUnitByUnit)
{
    for (const std::u16string& piece : {std::u16string(u"a"), std::u16string(u"&"), std::u16string(u"\u00e9")}) {
        std::u16string value;
        // At length 160 the written value takes 160 bytes for the letter a, 320 for the accented e
        // and 800 for the ampersand, whose reference has five characters.
        for (size_t length = 0; length <= 160; ++length, value += piece)
            ASSERT_EQ(attributeWritten(value), escapedUnitByUnit(value)) << length;
    }
}

TEST(XmlWriterEscapeRuns, MixedTextsOfEveryClassAreWrittenAsUnitByUnit)
{
    const std::u16string samples[] = {
        u"plain ascii",
        u"&\"<>",
        u"\t\n\r",
        std::u16string(u"\x01\x1f\x7f", 3),
        u"\u00e9\u07ff\u0800\uffff\ufffe",
        u"\U0001F33F\U0010FFFF",
        u"\xD800",
        u"\xDC00",
        u"\xDBFF\xDBFF\xDFFF",
        u"\xDC00\xD800",
        u"end\xD800",
    };
    for (const std::u16string& sample : samples)
        EXPECT_EQ(attributeWritten(sample), escapedUnitByUnit(sample));
    // Random mixes join the classes in every order, runs of every length.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int pieces = static_cast<int>(random() % 12);
        for (int p = 0; p < pieces; ++p) {
            const std::u16string& sample = samples[random() % (sizeof samples / sizeof samples[0])];
            // A cut may start at the sample's end and add nothing, or fall inside a surrogate pair
            // and leave a lone low half. A high half ending one piece can also meet a low half
            // starting the next.
            text += sample.substr(random() % (sample.size() + 1));
        }
        ASSERT_EQ(attributeWritten(text), escapedUnitByUnit(text)) << round;
        ASSERT_EQ(utf8Of(kyXML::escape(IString(text.data(), static_cast<unsigned>(text.size())))),
                  escapedUnitByUnit(text))
            << round;
    }
}

}  // namespace
