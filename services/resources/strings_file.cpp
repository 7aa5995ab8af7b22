#include "services/resources/strings_file.h"

#include <cwctype>

namespace {

enum State {
    BetweenEntries,
    AfterSlash,
    InComment,
    InCommentAfterStar,
    InKey,
    KeyEscape,
    AfterKey,
    AfterEquals,
    InValue,
    ValueEscape,
    AfterValue,
    Failed
};

bool isSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

// An escape we do not know appends nothing.
void appendEscaped(kyString::IString& text, char16_t c)
{
    switch (c) {
    case u'"':
    case u'\\':
        text.append(c);
        break;
    case u'n':
        text.append(u'\n');
        break;
    case u'r':
        text.append(u'\r');
        break;
    case u't':
        text.append(u'\t');
        break;
    default:
        break;
    }
}

}  // namespace

int parseStringsFile(const kyString::IString& text, kyStringTable& table)
{
    table.clear();
    kyString::IString key, value;
    State state = BetweenEntries;
    for (const char16_t* p = text.c_str(); *p && state != Failed; ++p) {
        const char16_t c = *p;
        switch (state) {
        case BetweenEntries:
            state = c == u'"' ? InKey : c == u'/' ? AfterSlash : isSpace(c) ? BetweenEntries : Failed;
            break;
        case AfterSlash:
            state = c == u'*' ? InComment : Failed;
            break;
        case InComment:
            state = c == u'*' ? InCommentAfterStar : InComment;
            break;
        case InCommentAfterStar:
            // Any '/' after a '*' closes the comment, even with text between.
            state = c == u'/' ? BetweenEntries : InCommentAfterStar;
            break;
        case InKey:
            if (c == u'\\')
                state = KeyEscape;
            else if (c == u'"')
                state = AfterKey;
            else
                key.append(c);
            break;
        case KeyEscape:
            appendEscaped(key, c);
            state = InKey;
            break;
        case AfterKey:
            state = c == u'=' ? AfterEquals : isSpace(c) ? AfterKey : Failed;
            break;
        case AfterEquals:
            state = c == u'"' ? InValue : isSpace(c) ? AfterEquals : Failed;
            break;
        case InValue:
            if (c == u'\\')
                state = ValueEscape;
            else if (c == u'"')
                state = AfterValue;
            else
                value.append(c);
            break;
        case ValueEscape:
            appendEscaped(value, c);
            state = InValue;
            break;
        case AfterValue:
            if (c == u';') {
                table[key] = value;
                key = kyString::IString();
                value = kyString::IString();
                state = BetweenEntries;
            } else if (!isSpace(c)) {
                state = Failed;
            }
            break;
        case Failed:
            break;
        }
    }
    if (state != BetweenEntries) {
        table.clear();
        return -1;
    }
    return static_cast<int>(table.size());
}
