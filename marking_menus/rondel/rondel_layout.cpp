/*
 * Holds the built-in button layouts as text and finds single entries in them by plain search. The
 * search is case-sensitive, so both sides must be upper case: the built-in texts are converted
 * once and the name at each lookup, but a layout from elsewhere must go through upperCasedLayout
 * first.
 */
#include "marking_menus/rondel/rondel_layout.h"

#include <cctype>
#include <cstdio>

namespace {

// The text after "<KIND>[<NAME>]=" of the first such entry, or null.
const char* entryValue(const std::string& layout, const char* kind, const std::string& name)
{
    // The name "CurTool" gives the key "HOTSPOT[CURTOOL]=". The brackets belong to the key, so MM1
    // cannot match a longer name such as MM10.
    const std::string key = std::string(kind) + "[" + upperCasedLayout(name) + "]=";
    const std::size_t at = layout.find(key);
    // The pointer leads into the layout's own buffer and is valid only while that string lives
    // unchanged.
    return at == std::string::npos ? nullptr : layout.c_str() + at + key.size();
}

}  // namespace

std::string upperCasedLayout(const std::string& layout)
{
    std::string upper = layout;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

const std::string& rondelLayoutText(ZnRondelLayout layout)
{
    // The order must follow ZnRondelLayout, whose value is the index. The texts are built on the
    // first call and live until the program ends, so the returned reference stays valid.
    static const std::string kLayouts[4] = {
        upperCasedLayout("Hotspot[MM0]=(55, 131,26);Hotspot[MM1]=(96, 111, 35);Hotspot[MM2]=(131,87);"
                         "Hotspot[MM3]=(159,56);Hotspot[MM4]=(179,18);Hotspot[MM5]=(6,  141,20);"
                         "Hotspot[CurColor]=(17, 60,15);Hotspot[CurTool]=(16, 87,15);"
                         "Hotspot[Notification]=(16, 16,15);Hotspot[UndoButton]=(94, 16,15);"
                         "Hotspot[RedoButton]=(128,16,13)"),
        upperCasedLayout("Hotspot[MM0]=(196,131,26);Hotspot[MM1]=(154,111, 35);Hotspot[MM2]=(120,87);"
                         "Hotspot[MM3]=(92, 56);Hotspot[MM4]=(73, 18);Hotspot[MM6]=(245,141,20);"
                         "Hotspot[CurColor]=(235,60,15);Hotspot[CurTool]=(234,87,15);"
                         "Hotspot[Notification]=(234, 16,15);Hotspot[UndoButton]=(120,16,15);"
                         "Hotspot[RedoButton]=(154,16,13)"),
        upperCasedLayout("Offset[MM5]=(0,0);Hotspot[MM5]=(6,  141, 20);Hotspot[UndoButton]=(94, 16,15);"
                         "Hotspot[RedoButton]=(128,16,13)"),
        upperCasedLayout("Offset[MM6]=(0,0);Hotspot[MM6]=(245,141, 20);Hotspot[UndoButton]=(120,16,15);"
                         "Hotspot[RedoButton]=(154,16,13)"),
    };
    return kLayouts[int(layout)];
}

bool parseRondelHotspot(const std::string& layout, const std::string& name, int* x, int* y, int* radius)
{
    const char* value = entryValue(layout, "HOTSPOT", name);
    unsigned a = 0, b = 0, c = 0;
    // %u skips blanks before a number, so "(6,  141,20)" reads as three numbers, but a blank
    // before a comma would end the reading there.
    const int read = value ? std::sscanf(value, "(%u,%u,%u)", &a, &b, &c) : 0;
    if (read < 2)
        return false;
    *x = int(a);
    *y = int(b);
    *radius = read == 3 ? int(c) : 25;
    return true;
}

// The doubling comes after the default is filled in, so an entry without a radius gives 50 here.
bool parseRondelHotspotDoubled(const std::string& layout, const std::string& name, int* x, int* y, int* radius)
{
    if (!parseRondelHotspot(layout, name, x, y, radius))
        return false;
    *x <<= 1;
    *y <<= 1;
    *radius <<= 1;
    return true;
}

bool parseRondelOffset(const std::string& layout, const std::string& name, int* x, int* y)
{
    *x = 0;
    *y = 0;
    const char* value = entryValue(layout, "OFFSET", name);
    unsigned a = 0, b = 0;
    // An entry of (0,0) leaves the same outputs as a missing one; only the returned value tells
    // them apart.
    if (!value || std::sscanf(value, "(%u,%u)", &a, &b) != 2)
        return false;
    *x = int(a);
    *y = int(b);
    return true;
}
