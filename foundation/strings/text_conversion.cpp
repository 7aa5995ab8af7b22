#include "foundation/strings/text_conversion.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace kyString {
namespace {

constexpr char16_t ReplacementUnit = 0xFFFD;

void setExact(bool* exact, bool value)
{
    if (exact)
        *exact = value;
}

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Appends one code point as UTF-16 to out (when out is not null) and returns
// the units it takes.
unsigned putUTF16(char32_t cp, char16_t* out)
{
    if (cp < 0x10000) {
        if (out)
            out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    cp -= 0x10000;
    if (out) {
        out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return 2;
}

// Reads the code point at src[i] (i < n). Returns false for a lone
// surrogate, which is then consumed as one unit.
bool nextUTF16(const char16_t* src, size_t n, size_t& i, char32_t& cp)
{
    char16_t u = src[i++];
    if (u < 0xD800 || u > 0xDFFF) {
        cp = u;
        return true;
    }
    if (u <= 0xDBFF && i < n && src[i] >= 0xDC00 && src[i] <= 0xDFFF) {
        cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(src[i]) - 0xDC00);
        ++i;
        return true;
    }
    cp = u;
    return false;
}

// Decodes one UTF-8 sequence at s[i] (i < n). An ill-formed sequence
// consumes its longest valid-looking prefix (at least one byte) and returns
// false, so every such prefix becomes one replacement character.
bool nextUTF8(const unsigned char* s, size_t n, size_t& i, char32_t& cp)
{
    unsigned char b = s[i++];
    if (b < 0x80) {
        cp = b;
        return true;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return false;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= n || s[i] < lo || s[i] > hi)
            return false;
        cp = (cp << 6) | (s[i++] & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    return true;
}

// Walks a UTF-8 text. Strict: returns WholeText at the first ill-formed
// sequence. Lenient: ill-formed sequences become U+FFFD. Writes to out when
// it is not null and returns the units produced.
unsigned decodeUTF8(const unsigned char* s, size_t n, bool strict, char16_t* out)
{
    unsigned count = 0;
    size_t i = 0;
    while (i < n) {
        // ASCII, nearly every byte of the program's texts, widens to itself.
        if (s[i] < 0x80) {
            if (out)
                out[count] = s[i];
            ++count;
            ++i;
            continue;
        }
        char32_t cp;
        if (!nextUTF8(s, n, i, cp)) {
            if (strict)
                return WholeText;
            cp = ReplacementUnit;
        }
        count += putUTF16(cp, out ? out + count : nullptr);
    }
    return count;
}

// Walks a NUL-terminated text in the current locale. Strict: returns
// WholeText at the first invalid sequence. Lenient: an invalid byte becomes
// '?' and exactly one byte is consumed. At most `limit` units are produced.
unsigned decodeLocale(const char* src, bool strict, char16_t* out, unsigned limit)
{
    size_t remaining = std::strlen(src);
    const char* p = src;
    std::mbstate_t state{};
    unsigned count = 0;
    while (remaining > 0) {
        wchar_t wc;
        size_t r = std::mbrtowc(&wc, p, remaining, &state);
        char32_t cp;
        size_t used;
        if (r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) {
            if (strict)
                return WholeText;
            state = std::mbstate_t{};
            cp = u'?';
            used = 1;
        } else if (r == 0) {
            break;
        } else {
            cp = static_cast<char32_t>(wc);
            if (cp > 0x10FFFF || isSurrogate(cp))
                cp = u'?';
            used = r;
        }
        unsigned need = cp < 0x10000 ? 1 : 2;
        if (count + need > limit)
            break;
        count += putUTF16(cp, out ? out + count : nullptr);
        p += used;
        remaining -= used;
    }
    return count;
}

// Bytes of the locale encoding of src[0, n); WholeText when some character
// has no representation. Writes to out when it is not null.
unsigned encodeLocale(const char16_t* src, size_t n, char* out)
{
    std::mbstate_t state{};
    unsigned count = 0;
    size_t i = 0;
    std::string bytes(MB_CUR_MAX > 0 ? MB_CUR_MAX : 1, '\0');
    while (i < n) {
        char32_t cp;
        if (!nextUTF16(src, n, i, cp))
            return WholeText;
        size_t r = std::wcrtomb(&bytes[0], static_cast<wchar_t>(cp), &state);
        if (r == static_cast<size_t>(-1))
            return WholeText;
        if (out)
            std::memcpy(out + count, bytes.data(), r);
        count += static_cast<unsigned>(r);
    }
    return count;
}

// UTF-8 bytes of src[0, n); lone surrogates become U+FFFD and clear *exact.
unsigned encodeUTF8(const char16_t* src, size_t n, char* out, bool* exact)
{
    unsigned count = 0;
    size_t i = 0;
    while (i < n) {
        // An ASCII unit is its own byte.
        if (src[i] < 0x80) {
            if (out)
                out[count] = static_cast<char>(src[i]);
            ++count;
            ++i;
            continue;
        }
        char32_t cp;
        if (!nextUTF16(src, n, i, cp)) {
            cp = ReplacementUnit;
            setExact(exact, false);
        }
        unsigned char buf[4];
        unsigned len;
        if (cp < 0x80) {
            buf[0] = static_cast<unsigned char>(cp);
            len = 1;
        } else if (cp < 0x800) {
            buf[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
            buf[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 2;
        } else if (cp < 0x10000) {
            buf[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            buf[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 3;
        } else {
            buf[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            buf[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            buf[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 4;
        }
        if (out)
            std::memcpy(out + count, buf, len);
        count += len;
    }
    return count;
}

}  // namespace

unsigned wideLength(const char16_t* text)
{
    if (!text)
        return 0;
    unsigned n = 0;
    while (text[n])
        ++n;
    return n;
}

unsigned localeToWide(const char* src, unsigned srcLen, char16_t* dst, unsigned dstSize, bool* exact)
{
    setExact(exact, true);
    if (!src || (srcLen != WholeText && srcLen < std::strlen(src)))
        return 0;

    unsigned count = decodeLocale(src, true, nullptr, WholeText);
    bool strictOk = count != WholeText;
    if (!strictOk) {
        count = decodeLocale(src, false, nullptr, WholeText);
        setExact(exact, false);
    }
    if (!dst)
        return count;
    if (count >= dstSize)
        return 0;

    unsigned written = decodeLocale(src, strictOk, dst, count);
    dst[written] = 0;
    return written;
}

unsigned wideToLocale(const char16_t* src, unsigned srcLen, char* dst, unsigned dstSize, bool* exact)
{
    setExact(exact, true);
    if (!src)
        return 0;
    unsigned units = wideLength(src);
    if (srcLen != WholeText && srcLen < units)
        return 0;

    unsigned count = encodeLocale(src, units, nullptr);
    bool strictOk = count != WholeText;
    if (!strictOk) {
        count = units;
        setExact(exact, false);
    }
    if (!dst)
        return count;
    if (count >= dstSize)
        return 0;

    if (strictOk) {
        encodeLocale(src, units, dst);
        dst[count] = '\0';
        return count;
    }
    // One byte per unit: a unit that is a single byte in the locale stays,
    // anything else becomes '?'.
    std::string bytes(MB_CUR_MAX > 0 ? MB_CUR_MAX : 1, '\0');
    for (unsigned k = 0; k < count; ++k) {
        std::mbstate_t state{};
        char16_t u = src[k];
        size_t r = (u >= 0xD800 && u <= 0xDFFF) ? static_cast<size_t>(-1)
                                                : std::wcrtomb(&bytes[0], static_cast<wchar_t>(u), &state);
        dst[k] = r == 1 ? bytes[0] : '?';
    }
    dst[count] = '\0';
    return count;
}

unsigned utf8ToWide(const char* src, int srcLen, char16_t* dst, unsigned dstSize, bool keepBOM, bool* exact)
{
    setExact(exact, false);
    if (!src)
        return 0;
    if (srcLen == 0 || (srcLen == -1 && *src == '\0')) {
        setExact(exact, true);
        return 0;
    }
    size_t n = srcLen == -1 ? std::strlen(src) : static_cast<size_t>(srcLen);
    if (!keepBOM) {
        int bom = utf8BOMLength(src, srcLen);
        src += bom;
        n -= static_cast<size_t>(bom);
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);

    unsigned count;
    if (exact) {
        *exact = true;
        count = decodeUTF8(bytes, n, true, nullptr);
        if (count == WholeText) {
            *exact = false;
            count = decodeUTF8(bytes, n, false, nullptr);
        }
    } else {
        count = decodeUTF8(bytes, n, false, nullptr);
    }
    if (count == 0) {
        setExact(exact, false);
        return 0;
    }
    if (!dst)
        return count;
    if (dstSize < count)
        return 0;
    return decodeUTF8(bytes, n, false, dst);
}

unsigned wideToUTF8(const char16_t* src, int srcLen, char* dst, unsigned dstSize, bool* exact)
{
    setExact(exact, false);
    if (!src)
        return 0;
    if (srcLen == 0 || (srcLen == -1 && *src == 0)) {
        setExact(exact, true);
        return 0;
    }
    size_t n = srcLen == -1 ? wideLength(src) : static_cast<size_t>(srcLen);
    bool lossless = true;
    unsigned count = encodeUTF8(src, n, nullptr, &lossless);
    setExact(exact, count != 0 && lossless);
    if (count == 0)
        return 0;
    if (!dst)
        return count;
    if (dstSize < count)
        return 0;
    return encodeUTF8(src, n, dst, nullptr);
}

size_t writeWideAsUTF8(const char16_t* src, size_t n, char* out)
{
    // A unit takes at most three bytes (a pair takes four for its two units).
    return n == 0 ? 0 : encodeUTF8(src, n, out, nullptr);
}

int utf8BOMLength(const char* data, int len)
{
    if (!data || (len != -1 && len < 3))
        return 0;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(data);
    // A NUL-terminated text shorter than three bytes stops at its NUL, which
    // never matches.
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return 3;
    return 0;
}

}  // namespace kyString
