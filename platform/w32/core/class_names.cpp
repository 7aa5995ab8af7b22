/*
 * Turns a name or an atom into a text key and compares such keys, folding only ASCII a to z, so
 * other letters must match exactly.
 */
#include "platform/w32/core/class_names.h"

namespace w32::detail {

namespace {
char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
}  // namespace

bool sameNameIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

std::u16string nameKey(LPCWSTR name)
{
    if (!name)
        return std::u16string();
    // The atom is the pointer's own value and must not be dereferenced: the value 5 gives "#5".
    if (IS_INTRESOURCE(name)) {
        std::u16string key = u"#";
        const std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(name));
        key.append(digits.begin(), digits.end());
        return key;
    }
    return std::u16string(name);
}

}  // namespace w32::detail
