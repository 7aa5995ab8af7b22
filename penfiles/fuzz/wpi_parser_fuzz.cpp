/*
 * Passes each libFuzzer input unchanged to the in-memory WPI run.
 */
#include "penfiles/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return penfiles_fuzz::fuzzWpiParser(data, size);
}
