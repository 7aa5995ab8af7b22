/*
 * Turns one word of a description into a 32-bit style value. The word is compared with a fixed
 * table of names first, and a word the table lacks is then parsed as a number. The caller's value
 * is written just before a true result, so a refusal leaves it as it was. Joining several styles
 * is up to the caller, since the text is matched as one whole word.
 */
#include "platform/w32/resources/style_names.h"

#include <cstdlib>
#include <cstring>

namespace w32 {
namespace {

struct StyleName {
    const char* name;
    std::uint32_t value;
};

// The names map one way: values repeat between control families, so 0x0002 is BS_CHECKBOX,
// ES_RIGHT and SS_RIGHT alike. WS_CAPTION (0x00C00000) is WS_BORDER and WS_DLGFRAME together.
constexpr StyleName kStyles[] = {
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"DS_SETFONT", 0x0040},
    {"DS_MODALFRAME", 0x0080},
    {"DS_CONTROL", 0x0400},
    {"DS_CENTER", 0x0800},
    {"DS_3DLOOK", 0x0004},
    {"DS_FIXEDSYS", 0x0008},
    {"DS_SHELLFONT", 0x0048},
    {"BS_PUSHBUTTON", 0x0000},
    {"BS_DEFPUSHBUTTON", 0x0001},
    {"BS_CHECKBOX", 0x0002},
    {"BS_AUTOCHECKBOX", 0x0003},
    {"BS_RADIOBUTTON", 0x0004},
    {"BS_3STATE", 0x0005},
    {"BS_AUTO3STATE", 0x0006},
    {"BS_GROUPBOX", 0x0007},
    {"BS_AUTORADIOBUTTON", 0x0009},
    {"BS_OWNERDRAW", 0x000B},
    {"BS_LEFTTEXT", 0x0020},
    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004},
    {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080},
    {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x0000},
    {"SS_CENTER", 0x0001},
    {"SS_RIGHT", 0x0002},
    {"SS_ICON", 0x0003},
    {"SS_BLACKRECT", 0x0004},
    {"SS_ETCHEDHORZ", 0x0010},
    {"SS_OWNERDRAW", 0x000D},
    {"SS_BITMAP", 0x000E},
    {"SS_NOTIFY", 0x0100},
    {"SS_NOPREFIX", 0x0080},
    {"LBS_NOTIFY", 0x0001},
    {"LBS_SORT", 0x0002},
    {"LBS_NOINTEGRALHEIGHT", 0x0100},
    {"CBS_DROPDOWN", 0x0002},
    {"CBS_DROPDOWNLIST", 0x0003},
    {"CBS_SORT", 0x0100},
    {"CBS_AUTOHSCROLL", 0x0040},
    {"TBS_HORZ", 0x0000},
    {"TBS_VERT", 0x0002},
    {"TBS_AUTOTICKS", 0x0001},
    {"TBS_NOTICKS", 0x0010},
    {"TBS_BOTH", 0x0008},
    {"PBS_SMOOTH", 0x0001},
};

}  // namespace

bool styleValue(const std::string& word, std::uint32_t& value)
{
    for (const StyleName& style : kStyles)
        if (word == style.name) {
            value = style.value;
            return true;
        }
    // strtoull turns an empty string into 0 with nothing left over, which the test below would
    // accept.
    if (word.empty())
        return false;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "16" and "0x10" both give 16, and "010" is octal and
    // gives 8.
    const unsigned long long parsed = std::strtoull(word.c_str(), &end, 0);
    // Leftover text ("12px") fails, and so does overflow, for which strtoull returns its largest
    // value. The minus sign needs its own test because strtoull wraps negatives:
    // -18446744073709551615 would come out as 1.
    if (*end != '\0' || parsed > 0xFFFFFFFFull || word[0] == '-')
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

}  // namespace w32
