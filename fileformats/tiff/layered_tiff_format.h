#pragma once
// Constants shared by the writer and the reader of layered TIFF.
#include <cstdint>

constexpr const char* kSoftwareV10 = "Orbel MultiLayer TIFF V1.0";
constexpr const char* kSoftwareV11 = "Orbel MultiLayer TIFF V1.1";
constexpr const char* kSoftwareFlattened = "Orbel Flattened TIFF V1.0";
// Strips hold at most this many rows.
constexpr std::uint32_t kRowsPerStrip = 256;
// Composites with more pixels than this get a thumbnail of kThumbnailSide.
constexpr long long kThumbnailThreshold = 262144;
constexpr int kThumbnailSide = 192;
// The flag of a text layer.
constexpr std::int32_t kTextLayerFlag = 4;

inline std::uint32_t rowsPerStripFor(std::uint32_t height) { return height <= kRowsPerStrip ? height : kRowsPerStrip; }
