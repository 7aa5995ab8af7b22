#pragma once

// The run-length code of swapped pages: packets of a control byte c, where
// 1..128 repeats the next byte c times and 129..255 copies the next c - 128
// bytes. A decoder reads c = 0 as an empty repeat.

#include <cstdint>

// What a code may run past n before it is found not to be smaller.
constexpr int kSwapRunSlack = 256;

// Codes n bytes into out (room for n + kSwapRunSlack bytes). Returns the code's length, or n
// when coding would not make the bytes smaller (they are then stored raw).
int SwapRunCompress(const uint8_t* in, int n, uint8_t* out);

// Decodes `length` code bytes into out. Returns the count of bytes produced,
// or -1 when the code would write more than `capacity` bytes.
int SwapRunDecompress(const uint8_t* code, int length, uint8_t* out, int capacity);
