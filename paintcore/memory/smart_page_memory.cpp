/*
 * Serves page memory from malloc and free, and can make a chosen stretch of allocations fail.
 */
#include "paintcore/memory/smart_page_memory.h"

#include "paintcore/memory/smart_page.h"

#include <cstdlib>

namespace {
int gSuccessesLeft = -1;
int gFailuresLeft = 0;
}  // namespace

void SmartPageMemoryFailAfter(int successes, int failures)
{
    gSuccessesLeft = failures > 0 ? successes : -1;
    gFailuresLeft = failures;
}

void* SmartPageMemoryAlloc(bool big)
{
    // After SmartPageMemoryFailAfter(2, 1), two calls succeed, the third returns null and the
    // fourth is served normally.
    if (gFailuresLeft > 0) {
        if (gSuccessesLeft > 0) {
            --gSuccessesLeft;
        } else {
            --gFailuresLeft;
            return nullptr;
        }
    }
    return std::malloc(big ? kBigPageBytes : kSmallPageBytes);
}

void SmartPageMemoryFree(void* memory, bool)
{
    std::free(memory);
}
