#include "foundation/tokenize.h"

#include <cctype>
#include <string>

namespace kyUtil {

using kyString::CString;

namespace {

bool isSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

std::size_t skipSpace(const std::string& s, std::size_t pos)
{
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
    return pos;
}

Error unmatchedQuote(std::size_t quote) { return Error(static_cast<int>(quote + 1), "Unmatched double quote"); }

}  // namespace

Error tokenize(const CString& text, CStringArray& tokens)
{
    tokens.clear();
    const std::string& s = text.text();
    std::size_t pos = 0;
    for (;;) {
        pos = skipSpace(s, pos);
        if (pos == s.size())
            return Error();
        bool quoted = false;
        std::size_t openQuote = 0;
        if (s[pos] == '"') {
            if (pos + 1 == s.size())
                return unmatchedQuote(pos);
            openQuote = pos;
            quoted = true;
            ++pos;
        }
        std::string token;
        for (; pos < s.size(); ++pos) {
            const char ch = s[pos];
            if (ch == '"') {
                if (!quoted)
                    return Error(static_cast<int>(pos), "Unexpected character before a double quote: '%c'", s[pos - 1]);
                if (pos + 1 < s.size() && !isSpace(s[pos + 1]))
                    return Error(static_cast<int>(pos + 2), "Unexpected character after double quote: '%c'",
                                 s[pos + 1]);
                quoted = false;
            } else if (isSpace(ch) && !quoted) {
                break;
            } else {
                token += ch;
            }
        }
        if (quoted)
            return unmatchedQuote(openQuote);
        tokens.pushBack(CString(token.data(), static_cast<unsigned>(token.size())));
    }
}

Error tokenizeEscaped(const CString& text, CStringArray& tokens)
{
    tokens.clear();
    const std::string& s = text.text();
    std::size_t pos = 0;
    for (;;) {
        pos = skipSpace(s, pos);
        if (pos == s.size())
            return Error();
        bool quoted = false;
        std::size_t openQuote = 0;
        std::string token;
        for (; pos < s.size(); ++pos) {
            const char ch = s[pos];
            if (ch == '"') {
                quoted = !quoted;
                if (quoted)
                    openQuote = pos;
            } else if (ch == '\\') {
                if (pos + 1 == s.size())
                    return Error(static_cast<int>(pos + 1), "Single backslash character");
                const char escaped = s[++pos];
                if (escaped != '\\' && escaped != '"')
                    return Error(static_cast<int>(pos + 1), "Illegal escape of character '%c'", escaped);
                token += escaped;
            } else if (isSpace(ch) && !quoted) {
                break;
            } else {
                token += ch;
            }
        }
        if (quoted)
            return unmatchedQuote(openQuote);
        tokens.pushBack(CString(token.data(), static_cast<unsigned>(token.size())));
    }
}

}  // namespace kyUtil
