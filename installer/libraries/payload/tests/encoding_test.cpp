#include <gtest/gtest.h>

#include <string>

#include "installer/libraries/payload/payload_string.h"
#include "installer/libraries/payload/text_encodings.h"
#include "installer/libraries/payload/tstr.h"

using namespace payload;

namespace {

// Converts bytes between two encodings; "<failed>" when the conversion fails.
std::string convert(const std::string& bytes, int from, int to)
{
    std::size_t needed = 0;
    if (!convertText(bytes.data(), bytes.size(), from, to, nullptr, 0, &needed))
        return "<failed>";
    std::string out(needed, '\xAA');
    std::size_t produced = 0;
    if (!convertText(bytes.data(), bytes.size(), from, to, &out[0], out.size(), &produced))
        return "<failed>";
    EXPECT_EQ(produced, needed);
    out.resize(produced - terminatorBytes(to));
    return out;
}

TEST(TextEncodings, SevenBitTextTurnsHighBytesIntoQuestionMarks)
{
    EXPECT_EQ(convert("caf\xE9!", kAscii7, kUtf8), "caf?!");
    EXPECT_EQ(convert("caf\xC3\xA9", kUtf8, kAscii7), "caf?");
}

TEST(TextEncodings, InvalidUtf8BecomesQuestionMarks)
{
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"valid two-byte", "a\xC3\xA9z", "a\xC3\xA9z"},
        {"valid four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"bad continuation", "a\xC3(z", "a?(z"},
        {"lone continuation", "\x80z", "?z"},
        {"cut short", "ab\xE2\x82", "ab??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", "?????"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert(c.in, kUtf8, kUtf8), c.out) << c.name;
}

TEST(TextEncodings, Utf16WithMarkStartsWithTheMarkAndReadsBack)
{
    const std::string bytes = convert("abc", kUtf8, kUtf16);
    EXPECT_EQ(bytes, std::string("\xFF\xFE"
                                 "a\0b\0c\0",
                                 8));
    EXPECT_EQ(convert(bytes, kUtf16, kUtf8), "abc");
}

TEST(TextEncodings, SurrogatePairsRoundTripInBothByteOrders)
{
    const std::string utf8 = "\xF0\x9F\x98\x80";  // U+1F600: high 0xD83D, low 0xDE00
    const std::string little("\x3D\xD8\x00\xDE", 4);
    const std::string big("\xD8\x3D\xDE\x00", 4);
    EXPECT_EQ(convert(utf8, kUtf8, kUtf16LE), little);
    EXPECT_EQ(convert(utf8, kUtf8, kUtf16BE), big);
    EXPECT_EQ(convert(little, kUtf16LE, kUtf8), utf8);
    EXPECT_EQ(convert(big, kUtf16BE, kUtf8), utf8);
    EXPECT_EQ(convert(utf8, kUtf8, kUtf32), std::string("\x00\xF6\x01\x00", 4));
}

TEST(TextEncodings, BrokenUtf16FailsWithItsReason)
{
    struct Case {
        std::string in;
        std::uint32_t code;
        const char* message;
    } cases[] = {
        {std::string("\x3D\xD8"
                     "a\0",
                     4),
         kErrorUnpairedSurrogate, "unpaired high surrogate"},
        {std::string("\x00\xDE", 2), kErrorUnpairedSurrogate, "unpaired low surrogate"},
        {std::string("a", 1), kErrorOverflow, "from buffer overflow"},
        {std::string("\x3D\xD8", 2), kErrorOverflow, "from buffer overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.in, kUtf16LE, kUtf8), "<failed>");
        EXPECT_EQ(lastConversionErrorCode(), c.code);
        EXPECT_STREQ(lastConversionErrorMessage(), c.message);
    }
}

TEST(TextEncodings, FullDestinationAndUnknownEncodingsFail)
{
    char small[3];
    std::size_t produced = 0;
    EXPECT_FALSE(convertText("abcd", 4, kUtf8, kUtf8, small, sizeof small, &produced));
    EXPECT_EQ(lastConversionErrorCode(), kErrorOverflow);
    EXPECT_STREQ(lastConversionErrorMessage(), "to buffer overflow");
    EXPECT_FALSE(convertText("a", 1, kUtf8, 6, nullptr, 0, &produced));
    EXPECT_FALSE(convertText("a", 1, -1, kUtf8, nullptr, 0, &produced));
}

TEST(TStr, QtStringsGoInAndOutUnchanged)
{
    const QString text = QString::fromUtf8(
        "Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x98\x80");
    const TStr fromQt(text);
    EXPECT_STREQ(fromQt.utf8(),
                 "Gr\xC3\xBC\xC3\x9F"
                 "e \xF0\x9F\x98\x80");
    EXPECT_EQ(fromQt.toQString(), text);
    EXPECT_STREQ(fromQt.ascii(), "Gr??e ?");
    TStr assigned;
    assigned = text;
    EXPECT_EQ(assigned, fromQt);
    EXPECT_TRUE(TStr(QString()).isEmpty());
}
}  // namespace
