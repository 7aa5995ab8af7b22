/*
 * Maps the name of an RTF control word to a row telling what kind of thing it is and which one.
 * The kind decides how the last column is to be understood: a property, a character code, a
 * special action or a destination. Lookup walks a constant table and changes nothing, so it can
 * run on several threads at once. A name without a row gives null, which leaves the treatment of
 * unknown words to the caller.
 */
#include "windows/drawing/rtf_keywords.h"

#include <cstring>

namespace {

using K = RtfKeywordKind;
// The last column is a plain int shared by all kinds, so destinations are cast to fit it.
// Destinations marked with this value share one meaning, while the colour and font tables have
// their own. Character rows hold the code itself: par and an escaped line end both give 10, tab
// gives 9, and the left and right double quotes both become the straight quote, 34. Rows for one
// property are told apart by their number, as sbkeven with 2 and sbkodd with 3 are.
constexpr int kSkip = int(RtfDestination::Skip);

// Searched in order; the first exact, case-sensitive match counts.
const RtfKeyword kKeywords[] = {
    {"b", 1, false, K::Property, kPropBold},
    {"cf", 0, false, K::Property, kPropColorIndex},
    {"f", 0, false, K::Property, kPropFont},
    {"fs", 0, false, K::Property, kPropFontSize},
    {"fcharset", 0, false, K::Property, kPropFontCharset},
    {"ul", 1, false, K::Property, kPropUnderline},
    {"ulnone", 0, false, K::Property, kPropUnderlineNone},
    {"i", 1, false, K::Property, kPropItalic},
    {"strike", 1, false, K::Property, kPropStrikeOut},
    {"li", 0, false, K::Property, kPropLeftIndent},
    {"ri", 0, false, K::Property, kPropRightIndent},
    {"fi", 0, false, K::Property, kPropFirstIndent},
    {"cols", 1, false, K::Property, kPropColumns},
    {"sbknone", 0, true, K::Property, kPropSectionBreak},
    {"sbkcol", 1, true, K::Property, kPropSectionBreak},
    {"sbkeven", 2, true, K::Property, kPropSectionBreak},
    {"sbkodd", 3, true, K::Property, kPropSectionBreak},
    {"sbkpage", 4, true, K::Property, kPropSectionBreak},
    {"pgnx", 0, false, K::Property, kPropPageNumberX},
    {"pgny", 0, false, K::Property, kPropPageNumberY},
    {"pgndec", 0, true, K::Property, kPropPageNumberFormat},
    {"pgnucrm", 1, true, K::Property, kPropPageNumberFormat},
    {"pgnlcrm", 2, true, K::Property, kPropPageNumberFormat},
    {"pgnucltr", 3, true, K::Property, kPropPageNumberFormat},
    {"pgnlcltr", 4, true, K::Property, kPropPageNumberFormat},
    {"qc", 2, true, K::Property, kPropJustify},
    {"ql", 0, true, K::Property, kPropJustify},
    {"qr", 1, true, K::Property, kPropJustify},
    {"qj", 3, true, K::Property, kPropJustify},
    {"paperw", 12240, false, K::Property, kPropPaperWidth},
    {"paperh", 15480, false, K::Property, kPropPaperHeight},
    {"margl", 1800, false, K::Property, kPropMarginLeft},
    {"margr", 1800, false, K::Property, kPropMarginRight},
    {"margt", 1440, false, K::Property, kPropMarginTop},
    {"margb", 1440, false, K::Property, kPropMarginBottom},
    {"pgnstart", 1, true, K::Property, kPropPageNumberStart},
    {"facingp", 1, true, K::Property, kPropFacingPages},
    {"landscape", 1, true, K::Property, kPropLandscape},
    {"par", 0, false, K::Character, 10},
    {"\n", 0, false, K::Character, 10},
    {"\r", 0, false, K::Character, 10},
    {"tab", 0, false, K::Character, 9},
    {"ldblquote", 0, false, K::Character, 34},
    {"rdblquote", 0, false, K::Character, 34},
    {"bin", 0, false, K::Special, kSpecialBinary},
    {"*", 0, false, K::Special, kSpecialSkipIfUnknown},
    {"'", 0, false, K::Special, kSpecialHexByte},
    {"author", 0, false, K::Destination, kSkip},
    {"buptim", 0, false, K::Destination, kSkip},
    {"colortbl", 0, false, K::Destination, int(RtfDestination::ColorTable)},
    {"comment", 0, false, K::Destination, kSkip},
    {"creatim", 0, false, K::Destination, kSkip},
    {"doccomm", 0, false, K::Destination, kSkip},
    {"fonttbl", 0, false, K::Destination, int(RtfDestination::FontTable)},
    {"footer", 0, false, K::Destination, kSkip},
    {"footerf", 0, false, K::Destination, kSkip},
    {"footerl", 0, false, K::Destination, kSkip},
    {"footerr", 0, false, K::Destination, kSkip},
    {"footnote", 0, false, K::Destination, kSkip},
    {"ftncn", 0, false, K::Destination, kSkip},
    {"ftnsep", 0, false, K::Destination, kSkip},
    {"ftnsepc", 0, false, K::Destination, kSkip},
    {"header", 0, false, K::Destination, kSkip},
    {"headerf", 0, false, K::Destination, kSkip},
    {"headerl", 0, false, K::Destination, kSkip},
    {"headerr", 0, false, K::Destination, kSkip},
    {"info", 0, false, K::Destination, kSkip},
    {"keywords", 0, false, K::Destination, kSkip},
    {"operator", 0, false, K::Destination, kSkip},
    {"pict", 0, false, K::Destination, kSkip},
    {"printim", 0, false, K::Destination, kSkip},
    {"private1", 0, false, K::Destination, kSkip},
    {"revtim", 0, false, K::Destination, kSkip},
    {"rxe", 0, false, K::Destination, kSkip},
    {"stylesheet", 0, false, K::Destination, kSkip},
    {"subject", 0, false, K::Destination, kSkip},
    {"tc", 0, false, K::Destination, kSkip},
    {"title", 0, false, K::Destination, kSkip},
    {"txe", 0, false, K::Destination, kSkip},
    {"xe", 0, false, K::Destination, kSkip},
    {"red", 0, false, K::Property, kPropRed},
    {"green", 0, false, K::Property, kPropGreen},
    {"blue", 0, false, K::Property, kPropBlue},
    {"{", 0, false, K::Character, '{'},
    {"}", 0, false, K::Character, '}'},
    {"\\", 0, false, K::Character, '\\'},
};

}  // namespace

// Expects the bare name, ended by a zero, without the leading backslash or the numeric parameter:
// "fs" is found, "fs24" is not. The row belongs to the static table, so the pointer stays valid
// for the whole run and must not be freed.
const RtfKeyword* findRtfKeyword(const char* keyword)
{
    // The whole name is compared, so "f" does not stop at "fs" or "fi", and their order in the
    // table is free. A second row with the same name would never be reached.
    for (const RtfKeyword& row : kKeywords)
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    return nullptr;
}

// Computed from the array itself, so adding or removing a row needs no change here.
int rtfKeywordCount() { return int(sizeof kKeywords / sizeof kKeywords[0]); }
