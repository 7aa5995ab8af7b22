// Parser texts are widened on the stack when short and ASCII; every text,
// counted or NUL-terminated, must widen as the UTF-8 decoder widens it.
#include "foundation/xml/xml_parser_text.h"
#include "foundation/strings/text_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string decoded(const std::string& bytes, int byteCount)
{
    const unsigned count = kyString::utf8ToWide(bytes.c_str(), byteCount, nullptr, 0, true, nullptr);
    std::u16string units(count + 1, u'\0');
    units.resize(count ? kyString::utf8ToWide(bytes.c_str(), byteCount, &units[0], count + 1, true, nullptr) : 0);
    return units;
}

TEST(XmlParserText, ShortAndLongTextsWidenAsTheDecoderWidensThem)
{
    // The lowest and highest bytes of each kind, and every place a tail can
    // take in the eight bytes tested at once, up to and past the short texts.
    const std::string tails[] = {
        "", "\x01", "\x7F", "\x80", "\xC3\xA9", "\xEF\xBB\xBF", std::string("x\0y", 3), "\xFF", "\xF0\x9F\x8C\xBF"};
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 17; ++length)
        lengths.push_back(length);
    for (size_t length = 246; length <= 266; ++length)
        lengths.push_back(length);
    lengths.push_back(600);
    for (size_t length : lengths) {
        for (const std::string& tail : tails) {
            for (bool tailFirst : {false, true}) {
                const std::string ascii(length, 'a');
                const std::string bytes = tailFirst ? tail + ascii : ascii + tail;
                const auto* text = reinterpret_cast<const unsigned char*>(bytes.c_str());
                kyString::IString out(u"old contents");
                kyXML::assignTextFromParser(out, text, static_cast<int>(bytes.size()));
                EXPECT_EQ(out.text(), decoded(bytes, static_cast<int>(bytes.size()))) << length << ' ' << tailFirst;
                kyXML::assignTextFromParser(out, text, -1);
                EXPECT_EQ(out.text(), decoded(bytes, -1)) << length << ' ' << tailFirst;
            }
        }
    }
}

}  // namespace
