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

// Starts the manager on the given table, serving from its regions in every
// build (sanitizer builds included, so that the thread sanitizer checks the
// manager's own locking). Does nothing when the manager has started.
void PCoreMemStartupWithTable(const PCoreMemTable& table);
// The table the manager runs on; null before start-up.
const PCoreMemTable* PCoreMemActiveTable();
// Gives every region back and returns the manager to its state at load. Only
// for tests in which no block of the manager is still in use (that is, tests
// that do not replace operator new).
void PCoreMemShutdownForTests();
