#pragma once

// Where the pixel memory of smart pages comes from: every page allocation of
// the cache passes through these functions, which take it from the paint-core
// memory manager (the run-time heap before it has started).

// 16 KB (big false) or 64 KB of uninitialised memory, or null. A big page
// may be had by evicting another page of the cache.
void* SmartPageMemoryAlloc(bool big);
// 64 KB that never comes from evicting a page: the new home of a page being
// moved out of a region.
void* SmartPageMemoryAllocSpare();
void SmartPageMemoryFree(void* memory, bool big);
// Whether the memory manager has started (it then takes memory back itself).
bool SmartPageMemoryManaged();

// After `successes` more allocations, the next `failures` fail (0 failures
// restores normal service): a way to check what happens when memory runs out.
void SmartPageMemoryFailAfter(int successes, int failures);
