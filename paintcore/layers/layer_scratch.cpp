/*
 * Holds the one reference in a function-local static, built on first use, which setting replaces
 * and releasing drops without touching other holders.
 */
#include "paintcore/layers/layer_scratch.h"

#include "paintcore/layers/layer.h"

namespace paintcore {

namespace {
ilImageRef& Scratch()
{
    static ilImageRef scratch;
    return scratch;
}
}  // namespace

ilImage* RenderScratch() { return Scratch().get(); }

void SetRenderScratch(ilImage* image) { Scratch() = image; }

void ReleaseRenderScratch() { Scratch() = nullptr; }

ilImage* Layer::GetRenderScratch() { return RenderScratch(); }

}  // namespace paintcore
