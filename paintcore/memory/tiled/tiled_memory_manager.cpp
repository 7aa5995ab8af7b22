#include "paintcore/memory/tiled/tiled_memory_manager.h"

#include "paintcore/memory/manager/pcore_mem.h"

namespace kyTiledImage {

// Tile pages are fixed pages: paging the smart-image cache out may make room
// for one, but never moves one.
void* allocateTilePage() { return PCoreMemAllocPage(true, true); }

void freeTilePage(void* page) { PCoreMemFreeEx(page, true); }

void* MemoryManager::allocate(int bytes)
{
    if (bytes > kPageBytes)
        return nullptr;
    return allocateTilePage();
}

void MemoryManager::free(void* block)
{
    if (block)
        freeTilePage(block);
}

namespace {

MemoryManager& builtInManager()
{
    static MemoryManager builtIn;
    return builtIn;
}

MemoryManager*& activeManager()
{
    static MemoryManager* active = &builtInManager();
    return active;
}

}  // namespace

MemoryManager& MemoryManager::instance() { return *activeManager(); }

MemoryManager* MemoryManager::replaceInstance(MemoryManager* manager)
{
    MemoryManager* previous = activeManager();
    activeManager() = manager ? manager : &builtInManager();
    return previous;
}

}  // namespace kyTiledImage
