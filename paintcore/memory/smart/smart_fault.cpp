/*
 * Prints the two smart-image diagnostics to standard output and, after each line, trips the
 * consistency latch whose flags are defined here.
 */
#include "paintcore/memory/smart/smart_fault.h"

#include <cstdio>

bool SidCheckFailed = false;
int SidCheckingMode = -1;
bool SidUseNewImageId = true;

void sidReportInvalidPage(int32_t stamp, uint32_t magic)
{
    std::printf("Murabel: Invalid page -- Unrefed at %d (Sig - %8x)\n", stamp, magic);
    sidCheck(false);
}

void sidReportError(const char* text)
{
    std::printf("SID: Error: %s\n", text);
    sidCheck(false);
}
