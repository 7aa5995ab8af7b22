#include "foundation/core/tokenize.h"

#include <cctype>
#include <string>

namespace kyUtil {

using kyString::CString;

namespace {

bool isSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

Error unmatchedQuote(std::size_t quote) { return Error(static_cast<int>(quote + 1), "Unmatched double quote"); }

// Reads one token that starts at pos (not white space) into token and
// leaves pos after it.
using ReadTokenFn = Error (*)(const std::string& s, std::size_t& pos, std::string& token);

// The separation shared by both tokenisers: white space between tokens.
Error tokenizeWith(const CString& text, CStringArray& tokens, ReadTokenFn readToken)
{
    tokens.clear();
    const std::string& s = text.text();
    std::size_t pos = 0;
    for (;;) {
        while (pos < s.size() && isSpace(s[pos]))
            ++pos;
        if (pos == s.size())
            return Error();
        std::string token;
        Error error = readToken(s, pos, token);
        if (error.code() != 0)
            return error;
        tokens.pushBack(CString(token.data(), static_cast<unsigned>(token.size())));
    }
}

// A quote may only wrap a whole token.
Error readPlainToken(const std::string& s, std::size_t& pos, std::string& token)
{
    bool quoted = false;
    std::size_t openQuote = 0;
    if (s[pos] == '"') {
        if (pos + 1 == s.size())
            return unmatchedQuote(pos);
        openQuote = pos;
        quoted = true;
        ++pos;
    }
    for (; pos < s.size(); ++pos) {
        const char ch = s[pos];
        if (ch == '"') {
            if (!quoted)
                return Error(static_cast<int>(pos), "Unexpected character before a double quote: '%c'", s[pos - 1]);
            if (pos + 1 < s.size() && !isSpace(s[pos + 1]))
                return Error(static_cast<int>(pos + 2), "Unexpected character after double quote: '%c'", s[pos + 1]);
            quoted = false;
        } else if (isSpace(ch) && !quoted) {
            break;
        } else {
            token += ch;
        }
    }
    return quoted ? unmatchedQuote(openQuote) : Error();
}

// Quotes toggle anywhere; a backslash escapes a backslash or a quote.
Error readEscapedToken(const std::string& s, std::size_t& pos, std::string& token)
{
    bool quoted = false;
    std::size_t openQuote = 0;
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
    return quoted ? unmatchedQuote(openQuote) : Error();
}

}  // namespace

Error tokenize(const CString& text, CStringArray& tokens) { return tokenizeWith(text, tokens, &readPlainToken); }

Error tokenizeEscaped(const CString& text, CStringArray& tokens)
{
    return tokenizeWith(text, tokens, &readEscapedToken);
}

}  // namespace kyUtil
