#pragma once
// A paint-core stack shown through a view of its own, as the canvas window
// makes one: its view image is width x height (the canvas), and it becomes
// the current stack. For tests and benchmarks of what changes the canvas.
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "windows/records/viewer_parms.h"

// The new stack's index, -1 when none could be made.
inline int createShownStack(int width, int height)
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    ViewerParms parms;
    parms.viewImage = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    parms.viewImage->ref();
    parms.height = height;
    const int stack = paint.CreateLayerStack(&parms);
    parms.releaseImage();
    if (stack >= 0)
        paint.SetCurrentLayerStack(stack);
    return stack;
}
