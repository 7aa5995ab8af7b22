/*
 * Holds the two process-wide pointers through which the paint core reaches its host and its paint
 * manager, along with some of the default answers. The two lookups differ when nothing is
 * installed: callbacks fall back to a built-in default object, while the manager comes back null
 * and has to be checked. Neither pointer is owned, so an installed object must be uninstalled
 * before it is destroyed.
 */
#include "paintcore/host/paint_core_host.h"

// Only the box's inline value type is used: the empty box of the defaults.
#include "paintcore/memory/image/il_tile.h"

namespace {
PaintCoreHostCallbacks gDefaultCallbacks;
PaintCoreHostCallbacks* gCallbacks = nullptr;
PaintManagerServices* gManager = nullptr;
}  // namespace

// All four outputs are written unconditionally, so none may be null.
void PaintCoreHostCallbacks::viewTransform(void*, float* offsetX, float* offsetY, float* scaleX, float* scaleY)
{
    *offsetX = 0.0f;
    *offsetY = 0.0f;
    *scaleX = 1.0f;
    *scaleY = 1.0f;
}

void PaintCoreHostCallbacks::viewImageSize(void*, int* width, int* height)
{
    *width = 2024;
    *height = 2024;
}

void PaintCoreHostCallbacks::screenSize(int* width, int* height)
{
    *width = 1920;
    *height = 1280;
}

void PaintCoreHostCallbacks::viewColorTransform(void*, float multipliers[4], float offsets[4])
{
    for (int i = 0; i < 4; ++i) {
        multipliers[i] = 1.0f;
        offsets[i] = 0.0f;
    }
}

PaintCoreHostCallbacks& PaintCoreHostCallbacks::current() { return gCallbacks ? *gCallbacks : gDefaultCallbacks; }

void PaintCoreHostCallbacks::reportToUser(const char16_t* text) { current().reportMessage(-1, -1, 16, nullptr, text); }

void PaintCoreHostCallbacks::install(PaintCoreHostCallbacks* callbacks) { gCallbacks = callbacks; }

ilTile PaintManagerServices::GetShapeLayerBounds(int) { return ilTile(); }

ilTile PaintManagerServices::GetShapeCanvasBox() { return ilTile(); }

PaintManagerServices* PaintManagerServices::current() { return gManager; }

void PaintManagerServices::install(PaintManagerServices* manager) { gManager = manager; }
