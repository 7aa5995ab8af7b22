#pragma once

// Primitives on whole pages of 128 x 128 pixels and on pixel-word buffers:
// fills and the test for a page (or a rectangle of it) holding one value.

#include <cstdint>

namespace paintcore {

constexpr int kPageSide = 128;
constexpr int kPagePixels = kPageSide * kPageSide;

// First column and row, width and height of a rectangle of a page.
struct PageRect {
    int x = 0, y = 0, nx = kPageSide, ny = kPageSide;
};

void WordFill(uint32_t* words, uint32_t value, int n);
void PageFill32(uint32_t* page, uint32_t value);

// 1 when every pixel of the page (rect null) or of the rectangle is equal.
int PageIsUniform32(const uint32_t* page, const PageRect* rect);
int PageIsUniform8(const uint8_t* page, const PageRect* rect);

}  // namespace paintcore
