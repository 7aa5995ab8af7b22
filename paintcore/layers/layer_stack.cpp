/*
 * Builds, copies and tears down a stack of layers, ties it to the host's view and keeps its cached
 * composites in step with the layers they show. Every constructor starts from ResetState, which
 * overwrites the view, layer and timer members without releasing anything, so the destructor gives
 * those back before it resets. The view image can be bound only once the view is set, and the
 * canvas box is refreshed after that. Copying a stack clones its layers and translates the layer
 * ids in the copied cache to those of the clones.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_colors.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/shared_render_buffer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_pixel.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace paintcore {

namespace {

// The lowest byte goes first: 0xFF336699 gives 153, 102, 51 and 255. Shifting an unsigned word
// keeps a top byte of 128 or more from coming out negative.
kyColorRGBA ColorFromPacked(int32_t packed)
{
    const uint32_t word = uint32_t(packed);
    return ColorFromBytes(int(word & 0xff), int(word >> 8 & 0xff), int(word >> 16 & 0xff), int(word >> 24));
}

// The size counts the closing zero, so "abc" takes 4 bytes, and null stays null. The copy comes
// from malloc and has to be released with free.
char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

LayerStack::LayerStack() { ResetState(); }

LayerStack::LayerStack(ViewerParms* parms, int slot)
{
    ResetState();
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    // Read after the reset, which would set the mode back to 0; without a manager it stays 0.
    if (PaintManagerServices* manager = PaintManagerServices::current())
        outlineMode = manager->GetStackCreationFlags();
    if (TheSharedRenderBuffer().pixels.empty())
        RefreshSharedRenderBufferSize();
    view = host.createView(slot, parms);
    // This count belongs to the stack and is given back in the destructor.
    host.refView(view);
    backgroundColor = ColorFromPacked(host.backgroundColor());
    BindView();
    RefreshCanvasBox();
    NotifyCurrentChanged(1);
    uint8_t zeros[4] = {0, 0, 0, 0};
    scratchImage = new ilSmartImage(ilPixel(ilUInt8, 4, zeros));
    scratchOps = new PaintOps(scratchImage.get(), true);
    MakeSelectionLayer();
    // The timer holds this stack as its context, so it has to be stopped before the stack goes
    // away.
    if (outlineMode == 1 && selectionLayer)
        outlineTimer = host.startTimer(100, OnOutlineTick, this);
}

// The source is changed as well: it leaves proxy mode and its outline timer stops. The copy starts
// no timer here, and both stacks hold a count of their own on the same view.
LayerStack::LayerStack(LayerStack& source)
{
    ResetState();
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    if (source.inProxy)
        source.ExitProxy();
    view = source.view;
    host.refView(view);
    updateLockCount = source.updateLockCount;
    selectionOverlayOpacity = source.selectionOverlayOpacity;
    maskOverlayOpacity = source.maskOverlayOpacity;
    selectionTint = source.selectionTint;
    maskTint = source.maskTint;
    fullRedraw = 0;
    // The copy makes paint operations of its own: shared ones would move
    // between the two stacks' layers whenever either prepares them.
    // The copy's operations hold no stroke box: its damage is all beyond
    // one.
    damageBox = source.damageBox;
    damageBeyondStroke = source.damageBox;
    composeAgainBox = source.composeAgainBox;
    viewDamageBox = source.viewDamageBox;
    renderImage = source.renderImage;
    renderOps = source.renderOps;
    renderBlender = source.renderBlender;
    backgroundColor = source.backgroundColor;
    backgroundImage = source.backgroundImage;
    viewTransform = source.viewTransform;
    viewChanged = 1;
    transparentBackground = source.transparentBackground;
    paintStencil = source.paintStencil;
    canvasOriginX = source.canvasOriginX;
    canvasOriginY = source.canvasOriginY;
    presentThroughHost = source.presentThroughHost;
    clearDamageAfterUpdate = source.clearDamageAfterUpdate;
    scratchImage = source.scratchImage;
    scratchOps = source.scratchOps;
    maskImage = source.maskImage;
    maskOutdated = source.maskOutdated;
    outlinePattern = source.outlinePattern;
    outlineOverlay = source.outlineOverlay;
    selectionChanged = source.selectionChanged;
    outlinePhase = source.outlinePhase;
    source.StopOutlineTimer();
    BindView();

    std::vector<std::pair<int, int>> idPairs;
    for (Layer* layer = source.bottomLayer; layer; layer = layer->GetAbove()) {
        Layer* clone = layer->Clone();
        clone->Ref();
        // Each clone becomes current before the next insert, so inserting above the current layer
        // rebuilds the list from bottom to top. The count taken by Ref is the list's, and
        // ReleaseLayers gives it back.
        InsertLayerAbove(clone, false, kCurrent);
        currentLayer = clone;
        idPairs.emplace_back(layer->GetId(), clone->GetId());
    }
    CopyCompositeCache(source, idPairs);
    if (source.selectionLayer) {
        selectionLayer = source.selectionLayer->Clone();
        selectionLayer->Ref();
    }
    outlineMode = source.outlineMode;
    maskApplies = source.maskApplies;
    // The loop left the top clone current. This comes after the selection layer is cloned because
    // the position may be the count + 1, which names that layer.
    SetCurrentLayer(source.GetCurrentLayerPosition(), false, false);
    GetCurrentPaintOps();
    RefreshCanvasBox();
    // Taken over after the inserts and the change of current layer, so the copy ends up with the
    // source's composites whatever those steps did to its own.
    aboveComposite = source.aboveComposite;
    belowComposite = source.belowComposite;
    aboveAllNormal = source.aboveAllNormal;
    if (source.hasRenderTarget) {
        renderPixels = source.renderPixels;
        renderWidth = source.renderWidth;
        renderHeight = source.renderHeight;
        hasRenderTarget = 1;
    }
    cachedComposite = source.cachedComposite;
    UpdateLayerFlags();
}

LayerStack::~LayerStack()
{
    if (inProxy || proxyCount > 0)
        ExitProxy();
    // The timer, layers, view and selection layer are let go while the members still name them, as
    // ResetState below would only forget them. It does not touch xmlMetadata, which can therefore
    // be freed afterwards.
    StopOutlineTimer();
    ReleaseLayers();
    if (view)
        PaintCoreHostCallbacks::current().unrefView(view);
    UnrefResource(selectionLayer);
    cachedComposite = nullptr;
    ResetState();
    compositeCache.clear();
    std::free(xmlMetadata);
    xmlMetadata = nullptr;
    delete[] proxyPositions;
    proxyPositions = nullptr;
}

void LayerStack::ResetState()
{
    updateLockCount = 0;
    view = nullptr;
    presentThroughHost = 0;
    clearDamageAfterUpdate = 1;
    paintStencil = 0;
    viewImage = nullptr;
    viewOps = nullptr;
    canvasOriginX = canvasOriginY = 0;
    outlineBox = ilTile();
    layerCount = 0;
    bottomLayer = topLayer = selectionLayer = nullptr;
    // The index holds plain pointers to the layers, so it has to go whenever the list does.
    DropPositionIndex();
    outlineMode = 0;
    maskApplies = 1;
    currentPosition = -1;
    currentLayer = nullptr;
    currentOps = nullptr;
    layerOps = nullptr;
    maskingOps = nullptr;
    pendingDamage = damageBox = viewDamageBox = damageBeyondStroke = ilTile();
    strokeFold = StrokeFold();
    // The kept dirty box came from the damage cleared above, so it has to be worked out again.
    dirtyBoxKnown = false;
    fullRedraw = 0;
    deferredInvalidate = 0;
    renderImage = nullptr;
    renderOps = nullptr;
    renderBlender = nullptr;
    renderPixels = nullptr;
    belowComposite = nullptr;
    aboveComposite = nullptr;
    aboveAllNormal = 1;
    proxyCacheKey = 0;
    maskImage = nullptr;
    maskOutdated = false;
    viewOptionA = viewOptionB = 1;
    outlinePattern = nullptr;
    outlineOverlay = nullptr;
    outlineTimer = 0;
    outlinePhase = 2147483647;
    transparentBackground = 0;
    inProxy = 0;
    proxyUserFlag = 0;
    proxyCount = 0;
    proxyPositions = nullptr;
    scratchImage = nullptr;
    scratchOps = nullptr;
    selectionChanged = 1;
    selectionOverlayOpacity = 0.5f;
    maskOverlayOpacity = 0.5f;
    selectionTint = kyColorRGBA(0.7245f, 0.4274f, 0.396f, 1.0f);
    maskTint = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    soloCurrent = 0;
    cachedComposite = nullptr;
}

// Lays the view image over the host's pixel buffer. Sizes and buffers come
// from the host and size memory, so a view without a usable buffer stays
// empty instead of being trusted.
void LayerStack::BindView()
{
    // Cleared first, so that an early return leaves neither an image nor operations over an
    // earlier buffer.
    viewImage = nullptr;
    viewOps = nullptr;
    if (!view)
        return;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    void* image = host.viewImage(view);
    void* pixels = host.viewImagePixels(image);
    int width = 0, height = 0;
    host.viewImageSize(image, &width, &height);
    if (!pixels || width <= 0 || height <= 0)
        return;
    viewImage = new ilMBMemoryImg(pixels, ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    viewOps = new PaintOps(viewImage.get(), true);
}

// A timer of 0 means none, so calling this again does nothing.
void LayerStack::StopOutlineTimer()
{
    if (outlineTimer == 0)
        return;
    PaintCoreHostCallbacks::current().stopTimer(outlineTimer);
    outlineTimer = 0;
}

void LayerStack::ReleaseLayers()
{
    DropPositionIndex();
    Layer* layer = bottomLayer;
    while (layer) {
        // The next layer is read before the links are cut and the count is given back, since Unref
        // may destroy the layer. Cutting the links keeps a layer held elsewhere from pointing at
        // released neighbours.
        Layer* next = layer->GetAbove();
        layer->SetAbove(nullptr);
        layer->SetBelow(nullptr);
        layer->Unref();
        layer = next;
    }
    bottomLayer = topLayer = currentLayer = nullptr;
    layerCount = 0;
    currentPosition = -1;
}

// With pairs 3 to 11 and 5 to 12, an entry for layers 3 and 5 becomes one for 11 and 12. An id
// without a pair stays as it is.
void LayerStack::CopyCompositeCache(const LayerStack& source, const std::vector<std::pair<int, int>>& idPairs)
{
    compositeCache.clear();
    for (const CompositeCacheEntry& entry : source.compositeCache) {
        CompositeCacheEntry copy;
        copy.layerIds = entry.layerIds;
        // A snapshot that cannot be copied is left out: the cache only saves
        // drawing.
        if (entry.image && !(copy.image = CopyToSmartImage(entry.image.get())))
            continue;
        for (int32_t& id : copy.layerIds)
            for (const auto& pair : idPairs)
                if (id == pair.first) {
                    id = pair.second;
                    // Stopping at the first match keeps a translated id from being translated
                    // again: with pairs 3 to 5 and 5 to 8, layer 3 would otherwise end up as 8.
                    break;
                }
        compositeCache.push_back(std::move(copy));
    }
}

void LayerStack::SetPresentThroughHost(bool present, bool clearDamage)
{
    presentThroughHost = present;
    clearDamageAfterUpdate = clearDamage;
}

// Only stores the origin and redraws nothing. ImageToView adds it before the view transform, so
// with an origin of 10 canvas x 5 enters the transform as 15.
void LayerStack::SetCanvasOrigin(int x, int y)
{
    canvasOriginX = x;
    canvasOriginY = y;
}

void LayerStack::GetCanvasOrigin(int* x, int* y) const
{
    *x = canvasOriginX;
    *y = canvasOriginY;
}

// The old text is freed before the new one is copied, so `text` must not be the pointer that
// GetXmlMetadata returned. Null leaves the stack without metadata.
void LayerStack::SetXmlMetadata(const char* text)
{
    std::free(xmlMetadata);
    xmlMetadata = CopyText(text);
}

void LayerStack::NotifyCurrentChanged(uint8_t layersChanged)
{
    PaintCoreHostCallbacks::current().layersChanged(layersChanged);
    if (PaintManagerServices* manager = PaintManagerServices::current())
        manager->EmitStackChanged(layersChanged);
}

// Drops the cached composites that list this layer, as their pictures no longer match it: a change
// to layer 5 removes an entry for 3 and 5 and keeps one for 3 and 4. Null changes nothing.
void LayerStack::RecordChangedLayer(Layer* layer)
{
    if (!layer)
        return;
    const int id = layer->GetId();
    std::vector<CompositeCacheEntry> kept;
    for (CompositeCacheEntry& entry : compositeCache) {
        bool holds = false;
        for (int32_t listed : entry.layerIds)
            holds = holds || listed == id;
        if (!holds)
            kept.push_back(std::move(entry));
    }
    compositeCache.swap(kept);
}

}  // namespace paintcore
