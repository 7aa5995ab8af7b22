#pragma once
// The clipboard formats the X selection carries and how their bytes differ
// between the two sides: text is UTF-16 in the layer and UTF-8 on X; a DIB
// travels on X as a BMP file, so the 14-byte file header is added or taken
// off at the boundary. Offered images are checked against the paint core's
// size limits before anything is sized by them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace w32::x11 {

constexpr unsigned clipboardDib = 8;
constexpr unsigned clipboardTiff = 6;
constexpr unsigned clipboardUnicodeText = 13;

// The X target name of a clipboard format; empty for formats X does not get.
std::string targetOfFormat(unsigned format);

// Layer bytes to X bytes and back; nullopt when the data is malformed or
// too large.
std::optional<std::vector<unsigned char>> toSelectionBytes(unsigned format, const std::vector<unsigned char>& data);
std::optional<std::vector<unsigned char>> fromSelectionBytes(unsigned format, const std::vector<unsigned char>& data);

// Whether an image of this size fits the paint core (30000 a side,
// 40,960,000 pixels).
bool imageSizeAllowed(std::int64_t width, std::int64_t height);

}  // namespace w32::x11
