#include "foundation/strings/text_format_roads.h"

#include <langinfo.h>
#include <sys/types.h>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kyString {
namespace {

// Widths, precisions and texts of the short road stay below this, so that no
// directive alone can make the output long.
constexpr unsigned ShortPiece = 256;

// Output into the caller's buffer, one unit kept for the terminator; full()
// says the output did not fit.
class ShortOutput {
public:
    ShortOutput(char* buffer, std::size_t size) : buffer_(buffer), room_(size - 1) {}

    bool append(const char* text, std::size_t count)
    {
        if (count > room_ - used_)
            return false;
        std::memcpy(buffer_ + used_, text, count);
        used_ += count;
        return true;
    }
    bool fill(char unit, std::size_t count)
    {
        if (count > room_ - used_)
            return false;
        std::memset(buffer_ + used_, unit, count);
        used_ += count;
        return true;
    }
    char* end() { return buffer_ + used_; }
    std::size_t room() const { return room_ - used_; }
    void grow(std::size_t count) { used_ += count; }
    int finish()
    {
        buffer_[used_] = 0;
        return static_cast<int>(used_);
    }

private:
    char* buffer_;
    std::size_t room_;
    std::size_t used_ = 0;
};

struct Directive {
    char flags[8] = {};  // as given, for the directives passed to the C library
    int flagCount = 0;
    bool leftAlign = false, plus = false, space = false, alternate = false, zeroPad = false, grouped = false;
    unsigned width = 0;
    int precision = -1;
    char length[3] = {};
    char conversion = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A short decimal number, as widths and precisions of the short road are.
bool readShortNumber(const char*& p, unsigned& value)
{
    value = 0;
    while (isDigit(*p)) {
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
        if (value >= ShortPiece)
            return false;
    }
    return true;
}

// Parses one directive after its '%'; false for one the short road leaves to
// the directive road ('*', the Windows and UTF-16 length letters, too many
// flags, long widths and precisions).
bool parseDirective(const char*& p, Directive& d)
{
    auto isFlag = [](char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; };
    for (; isFlag(*p); ++p) {
        d.leftAlign = d.leftAlign || *p == '-';
        d.plus = d.plus || *p == '+';
        d.space = d.space || *p == ' ';
        d.alternate = d.alternate || *p == '#';
        d.zeroPad = d.zeroPad || *p == '0';
        d.grouped = d.grouped || *p == '\'';
        if (d.flagCount == static_cast<int>(sizeof d.flags))
            return false;
        d.flags[d.flagCount++] = *p;
    }
    if (!readShortNumber(p, d.width))
        return false;
    if (*p == '.') {
        ++p;
        unsigned precision = 0;
        if (!readShortNumber(p, precision))
            return false;
        d.precision = static_cast<int>(precision);
    }
    if ((p[0] == 'h' && p[1] == 'h') || (p[0] == 'l' && p[1] == 'l')) {
        d.length[0] = d.length[1] = *p;
        p += 2;
    } else if (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'j' || *p == 'z' || *p == 't') {
        d.length[0] = *p++;
    }
    d.conversion = *p;
    if (d.conversion == 0)
        return false;
    ++p;
    return true;
}

// Lengths are at most two letters; inlined against a literal this folds.
inline bool lengthIs(const Directive& d, const char* length)
{
    return d.length[0] == length[0] && (length[0] == 0 || d.length[1] == length[1]);
}

// Pads a piece of `count` units to the width with spaces.
template <typename WritePiece>
bool padded(ShortOutput& out, const Directive& d, std::size_t count, WritePiece writePiece)
{
    const std::size_t pad = d.width > count ? d.width - count : 0;
    if (!d.leftAlign && !out.fill(' ', pad))
        return false;
    if (!writePiece())
        return false;
    return !d.leftAlign || out.fill(' ', pad);
}

// An integer as printf writes it: sign or 0x prefix, precision zeros, digits,
// padded to the width with spaces, or with zeros when asked and no precision
// is given.
bool writeInteger(ShortOutput& out, const Directive& d, unsigned long long magnitude, bool negative)
{
    const unsigned base = d.conversion == 'o' ? 8 : (d.conversion == 'x' || d.conversion == 'X') ? 16 : 10;
    const char* digitSet = d.conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    std::size_t count = 0;
    if (magnitude != 0 || d.precision != 0) {
        if (base == 10) {
            do {
                digits[sizeof digits - ++count] = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
        } else {
            const unsigned shift = base == 16 ? 4 : 3;
            do {
                digits[sizeof digits - ++count] = digitSet[magnitude & (base - 1)];
                magnitude >>= shift;
            } while (magnitude != 0);
        }
    }
    const char* first = digits + sizeof digits - count;
    std::size_t zeros = d.precision > static_cast<int>(count) ? static_cast<std::size_t>(d.precision) - count : 0;
    // The alternate octal form starts with a 0 digit.
    if (d.conversion == 'o' && d.alternate && zeros == 0 && (count == 0 || first[0] != '0'))
        zeros = 1;
    char prefix[2];
    std::size_t prefixCount = 0;
    const bool isSigned = d.conversion == 'd' || d.conversion == 'i';
    if (isSigned && (negative || d.plus || d.space))
        prefix[prefixCount++] = negative ? '-' : d.plus ? '+' : ' ';
    if (base == 16 && d.alternate && (count > 0 && !(count == 1 && first[0] == '0'))) {
        prefix[prefixCount++] = '0';
        prefix[prefixCount++] = d.conversion;
    }
    const std::size_t total = prefixCount + zeros + count;
    if (d.zeroPad && !d.leftAlign && d.precision < 0 && d.width > total)
        zeros += d.width - total;
    return padded(out, d, prefixCount + zeros + count,
                  [&] { return out.append(prefix, prefixCount) && out.fill('0', zeros) && out.append(first, count); });
}

template <typename Signed>
bool writeSigned(ShortOutput& out, const Directive& d, Signed value)
{
    const auto magnitude = static_cast<unsigned long long>(value);
    return writeInteger(out, d, value < 0 ? 0ULL - magnitude : magnitude, value < 0);
}

// The directive as the C library takes it, for one argument.
template <typename Value>
bool writeByCLibrary(ShortOutput& out, const Directive& d, Value value)
{
    char cFormat[32];
    std::size_t n = 0;
    cFormat[n++] = '%';
    for (int i = 0; i < d.flagCount; ++i)
        cFormat[n++] = d.flags[i];
    // A width never starts with 0 (that is a flag), so none is written for 0.
    auto writeNumber = [&cFormat, &n](unsigned value) {
        char digits[4];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            cFormat[n++] = digits[--count];
    };
    if (d.width > 0)
        writeNumber(d.width);
    if (d.precision >= 0) {
        cFormat[n++] = '.';
        writeNumber(static_cast<unsigned>(d.precision));
    }
    for (const char* l = d.length; *l; ++l)
        cFormat[n++] = *l;
    cFormat[n++] = d.conversion;
    cFormat[n] = 0;
    const int written = std::snprintf(out.end(), out.room() + 1, cFormat, value);
    if (written < 0 || static_cast<std::size_t>(written) > out.room())
        return false;
    out.grow(static_cast<std::size_t>(written));
    return true;
}

// An integer directive: its argument fetched as its length letter says.
bool writeIntegerDirective(ShortOutput& out, const Directive& d, va_list& args)
{
    const bool isSigned = d.conversion == 'd' || d.conversion == 'i';
    if (lengthIs(d, "L"))
        return false;
    if (d.grouped) {
        // Digit grouping follows the locale: the C library knows it.
        if (lengthIs(d, "ll"))
            return writeByCLibrary(out, d, va_arg(args, long long));
        if (lengthIs(d, "l"))
            return writeByCLibrary(out, d, va_arg(args, long));
        if (lengthIs(d, "j"))
            return writeByCLibrary(out, d, va_arg(args, intmax_t));
        if (lengthIs(d, "z"))
            return writeByCLibrary(out, d, va_arg(args, ssize_t));
        if (lengthIs(d, "t"))
            return writeByCLibrary(out, d, va_arg(args, ptrdiff_t));
        return writeByCLibrary(out, d, va_arg(args, int));
    }
    if (isSigned) {
        if (lengthIs(d, "hh"))
            return writeSigned(out, d, static_cast<signed char>(va_arg(args, int)));
        if (lengthIs(d, "h"))
            return writeSigned(out, d, static_cast<short>(va_arg(args, int)));
        if (lengthIs(d, "ll"))
            return writeSigned(out, d, va_arg(args, long long));
        if (lengthIs(d, "l"))
            return writeSigned(out, d, va_arg(args, long));
        if (lengthIs(d, "j"))
            return writeSigned(out, d, va_arg(args, intmax_t));
        if (lengthIs(d, "z"))
            return writeSigned(out, d, va_arg(args, ssize_t));
        if (lengthIs(d, "t"))
            return writeSigned(out, d, va_arg(args, ptrdiff_t));
        return writeSigned(out, d, va_arg(args, int));
    }
    if (lengthIs(d, "hh"))
        return writeInteger(out, d, static_cast<unsigned char>(va_arg(args, unsigned)), false);
    if (lengthIs(d, "h"))
        return writeInteger(out, d, static_cast<unsigned short>(va_arg(args, unsigned)), false);
    if (lengthIs(d, "ll"))
        return writeInteger(out, d, va_arg(args, unsigned long long), false);
    if (lengthIs(d, "l"))
        return writeInteger(out, d, va_arg(args, unsigned long), false);
    if (lengthIs(d, "j"))
        return writeInteger(out, d, va_arg(args, uintmax_t), false);
    if (lengthIs(d, "z"))
        return writeInteger(out, d, va_arg(args, size_t), false);
    if (lengthIs(d, "t"))
        return writeInteger(out, d, static_cast<size_t>(va_arg(args, ptrdiff_t)), false);
    return writeInteger(out, d, va_arg(args, unsigned), false);
}

// Texts and characters: narrow ones without a length letter, a precision or
// flags other than '-' (the directive road cuts "(null)" to a precision and
// pads texts with spaces whatever the flags).
bool writeTextDirective(ShortOutput& out, const Directive& d, va_list& args)
{
    if (d.length[0] != 0 || d.precision >= 0 || d.plus || d.space || d.alternate || d.zeroPad || d.grouped)
        return false;
    if (d.conversion == 'c') {
        const char unit = static_cast<char>(va_arg(args, int));
        return padded(out, d, 1, [&] { return out.append(&unit, 1); });
    }
    const char* text = va_arg(args, const char*);
    if (!text)
        text = "(null)";
    const std::size_t count = ::strnlen(text, ShortPiece);
    if (count == ShortPiece)
        return false;
    return padded(out, d, count, [&] { return out.append(text, count); });
}

// A finite double in the fixed or exponent form, as printf writes it: the
// standard conversion gives the same digits as printf does in round-to-
// nearest with a '.' radix, and the sign, padding and '#' point are added
// here. Other cases (another radix or rounding mode, grouping, '#' on the
// exponent form, infinities and NaNs) go to the C library.
bool writeFloating(ShortOutput& out, const Directive& d, double value)
{
    const bool fixed = d.conversion == 'f' || d.conversion == 'F';
    const char* radix = nl_langinfo(RADIXCHAR);
    if (!std::isfinite(value) || d.grouped || (d.alternate && !fixed) || radix[0] != '.' || radix[1] != 0 ||
        std::fegetround() != FE_TONEAREST)
        return writeByCLibrary(out, d, value);
    char digits[ShortPiece + 320];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value,
                                                 fixed ? std::chars_format::fixed : std::chars_format::scientific,
                                                 d.precision < 0 ? 6 : d.precision);
    if (r.ec != std::errc())
        return writeByCLibrary(out, d, value);
    const bool negative = digits[0] == '-';
    const char* first = digits + (negative ? 1 : 0);
    std::size_t count = static_cast<std::size_t>(r.ptr - first);
    if (d.conversion == 'E') {
        for (char* c = digits; c != r.ptr; ++c)
            if (*c == 'e')
                *c = 'E';
    }
    const bool point = fixed && d.alternate && d.precision == 0;
    const char sign = negative ? '-' : d.plus ? '+' : d.space ? ' ' : 0;
    const std::size_t total = (sign ? 1 : 0) + count + (point ? 1 : 0);
    const std::size_t zeros = d.zeroPad && !d.leftAlign && d.width > total ? d.width - total : 0;
    return padded(out, d, total + zeros, [&] {
        return (!sign || out.append(&sign, 1)) && out.fill('0', zeros) && out.append(first, count) &&
               (!point || out.append(".", 1));
    });
}

bool writeDirective(ShortOutput& out, const Directive& d, va_list& args)
{
    switch (d.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return writeIntegerDirective(out, d, args);
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (lengthIs(d, "L"))
            return writeByCLibrary(out, d, va_arg(args, long double));
        if (!lengthIs(d, "") && !lengthIs(d, "l"))
            return false;
        if (d.conversion == 'f' || d.conversion == 'F' || d.conversion == 'e' || d.conversion == 'E')
            return writeFloating(out, d, va_arg(args, double));
        return writeByCLibrary(out, d, va_arg(args, double));
    case 'p':
        return lengthIs(d, "") && writeByCLibrary(out, d, va_arg(args, void*));
    case 's':
    case 'c':
        return writeTextDirective(out, d, args);
    default:
        return false;
    }
}

}  // namespace

int formatShort(char* buffer, std::size_t size, const char* fmt, va_list source)
{
    if (!fmt || size == 0)
        return -1;
    ShortOutput out(buffer, size);
    va_list args;
    va_copy(args, source);
    bool ok = true;
    const char* p = fmt;
    while (ok && *p) {
        const char* literal = p;
        while (*p && *p != '%')
            ++p;
        ok = out.append(literal, static_cast<std::size_t>(p - literal));
        if (!ok || !*p)
            break;
        ++p;
        if (*p == '%') {
            ok = out.append(p++, 1);
            continue;
        }
        Directive d;
        ok = parseDirective(p, d) && writeDirective(out, d, args);
    }
    va_end(args);
    return ok ? out.finish() : -1;
}

}  // namespace kyString
