#include "installer/libraries/payload/text_encodings.h"

#include <cstring>

namespace payload {
namespace {

// A decoded value that every encoder writes as '?'.
constexpr std::uint32_t kUnrepresentable = 0xFFFFFFFFu;
constexpr std::uint32_t kMaxUnicode = 0x10FFFFu;

struct ConversionError {
    std::uint32_t code = 0;
    const char* message = "";
    int line = 0;
};
ConversionError g_lastError;

#define RECORD_CONVERSION_ERROR(code, text) recordError((code), (text), __LINE__)
void recordError(std::uint32_t code, const char* message, int line)
{
    g_lastError.code = code;
    g_lastError.message = message;
    g_lastError.line = line;
}

// A decoder reads one code point from at most left bytes and answers the bytes
// it consumed, 0 on failure. state is 0 at the start of a text.
using Decoder = std::size_t (*)(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t* state);
// An encoder writes one code point into at most room bytes (out may be a
// scratch buffer) and answers the bytes written, 0 when it cannot.
using Encoder = std::size_t (*)(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t* state);

std::size_t decodeAscii7(const unsigned char* in, std::size_t, std::uint32_t* cp, std::uint32_t*)
{
    *cp = in[0] < 0x80 ? in[0] : kUnrepresentable;
    return 1;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Strict UTF-8: a sequence that is cut short, has a bad continuation byte, is
// longer than 4 bytes, overlong, a surrogate or beyond U+10FFFF gives '?' for
// its lead byte, and decoding resumes at the next byte.
std::size_t decodeUtf8(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t*)
{
    const unsigned char lead = in[0];
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        *cp = kUnrepresentable;
        return 1;
    }
    if (left < length) {
        *cp = kUnrepresentable;
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(in[i])) {
            *cp = kUnrepresentable;
            return 1;
        }
        value = (value << 6) | (in[i] & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    *cp = (value < minimum || value > kMaxUnicode || surrogate) ? kUnrepresentable : value;
    return *cp == kUnrepresentable ? 1 : length;
}

std::uint32_t unitAt(const unsigned char* in, bool bigEndian)
{
    return bigEndian ? (std::uint32_t(in[0]) << 8) | in[1] : (std::uint32_t(in[1]) << 8) | in[0];
}

std::size_t decodeUtf16Units(const unsigned char* in, std::size_t left, std::uint32_t* cp, bool bigEndian)
{
    if (left < 2) {
        RECORD_CONVERSION_ERROR(kErrorOverflow, "from buffer overflow");
        return 0;
    }
    const std::uint32_t unit = unitAt(in, bigEndian);
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        RECORD_CONVERSION_ERROR(kErrorUnpairedSurrogate, "unpaired low surrogate");
        return 0;
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
        *cp = unit;
        return 2;
    }
    if (left < 4) {
        RECORD_CONVERSION_ERROR(kErrorOverflow, "from buffer overflow");
        return 0;
    }
    const std::uint32_t low = unitAt(in + 2, bigEndian);
    if (low < 0xDC00 || low > 0xDFFF) {
        RECORD_CONVERSION_ERROR(kErrorUnpairedSurrogate, "unpaired high surrogate");
        return 0;
    }
    *cp = (unit - 0xD800) * 1024 + (low - 0xDC00) + 0x10000;
    return 4;
}

std::size_t decodeUtf16WithMark(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t* state)
{
    std::size_t skipped = 0;
    if (*state == 0) {
        *state = 1;
        if (left >= 2 && unitAt(in, false) == 0xFEFF)
            skipped = 2;
    }
    const std::size_t used = decodeUtf16Units(in + skipped, left - skipped, cp, false);
    return used ? used + skipped : 0;
}
std::size_t decodeUtf16BE(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t*)
{
    return decodeUtf16Units(in, left, cp, true);
}
std::size_t decodeUtf16LE(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t*)
{
    return decodeUtf16Units(in, left, cp, false);
}

std::size_t decodeUtf32(const unsigned char* in, std::size_t left, std::uint32_t* cp, std::uint32_t*)
{
    if (left < 4) {
        RECORD_CONVERSION_ERROR(kErrorOverflow, "from buffer overflow");
        return 0;
    }
    std::memcpy(cp, in, 4);
    return 4;
}

std::size_t encodeAscii7(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t*)
{
    if (room < 1)
        return 0;
    out[0] = cp < 0x80 ? static_cast<unsigned char>(cp) : '?';
    return 1;
}

std::size_t encodeUtf8(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t*)
{
    std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : cp < 0x200000 ? 4 : 0;
    if (length == 0) {
        cp = '?';
        length = 1;
    }
    if (room < length)
        return 0;
    static const unsigned char kLeadMarks[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<unsigned char>(kLeadMarks[length] | cp);
    return length;
}

void putUnit(unsigned char* out, std::uint32_t unit, bool bigEndian)
{
    out[bigEndian ? 1 : 0] = static_cast<unsigned char>(unit & 0xFF);
    out[bigEndian ? 0 : 1] = static_cast<unsigned char>(unit >> 8);
}

std::size_t encodeUtf16Units(std::uint32_t cp, unsigned char* out, std::size_t room, bool bigEndian)
{
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        RECORD_CONVERSION_ERROR(kErrorUnpairedSurrogate, "surrogate code point cannot be encoded");
        return 0;
    }
    if (cp > kMaxUnicode)
        cp = '?';
    if (cp <= 0xFFFF) {
        if (room < 2)
            return 0;
        putUnit(out, cp, bigEndian);
        return 2;
    }
    if (room < 4)
        return 0;
    putUnit(out, (cp - 0x10000) / 1024 + 0xD800, bigEndian);
    putUnit(out + 2, (cp - 0x10000) % 1024 + 0xDC00, bigEndian);
    return 4;
}

std::size_t encodeUtf16WithMark(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t* state)
{
    std::size_t mark = 0;
    if (*state == 0) {
        if (room < 2)
            return 0;
        putUnit(out, 0xFEFF, false);
        mark = 2;
    }
    const std::size_t used = encodeUtf16Units(cp, out + mark, room - mark, false);
    if (used == 0)
        return 0;
    *state = 1;
    return used + mark;
}
std::size_t encodeUtf16BE(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t*)
{
    return encodeUtf16Units(cp, out, room, true);
}
std::size_t encodeUtf16LE(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t*)
{
    return encodeUtf16Units(cp, out, room, false);
}

std::size_t encodeUtf32(std::uint32_t cp, unsigned char* out, std::size_t room, std::uint32_t*)
{
    if (room < 4)
        return 0;
    if (cp > kMaxUnicode)
        cp = '?';
    std::memcpy(out, &cp, 4);
    return 4;
}

struct Codec {
    Decoder decode;
    Encoder encode;
    std::size_t unitBytes;
};
const Codec kCodecs[6] = {
    {decodeAscii7, encodeAscii7, 1},   {decodeUtf8, encodeUtf8, 1},       {decodeUtf16WithMark, encodeUtf16WithMark, 2},
    {decodeUtf16BE, encodeUtf16BE, 2}, {decodeUtf16LE, encodeUtf16LE, 2}, {decodeUtf32, encodeUtf32, 4},
};

}  // namespace

bool isEncoding(int encoding) { return encoding >= 0 && encoding <= 5; }

std::size_t terminatorBytes(int encoding) { return isEncoding(encoding) ? kCodecs[encoding].unitBytes : 0; }

std::size_t terminatedLength(const void* text, int encoding)
{
    const std::size_t unit = terminatorBytes(encoding);
    if (!text || unit == 0)
        return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(text);
    std::size_t length = 0;
    static const unsigned char kZero[4] = {0, 0, 0, 0};
    while (std::memcmp(bytes + length, kZero, unit) != 0)
        length += unit;
    return length;
}

bool convertText(const void* text, std::size_t count, int from, int to, void* out, std::size_t room,
                 std::size_t* produced)
{
    *produced = 0;
    if (!isEncoding(from) || !isEncoding(to))
        return false;
    const Codec& source = kCodecs[from];
    const Codec& target = kCodecs[to];
    const unsigned char* in = static_cast<const unsigned char*>(text);
    unsigned char* dest = static_cast<unsigned char*>(out);
    // Sizing runs the encoder into scratch room, so a size is always exact.
    unsigned char scratch[16];
    std::uint32_t decodeState = 0;
    std::uint32_t encodeState = 0;
    std::size_t position = 0;
    std::size_t written = 0;
    while (in && position < count) {
        std::uint32_t cp = 0;
        const std::size_t used = source.decode(in + position, count - position, &cp, &decodeState);
        if (used == 0)
            return false;
        position += used;
        if (cp == 0)
            break;
        unsigned char* slot = dest ? dest + written : scratch;
        const std::size_t slotRoom =
            dest ? (room > written + target.unitBytes ? room - written - target.unitBytes : 0) : sizeof scratch;
        const std::size_t put = target.encode(cp, slot, slotRoom, &encodeState);
        if (put == 0) {
            if (dest && slotRoom < 4)
                RECORD_CONVERSION_ERROR(kErrorOverflow, "to buffer overflow");
            return false;
        }
        written += put;
    }
    if (dest) {
        if (room < written + target.unitBytes) {
            RECORD_CONVERSION_ERROR(kErrorOverflow, "to buffer overflow");
            return false;
        }
        std::memset(dest + written, 0, target.unitBytes);
    }
    *produced = written + target.unitBytes;
    return true;
}

std::uint32_t lastConversionErrorCode() { return g_lastError.code; }
const char* lastConversionErrorMessage() { return g_lastError.message; }
const char* lastConversionErrorFile() { return "installer/libraries/payload/text_encodings"; }
int lastConversionErrorLine() { return g_lastError.line; }

}  // namespace payload
