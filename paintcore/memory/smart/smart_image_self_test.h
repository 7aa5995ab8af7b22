#pragma once

// A randomised consistency test of smart images: random writes, copies,
// fills with an excluded box, valid-box trims and commits into a seed, each
// read back and compared with the data written. Prints its progress and its
// verdict on standard output.

#include <cstdint>

// The failure counts of the four-channel and one-channel tests, summed; a
// non-zero sum sets the consistency latch.
int RunSmartImageSelfTests();

// One test; 0 = passed. A seed of 0 is drawn from the time-stamp counter.
int SmartImageSelfTest4(int iterations = 100, uint32_t seed = 0);
int SmartImageSelfTest1(int iterations = 100, uint32_t seed = 0);
