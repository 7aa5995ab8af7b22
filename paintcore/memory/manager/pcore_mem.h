#pragma once

// The paint core's memory manager. It stands behind the program-wide
// operator new and delete and behind the containers' raw allocation hooks,
// takes memory from the run-time heap in large regions that it keeps for the
// life of the process, and hands them out again and again:
// - requests below 256 KB from eight small-block allocators of fixed unit sizes;
// - requests from 256 KB up to the largest region size (200 MB) as whole
//   regions of a table of size classes;
// - 64 KB image pages cut from the same regions, 16 KB image pages from one
//   page allocator of their own.
// Larger requests, requests made before start-up and the manager's own
// bookkeeping go to malloc. In sanitizer builds PCoreMemStartup keeps every
// block on the run-time heap so that the sanitizer sees each one.
//
// Every operation is safe from any thread once the manager has started. Small
// units of the commonest sizes pass through per-thread caches, so that their
// new and delete usually take no lock (pcore_mem_thread_cache.h); so do a few
// large blocks (64 KB and 256 KB units, 2 MB regions) lent to the thread that
// allocates them (pcore_mem_large_cache.h).

#include "paintcore/memory/manager/pcore_mem_table.h"

#include <cstddef>

struct PCoreTinyRegionSource;

// Called by the program's entry point before anything else, on the main
// thread. Blocks allocated earlier stay on the run-time heap and are given back
// to it when freed.
void PCoreMemStartup();
bool PCoreMemIsStarted();
// Sends operator new straight to the run-time heap while set; returns the
// previous value. Used under the manager's lock. Delete is not affected: a
// block goes back to whoever owns its address.
bool PCoreMemSetBypass(bool bypass);

// The bodies of operator new and delete. PCoreMemNew returns null when the
// run-time heap fails too; operator new turns that into std::bad_alloc.
void* PCoreMemNew(std::size_t size);
void PCoreMemDelete(void* p);

// actualSize receives the size of what was handed out: the request itself for
// small units, run-time heap blocks and exact 2 MB blocks, the region size for
// other whole regions.
void* PCoreMemAllocBlock(std::size_t size, std::size_t* actualSize);
void* PCoreMemAlloc(std::size_t size);
// Blocks never shrink; a block that still holds size bytes is returned as it is.
void* PCoreMemRealloc(void* p, std::size_t size);
// True when p was the manager's and is free now; false for null and for blocks
// it does not own, which the caller then gives to free.
bool PCoreMemFree(void* p, std::ptrdiff_t ignored = 0);
// Returns a block without taking the lock: the big allocators, then the 16 KB
// page allocator, else free.
int PCoreMemFreeUnlocked(void* p);
// Frees a 64 KB page or a whole region; keepFixed for tile pages.
void PCoreMemFreeEx(void* p, bool keepFixed);

// The manager's entry points for the tiny-block allocators' regions.
const PCoreTinyRegionSource& PCoreMemTinyRegionSource();

// One 64 KB image page. mayReclaim lets the smart-image cache give up one of
// its pages when no region has room; fixed pages (tile memory) come from
// allocators that paging never empties.
void* PCoreMemAllocPage(bool mayReclaim, bool fixed);
void* PCoreMemAllocSmallPage();
void PCoreMemReleaseSmallPage(void* p);
// Without taking the lock; true when the 16 KB page allocator took p back.
bool PCoreMemFreeSmallPage(void* p);

// Bytes of 64 KB pages in use (regions handed out whole are not counted).
std::size_t PCoreMemUsedBytes();
// While a freeze is in force, tile-page allocators that become empty stay
// reserved for tile pages.
void PCoreMemFreezeBegin();
void PCoreMemFreezeEnd();
// Whether count (at most 5) blocks of size can be had as whole regions.
bool PCoreMemCanReserve(std::size_t size, int count);
// Asks the smart-image cache to move every page out of every movable region;
// true when all of them ended empty.
bool PCoreMemPageOutAll();
// Prints the allocators' statistics to standard output, then pages out all.
void PCoreMemDump();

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
