/*
 * Turns RTF bytes in memory into calls on the converter, one byte at a time. The loop in parse()
 * sorts bytes by input state: braces save and restore state on a stack, a backslash leads into
 * parseControlWord(), and other bytes reach parseChar(), directly or as a pair of hex digits. A
 * control word is looked up by translateKeyword(), which changes the destination or input state,
 * sends a character, or hands a value to applyProperty(). The current destination decides whether
 * a character becomes text, part of a font name, or nothing. The first result other than
 * kRtfParsed ends the read, and the converter keeps what it has received by then.
 */
#include "windows/drawing/rtf_reader.h"

#include <climits>
#include <cstring>

namespace {

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

int hexDigitValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfReader::RtfReader(RtfTextConverter& converter_, const char* data_, size_t size_)
    : converter(converter_), data(reinterpret_cast<const unsigned char*>(data_)), size(size_)
{}

int RtfReader::nextByte() { return position < size ? data[position++] : -1; }

RtfParseResult RtfReader::parse()
{
    int c;
    while ((c = nextByte()) >= 0) {
        if (groupDepth < 0)
            return kRtfUnmatchedClose;
        RtfParseResult result = kRtfParsed;
        // Binary data is tested first, so that braces, backslashes and line breaks inside it count
        // as plain bytes and open or close no group.
        if (inputState == InputState::Binary) {
            result = parseChar(c);
        } else if (c == '{') {
            if (stack.size() >= kMaxGroupDepth)
                return kRtfTooDeep;
            SavedState saved;
            std::memcpy(saved.properties, properties, sizeof properties);
            saved.destination = destination;
            saved.inputState = inputState;
            saved.format = converter.currentFormat();
            stack.push_back(saved);
            inputState = InputState::Normal;
            ++groupDepth;
        } else if (c == '}') {
            if (stack.empty())
                return kRtfUnmatchedClose;
            // This is a reference into the stack, so everything is taken from it before pop_back()
            // ends its life. The format goes back while destination still holds the closing
            // group's own value; restoring destination first would let the end of a font table or
            // a skipped group act on the text runs.
            const SavedState& saved = stack.back();
            std::memcpy(properties, saved.properties, sizeof properties);
            // Character formatting set inside a group ends with it, as other
            // writers than the rich edit control expect ("{\\b bold} plain").
            // The outermost group ends the text: nothing follows to format.
            if (groupDepth > 1 && destination == RtfDestination::Normal)
                converter.restoreFormat(saved.format);
            destination = saved.destination;
            inputState = saved.inputState;
            stack.pop_back();
            --groupDepth;
        } else if (c == '\\') {
            result = parseControlWord();
        } else if (c == '\r' || c == '\n') {
            // Line breaks only wrap the RTF text; \par is the paragraph mark.
        } else if (inputState == InputState::Normal) {
            result = parseChar(c);
        } else if (inputState == InputState::Hex) {
            const int digit = hexDigitValue(c);
            if (digit < 0)
                return kRtfBadHexDigit;
            // For the digits E and 9 the value goes from 14 to 14 * 16 + 9 = 233. A line break
            // between the digits is skipped above and does not disturb the pair.
            hexValue = hexValue * 16 + digit;
            if (++hexDigits == 2) {
                inputState = InputState::Normal;
                result = parseChar(hexValue);
            }
        } else {
            return kRtfBadInputState;
        }
        if (result != kRtfParsed)
            return result;
    }
    if (groupDepth < 0)
        return kRtfUnmatchedClose;
    return groupDepth > 0 ? kRtfOpenGroupAtEnd : kRtfParsed;
}

// Reads what follows a backslash: letters, an optional minus sign, digits, then one delimiter. A
// space delimiter is consumed as part of the word, while another byte is put back for parse().
// Input that stops before a delimiter is an error, even if the word itself is whole.
RtfParseResult RtfReader::parseControlWord()
{
    char keyword[kKeywordBytes] = {};
    int c = nextByte();
    if (c < 0)
        return kRtfEndInControlWord;
    // A control symbol is a single non-letter without parameter or delimiter, so the byte after it
    // stays unread.
    if (!isLetter(c)) {
        keyword[0] = char(c);
        return translateKeyword(keyword, 0, false);
    }
    int length = 0;
    while (isLetter(c)) {
        // The last byte of the zeroed buffer is kept free, so the keyword is terminated at its
        // full 29 letters.
        if (length == kKeywordBytes - 1)
            return kRtfControlWordTooLong;
        keyword[length++] = char(c);
        if ((c = nextByte()) < 0)
            return kRtfEndInControlWord;
    }
    bool negative = false;
    if (c == '-') {
        negative = true;
        if ((c = nextByte()) < 0)
            return kRtfEndInControlWord;
    }
    bool hasParameter = false;
    int digits = 0;
    long long magnitude = 0;
    while (isDigit(c)) {
        if (digits == kParameterBytes - 1)
            return kRtfControlWordTooLong;
        ++digits;
        hasParameter = true;
        // Nineteen digits overflow an int: the value stops at its largest.
        magnitude = magnitude * 10 + (c - '0');
        // Clamping after each digit keeps the next multiplication within long long, and the
        // negation below within int: the lowest parameter is -2147483647.
        if (magnitude > INT_MAX)
            magnitude = INT_MAX;
        if ((c = nextByte()) < 0)
            return kRtfEndInControlWord;
    }
    // The magnitude is kept without its sign as the byte count for binary data, which
    // translateKeyword() picks up.
    parameterValue = int(magnitude);
    const int parameter = negative ? -int(magnitude) : int(magnitude);

    if (hasParameter && std::strcmp(keyword, "u") == 0) {
        if (c == '?') {
            // The one-byte fallback after a Unicode escape, and the space
            // that ends it, are not text.
            c = nextByte();
            // At the end of the data nextByte() does not advance, so putting back there would make
            // the "?" be read again as text.
            if (c >= 0 && c != ' ')
                putBack();
        } else {
            putBack();
        }
        skipIfUnknown = false;
        // A Unicode escape in a table or a skipped group is dropped, like
        // the other characters there.
        if (destination == RtfDestination::Normal)
            converter.addChar(parameter, true);
        return kRtfParsed;
    }
    if (c != ' ')
        putBack();
    return translateKeyword(keyword, parameter, hasParameter);
}

RtfParseResult RtfReader::translateKeyword(const char* keyword, int parameter, bool hasParameter)
{
    const RtfKeyword* row = findRtfKeyword(keyword);
    if (!row) {
        // An unknown word right after the skip mark hides the rest of its group, until the closing
        // brace restores the saved destination. Without the mark the word alone is ignored and the
        // text after it is kept.
        if (skipIfUnknown)
            destination = RtfDestination::Skip;
        skipIfUnknown = false;
        return kRtfParsed;
    }
    // Cleared before the switch because the skip mark itself sets it again below; it thus reaches
    // no further than the next keyword.
    skipIfUnknown = false;
    switch (row->kind) {
    case RtfKeywordKind::Character:
        return parseChar(row->index);
    case RtfKeywordKind::Destination:
        // A destination word inside a skipped group must not bring its text back.
        if (destination != RtfDestination::Skip)
            destination = RtfDestination(row->index);
        return kRtfParsed;
    case RtfKeywordKind::Property:
        if (destination == RtfDestination::Skip)
            return kRtfParsed;
        // A row with useDefault ignores a written parameter; other rows fall back on the default
        // when the word has none.
        return applyProperty(row->index, (row->useDefault || !hasParameter) ? row->defaultValue : parameter);
    case RtfKeywordKind::Special:
        // Binary data is counted even in a skipped group, since a brace among its bytes would
        // otherwise be taken for the end of a group.
        if (destination == RtfDestination::Skip && row->index != kSpecialBinary)
            return kRtfParsed;
        switch (row->index) {
        case kSpecialBinary:
            inputState = InputState::Binary;
            binaryCount = parameterValue;
            return kRtfParsed;
        case kSpecialSkipIfUnknown:
            skipIfUnknown = true;
            return kRtfParsed;
        case kSpecialHexByte:
            inputState = InputState::Hex;
            hexValue = 0;
            hexDigits = 0;
            return kRtfParsed;
        }
        return kRtfBadAction;
    }
    return kRtfBadAction;
}

RtfParseResult RtfReader::applyProperty(int property, int value)
{
    const bool inFontTable = destination == RtfDestination::FontTable;
    switch (property) {
    case kPropBold:
        converter.setBold(value);
        break;
    case kPropColorIndex:
        converter.setColorIndex(value);
        break;
    case kPropFont:
        // The same keyword opens an entry inside the font table and selects a font in the text.
        if (inFontTable)
            converter.beginFontEntry(value);
        else
            converter.setFont(value);
        break;
    case kPropFontSize:
        converter.setFontSize(value);
        break;
    case kPropFontCharset:
        if (inFontTable)
            converter.setFontCharset(value);
        break;
    case kPropUnderline:
        converter.setUnderline(value);
        break;
    case kPropUnderlineNone:
        converter.setUnderline(0);
        break;
    case kPropItalic:
        converter.setItalic(value);
        break;
    case kPropStrikeOut:
        converter.setStrikeOut(value);
        break;
    // Red opens a new colour entry; green and blue then fill in that last entry, so red has to
    // come first.
    case kPropRed:
        converter.addColorEntry(value);
        break;
    case kPropGreen:
        converter.setColorGreen(value);
        break;
    case kPropBlue:
        converter.setColorBlue(value);
        break;
    default:
        // The check keeps a bad table row from writing outside the properties array.
        if (property < 0 || property >= kPropCount)
            return kRtfBadAction;
        // Page and paragraph layout: kept for the groups, not used.
        properties[property] = value;
        break;
    }
    return kRtfParsed;
}

RtfParseResult RtfReader::parseChar(int byte)
{
    // The count drops before the byte is delivered: with a count of 3 it goes 2, 1, 0, and the
    // third byte is the last one read as binary.
    if (inputState == InputState::Binary && --binaryCount <= 0)
        inputState = InputState::Normal;
    switch (destination) {
    case RtfDestination::Normal:
        converter.addChar(byte, false);
        break;
    case RtfDestination::FontTable:
        converter.addFontNameChar(byte);
        break;
    case RtfDestination::ColorTable:
    case RtfDestination::Skip:
        break;
    }
    return kRtfParsed;
}
