#include "paintcore/stamps/shapes/shape_renderer.h"

#include "paintcore/memory/image/paint_core_host.h"

#include <cstdio>

namespace paintcore {
namespace {

// The host's diagnostic mode that reports renderer life.
constexpr int kRendererLifeDiagnostics = 8110;

int liveRenderers = 0;

bool ReportsRendererLife() { return PaintCoreHostCallbacks::current().debugSwitch() == kRendererLifeDiagnostics; }

void CountCreated()
{
    ++liveRenderers;
    if (ReportsRendererLife())
        std::printf("Creating shape Renderer - count = %d\n", liveRenderers);
}

}  // namespace

ShapeRenderer::ShapeRenderer() { CountCreated(); }

ShapeRenderer::ShapeRenderer(const ShapeRenderer& other) : maskDirty(other.maskDirty), mask(other.mask)
{
    CountCreated();
}

ShapeRenderer::~ShapeRenderer()
{
    mask = nullptr;
    --liveRenderers;
    if (ReportsRendererLife())
        std::printf("Destroying shape Renderer - count = %d\n", liveRenderers);
}

void ShapeRenderer::SetMask(ilImage* image)
{
    if (image)
        mask = image;
}

int ShapeRenderer::LiveCount() { return liveRenderers; }

}  // namespace paintcore
