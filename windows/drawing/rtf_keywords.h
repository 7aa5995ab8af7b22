#pragma once
// The reader's keyword table: what each RTF control word it knows does.
enum class RtfKeywordKind { Character, Destination, Property, Special };

enum class RtfDestination { Normal = 0, Skip = 1, FontTable = 2, ColorTable = 3 };

// Properties that build the result, then the layout properties that are
// only stored.
enum RtfProperty {
    kPropBold,
    kPropColorIndex,
    kPropFont,
    kPropFontSize,
    kPropFontCharset,
    kPropUnderline,
    kPropUnderlineNone,
    kPropItalic,
    kPropStrikeOut,
    kPropRed,
    kPropGreen,
    kPropBlue,
    kPropLeftIndent,
    kPropRightIndent,
    kPropFirstIndent,
    kPropColumns,
    kPropSectionBreak,
    kPropPageNumberX,
    kPropPageNumberY,
    kPropPageNumberFormat,
    kPropJustify,
    kPropPaperWidth,
    kPropPaperHeight,
    kPropMarginLeft,
    kPropMarginRight,
    kPropMarginTop,
    kPropMarginBottom,
    kPropPageNumberStart,
    kPropFacingPages,
    kPropLandscape,
    kPropCount
};

enum RtfSpecial { kSpecialBinary, kSpecialSkipIfUnknown, kSpecialHexByte };

struct RtfKeyword {
    const char* keyword;
    int defaultValue;
    bool useDefault;
    RtfKeywordKind kind;
    int index;  // a character, an RtfDestination, an RtfProperty or an RtfSpecial
};

// The first row whose keyword equals the text exactly, or null.
const RtfKeyword* findRtfKeyword(const char* keyword);
int rtfKeywordCount();
