// Proxy mode of the stack: which layers take part in an interactive
// transform, how the current paint operations follow their working copies,
// and what is damaged when the period ends or a transform is committed.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"

#include <algorithm>

namespace paintcore {

namespace {

const char16_t kNoMemoryToTransform[] = u"There is not enough memory to transform the layer.\n";
const char16_t kNotTransformed[] = u"The layer could not be transformed.\n";

// The wet paint the current paint operations had picked up when the period
// began; it goes back to them when the period ends.
ilImageRef& SavedPickupImage()
{
    static ilImageRef image;
    return image;
}

bool PaintsStencil()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    const int mode = manager ? manager->GetStrokeMode() : 0;
    return mode == 3 || mode == 4;
}

}  // namespace

void LayerStack::RetargetCurrentOps(Layer* layer)
{
    if (!currentOps)
        return;
    currentOps->retarget(PaintsStencil() ? layer->GetStencilImage() : layer->GetColorImage(), true, true);
}

bool LayerStack::EnterProxy(ProxyParms& parms, int32_t count, const int32_t* positions)
{
    if (inProxy)
        ExitProxy();
    // Every layer gets its working copies before anything else changes: a
    // layer whose copies fail takes the ones already built out of proxy
    // mode again, and the stack stays out of it.
    std::vector<Layer*> built;
    for (int32_t i = 0; i < count; ++i) {
        Layer* layer = FindLayer(positions[i]);
        if (!layer)
            continue;
        if (parms.keep == 0)
            layer->ShrinkWrap(false, false);
        layer->SetProxyCanvasOrigin(canvasOriginX, canvasOriginY);
        if (const int status = layer->BuildProxy(parms.keep, parms.level, false)) {
            for (Layer* done : built)
                done->ResetProxy(false);
            TellTransformFailure(status, false);
            return false;
        }
        built.push_back(layer);
    }
    proxyParms.MoveFrom(parms);
    proxyShown.Forget();
    for (Layer* layer : built) {
        if (layer == currentLayer && currentOps) {
            RetargetCurrentOps(layer);
            SavedPickupImage() = currentOps->get_pickup_image();
            currentOps->set_pickup_image(nullptr);
        }
    }
    delete[] proxyPositions;
    proxyPositions = new int32_t[size_t(std::max(count, 0))];
    std::copy(positions, positions + std::max(count, 0), proxyPositions);
    proxyCount = count;
    viewChanged = 1;
    inProxy = 1;
    proxyFailureTold = 0;
    RebuildProxyComposites();
    return true;
}

// The layers return to their state before the period; committing the
// transform is ApplyLayerTransform's job.
void LayerStack::ExitProxy()
{
    if (proxyCount > 0) {
        for (int32_t i = 0; i < proxyCount; ++i) {
            Layer* layer = FindLayer(proxyPositions[i]);
            if (!layer)
                continue;
            layer->ResetProxy(false);
            if (proxyParms.keep == 0)
                layer->ShrinkWrap(false, false);
            if (layer == currentLayer && currentOps) {
                RetargetCurrentOps(layer);
                currentOps->set_pickup_image(SavedPickupImage().get());
                SavedPickupImage() = nullptr;
            }
        }
        uint8_t proceed = 0;
        if (proxyParms.commitQuery)
            proxyParms.commitQuery->emit<const ProxyCommitQuery&>(
                ProxyCommitQuery{&proceed, proxyCount, proxyPositions});
        else
            proceed = 1;
        if (proceed == 1 && proxyParms.committed)
            proxyParms.committed->emit<int32_t, const int32_t*>(proxyCount, proxyPositions);
        if (proxyParms.keep == 0) {
            if (currentLayer)
                currentLayer->SetModified(1);
            GetCurrentPaintOps();
            AddDamage(GetCanvasBox());
            inProxy = 0;
            RebuildProxyComposites();
        }
        proxyParms.DeleteLists();
        proxyCount = 0;
        delete[] proxyPositions;
        proxyPositions = nullptr;
    }
    ReleaseProxyImages();
}

void LayerStack::ExitProxyIfActive()
{
    if (inProxy)
        ExitProxy();
}

void LayerStack::ReleaseProxyImages()
{
    inProxy = 0;
    RebuildProxyComposites();
    proxyPicture = nullptr;
}

void LayerStack::TellTransformFailure(int status, bool proxyStep)
{
    if (status == 0 || (proxyStep && proxyFailureTold))
        return;
    if (proxyStep)
        proxyFailureTold = 1;
    PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToTransform : kNotTransformed);
}

void LayerStack::TransformProxyLayers(const ViewTransform& record, int32_t minifyFilter, int32_t magnifyFilter,
                                      const ilTile* viewed)
{
    // One current layer that blends normally and shows nothing outside its
    // box changes the picture only where the view may show it and where it
    // goes: the rest of the canvas is not composed again. Anything else, or
    // a layer not yet known to the view, damages the whole canvas.
    Layer* alone = inProxy && proxyCount == 1 ? FindLayer(proxyPositions[0]) : nullptr;
    ilTile shown;
    if (alone && (alone != currentLayer || alone->GetBlendMode() != 0 || FillShows(alone->GetColorImage()) ||
                  !proxyShown.Where(alone, &shown)))
        alone = nullptr;
    if (inProxy) {
        LayerResampleRecord resample;
        resample.transform = record;
        resample.minifyFilter = minifyFilter;
        resample.magnifyFilter = magnifyFilter;
        resample.displayOnly = UsesProxyComposites();
        if (viewed)
            resample.shown = *viewed;
        int failure = 0;
        for (int32_t i = 0; i < proxyCount; ++i)
            if (Layer* layer = FindLayer(proxyPositions[i])) {
                layer->SetProxyCanvasOrigin(canvasOriginX, canvasOriginY);
                const int status = layer->TransformProxyAffine(resample);
                if (failure == 0)
                    failure = status;
            }
        TellTransformFailure(failure, true);
    }
    // The second listed position is the one compared, as the callers expect.
    if (proxyCount > 1 && GetCurrentLayerPosition() != proxyPositions[1]) {
        compositeCache.clear();
        InvalidateBelow();
        InvalidateAbove();
    }
    GetCurrentPaintOps();
    ilTile damage =
        alone && !FillShows(alone->GetColorImage()) ? ilTile::unite(shown, ShownOnCanvas(alone)) : GetCanvasBox();
    // What the view does not show is composed again by the step that draws
    // everything (the shown box keeps where the layer may still show).
    if (viewed && viewed->nx > 0 && viewed->ny > 0)
        damage = ilTile::intersect(damage, *viewed);
    if (damage.nx > 0 && damage.ny > 0)
        AddDamage(damage);
    UpdateView();
}

void LayerStack::ApplyLayerTransform(const ViewTransform& record, int32_t count, const int32_t* positions,
                                     int32_t minifyFilter, int32_t magnifyFilter, bool updateView)
{
    LayerResampleRecord resample;
    resample.transform = record;
    resample.minifyFilter = minifyFilter;
    resample.magnifyFilter = magnifyFilter;
    int failure = 0;
    for (int32_t i = 0; i < count; ++i)
        if (Layer* layer = FindLayer(positions[i])) {
            layer->SetProxyCanvasOrigin(canvasOriginX, canvasOriginY);
            layer->TransformAffine(resample);
            if (failure == 0)
                failure = layer->GetTransformStatus();
            layer->ShrinkWrap(false, false);
        }
    TellTransformFailure(failure, false);
    if (count > 1)
        compositeCache.clear();
    ClearCachedComposite();
    GetCurrentPaintOps();
    if (currentOps)
        currentOps->set_pickup_image(nullptr);
    AddDamage(GetCanvasBox());
    if (updateView)
        UpdateView();
}

void LayerStack::WarpProxyLayersToQuad(const Quad& quad, int32_t filterKind, int32_t ignored, double biasX,
                                       double biasY)
{
    int failure = 0;
    if (inProxy)
        for (int32_t i = 0; i < proxyCount; ++i)
            if (Layer* layer = FindLayer(proxyPositions[i])) {
                layer->SetProxyCanvasOrigin(canvasOriginX, canvasOriginY);
                const int status = layer->WarpProxyToQuad(quad, filterKind, ignored, biasX, biasY);
                if (failure == 0)
                    failure = status;
            }
    TellTransformFailure(failure, true);
    if (proxyCount > 1 && GetCurrentLayerPosition() != proxyPositions[1]) {
        InvalidateBelow();
        InvalidateAbove();
    }
    GetCurrentPaintOps();
    AddDamage(GetCanvasBox());
    UpdateView();
}

void LayerStack::WarpLayersToQuad(const Quad& quad, int32_t count, const int32_t* positions, int32_t filterKind,
                                  int32_t ignored, double biasX, double biasY)
{
    int failure = 0;
    for (int32_t i = 0; i < count; ++i)
        if (Layer* layer = FindLayer(positions[i])) {
            layer->SetProxyCanvasOrigin(canvasOriginX, canvasOriginY);
            layer->WarpToQuad(quad, filterKind, ignored, biasX, biasY);
            if (failure == 0)
                failure = layer->GetTransformStatus();
            layer->ShrinkWrap(false, false);
        }
    TellTransformFailure(failure, false);
    ClearCachedComposite();
    GetCurrentPaintOps();
    if (currentOps)
        currentOps->set_pickup_image(nullptr);
    AddDamage(GetCanvasBox());
    UpdateView();
}

}  // namespace paintcore
