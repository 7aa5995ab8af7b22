/*
 * Keeps the host's callbacks and the paint manager as unowned global pointers, so an installed
 * object must outlive its use; only the callbacks have a default instance.
 */
#include "paintcore/memory/image/paint_core_host.h"

namespace {
PaintCoreHostCallbacks gDefaultCallbacks;
PaintCoreHostCallbacks* gCallbacks = nullptr;
PaintManager* gManager = nullptr;
}  // namespace

PaintCoreHostCallbacks& PaintCoreHostCallbacks::current() { return gCallbacks ? *gCallbacks : gDefaultCallbacks; }

void PaintCoreHostCallbacks::install(PaintCoreHostCallbacks* callbacks) { gCallbacks = callbacks; }

PaintManager* PaintManager::current() { return gManager; }

void PaintManager::install(PaintManager* manager) { gManager = manager; }
