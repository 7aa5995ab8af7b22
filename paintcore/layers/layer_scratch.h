#pragma once

// The render scratch shared by all layers: the last effective image made by
// any layer. Callers that keep a result hold their own reference, so a new
// render never overwrites pixels still in use.

#include "paintcore/memory/image/il_image.h"

namespace paintcore {

ilImage* RenderScratch();
void SetRenderScratch(ilImage* image);
void ReleaseRenderScratch();

}  // namespace paintcore
