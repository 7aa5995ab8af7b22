#pragma once

// Tests and repairs of premultiplied pixel words (alpha in bits 24-31), for
// pixels whose colour channels exceed their alpha.

#include <cstddef>
#include <cstdint>

// 0 when no colour channel exceeds its alpha; 1 when the largest excess is at
// most 2; else 2 when some pixel has a non-zero alpha; else 3.
int classifyPremultiplied(const uint32_t* pixels, size_t n);
// Alpha rises to the largest channel where a channel exceeds it.
void raiseAlphaToColor(uint32_t* pixels, size_t n);
// Each channel multiplied by its alpha, in single precision, truncated.
void premultiplyByAlpha(uint32_t* pixels, size_t n);
void setOpaque(uint32_t* pixels, size_t n);
// Classifies, then applies the repair that fits the class.
void repairPremultiplied(uint32_t* pixels, size_t n);
// Applies one repair kind: 1 set opaque, 2 raise alpha, 3 premultiply.
void applyAlphaRepair(int kind, uint32_t* pixels, size_t n);
