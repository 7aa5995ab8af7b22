/*
 * Serves tile buffers from the C heap, one page per block, through a manager that can be replaced.
 */
#include "paintcore/memory/tiled_memory_manager.h"

#include <cstdlib>

namespace kyTiledImage {

void* allocateTilePage()
{
    return std::malloc(kPageBytes);
}

void freeTilePage(void* page)
{
    std::free(page);
}

void* MemoryManager::allocate(int bytes)
{
    if (bytes > kPageBytes)
        return nullptr;
    // A smaller request still takes a whole page.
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

MemoryManager& MemoryManager::instance()
{
    return *activeManager();
}

MemoryManager* MemoryManager::replaceInstance(MemoryManager* manager)
{
    MemoryManager* previous = activeManager();
    // Null brings the built-in manager back. A manager passed in is not owned here and must
    // outlive its use.
    activeManager() = manager ? manager : &builtInManager();
    return previous;
}

}  // namespace kyTiledImage
