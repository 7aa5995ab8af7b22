#pragma once

// The process-wide tables that dab generation reads: opacity levels spaced
// densely near 0, the distance of every pixel of a 512 x 512 square from its
// centre in profile units, and a square root by table for the transformed
// dab shapes. Built once, on the first call of InitStampTables.

#include <cstdint>

namespace paintcore {

constexpr int kOpacityLevels = 25;
constexpr int kRadialTableSide = 512;
// The table's centre pixel, and the distance index at 255.5 pixels from it.
constexpr int kRadialTableCentre = 255;
constexpr int kLargestDistanceIndex = 4095;

void InitStampTables();

// Level l is (10^(l/24) - 1) / 9.
const float* OpacityLevels();
// The level nearest to an opacity.
int OpacityLevelOf(float opacity);
// Row i, column j: min(4096, round(hypot(j - 255, i - 255) / 255.5 * 4095)).
const uint16_t* RadialDistanceTable();
// A row of 128s, added to and taken from every distance again.
const uint8_t* ZeroCorrectionRow();
// The square root through the mantissa tables (11 bits of mantissa); a
// negative value is returned as it is.
float TableSqrt(float value);

}  // namespace paintcore
