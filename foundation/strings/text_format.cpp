/*
 * Formats printf-style text into fixed buffers or growing strings, with narrow and UTF-16 output
 * from the same templates. boundedFormatT and formatGrowingT first ask formatShort for a narrow
 * text, and go on to formatByDirectivesT when that declines or the output is UTF-16. There
 * parseDirective reads one directive at a time, formatNumber hands numbers to snprintf, and
 * formatText converts text arguments to the output's kind. These helpers share one va_list by
 * reference, so each has to fetch exactly the arguments its directive names, in order.
 */
#include "foundation/strings/text_format.h"

#include "foundation/strings/text_conversion.h"
#include "foundation/strings/text_format_roads.h"

#include <sys/types.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kyString {
namespace {

// Set by formatGrowingT alone; the bounded functions leave it as it was.
thread_local unsigned formatAttempts = 0;

// One parsed conversion: "%[flags][width][.precision][length]conversion".
struct Directive {
    std::string flags;
    bool leftAlign = false;
    int width = -1;
    // -1 means not given, which differs from 0: "%.0d" has a real precision and prints no digits
    // for the value 0.
    int precision = -1;
    std::string length;  // as given: hh h l ll L q j z t I I32 I64 w
    char conversion = 0;
};

template <typename CharT>
bool isDigitUnit(CharT u)
{
    return u >= CharT('0') && u <= CharT('9');
}

// Reads a run of decimal digits; false when the value overflows an int.
template <typename CharT>
bool readNumber(const CharT*& p, int& value)
{
    // v is at most 0x7FFFFFFF before a step, so the next digit cannot overflow a long long and the
    // check below sees the true value. Without digits the result is 0, which makes a lone '.'
    // precision 0.
    long long v = 0;
    while (isDigitUnit(*p)) {
        v = v * 10 + (*p++ - CharT('0'));
        if (v > 0x7FFFFFFF)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

// Parses one directive after its '%'; p is left after the conversion letter.
template <typename CharT>
bool parseDirective(const CharT*& p, Directive& d, va_list& args)
{
    // A leading 0 is taken as a flag, so "%010d" gives the flag 0 and the width 10.
    for (;; ++p) {
        CharT u = *p;
        if (u == CharT('-') || u == CharT('+') || u == CharT(' ') || u == CharT('#') || u == CharT('0') ||
            u == CharT('\'')) {
            d.flags += static_cast<char>(u);
            if (u == CharT('-'))
                d.leftAlign = true;
        } else {
            break;
        }
    }
    if (*p == CharT('*')) {
        ++p;
        int w = va_arg(args, int);
        // A negative '*' width means left alignment with the positive width, as in C. The '-' goes
        // into flags too because formatNumber builds its format from flags, while formatText looks
        // at leftAlign.
        if (w < 0) {
            d.leftAlign = true;
            d.flags += '-';
            // The smallest int cannot be negated, so it becomes the largest one.
            w = w == -0x7FFFFFFF - 1 ? 0x7FFFFFFF : -w;
        }
        d.width = w;
    } else if (isDigitUnit(*p)) {
        if (!readNumber(p, d.width))
            return false;
    }
    if (*p == CharT('.')) {
        ++p;
        if (*p == CharT('*')) {
            ++p;
            int prec = va_arg(args, int);
            d.precision = prec < 0 ? -1 : prec;
        } else {
            d.precision = 0;
            if (!readNumber(p, d.precision))
                return false;
        }
    }
    // Longer names come before their prefixes: with "l" first, "%lld" would leave the second l as
    // the conversion, and with "I" first, "%I64d" would leave 6.
    static const char* const lengths[] = {"I64", "I32", "hh", "ll", "h", "l", "L", "q", "j", "z", "t", "I", "w"};
    for (const char* len : lengths) {
        size_t n = std::strlen(len);
        size_t k = 0;
        while (k < n && p[k] == CharT(len[k]))
            ++k;
        if (k == n) {
            d.length = len;
            p += n;
            break;
        }
    }
    CharT c = *p;
    // NUL means the format ends inside a directive. UTF-16 units above 0x7F are refused before the
    // cast to char, which would turn U+0164 into 'd'.
    if (c == 0 || c > 0x7F)
        return false;
    d.conversion = static_cast<char>(c);
    ++p;
    return true;
}

// The C length modifier that fetches the same argument type.
std::string cLength(const std::string& length)
{
    if (length == "I64" || length == "q")
        return "ll";
    if (length == "I")
        return "z";
    if (length == "I32" || length == "w")
        return "";
    return length;
}

// Formats one numeric directive with the C library, fetching its argument.
bool formatNumber(const Directive& d, va_list& args, std::string& out)
{
    // The directive is rebuilt from its parsed parts, since snprintf takes a narrow format, a '*'
    // has already been replaced by its number, and lengths such as I64 need C's spelling:
    // "%-*I64d" with 6 becomes "%-6lld".
    std::string cFormat = "%" + d.flags;
    if (d.width >= 0)
        cFormat += std::to_string(d.width);
    if (d.precision >= 0)
        cFormat += "." + std::to_string(d.precision);
    std::string len = cLength(d.length);
    cFormat += len;
    cFormat += d.conversion;

    char small[128];
    // The value is fetched once and passed in, so it can be printed a second time when 128 bytes
    // were too few; snprintf returns the full length without the terminator.
    auto emit = [&](auto value) {
        int n = std::snprintf(small, sizeof small, cFormat.c_str(), value);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < sizeof small) {
            out.assign(small, static_cast<size_t>(n));
        } else {
            out.assign(static_cast<size_t>(n) + 1, '\0');
            std::snprintf(&out[0], out.size(), cFormat.c_str(), value);
            out.resize(static_cast<size_t>(n));
        }
        return true;
    };

    switch (d.conversion) {
    case 'd':
    case 'i':
        if (len == "ll")
            return emit(va_arg(args, long long));
        if (len == "l")
            return emit(va_arg(args, long));
        if (len == "j")
            return emit(va_arg(args, intmax_t));
        if (len == "z")
            return emit(va_arg(args, ssize_t));
        if (len == "t")
            return emit(va_arg(args, ptrdiff_t));
        if (len == "L")
            return false;
        // h and hh come here as well: such arguments arrive promoted to int, and snprintf narrows
        // them by the modifier in cFormat.
        return emit(va_arg(args, int));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (len == "ll")
            return emit(va_arg(args, unsigned long long));
        if (len == "l")
            return emit(va_arg(args, unsigned long));
        if (len == "j")
            return emit(va_arg(args, uintmax_t));
        if (len == "z")
            return emit(va_arg(args, size_t));
        if (len == "t")
            return emit(va_arg(args, ptrdiff_t));
        if (len == "L")
            return false;
        return emit(va_arg(args, unsigned));
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (len == "L")
            return emit(va_arg(args, long double));
        if (!len.empty() && len != "l")
            return false;
        return emit(va_arg(args, double));
    case 'p':
        if (!len.empty())
            return false;
        return emit(va_arg(args, void*));
    // %n ends here too and is refused, without its argument being fetched or written through.
    default:
        return false;
    }
}

// Whether a text or character directive takes a UTF-16 argument.
bool takesWide(const Directive& d)
{
    // The h prefix outranks the letter, so "%hS" is narrow; without a prefix the capital letter
    // decides.
    if (d.length == "h")
        return false;
    if (d.length == "l" || d.length == "w")
        return true;
    return d.conversion == 'S' || d.conversion == 'C';
}

// The unused pointer is a tag that selects the overload by output kind, since overloads cannot
// differ in return type alone. The first call measures, the second writes; n + 1 is passed because
// localeToWide refuses a buffer without room for its terminator.
std::u16string toOutput(const char* narrow, std::u16string*)
{
    std::u16string out;
    unsigned n = localeToWide(narrow, WholeText, nullptr, 0, nullptr);
    if (n > 0) {
        out.assign(n + 1, u'\0');
        n = localeToWide(narrow, WholeText, &out[0], n + 1, nullptr);
        out.resize(n);
    }
    return out;
}

std::u16string toOutput(const char16_t* wide, std::u16string*) { return wide; }

std::string toOutput(const char* narrow, std::string*) { return narrow; }

std::string toOutput(const char16_t* wide, std::string*)
{
    std::string out;
    unsigned n = wideToLocale(wide, WholeText, nullptr, 0, nullptr);
    if (n > 0) {
        out.assign(n + 1, '\0');
        n = wideToLocale(wide, WholeText, &out[0], n + 1, nullptr);
        out.resize(n);
    }
    return out;
}

// Cuts a text to at most `units` units without splitting a surrogate pair.
void clip(std::u16string& s, size_t units)
{
    if (s.size() <= units)
        return;
    // A high surrogate as the last kept unit would lose its partner, so it goes too: "ab" and a
    // pair cut to 3 units leaves 2.
    if (units > 0 && s[units - 1] >= 0xD800 && s[units - 1] <= 0xDBFF)
        --units;
    s.resize(units);
}

void clip(std::string& s, size_t units)
{
    if (s.size() > units)
        s.resize(units);
}

// Text and character directives: the argument converted to the output's
// kind, cut to the precision and padded to the width.
template <typename CharT>
bool formatText(const Directive& d, va_list& args, std::basic_string<CharT>& piece)
{
    using Out = std::basic_string<CharT>;
    bool wide = takesWide(d);
    bool isChar = d.conversion == 'c' || d.conversion == 'C';
    if (isChar) {
        int value = va_arg(args, int);
        if (wide) {
            char16_t u[2] = {static_cast<char16_t>(value), 0};
            // toOutput reads up to a NUL and would turn the character 0 into nothing, so that one
            // is built directly as one NUL unit.
            piece = u[0] ? toOutput(u, static_cast<Out*>(nullptr)) : Out(1, CharT(0));
        } else {
            char b[2] = {static_cast<char>(value), 0};
            piece = b[0] ? toOutput(b, static_cast<Out*>(nullptr)) : Out(1, CharT(0));
        }
    } else {
        if (wide) {
            const char16_t* s = va_arg(args, const char16_t*);
            piece = toOutput(s ? s : u"(null)", static_cast<Out*>(nullptr));
        } else {
            const char* s = va_arg(args, const char*);
            piece = toOutput(s ? s : "(null)", static_cast<Out*>(nullptr));
        }
        // The cut follows the conversion, so the precision counts output units, and the argument
        // must end in a NUL even when a precision is given.
        if (d.precision >= 0)
            clip(piece, static_cast<size_t>(d.precision));
    }
    if (d.width > 0 && piece.size() < static_cast<size_t>(d.width)) {
        Out pad(static_cast<size_t>(d.width) - piece.size(), CharT(' '));
        piece = d.leftAlign ? piece + pad : pad + piece;
    }
    return true;
}

template <typename CharT>
void appendNarrow(std::basic_string<CharT>& out, const std::string& text)
{
    for (char c : text)
        out.push_back(static_cast<CharT>(static_cast<unsigned char>(c)));
}

// Formats the whole text; false on an invalid format.
template <typename CharT>
bool formatByDirectivesT(std::basic_string<CharT>& out, const CharT* fmt, va_list source)
{
    va_list args;
    // A local copy leaves the caller's list where it was, and it can bind to the helpers' va_list&
    // where a va_list parameter has decayed to a pointer.
    va_copy(args, source);
    bool ok = true;
    const CharT* p = fmt;
    while (ok && *p) {
        if (*p != CharT('%')) {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == CharT('%')) {
            out.push_back(*p++);
            continue;
        }
        Directive d;
        if (!parseDirective(p, d, args)) {
            ok = false;
            break;
        }
        switch (d.conversion) {
        case 's':
        case 'S':
        case 'c':
        case 'C': {
            std::basic_string<CharT> piece;
            ok = formatText(d, args, piece);
            out += piece;
            break;
        }
        // "%5%" ends up here and prints one '%' without padding.
        case '%':
            out.push_back(CharT('%'));
            break;
        default: {
            std::string number;
            ok = formatNumber(d, args, number);
            appendNarrow(out, number);
            break;
        }
        }
    }
    va_end(args);
    return ok;
}

constexpr size_t ShortOutput = 256;

// A short output at most: no road but the directives' one for UTF-16 texts.
int formatShortT(char* buffer, size_t size, const char* fmt, va_list args)
{
    return formatShort(buffer, size, fmt, args);
}

int formatShortT(char16_t*, size_t, const char16_t*, va_list) { return -1; }

template <typename CharT>
int boundedFormatT(CharT* dst, unsigned count, const CharT* fmt, va_list args)
{
    if (!fmt)
        return -1;
    CharT small[ShortOutput];
    // On a negative result the code below reads args again, so formatShort must leave the list
    // unread.
    const int n = formatShortT(small, ShortOutput, fmt, args);
    if (n >= 0) {
        if (static_cast<unsigned>(n) > count)
            return -1;
        std::copy(small, small + n, dst);
        // An output of exactly count units is stored without a terminator.
        if (static_cast<unsigned>(n) < count)
            dst[n] = CharT(0);
        return n;
    }
    std::basic_string<CharT> out;
    if (!formatByDirectivesT(out, fmt, args) || out.size() > count || out.size() > 0x7FFFFFFF)
        return -1;
    std::copy(out.begin(), out.end(), dst);
    if (out.size() < count)
        dst[out.size()] = CharT(0);
    return static_cast<int>(out.size());
}

template <typename CharT>
int checkedFormatT(CharT* dst, unsigned count, const CharT* fmt, va_list args)
{
    int r = boundedFormatT(dst, count, fmt, args);
    // Lengths of count - 1 and count, which boundedFormatT accepts, are refused here, so a success
    // has its terminator and a spare unit; dst may already be written when -1 is returned. count >
    // 0 is tested first because count - 1 would wrap around at 0.
    if (r < 0 || (count > 0 && static_cast<unsigned>(r) >= count - 1) || count == 0)
        return -1;
    return r;
}

// The buffer sizes follow the growth rule (first, then each one larger by
// its own size and by at least 1024 units, below the limit) and an attempt
// succeeds when the output leaves room for a terminator and one spare unit.
// The text is formatted once and the rule applied to its length, so a long
// output costs one pass, not one per size, and the sizes grow geometrically.
template <typename CharT>
bool formatGrowingT(std::basic_string<CharT>& out, unsigned first, unsigned limit, const CharT* fmt, va_list args)
{
    formatAttempts = 1;
    if (!fmt)
        return false;
    // Buffers stay below the limit: the last one tried is one unit short of it.
    auto fitsTheGrowthRule = [first, limit](size_t length) {
        // unsigned long long keeps the doubling from wrapping near the top of unsigned. With first
        // 256 and limit 2000 the sizes are 256, 1280 and 1999.
        unsigned long long n = first;
        while (length + 3 > n) {
            if (n + 1 >= limit)
                return false;
            const unsigned long long step = n > 1024 ? n : 1024;
            n = n + step < limit ? n + step : limit - 1;
            ++formatAttempts;
        }
        return true;
    };
    // The output ends at its first NUL unit.
    auto untilNul = [](const CharT* text, size_t length) {
        const CharT* nul = std::char_traits<CharT>::find(text, length, CharT(0));
        return nul ? static_cast<size_t>(nul - text) : length;
    };
    CharT small[ShortOutput];
    const int n = formatShortT(small, ShortOutput, fmt, args);
    if (n >= 0) {
        // Emptiness is judged before the cut at the NUL, so a text that starts with a NUL succeeds
        // and gives an empty string.
        if (!fitsTheGrowthRule(static_cast<size_t>(n)) || n == 0)
            return false;
        out.assign(small, untilNul(small, static_cast<size_t>(n)));
        return true;
    }
    std::basic_string<CharT> text;
    if (!formatByDirectivesT(text, fmt, args) || !fitsTheGrowthRule(text.size()) || text.empty())
        return false;
    text.resize(untilNul(text.data(), text.size()));
    // As in the short branch, out changes after the checks have passed, so a failure leaves the
    // caller's text alone.
    out.swap(text);
    return true;
}

}  // namespace

// Appends to out, so a caller that wants just this text passes an empty string; on false, out may
// hold the part produced so far. fmt must not be null.
bool formatByDirectives(std::string& out, const char* fmt, va_list args) { return formatByDirectivesT(out, fmt, args); }

int boundedFormat(char* dst, unsigned count, const char* fmt, va_list args)
{
    return boundedFormatT(dst, count, fmt, args);
}

int boundedFormat(char16_t* dst, unsigned count, const char16_t* fmt, va_list args)
{
    return boundedFormatT(dst, count, fmt, args);
}

int vsnprintfChecked(char* dst, unsigned count, const char* fmt, va_list args)
{
    return checkedFormatT(dst, count, fmt, args);
}

int vsnwprintfChecked(char16_t* dst, unsigned count, const char16_t* fmt, va_list args)
{
    return checkedFormatT(dst, count, fmt, args);
}

bool formatGrowing(std::string& out, unsigned first, unsigned limit, const char* fmt, va_list args)
{
    return formatGrowingT(out, first, limit, fmt, args);
}

bool formatGrowing(std::u16string& out, unsigned first, unsigned limit, const char16_t* fmt, va_list args)
{
    return formatGrowingT(out, first, limit, fmt, args);
}

unsigned lastFormatAttempts() { return formatAttempts; }

}  // namespace kyString
