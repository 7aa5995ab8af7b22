#pragma once
// What each fuzz target does with one input; the seed replay test runs the
// same functions in the normal build.
#include <cstddef>
#include <cstdint>

namespace penfiles_fuzz {

// The bytes as a WPI file.
int fuzzWpiParser(const uint8_t* data, size_t size);
// The bytes as a WAC file's text, definitions included.
int fuzzWacReader(const uint8_t* data, size_t size);

}  // namespace penfiles_fuzz
