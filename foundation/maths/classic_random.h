#pragma once

// The program's one random sequence in the classic C range 0..32767, the
// same on every platform: state = state * 214013 + 2531011, output bits
// 16..30. Brush jitter depends on this range; glibc's rand does not have it.

namespace kyRandom {

constexpr int kClassicRandomMax = 32767;

// The next value of the process-wide sequence, 0..32767.
int ClassicRandom();
// Restarts the sequence; it starts as if seeded with 1.
void ClassicRandomSeed(unsigned seed);

}  // namespace kyRandom
