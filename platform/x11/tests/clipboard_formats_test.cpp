// Before any X header: X.h defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "platform/x11/clipboard_formats.h"

#include <cstring>

using namespace w32::x11;

namespace {

// The text as little-endian UTF-16 bytes without a terminator: "a" becomes 61 00. Tests that
// expect a terminator append u'\0' themselves.
std::vector<unsigned char> units(const std::u16string& text)
{
    std::vector<unsigned char> out;
    for (char16_t c : text) {
        out.push_back(static_cast<unsigned char>(c));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

void put32(std::vector<unsigned char>& v, std::size_t at, std::uint32_t value)
{
    // Little-endian, so 40 is stored as 28 00 00 00. The vector must already reach to at + 4.
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A 32-bit DIB: info header, then the pixel rows.
std::vector<unsigned char> dib(std::int32_t width, std::int32_t height, std::size_t pixelBytes)
{
    // pixelBytes is independent of width and height, so a header can claim more pixels than follow
    // it.
    std::vector<unsigned char> v(40 + pixelBytes);
    put32(v, 0, 40);
    put32(v, 4, static_cast<std::uint32_t>(width));
    put32(v, 8, static_cast<std::uint32_t>(height));
    v[12] = 1;
    v[14] = 32;
    return v;
}

TEST(ClipboardFormats, TextTravelsAsUtf8)
{
    // The three characters take one, two and four bytes in UTF-8; the last is a surrogate pair on
    // the UTF-16 side.
    const auto utf8 = toSelectionBytes(clipboardUnicodeText, units(u"a\u00e9\U0001F600"));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(std::string(utf8->begin(), utf8->end()), "a\xc3\xa9\xf0\x9f\x98\x80");
    const auto back = fromSelectionBytes(clipboardUnicodeText, *utf8);
    ASSERT_TRUE(back);
    // The way back adds a terminator that the input did not have.
    EXPECT_EQ(*back, units(std::u16string(u"a\u00e9\U0001F600") + u'\0'));
}

TEST(ClipboardFormats, MalformedUtf8BecomesReplacementsWithoutOverrun)
{
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xc3", u"\ufffd"},                      // cut off at the end
        {"\xe2\x82", u"\ufffd\ufffd"},            // cut off in the middle of three
        {"\xc0\xaf", u"\ufffd\ufffd"},            // overlong
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // a surrogate
        {"x\xffy", u"x\ufffdy"},
    };
    // In these cases each rejected byte yields one U+FFFD, and decoding resumes at the next byte,
    // which is why the "y" after \xff survives.
    for (const auto& c : cases) {
        const auto text =
            fromSelectionBytes(clipboardUnicodeText, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, units(c.text + u'\0')) << c.bytes;
    }
}

TEST(ClipboardFormats, ADibGainsAndLosesTheBmpFileHeader)
{
    const auto picture = dib(2, 2, 16);
    const auto file = toSelectionBytes(clipboardDib, picture);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 14 + picture.size());
    EXPECT_EQ((*file)[0], 'B');
    EXPECT_EQ((*file)[1], 'M');
    // 14 bytes of file header plus 40 of info header.
    EXPECT_EQ((*file)[10], 54);  // pixels right after both headers
    const auto back = fromSelectionBytes(clipboardDib, *file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, picture);
}

TEST(ClipboardFormats, BadOrOversizedImagesAreRefused)
{
    // A valid file to start from: the first case drops its last pixel byte, the second its 14-byte
    // file header.
    auto file = *toSelectionBytes(clipboardDib, dib(2, 2, 16));
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short pixels", std::vector<unsigned char>(file.begin(), file.end() - 1)},
        {"no file header", std::vector<unsigned char>(file.begin() + 14, file.end())},
        {"too wide",
         [] {
             // One more than the width of 30000 that imageSizeAllowed accepts below.
             auto f = dib(30001, 1, 0);
             f.insert(f.begin(), 14, 0);
             f[0] = 'B';
             f[1] = 'M';
             return f;
         }()},
        {"too many pixels",
         [] {
             // Each side is well below 30000, but the product is 48,000,000 pixels.
             auto f = dib(8000, 6000, 0);
             f.insert(f.begin(), 14, 0);
             f[0] = 'B';
             f[1] = 'M';
             return f;
         }()},
        {"empty", {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(fromSelectionBytes(clipboardDib, c.bytes)) << c.what;
    // "II" announces little-endian numbers, so the 42 that follows must be stored as 42, 0.
    EXPECT_FALSE(fromSelectionBytes(clipboardTiff, std::vector<unsigned char>{'I', 'I', 0, 42}));
    EXPECT_TRUE(fromSelectionBytes(clipboardTiff, std::vector<unsigned char>{'I', 'I', 42, 0}));
    // The bound on the area lies between these two: 40,950,000 pixels pass and 40,980,000 do not.
    EXPECT_TRUE(imageSizeAllowed(30000, 1365));
    EXPECT_FALSE(imageSizeAllowed(30000, 1366));
}

}  // namespace
