#pragma once

// The size classes of the memory manager's big regions. The program runs on
// the standard table; tests start the manager on a small one, so that the
// limit on regions, reclaiming and evacuation are reached within tens of MB.

#include <cstddef>

constexpr int kPCoreMemClassCount = 7;

struct PCoreMemSizeClass {
    std::size_t regionSize;  // a whole number of MB
    int maxAllocators;
};

struct PCoreMemTable {
    // Largest first; the last class holds the 2 MB regions of the small-block
    // allocators, and the first one's size is the largest request served.
    PCoreMemSizeClass classes[kPCoreMemClassCount];
    // No region is added once the regions total more than this many MB.
    unsigned capMB;
};

// 200, 100, 50, 25, 10, 5 and 2 MB; 1227 MB.
const PCoreMemTable& PCoreMemStandardTable();
// 12, 10, 8, 6, 4, 3 and 2 MB (45 MB at start-up); 64 MB.
const PCoreMemTable& PCoreMemTestTable();
