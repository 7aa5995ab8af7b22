/*
 * Looks up a named spot in a layout text of entries such as "Hotspot[MM2]=(131,87)". findHotSpot
 * locates the entry and readNumbers reads up to three numbers after it; two are enough, and a
 * missing radius becomes 25. The caller's spot is written only on success.
 */
#include "dialogs/rondel_editor/hot_spot_layout.h"

using kyString::IString;

const char16_t* const kRondelPageHotSpots =
    u"Hotspot[MM0]=(55, 131,26);Hotspot[MM1]=(96, 111, 35);Hotspot[MM2]=(131,87);Hotspot[MM3]=(159,56);"
    u"Hotspot[MM4]=(179,18);Hotspot[MM5]=(6,  141,20);Hotspot[CurColor]=(17, 60,15);Hotspot[CurTool]=(16, 87,15);"
    u"Hotspot[Notification]=(16, 16,15);Hotspot[UndoButton]=(104,16,15);Hotspot[RedoButton]=(128,16,13)";

namespace {

constexpr int kDefaultRadius = 25;

// Reads "(n,n,n)" from pos: blanks before each number, none before the
// punctuation. Answers how many numbers were read.
int readNumbers(const IString& text, unsigned pos, unsigned values[3])
{
    // Checked before each charAt, so a text that ends early just stops the count.
    const unsigned end = text.length();
    if (pos >= end || text.charAt(pos) != u'(')
        return 0;
    ++pos;
    int count = 0;
    for (;;) {
        while (pos < end && (text.charAt(pos) == u' ' || text.charAt(pos) == u'\t'))
            ++pos;
        if (pos >= end || text.charAt(pos) < u'0' || text.charAt(pos) > u'9')
            return count;
        unsigned long long value = 0;
        while (pos < end && text.charAt(pos) >= u'0' && text.charAt(pos) <= u'9') {
            // A number beyond int is a broken layout: the spot stays out.
            value = value * 10 + unsigned(text.charAt(pos) - u'0');
            // Tested after each digit, so value stays far below the 64-bit limit however long the
            // number is.
            if (value > 0x7FFFFFFFull)
                return count;
            ++pos;
        }
        values[count++] = unsigned(value);
        if (count == 3 || pos >= end || text.charAt(pos) != u',')
            return count;
        ++pos;
    }
}

}  // namespace

bool findHotSpot(const IString& layout, const IString& name, ZnHotSpot& spot)
{
    IString text = layout;
    text.toUpper();
    // Both sides are in upper case, so case does not matter. The closing "]=" keeps MM1 from
    // matching an entry named MM10.
    IString pattern = IString(u"HOTSPOT[") + name + IString(u"]=");
    pattern.toUpper();
    const unsigned at = text.find(pattern);
    if (at == IString::npos)
        return false;
    unsigned values[3] = {0, 0, 0};
    const int count = readNumbers(text, at + pattern.length(), values);
    if (count < 2)
        return false;
    spot.x = int(values[0]);
    spot.y = int(values[1]);
    spot.radius = count == 3 ? int(values[2]) : kDefaultRadius;
    return true;
}
