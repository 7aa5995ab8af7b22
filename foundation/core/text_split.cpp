#include "foundation/core/text_split.h"

#include <algorithm>
#include <string>

namespace kyUtil {

using kyString::CString;
using kyString::IString;

namespace {

// The split loop, shared by both string kinds: Text is std::string or
// std::u16string, Piece the program's string made from a pointer and count.
template <typename Piece, typename Text, typename IsSeparator>
kyContainer::ArrayOf<Piece> splitText(const Text& text, IsSeparator isSeparator, bool skipEmpty, bool keepSeparators)
{
    kyContainer::ArrayOf<Piece> pieces;
    const std::size_t length = text.size();
    std::size_t pos = 0;
    while (pos < length) {
        std::size_t sep = pos;
        while (sep < length && !isSeparator(text[sep]))
            ++sep;
        if (sep == length)
            break;
        if (sep > pos) {
            pieces.pushBack(Piece(text.data() + pos, static_cast<unsigned>(sep - pos)));
            pos = keepSeparators ? sep : sep + 1;
        } else {
            if (keepSeparators)
                pieces.pushBack(Piece(text.data() + pos, 1u));
            else if (!skipEmpty)
                pieces.pushBack(Piece());
            ++pos;
        }
    }
    if (pos < length)
        pieces.pushBack(Piece(text.data() + pos, static_cast<unsigned>(length - pos)));
    return pieces;
}

bool isLineBreak(char ch) { return ch == '\n' || ch == '\r'; }

template <typename Piece, typename Array>
Piece joinPieces(const Array& pieces)
{
    Piece joined;
    for (const Piece& piece : pieces)
        joined.append(piece);
    return joined;
}

IString escapeEach(const IString& text, bool (*needsEscape)(char16_t))
{
    const std::u16string& units = text.text();
    if (std::none_of(units.begin(), units.end(), needsEscape))
        return text;
    std::u16string escaped;
    escaped.reserve(units.size() + 8);
    for (char16_t ch : units) {
        if (needsEscape(ch))
            escaped += u'\\';
        escaped += ch;
    }
    return IString(escaped.data(), static_cast<unsigned>(escaped.size()));
}

}  // namespace

int lineCount(const CString& text)
{
    const std::string& s = text.text();
    return 1 + static_cast<int>(std::count_if(s.begin(), s.end(), isLineBreak));
}

CStringArray splitLines(const CString& text)
{
    CStringArray lines;
    const std::string& s = text.text();
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isLineBreak(s[i])) {
            lines.pushBack(CString(s.data() + start, static_cast<unsigned>(i - start)));
            start = i + 1;
        }
    }
    lines.pushBack(CString(s.data() + start, static_cast<unsigned>(s.size() - start)));
    return lines;
}

CStringArray split(const CString& text, char separator, bool skipEmpty, bool keepSeparators)
{
    return splitText<CString>(
        text.text(), [separator](char ch) { return ch == separator; }, skipEmpty, keepSeparators);
}

CStringArray split(const CString& text, CharPredicate isSeparator, bool skipEmpty, bool keepSeparators)
{
    return splitText<CString>(
        text.text(), [isSeparator](char ch) { return isSeparator(static_cast<unsigned char>(ch)); }, skipEmpty,
        keepSeparators);
}

IStringArray split(const IString& text, char16_t separator, bool skipEmpty, bool keepSeparators)
{
    return splitText<IString>(
        text.text(), [separator](char16_t ch) { return ch == separator; }, skipEmpty, keepSeparators);
}

IStringArray split(const IString& text, CharPredicate isSeparator, bool skipEmpty, bool keepSeparators)
{
    return splitText<IString>(
        text.text(), [isSeparator](char16_t ch) { return isSeparator(ch); }, skipEmpty, keepSeparators);
}

CString join(const CStringArray& pieces) { return joinPieces<CString>(pieces); }

IString join(const IStringArray& pieces) { return joinPieces<IString>(pieces); }

IString escapeBackslashes(const IString& text)
{
    return escapeEach(text, [](char16_t ch) { return ch == u'\\'; });
}

IString escapeBraces(const IString& text)
{
    return escapeEach(text, [](char16_t ch) { return ch == u'\\' || ch == u'{' || ch == u'}'; });
}

CStringArray sortedUnique(const CStringArray& strings)
{
    CStringArray sorted(strings);
    if (sorted.empty())
        return sorted;
    std::stable_sort(sorted.begin(), sorted.end());
    CStringArray unique;
    unique.reserve(sorted.size());
    for (const CString& s : sorted)
        if (unique.empty() || unique.back() < s)
            unique.pushBack(s);
    return unique;
}

}  // namespace kyUtil
