#include "platform/os/os_text.h"

#include "foundation/strings/text_conversion.h"

namespace w32 {
namespace ostext {

std::string utf8(const char16_t* text)
{
    if (!text)
        return std::string();
    unsigned size = kyString::wideToUTF8(text, -1, nullptr, 0, nullptr);
    std::string out(size, '\0');
    if (size)
        kyString::wideToUTF8(text, -1, &out[0], size, nullptr);
    return out;
}

std::u16string utf16(const std::string& text)
{
    unsigned size = kyString::utf8ToWide(text.data(), int(text.size()), nullptr, 0, false, nullptr);
    std::u16string out(size, u'\0');
    if (size)
        kyString::utf8ToWide(text.data(), int(text.size()), &out[0], size, false, nullptr);
    return out;
}

}  // namespace ostext
}  // namespace w32
