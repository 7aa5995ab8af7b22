#include "platform/msi/msi_text.h"

#include <glib.h>

namespace msi {

std::string toUtf8(const char16_t* text)
{
    if (!text)
        return std::string();
    gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text), -1, nullptr, nullptr, nullptr);
    std::string result = converted ? converted : "";
    g_free(converted);
    return result;
}

std::u16string toUtf16(const std::string& text)
{
    glong length = 0;
    gunichar2* converted = g_utf8_to_utf16(text.c_str(), -1, nullptr, &length, nullptr);
    std::u16string result = converted ? std::u16string(reinterpret_cast<const char16_t*>(converted), length) : u"";
    g_free(converted);
    return result;
}

std::string fileName(const char16_t* path)
{
    std::string name = toUtf8(path);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

MSIUINT copyOut(const std::string& text, char16_t* buffer, MSIDWORD* size)
{
    if (!size)
        return buffer ? kInvalidParameter : kSuccess;
    const std::u16string wide = toUtf16(text);
    const MSIDWORD room = *size;
    *size = static_cast<MSIDWORD>(wide.size());
    if (!buffer)
        return kSuccess;
    if (wide.size() >= room) {
        if (room > 0)
            buffer[0] = u'\0';
        return kMoreData;
    }
    wide.copy(buffer, wide.size());
    buffer[wide.size()] = u'\0';
    return kSuccess;
}

}  // namespace msi
