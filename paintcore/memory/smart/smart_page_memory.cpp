/*
 * Hands out and takes back page memory through the memory manager, with counters in front of both
 * allocation functions that can make chosen calls return null.
 */
#include "paintcore/memory/smart/smart_page_memory.h"

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_page.h"

namespace {

int gSuccessesLeft = -1;
int gFailuresLeft = 0;

// Both allocation functions draw on the same counters: after SmartPageMemoryFailAfter(2, 1), two
// calls go through to the manager, the third returns null and the fourth goes through again.
bool injectedFailure()
{
    if (gFailuresLeft <= 0)
        return false;
    if (gSuccessesLeft > 0) {
        --gSuccessesLeft;
        return false;
    }
    --gFailuresLeft;
    return true;
}

}  // namespace

void SmartPageMemoryFailAfter(int successes, int failures)
{
    gSuccessesLeft = failures > 0 ? successes : -1;
    gFailuresLeft = failures;
}

void* SmartPageMemoryAlloc(bool big)
{
    if (injectedFailure())
        return nullptr;
    return big ? PCoreMemAllocPage(true, false) : PCoreMemAllocSmallPage();
}

void* SmartPageMemoryAllocSpare()
{
    if (injectedFailure())
        return nullptr;
    return PCoreMemAllocPage(false, false);
}

void SmartPageMemoryFree(void* memory, bool big)
{
    if (!memory)
        return;
    if (big)
        PCoreMemFreeEx(memory, false);
    else
        PCoreMemReleaseSmallPage(memory);
}

bool SmartPageMemoryManaged() { return PCoreMemIsStarted(); }
