#pragma once

// Where the pixel memory of smart pages comes from: every page allocation of
// the cache passes through these two functions.

// 16 KB (big false) or 64 KB of uninitialised memory, or null.
void* SmartPageMemoryAlloc(bool big);
void SmartPageMemoryFree(void* memory, bool big);

// After `successes` more allocations, the next `failures` fail (0 failures
// restores normal service): a way to check what happens when memory runs out.
void SmartPageMemoryFailAfter(int successes, int failures);
