#pragma once
// Byte layout of a payload package: a 76-byte trailer, 352-byte file records
// and 872-byte group records. Integers are little-endian; text fields are
// NUL-terminated UTF-8, zero-padded.
#include <cstddef>
#include <cstdint>

#include "installer/libraries/payload/payload_string.h"

namespace payload {
namespace format {

constexpr int kTrailerSize = 76;
constexpr int kFileRecordSize = 352;
constexpr int kGroupRecordSize = 872;
constexpr std::uint16_t kVersion = 1;
constexpr int kNameWidth = 32;
constexpr int kPathWidth = 256;
constexpr int kMarkerWidth = 8;
constexpr std::int64_t kMaxPackageBytes = INT32_MAX;

namespace trailer {
constexpr int kMarker = 0, kSize = 8, kVersion = 12, kFileCount = 16, kGroupCount = 20, kDirectorySize = 24,
              kDataTotal = 28, kGroupsOffset = 32, kCustomOffset = 36, kCustomSize = 40;
}
namespace file {
constexpr int kSize = 0, kVersion = 4, kName = 8, kGroup = 40, kDataOffset = 72, kDataSize = 76, kFlags = 80,
              kNext = 84, kMode = 92, kSourcePath = 96;
}
namespace group {
constexpr int kSize = 0, kVersion = 4, kName = 8, kText = 296, kFirstFile = 552, kNextGroup = 556, kFileCount = 560,
              kFlags = 564, kDataTotal = 568, kDirectory = 576, kParent = 832, kMode = 864;
}

// Record flag kept only while a package is open: the unpack of this object
// created the file or the group's directory.
constexpr std::int32_t kCreatedByUnpack = 2;
// The mode word of a group unless the caller gives another: a regular file, 0755.
constexpr std::int32_t kDefaultGroupMode = 33261;

std::int32_t getI32(const std::uint8_t* record, int offset);
void putI32(std::uint8_t* record, int offset, std::int32_t value);
void putU16(std::uint8_t* record, int offset, std::uint16_t value);

// Stores the UTF-8 text when it is at least 3 bytes shorter than the field;
// otherwise the field stays zero.
void putText(std::uint8_t* record, int offset, int width, const PayloadString* text);
// Reads a text field (bounded by its width) in encoding 0 (7-bit) or 1 (UTF-8).
PayloadString* getText(const std::uint8_t* record, int offset, int width, int encoding);

}  // namespace format
}  // namespace payload
