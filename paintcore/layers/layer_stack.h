#pragma once

// One open picture of the paint core: a doubly linked list of layers (bottom
// to top, linked through the layers' own links), a selection layer outside
// the list, the current layer with the paint operations that painting uses on
// it, the binding to the host's view and the caches that make redrawing
// cheap.
//
// Layers are addressed by position, counted from 1 at the bottom: the count
// is the top, count + 1 the selection layer and -2 the current layer; -1
// means none. Handles stay with a layer for its whole life.

#include "foundation/maths/color_rgba.h"
#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/layers/proxy_shown_box.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/masking_paint_ops.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/resource.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace paintcore {

class ColorAdjustParm;
class ColorAnalysisCache;
class ComposeBands;
class ImagePaintObj;
class Shape;

// Flag bits the stack keeps on its layers.
constexpr uint32_t kLayerPaintFlag = 0x1;
constexpr uint32_t kLayerBackgroundFlag = 0x2;
constexpr uint32_t kLayerTextFlag = 0x4;
constexpr uint32_t kLayerAboveBackgroundFlag = 0x8;
constexpr uint32_t kLayerBelowBackgroundFlag = 0x10;
constexpr uint32_t kLayerSpecialFlag = 0x40;
// The flag word of every layer the stack creates.
constexpr int kNewLayerFlags = 0xA1;

// A scaled target for previews: the paint operations handed out (masking
// ones around `plain` while a selection mask exists), the target picture on
// the background colour and the scaled mask (null without one).
struct PreviewTarget {
    ResourceRef<PaintOps> ops;
    ResourceRef<PaintOps> plain;
    ilImageRef image;
    ilImageRef mask;
};

// A partial composite of some layers, named by their resource ids.
struct CompositeCacheEntry {
    std::vector<int32_t> layerIds;
    ilImageRef image;
};

// How often the stack asked for each kind of redraw; the composites
// themselves are built elsewhere.
struct RefreshCounts {
    int below = 0;
    int above = 0;
    int invalidate = 0;
};

class LayerStack : public Resource {
public:
    static constexpr int kCurrent = -2;
    static constexpr int kNone = -1;

    LayerStack();
    LayerStack(ViewerParms* parms, int slot);
    // A copy for undo: clones of the layers (same handles), sharing the
    // cached images and paint operations of the source.
    explicit LayerStack(LayerStack& source);
    LayerStack(const LayerStack&) = delete;
    LayerStack& operator=(const LayerStack&) = delete;
    ~LayerStack() override;

    void ResetState();

    // Plain accessors.
    int GetCurrentLayerHandle() const { return currentLayer ? currentLayer->GetHandle() : -1; }
    int GetSelectionLayerHandle() const { return selectionLayer ? selectionLayer->GetHandle() : -1; }
    bool IsSelectionLayerCurrent() const { return currentLayer && currentLayer == selectionLayer; }
    void SetPresentThroughHost(bool present, bool clearDamage);
    bool GetPresentThroughHost() const { return presentThroughHost != 0; }
    bool GetClearDamageAfterUpdate() const { return clearDamageAfterUpdate != 0; }
    void SetCanvasOrigin(int x, int y);
    void GetCanvasOrigin(int* x, int* y) const;
    bool GetMaskApplies() const { return maskApplies != 0; }
    void SetMaskApplies(bool on) { maskApplies = on; }
    bool GetSoloCurrent() const { return soloCurrent != 0; }
    void SetSoloCurrent(bool on) { soloCurrent = on; }
    bool GetViewOptionA() const { return viewOptionA != 0; }
    void SetViewOptionA(bool on) { viewOptionA = on; }
    bool GetViewOptionB() const { return viewOptionB != 0; }
    void SetViewOptionB(bool on) { viewOptionB = on; }
    const char* GetXmlMetadata() const { return xmlMetadata; }
    void SetXmlMetadata(const char* text);
    bool IsInProxy() const { return inProxy != 0; }
    int GetOutlineTimer() const { return outlineTimer; }
    const kyColorRGBA& GetBackgroundColor() const { return backgroundColor; }
    void* GetView() const { return view; }
    ilImage* GetViewImage() const { return viewImage.get(); }
    const ilTile& GetCanvasBox() const { return canvasBox; }
    const ilTile& GetDamageBox() const { return damageBox; }
    bool GetDeferredInvalidate() const { return deferredInvalidate != 0; }
    bool GetPaintStencil() const { return paintStencil != 0; }
    void SetPaintStencil(bool on) { paintStencil = on; }
    const RefreshCounts& GetRefreshCounts() const { return refreshCounts; }
    // The mask the masking operations paint through (kept by the selection
    // and mask-layer code).
    ilImage* GetMaskImage() const { return maskImage.get(); }
    void SetMaskImage(ilImage* image) { maskImage = image; }
    // True while the mask image is the last one made whole and a newer one
    // is still to be made.
    bool IsMaskOutdated() const { return maskOutdated; }
    ilImage* GetCachedComposite() const { return cachedComposite.get(); }
    void SetCachedComposite(ilImage* image) { cachedComposite = image; }
    // The blurred or sharpened copy of the current layer that the blur and
    // sharpen brushes paint from; none until the facade builds one.
    ilImage* GetFilteredSource() const { return filteredSource.get(); }
    void SetFilteredSource(ilImage* image) { filteredSource = image; }
    void ClearFilteredSource() { filteredSource = nullptr; }
    std::vector<CompositeCacheEntry>& GetCompositeCache() { return compositeCache; }

    // Lookup.
    int GetLayerCount() const { return layerCount; }
    Layer* FindLayer(int position) const;
    Layer* FindLayerByHandle(int handle) const;
    int GetLayerPosition(const Layer* layer) const;
    int FindLayerPositionByHandle(int handle) const;
    int GetLayerHandle(int position) const;
    int GetCurrentLayerPosition() const;
    int GetBottomLayerHandle() const { return bottomLayer ? bottomLayer->GetHandle() : -1; }
    int GetTopLayerHandle() const { return topLayer ? topLayer->GetHandle() : -1; }
    Layer* FindFirstPaintableLayer() const;
    bool IsNameUnused(const char* name) const;
    Layer* GetBottomLayer() const { return bottomLayer; }
    Layer* GetTopLayer() const { return topLayer; }
    Layer* GetSelectionLayer() const { return selectionLayer; }
    Layer* GetCurrentLayer() const { return currentLayer; }

    void UpdateLayerFlags();
    void Dump();

    // Properties of the layer at a position.
    bool IsLayerVisible(int position) const;
    void SetLayerVisible(int position, bool visible, int kind);
    bool IsLayerLocked(int position) const;
    void SetLayerLocked(int position, bool locked);
    bool GetLayerEditorFlag(int position) const;
    void SetLayerEditorFlag(int position, bool on);
    int GetPreserveTransparency(int position) const;
    void SetPreserveTransparency(int position, int value);
    bool IsLayerActive(int position) const;
    void SetLayerActive(bool active, int position);
    bool IsLayerEnabled(int position) const;
    void SetLayerEnabled(int position, bool enabled);
    bool IsMaskLayer(int position) const;
    bool IsStencilLayer(int position) const;
    const char* GetLayerName(int position) const;
    void SetLayerName(int position, const char* name);
    const char* GetLayerXmlMetadata(int position) const;
    void SetLayerXmlMetadata(int position, const char* text);
    uint32_t GetLayerFlags(int position) const;
    void SetLayerFlags(int position, uint32_t flags);
    void SetLayerFlagBits(int position, uint32_t bits, bool on);
    int GetLayerBlendMode(int position) const;
    void SetLayerBlendMode(int position, int mode);
    int GetLayerColorTag(int position) const;
    void SetLayerColorTag(int position, int tag);
    float GetLayerOpacity(int position) const;
    void SetLayerOpacity(int position, float opacity);
    float GetLayerOverlayOpacity(int position) const;
    void SetLayerOverlayOpacity(int position, float opacity);
    kyColorRGBA GetLayerOverlayColor(int position) const;
    void SetLayerOverlayTint(int position, const kyColorRGBA& color);
    LayerTextObj* GetLayerTextObj(int position) const;
    void SetLayerTextObj(int position, LayerTextObj* object);
    void GetLayerOffset(int position, int* x, int* y) const;
    void GetLayerOffsetF(int position, float* x, float* y) const;
    void SetLayerThumbnailSize(int position, int width, int height);
    void SetOtherLayersVisible(bool visible, int kind);
    void ShowOnlyCurrentMasks();

    // Stack-wide overlay settings.
    void GetSelectionTint(kyColorRGBA* out) const { *out = selectionTint; }
    void GetMaskTint(kyColorRGBA* out) const { *out = maskTint; }
    float GetSelectionOverlayOpacity() const { return selectionOverlayOpacity; }
    float GetMaskOverlayOpacity() const { return maskOverlayOpacity; }
    void SetFillColor(const kyColorRGBA& color) { fillColor = color; }
    const kyColorRGBA& GetFillColor() const { return fillColor; }

    // Layer content by handle.
    ilTile GetLayerBounds(int handle) const;
    ilImage* GetLayerImageAndOffset(int handle, int* x, int* y) const;
    void GetLayerPivotInCanvas(int position, float* x, float* y, uint8_t* valid) const;
    bool CompositeImageOverLayer(ilImage* image, int handle);
    bool HasStencilContent(int position) const;
    // Each answers 0 (also when there is no layer at `position`), or the
    // status of the fill or copy that stopped it; the layer's pictures are
    // then partly changed, and the caller puts back the ones it kept.
    int ApplyLayerStencil(int position, bool withComposite);
    int ResetLayerStencil(int position);
    int ClearLayerStencil(int position);

    // Caches.
    void ClearCachedComposite() { cachedComposite = nullptr; }
    void RecordChangedLayer(Layer* layer);
    void NotifyCurrentChanged(uint8_t layersChanged);

    // The current paint operations. While a first mask cannot be made
    // (MaskReadyForPaint answers false) they are not masked and would paint
    // past the selection: every road that starts painting asks that first.
    PaintOps* GetCurrentPaintOps();
    // Whether paint on the current layer stays where the selection or the
    // layer's mask lets it: the mask is made (tried again here when it is
    // outdated), or the last one made whole is still in force, or none is
    // needed. Always true once a stroke is under way, which started only
    // with its mask in force.
    bool MaskReadyForPaint();
    void SetStampBlendStyle(int style);
    void SetBlendParamA(float value);
    void SetMarkerBlend(bool on);
    // Rebuilds every proxy layer's working copies; answers the first
    // failure (that layer keeps the copies it had).
    int RefreshProxyLayers();

    // Adding, removing and moving layers.
    // The new layer's position; -1 when it is refused or a copy of the
    // pictures failed (no layer is then added).
    int AddLayer(ilImage* color, ilImage* second, bool mask, bool stencil, int ignored, bool shape, int kind,
                 int position, bool refresh, int x, int y, bool compact);
    int AddLayerObject(Layer* layer, int position, bool refresh);
    void InsertLayerAbove(Layer* layer, bool skipAttached, int position);
    void UnlinkLayer(Layer* layer);
    void RemoveLayer(Layer* layer);
    void DeleteLayer(int handle, bool refresh);
    void RemoveAllLayers();
    void RemoveMaskLayers();
    void SetCurrentLayer(int position, bool refresh, bool force);
    void MoveCurrentLayerTo(int position);
    void MoveCurrentLayerToStack(LayerStack* other, int position);
    // False when there is nothing to copy or a copy failed; no layer is
    // then added.
    bool DuplicateCurrentLayer(bool ignored);
    // -1 when the layer is missing or its copy failed.
    int CopyLayerFromStack(int handle, LayerStack* other);
    // False when a copy failed; the stack is then as it was.
    bool CopyFrom(LayerStack& other);
    // Clears what lies beyond 256 pixels around the canvas. 0, or the
    // first failure of its fills: pixels beyond the margin may then remain,
    // and none within it is touched.
    int TrimLayerToCanvasMargin(int handle);
    // The trim before a merge or a convolution, which work on whatever
    // pixels the layer holds: pixels a failed fill keeps beyond the margin
    // cost memory and nothing else, so the work goes on; the failure is
    // logged.
    void TrimWhereMemoryAllows(int handle);
    int SetCurrentPositionCache(int position);
    // The current layer and the ordinary layer's mask and stencil layers
    // directly above it, bottom first.
    std::vector<Layer*> CollectAttachedRun(Layer* layer) const;

    // Steps of the composites, damage and proxy mode that the list edits
    // take; the rebuilds are counted for the tests.
    void InvalidateBelow();
    void InvalidateAbove();
    void Invalidate(bool below, bool above);
    void ExitProxy();
    void RefreshCanvasBox();
    void AddDamage(const ilTile& box);

    // The selection layer and the mask that painting goes through. In the
    // selection 0 means selected and 255 not selected.
    // The edits of the mask answer 0, or the status of the write that
    // failed: the mask may then be written in part, and nothing else of the
    // stack has changed, so a caller that edits a copy of the selection's
    // picture gives it the picture it had and the edit is undone whole.
    int ResetSelectionMask();
    int ClearSelectionMask();
    void CreateSelectionLayer(ilImage* picture, float x, float y);
    // A closed polygon in view terms, selected with soft edges.
    int FillSelectionPolygon(const float* points, int32_t count);
    int AddImageToSelection(ilImage* coverage, float dx, float dy);
    int SubtractImageFromSelection(ilImage* coverage, float dx, float dy);
    int SelectBox(const ilTile& box);
    int DeselectBox(const ilTile& box);
    int SelectOnlyBox(const ilTile& box);
    int SelectAllButBox(const ilTile& box);
    int SelectOnlyImage(ilImage* coverage);
    int SelectAllButImage(ilImage* coverage);
    void SetSelectionLayerActive(bool active);
    bool IsSelectionActive() const;
    void SetSelectionOverlayOpacity(float value);
    ilImage* GetSelectionMaskImage() const;
    void GetSelectionLayerOffset(int32_t* x, int32_t* y) const;
    bool GetSelectionChanged() const { return selectionChanged != 0; }
    void SetSelectionChanged(bool changed) { selectionChanged = changed; }
    void RefreshMaskImage(int32_t unused = 0);
    // Each answers 0, or the status of the copy that failed; the layer
    // then keeps its picture, the selection mask is written as the edits
    // above leave it.
    int CopySelectionToLayer(Layer* layer);
    int CopyMaskLayerToSelection(Layer* layer);
    int AddLayerToSelection(Layer* layer);
    int SubtractLayerFromSelection(Layer* layer);

    // Rewriting one layer's pixels: boxes in canvas terms, handles -2 for
    // the current layer.
    // Each answers 0, or the status of the fill or copy that stopped it.
    int ClearLayerContents(int32_t handle);
    int ClearLayerBox(const ilTile& box, int32_t handle);
    int CropLayer(const ilTile& box, int32_t handle);
    int32_t FillCurrentLayer();
    // Adjusts the layer with the handle; `extra` keeps the colour analysis
    // between calls (may be null). Answers 0, or the status of the read or
    // write that failed; a failed write may leave the picture part adjusted,
    // so a caller that must keep the layer whole gives it a copy first.
    int AdjustLayerColors(int32_t handle, const ColorAdjustParm* parm, ColorAnalysisCache** extra);

    // Combining layers: into the layer below, all (or all visible) layers
    // into the lowest one, and a flattened copy of the layers whose flag word
    // shares a bit with `flagMask` (0x8000: over the background colour).
    // The merges answer 0, or the status of the render or copy that failed:
    // the list, the current layer and the properties are then as they were,
    // but the receiving layer's pictures are written in part, so a caller
    // that must keep them gives the layer copies first (and the layer above
    // may have lost pixels beyond the canvas margin). The flattened copy is
    // null when it cannot be drawn whole.
    int32_t MergeLayerDown(int32_t upperHandle, int32_t lowerHandle, int32_t unused = 0);
    int32_t MergeLayers(bool visibleOnly);
    ilImageRef& FlattenLayers(ilImageRef& out, int32_t flagMask);
    static bool IsLayerUsable(const Layer* layer);
    ilTile UnionVisibleLayerBounds();

    // Clearing the current layer through the selection or its masks: with
    // damage and a view update, or (Erase) leaving the refresh to the caller.
    // Each answers 0, or the status of the fill or copy that stopped it (the
    // layer's pictures then partly changed: the caller keeps and puts back).
    int ClearLayer();
    int EraseCurrentLayer();
    // Erases the current layer within the boxes (view image pixels) only:
    // what lies outside them must already be clear for the layer to end up
    // as EraseCurrentLayer leaves it.
    int EraseCurrentLayerBoxes(const std::vector<ilTile>& viewBoxes);
    void ClearLayerBelowCurrent();
    // The layer's colour image becomes a copy of `picture`.
    // False when there is no such ordinary layer or picture, or the copy
    // failed; the layer is then as it was.
    bool ReplaceLayerImage(ilImage* picture, int32_t handle);
    // 0, or the status of the write that failed: the mask may then be
    // inverted in part, and nothing else of the stack has changed.
    int InvertMaskLayer(int32_t position);

    // View binding and coordinates: `viewImage` lies over the host view's
    // pixels; view points map to it through `viewTransform`, canvas points
    // are its points less the canvas origin, layer points canvas points less
    // the layer's offset.
    ViewerParms* GetViewerParms();
    void AttachView(ViewerParms* parms);
    void RebuildComposite();
    void SetViewTransform(const ViewTransform& transform);
    const ViewTransform& GetViewTransform() const { return viewTransform; }
    bool GetViewChanged() const { return viewChanged != 0; }
    // Refreshes the box from the view image first.
    const ilTile& GetCanvasBox();
    ilTile* GetCanvasBoxAddress() { return &canvasBox; }
    void SetCanvasBox(const ilTile& box, uint8_t option);
    void CanvasBoxToView(ilTile* out, const ilTile& canvas) const;
    void GetCanvasBoxInView(ilTile* out);
    // Inline: the brush tool turns every pen sample through both.
    void ImageToView(float* x, float* y) const
    {
        *x += float(canvasOriginX);
        *y += float(canvasOriginY);
        viewTransform.ImageToView(x, y, 0, false);
    }
    void ViewToImage(float* x, float* y) const
    {
        viewTransform.ViewToImage(x, y, 0, false);
        *x -= float(canvasOriginX);
        *y -= float(canvasOriginY);
    }
    void LayerToView(float* x, float* y, int position) const;
    void ViewToLayer(float* x, float* y, int position) const;
    kyColorRGBA* GetBackgroundColorAddress() { return &backgroundColor; }
    int FindLayerAtPoint(int32_t x, int32_t y, bool skipShapeLayers, float alphaThreshold) const;
    ilImageRef GetScaledLayerImage(int position, float scale) const;
    int CountStaleLayers() const;
    void MarkThumbnailDirty(int position);
    bool IsThumbnailDirty(int position) const;

    // Proxy mode: layers named by position show interactive transforms on
    // working copies until ExitProxy restores them; ApplyLayerTransform
    // commits. Every change of the layer list ends proxy mode first.
    // False when a layer's working copies could not be made: no layer is
    // then in proxy mode, `parms` keeps its lists and the user has been
    // told why.
    bool EnterProxy(ProxyParms& parms, int32_t count, const int32_t* positions);
    void ExitProxyIfActive();
    void ReleaseProxyImages();
    const ProxyParms& GetProxyParms() const { return proxyParms; }
    int32_t GetProxyCount() const { return proxyCount; }
    const int32_t* GetProxyPositions() const { return proxyPositions; }
    // With `viewed` (a canvas box), the step needs its pixels right only
    // there; without it, everywhere.
    void TransformProxyLayers(const ViewTransform& record, int32_t minifyFilter, int32_t magnifyFilter,
                              const ilTile* viewed = nullptr);
    void ApplyLayerTransform(const ViewTransform& record, int32_t count, const int32_t* positions, int32_t minifyFilter,
                             int32_t magnifyFilter, bool updateView);
    void WarpProxyLayersToQuad(const Quad& quad, int32_t filterKind, int32_t ignored, double biasX, double biasY);
    void WarpLayersToQuad(const Quad& quad, int32_t count, const int32_t* positions, int32_t filterKind,
                          int32_t ignored, double biasX, double biasY);
    void TransformLayerFloat(const ViewTransform& record, float x, float y, int32_t position, bool updateView,
                             bool unconstrained);
    void TransformLayer(const ViewTransform& record, double x, double y, int32_t position, bool updateView,
                        bool unconstrained);
    void GetLayerTransformBox(int32_t* x, int32_t* y, int32_t* width, int32_t* height, bool shrinkFirst,
                              int32_t position, bool addOffset, bool boundsFlag);
    void SetLayerPivot(float x, float y, int32_t valid, int32_t position);
    // Answers 0, or the status of the copy or fill that failed.
    int ClearOutsideCanvas(int32_t handle);
    void MirrorLayerPosition(Layer* layer, bool horizontal, bool vertical);
    // False when the layer is missing or could not be flipped; the layer is
    // then as it was and, when the flip failed, the user has been told why.
    bool FlipLayerByHandle(bool horizontal, bool vertical, int32_t handle);
    static void ReportLayerFlipFailure(int status);
    void ApplyCanvasOrigin();
    bool UsesProxyComposites() const { return false; }
    void SetProxyUserFlag() { proxyUserFlag = 1; }
    void ClearProxyUserFlag(int32_t /*ignored*/) { proxyUserFlag = 0; }
    uint8_t GetProxyUserFlag() const { return proxyUserFlag; }
    void ProxyHook(int32_t /*ignored*/) {}

    // The selection outline (animated only in outline mode 1) and the
    // selection services.
    void ScheduleOutlineRefresh();
    void CancelOutlineRefresh();
    void StepOutline();
    void CheckOutlineView();
    void GetSelectionBounds(uint8_t* empty, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
    // Answers 0, or the status of the copy that failed.
    int CopySelectionImage(ilImage* target);
    void SetSelectionLayerOffset(float x, float y, int32_t ignored);

    // Damage and update locks: what must be redrawn, and when it reaches the
    // view.
    void AddDirtyBox(const ilTile& box);
    void AddDirtyBoxInView(const ilTile& box);
    void SetDirtyBox(int x, int y, int z, int nx, int ny, int nz);
    void SetPendingDamage(const ilTile& box) { pendingDamage = box; }
    void GetPendingDamage(ilTile* out) const { *out = pendingDamage; }
    void ClearPendingDamage() { pendingDamage = ilTile(); }
    void FlushPendingDamage();
    const ilTile& GetDirtyBox();
    void GetDirtyBoxInView(ilTile* out);
    const ilTile& GetLastDirtyBox() const { return lastDirtyBox; }
    const ilTile& GetViewDamageBox() const { return viewDamageBox; }
    int ResetPaintDamage();
    void ClearDamage();
    void RequestFullRedraw() { fullRedraw = 1; }
    bool GetFullRedraw() const { return fullRedraw != 0; }
    void LockUpdates() { ++updateLockCount; }
    int GetUpdateLockCount() const { return updateLockCount; }
    void RebuildComposites();
    void UpdateView();
    void ComposeIfNeeded();
    void BeginViewStroke(int intervalMs);
    void EndViewStroke();
    bool NotifyViewStroke();
    void SelectSelectionLayer();

    // Composites: everything under the current layer on the background, and
    // everything over it on transparency, so that a stroke update costs three
    // rectangle draws whatever the number of layers.
    void BuildCompositeBelow(ilImageRef& slot);
    int BuildCompositeAbove(ilImageRef& slot, bool showMasks, int maskRefresh);
    std::vector<int32_t> ListLayerIdsBelowCurrent() const;
    void ComposeRegion(ilImageRef& above, ilImageRef& below, bool showMasks, PaintOps* target);
    // ComposeRegion for a caller that has the damage already (from
    // GetDirtyBox, not empty) and has checked the update lock, the target
    // and the current layer.
    void ComposeDamage(const ilTile& damage, ilImageRef& above, ilImageRef& below, bool showMasks, PaintOps* target);
    // False makes a composite below of one value over a rect be copied
    // under the current layer rather than laid with it as its background;
    // returns the setting before. Lets tests compare the two.
    static bool SetUniformBelowAsBackground(bool on);
    // False makes GetDirtyBox work its box out on every ask, rather than
    // answer the box it worked out last while nothing it came from has
    // changed; returns the setting before. Lets tests compare the two.
    static bool SetDirtyBoxKept(bool on);
    // False makes a damage box of a dab or two be split into the stroke's
    // bands as a larger one is, rather than composed in one; returns the
    // setting before. Lets tests compare the two.
    static bool SetSmallDamageInOne(bool on);
    // Composes the boxes (view image pixels) into the view image and drops
    // the damage; the rest of the view image keeps what it holds.
    void ComposeViewBoxes(const std::vector<ilTile>& viewBoxes);
    void RebuildProxyComposites();
    void ReleaseComposites();
    ilImage* GetBelowComposite() const { return belowComposite.get(); }
    ilImage* GetAboveComposite() const { return aboveComposite.get(); }
    bool GetAboveAllNormal() const { return aboveAllNormal != 0; }
    void SetBackgroundColor(const kyColorRGBA& color, bool rebuildBelow);
    void SetTransparentBackground(bool on);
    bool GetTransparentBackground() const { return transparentBackground != 0; }
    void SetCompositeMode(int mode);
    int GetCompositeMode() const { return outlineMode; }
    void SetSelectionTint(const kyColorRGBA& color);
    void SetMaskTint(const kyColorRGBA& color);
    void SetMaskOverlayOpacity(float opacity);
    void SetEditing(bool paintTheStencil);

    // Pictures for the host: the render image over the screen buffer or a
    // caller's pixels, the flattened picture, and the checkerboard fill.
    // The render image is the screen's and shows what could be composed;
    // the view image (without `toRenderImage`) and the flattened picture are
    // null when they could not be composed whole, the rest being marked to
    // be composed again.
    ilImage* RenderImage(bool toRenderImage);
    ilImage* RecreateRenderImage();
    void SetRenderTarget(void* pixels, int width, int height);
    int GetRenderWidth() const;
    int GetRenderHeight() const;
    PaintOps* GetRenderOps();
    Resource* GetRenderBlender();
    void RenderFlattened(ilImageRef& out, bool showMasks);
    void GetFlattenedImage(ilImageRef& out) { RenderFlattened(out, false); }
    void FillCheckerboard(int squareSize);
    // `width` x `height` for the source box scaled to fit; `depth` is passed
    // on to the scaling.
    PreviewTarget CreatePreviewTarget(int width, int height, const ilTile& source, int depth);
    ilImage* GetCompositeImage() const { return outlineOverlay.get(); }
    void GetCompositeRect(ilTile* out) const { *out = outlineOverlay ? outlineBox : ilTile(); }
    void RefreshSharedRenderBuffer();

    // Pictures cut out of layers: a layer's image (restricted to the
    // selection when asked), samples of the current layer as paint sources,
    // and the lift of the selection onto a new layer. Points in view terms.
    struct RegionSample {
        ilImage* source;
        int32_t x, y;
        int32_t width, height, depth;
        int32_t channels;
        float angle;
        float squash;
    };
    // `out` shows canvas pixel (x + px, y + py) at its pixel (px, py); null
    // also when the layer's, the mask's or the background's pixels cannot all
    // be drawn into it.
    ilImageRef& GetLayerRegionImage(ilImageRef& out, int32_t* x, int32_t* y, int32_t handle, bool onBackground,
                                    bool insideSelection, bool backgroundFirst);
    static ilImageRef MakeRegionSample(const RegionSample& sample);
    ImagePaintObj* SetPaintSourceFromRegion(float x, float y, float radius, float angle, float squash);
    ImagePaintObj* SetPaintSourceFromRegion2(float x, float y, float radius, float angle, float squash);
    ilImageRef SampleCurrentLayerRegion(float x, float y, float size);
    // Answers 0, or the status of the step that failed: no layer is added
    // then, but the current layer's pixels and the selection's may be part
    // changed, so a caller that must leave them as they were keeps them.
    int CreateTemporaryLayerCopy();

    // Flood fills of a layer (points in view terms): the sketch fill, kept
    // while proxy mode is on so that it can be refilled, recoloured or
    // committed; the per-channel tolerance fill; the magic wand, which turns
    // the reached region into a selection; and the fill behind the current
    // layer's content of the areas that it encloses.
    struct FloodFillRecord {
        int32_t x = 0, y = 0;
        float tolerance = 0.0f;
        kyColorRGBA color;
        uint8_t sampleAllLayers = 0;
        int32_t handle = kCurrent;
    };
    // 0, also when there is nothing to fill; ilNoMemory when the layers to
    // sample could not be flattened whole or the fill's mask could not be
    // grown whole (the layer is then left as it was) or
    // the layer not recoloured whole (it may then be part filled, so a
    // caller that must keep it whole gives it a copy first).
    int32_t FloodFill(const FloodFillRecord& fill);
    void FinishFillDamage(Layer* layer, bool sampleAllLayers);
    void FinishFillFailure();
    // 0, or ilNoMemory when the fill's mask could not be grown whole (the
    // layer is then left as it was) or the layer not recoloured whole (it
    // may then be part recoloured); the kept fill is dropped either way.
    int RefillWithTolerance(float tolerance);
    // Each 0, or ilNoMemory when the kept fill could not be laid whole (the
    // layer may then be part recoloured; the kept fill is dropped).
    int RecolourLastFill(const kyColorRGBA& color);
    int CommitFloodFill();
    // Answers 0, or the status that stopped the fill (the layer may then be
    // part filled).
    int FloodFillLayer(int32_t x, int32_t y, float tolerance, const kyColorRGBA& color, int32_t handle);
    // Adds the reached region to the selection when the mode colour's alpha
    // is 0, removes it otherwise; `fresh` starts the selection anew.
    // 0, or the status that stopped it: before the selection is written it
    // is left as it was, after that it may be part changed.
    int MagicWandSelect(int32_t x, int32_t y, float tolerance, const kyColorRGBA* modeColor, bool fresh,
                        int32_t handle);
    // Answers 0, or the status that stopped the fill (the layer may then be
    // part filled).
    int FillBehind(const kyColorRGBA* color, float blurRadius, float tolerance);
    SketchFloodFillOperation* GetFloodFillOperation() const { return floodFillOp.get(); }

    // Blurring and sharpening a layer with a convolution kernel, written
    // into the layer the handle names. A blur goes tile by tile from an
    // untouched copy, the view updated after each tile. Each answers 0, or
    // the status of the read or write that failed; a failed write may leave
    // the picture part convolved, so a caller that must keep the layer whole
    // gives it a copy first.
    int ApplyConvolution(ConvolutionKernel kernel, int32_t handle);
    int ConvolveLayer(int32_t handle);
    int ConvolveTile(int32_t handle, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth,
                     ilImage* source);
    void SetConvolutionKernel(const ConvolutionKernel& kernel) { convolutionKernel = kernel; }
    const ConvolutionKernel& GetConvolutionKernel() const { return convolutionKernel; }

    // Shapes of the stack's shape layers. Positions count layers from 1 at
    // the bottom; shape indices count shapes from 1 at the bottom of their
    // layer. Null, 0 or false where the layer is missing or holds no shapes.
    Shape* GetTopShape(int position) const;
    Shape* GetBottomShape(int position) const;
    int GetShapeCount(int position) const;
    Shape* GetShapeAt(int index, int position) const;
    Shape* FindShape(int id) const;
    // The layer's position and the shape's index; index -1 and position
    // layerCount when no layer holds the id. Returns `position`.
    int* LocateShape(int id, int* position, int* index) const;
    void SetShapeActive(int id, bool active, bool refresh);
    void RefreshShapeLayers();
    // Moves the shape at (sourceIndex, sourcePosition) above the shape at
    // targetIndex (less one unless exactIndex) of the layer at
    // targetPosition; whether it moved.
    bool MoveShape(int sourceIndex, int sourcePosition, int targetIndex, int targetPosition, bool exactIndex);
    bool RemoveShape(Shape* shape, int position);
    // Puts the shape above the shape at `index` of the shape layer at
    // `position` and tells the view; the shape's id, -1 when that layer
    // holds no shapes.
    int InsertShape(Shape* shape, int index, int position);

private:
    // Takes back a lift that could not be finished: the new layer goes and
    // its source is current again. Answers `status`.
    int DropLiftedLayer(Layer* lifted, Layer* source, int status);
    // A layer that a transform or proxy step left as it was (the first
    // status not 0 of the step's layers) is told to the user once for the
    // whole step; a proxy period tells it once for all its steps.
    void TellTransformFailure(int status, bool proxyStep);
    // Selection helpers.
    // A new selection layer, everything selected.
    void MakeSelectionLayer();
    // What follows a whole write of the mask: the mask painting goes
    // through, and the composites above when more may be selected.
    void SelectionWritten(bool moreSelected);
    // Writes of the mask alone, each answering its status.
    int CombineWithSelection(ilImage* coverage, float dx, float dy, bool add);
    int FillSelectionBox(const ilTile& box, uint8_t value);
    bool SelectionMaskApplies() const;
    void ViewToSelectionLayer(float* x, float* y) const;
    // Layer edit helpers.
    // The ordinary layer `handle` names (null when none) made ready to
    // edit: out of proxy mode, the current layer's stencil reset; 0, or the
    // status of the reset (the layer then null).
    int EditableLayer(int handle, Layer*& layer);
    void RebuildAroundUnlessCurrent(const Layer* layer);
    // Merge helpers.
    // What a merge changes before its pixels are drawn whole: the current
    // layer, and the visibility and opacity of the layer that receives the
    // others; put back when they cannot be.
    struct MergeStart {
        Layer* current;
        int32_t position;
        Layer* receiver;
        bool visible;
        int32_t visibilityChanged;
        float opacity;
    };
    MergeStart KeepMergeStart(Layer* receiver) const;
    void PutBackMergeStart(const MergeStart& start);
    void MakeCurrentAndVisible(Layer* layer);
    void RemoveAttachedAbove(Layer* layer);
    int ClearCurrentThroughMasks(bool clearUnderLayerMask);
    void BuildMissingComposites(ilImageRef& above, ilImageRef& below, bool showMasks);
    void ComposeBox(const ilTile& damage, ilImageRef& above, ilImageRef& below, bool showMasks, PaintOps* target);
    // What composing boxes left to do: the damage composed again (a fill
    // or copy failed), the current layer's composing not reached (it has
    // no operations), wet paint shown.
    struct ComposeOutcome {
        bool whole, finished, wetPaint;
    };
    ComposeOutcome ComposeBoxes(const std::vector<ilTile>& boxes, ilImageRef& above, ilImageRef& below, bool showMasks,
                                PaintOps* target);
    void FinishCompose(const ilTile& damage, const ComposeOutcome& outcome, PaintOps* target);
    // The boxes of `damage` that the current operations' stroke bands
    // give, when they hold everything the damage box holds; else false.
    bool StrokeBandBoxes(const ilTile& damage, std::vector<ilTile>& boxes);
    // The damage box set to `box`, dropping what it held.
    void ReplaceDamage(const ilTile& box);
    // Canvas pixels that a compose left unfinished: they are damage again
    // the next time the damage is asked for, whatever reset it meanwhile.
    // Each call counts in composesLeftUnfinished, so that a picture made for
    // a caller that keeps it is told whole from half made.
    void ComposeAgain(const ilTile& box);

    void ConstructMembers();
    void BindView();
    void StopOutlineTimer();
    static void OnOutlineTick(void* context);
    void ReleaseLayers();
    void LinkAbove(Layer* layer, Layer* anchor);
    void DropCacheEntriesAbove(Layer* layer);
    void CopyCompositeCache(const LayerStack& source, const std::vector<std::pair<int, int>>& idPairs);
    void ClearPickupImage();

    // View binding and proxy mode.
    void RetargetCurrentOps(Layer* layer);

    int32_t updateLockCount = 0;
    void* view = nullptr;
    ViewTransform viewTransform;
    uint8_t viewChanged = 0;
    uint8_t presentThroughHost = 0;
    uint8_t clearDamageAfterUpdate = 1;
    uint8_t paintStencil = 0;
    ilImageRef viewImage;
    ResourceRef<PaintOps> viewOps;
    ilTile canvasBox;
    int32_t canvasOriginX = 0, canvasOriginY = 0;
    kyColorRGBA fillColor{0.0f, 0.0f, 0.0f, 0.0f};
    ilTile outlineBox;
    kyColorRGBA backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t layerCount = 0;
    Layer* bottomLayer = nullptr;
    Layer* topLayer = nullptr;
    // The list's layers by position (entry 0 unused), and the positions by
    // layer and by handle (the lowest layer of a handle), rebuilt whenever
    // the list is relinked, so lookups by position or handle do not walk the
    // list.
    std::vector<Layer*> layersByPosition;
    std::unordered_map<const Layer*, int> positionsOfLayers;
    std::unordered_map<int, Layer*> layersByHandle;
    void IndexPositions();
    void DropPositionIndex();
    bool IsPositionIndexed() const { return layersByPosition.size() == std::size_t(layerCount) + 1; }
    Layer* selectionLayer = nullptr;
    int32_t outlineMode = 0;
    uint8_t maskApplies = 1;
    // The mask image is the last one made whole: a newer one could not be.
    bool maskOutdated = false;
    int32_t currentPosition = -1;
    Layer* currentLayer = nullptr;
    ResourceRef<PaintOps> currentOps;
    ResourceRef<PaintOps> layerOps;
    ResourceRef<MaskingPaintOps> maskingOps;
    ilTile pendingDamage;
    ilTile damageBox;
    // What of damageBox the current operations' stroke bands stand for: the
    // stroke box last united into it, with the generation and layer offset
    // it was read with; and everything else united into it since its last
    // reset (earlier stroke boxes among them).
    struct StrokeFold {
        uint64_t generation = 0;
        int32_t offsetX = 0, offsetY = 0;
        ilTile box;
    } strokeFold;
    ilTile damageBeyondStroke;
    // Moves with every write to the damage boxes above and below.
    uint64_t damageRevision = 0;
    // What GetDirtyBox last worked its box out from. Asked again while none
    // of it has moved, it would answer the same box and leave everything as
    // it is, so the box stands: every change that can grow the box moves one
    // of these (the stack's damage, the current operations' stroke box, the
    // current layer and its place, the canvas and the painting clip).
    struct DirtyBoxKey {
        uint64_t damageRevision = 0;
        const PaintOps* ops = nullptr;
        const Layer* layer = nullptr;
        uint64_t strokeGeneration = 0, strokeRevision = 0;
        float offsetX = 0.0f, offsetY = 0.0f;
        ilTile clip;
        const ilImage* viewImage = nullptr;
        ilTile viewBox, canvas;
        int32_t originX = 0, originY = 0;
    };
    DirtyBoxKey dirtyBoxKey;
    bool dirtyBoxKnown = false;
    void KeepDirtyBoxKey();
    bool DirtyBoxStands();
    // Kept between composes so that a stroke's frames allocate nothing.
    std::vector<ilTile> composeBoxes, strokeBands;
    // The threads the view compose shares its large copies out on.
    std::shared_ptr<ComposeBands> composeBands;
    ilTile viewDamageBox;
    ilTile lastDirtyBox;
    ilTile composeAgainBox;
    uint32_t composesLeftUnfinished = 0;
    uint8_t fullRedraw = 0;
    uint8_t deferredInvalidate = 0;
    ilImageRef renderImage;
    ResourceRef<PaintOps> renderOps;
    ResourceRef<Resource> renderBlender;
    void* renderPixels = nullptr;
    uint8_t hasRenderTarget = 0;
    int32_t renderWidth = 0, renderHeight = 0;
    ilImageRef belowComposite;
    ilImageRef aboveComposite;
    uint8_t aboveAllNormal = 1;
    ilImageRef proxyBelowImage;
    ilImageRef proxyAboveImage;
    int32_t proxyCacheKey = 0;
    ilImageRef proxyPicture;
    ilImageRef maskImage;
    uint8_t viewOptionA = 1;
    uint8_t viewOptionB = 1;
    ilImageRef outlinePattern;
    ilImageRef outlineOverlay;
    int32_t outlineTimer = 0;
    int32_t outlinePhase = 2147483647;
    uint8_t transparentBackground = 0;
    uint8_t inProxy = 0;
    uint8_t proxyUserFlag = 0;
    int32_t proxyCount = 0;
    int32_t* proxyPositions = nullptr;
    // Whether a proxy step of this period has told the user it failed.
    uint8_t proxyFailureTold = 0;
    ilImageRef scratchImage;
    ResourceRef<PaintOps> scratchOps;
    uint8_t selectionChanged = 1;
    float selectionOverlayOpacity = 0.5f;
    float maskOverlayOpacity = 0.5f;
    kyColorRGBA selectionTint{0.7245f, 0.4274f, 0.396f, 1.0f};
    kyColorRGBA maskTint{1.0f, 0.0f, 0.0f, 1.0f};
    uint8_t soloCurrent = 0;
    ilImageRef cachedComposite;
    char* xmlMetadata = nullptr;
    std::vector<CompositeCacheEntry> compositeCache;
    RefreshCounts refreshCounts;
    ProxyShownBox proxyShown;

    // View binding and proxy mode.
    uint8_t canvasBoxOption = 0;
    ProxyParms proxyParms;
    // Damage, composites and host pictures.
    void LayRenderImage();
    void EnsureRenderImage();
    bool ViewShowsTransparency() const;
    // The shared screen buffer's generation the render image lies over.
    uint64_t renderBufferGeneration = 0;

    // Flood fills and convolution.
    std::unique_ptr<SketchFloodFillOperation> floodFillOp;
    ConvolutionKernel convolutionKernel;
    // The paint operations that write into the layer: the current ones for
    // the current layer, operations of its own for any other.
    ResourceRef<PaintOps> OpsForLayer(Layer* layer);
    ilImageRef filteredSource;

    // ---- Whole-layer tolerance fill, background image ----
public:
    // Modes of the tolerance fill of the current layer: the region around
    // the layer's content (and everything beyond its stored pixels), or the
    // areas that the content encloses, painted under its pixels.
    static constexpr int kFillSurroundings = 0;
    static constexpr int kFillEnclosed = 1;
    // Answers 0, or the status that stopped the fill; a failed write may
    // leave the layer part filled, so a caller that must keep it whole gives
    // it a copy first.
    int ToleranceFillCurrentLayer(const kyColorRGBA& color, float tolerance, int mode);
    // A picture the host hands to the stack (counted); the stack keeps it
    // and draws nothing from it.
    void SetBackgroundImage(ilImage* image) { backgroundImage = image; }
    ilImage* GetBackgroundImage() const { return backgroundImage.get(); }

private:
    // The tolerance fill of a layer from a seed in layer terms; the seed is
    // clamped into the fill bounds around the layer's content.
    int ToleranceFillLayer(Layer* layer, int32_t x, int32_t y, float tolerance, const kyColorRGBA& color);
    ilImageRef backgroundImage;
    // ---- end of whole-layer tolerance fill, background image ----
};

}  // namespace paintcore
