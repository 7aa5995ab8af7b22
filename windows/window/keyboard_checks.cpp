#include "windows/window/keyboard_checks.h"

#include "platform/w32/w32.h"

#include <cctype>
#include <string>

using namespace w32;

namespace {

struct KeyRange {
    int first;
    int last;
};
constexpr KeyRange kNonAltKeys[] = {{8, 9},   {12, 13}, {16, 17}, {19, 19},  {27, 27},  {32, 47},
                                    {48, 57}, {65, 90}, {91, 93}, {96, 135}, {144, 145}};

std::u16string upper(const char16_t* text)
{
    std::u16string result(text);
    for (char16_t& unit : result)
        if (unit < 128)
            unit = static_cast<char16_t>(std::toupper(static_cast<int>(unit)));
    return result;
}

}  // namespace

bool isNonAltKeyDown()
{
    BYTE keys[256];
    if (!GetKeyboardState(keys))
        return false;
    for (const KeyRange& range : kNonAltKeys)
        for (int key = range.first; key <= range.last; ++key)
            if (keys[key] & 0x80)
                return true;
    return false;
}

HWND focusedEditWindow()
{
    HWND focus = GetFocus();
    if (!focus)
        return nullptr;
    char16_t name[128];
    if (GetClassNameW(focus, name, 128) == 0)
        return nullptr;
    // The system edit class may report its name in capitals.
    const std::u16string upperName = upper(name);
    if (upperName == u"EDIT")
        return focus;
    const auto dot = upperName.find(u".EDIT");
    if (dot != std::u16string::npos && upperName.compare(dot, std::u16string::npos, u".EDIT") == 0)
        return focus;
    return nullptr;
}
