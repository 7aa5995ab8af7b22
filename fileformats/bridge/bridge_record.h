#pragma once
// The fixed 1800-byte record of a bridge request and its response, written
// and read whole (little-endian, UTF-16 text zero-terminated in its field).

#include "fileformats/bridge/bridge_image_header.h"
#include "foundation/strings/istring.h"

#include <cstddef>
#include <string>

struct BridgeRecord {
    static constexpr std::size_t kNameUnits = 50;
    static constexpr std::size_t kPathUnits = 260;

    // A new record is all zeros, so no stray memory reaches a file.
    BridgeRecord();

    BridgeImageHeader header;
    char16_t command[kNameUnits];
    char16_t format[kNameUnits];
    char16_t responsePath[kPathUnits];
    char16_t pixelPath[kPathUnits];
    char16_t imagePath[kPathUnits];

    // Zeroes the header and the first unit of every text.
    void clear();
    // Each setter copies the text with its terminator and answers false,
    // leaving the field empty, when the text does not fit (49 or 259 units):
    // a path cut short would name another file.
    bool setCommand(const std::u16string& text);
    bool setFormat(const std::u16string& text);
    bool setResponsePath(const std::u16string& text);
    bool setPixelPath(const std::u16string& text);
    bool setImagePath(const std::u16string& text);
};

static_assert(sizeof(BridgeRecord) == 1800, "the record is 1800 bytes on disk");

// A field's text up to its terminator; false when the field holds none.
bool bridgeFieldText(const char16_t* field, std::size_t units, std::u16string& out);
template <std::size_t N>
bool bridgeFieldText(const char16_t (&field)[N], std::u16string& out)
{
    return bridgeFieldText(field, N, out);
}

// Case-insensitive comparison of ASCII names (commands and switches).
bool bridgeNameEquals(const std::u16string& a, const char16_t* b);

// UTF-16 field text to the UTF-8 the operating system takes, and back.
std::string bridgeUtf8(const std::u16string& text);
std::u16string bridgeUtf16(const std::string& text);

// True only when exactly 1800 bytes were written or read.
bool WriteBridgeRecord(const BridgeRecord& record, const std::string& path);
bool ReadBridgeRecord(const std::string& path, BridgeRecord& record);
