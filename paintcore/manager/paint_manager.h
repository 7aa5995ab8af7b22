#pragma once

// The paint core's facade: the one process-wide object through which the
// application drives the paint core. It keeps up to 512 layer stacks
// (documents) in numbered slots and knows which one is current, holds the
// brush stamp and the undo switches, and closes every edit by scheduling the
// host's palette refresh.
//
// A stack index is 0 .. 511, or -2 for the current stack; anything else, and
// an empty slot, addresses no stack and makes an entry do nothing.

#include "foundation/core/callback_signal.h"
#include "foundation/maths/color_rgba.h"
#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/brush_preview.h"
#include "paintcore/manager/pressure/pressure_curve.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/manager/stroke_state.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_stroke.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/stamps/generic_function.h"
#include "paintcore/stamps/path_smoother.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class ilImage;
struct Quad;
namespace kyUtil {
class TaskStatus;
}

namespace paintcore {

class LayerStack;
class Stamp;
class PntUndoLayerStack;
class Shape;
class ShapeImageParms;
class Layer;
class KeptLayers;
class LayerTextObj;
class ColorAdjustParm;
class ColorAnalysisCache;
struct ProxyParms;
class Interpolate2D;

class PaintManager : public PaintManagerServices, public StrokeCanvas {
public:
    static constexpr int kStackSlots = 512;
    static constexpr int kCurrentStack = -2;
    // The debug level at which the paint core writes its trace output.
    static constexpr int kTraceLevel = 8214;
    static constexpr int kPaletteRefreshMs = 2030;
    static constexpr int kPaletteRefreshRestartMs = 1030;

    // The process-wide instance.
    static PaintManager& Instance();

    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    // Start-up, once: a warm-up stroke through the stamp renderer and the
    // start values of the view and stroke settings.
    void Startup();
    bool IsStarted() const { return started != 0; }

    // Image-size limits.
    void SetImageSizeLimits(int largestSide, int largestPixelCount);
    bool IsImageSizeAllowed(int width, int height) const;

    // The deferred refresh of the host's layer palettes.
    void EndEdit();
    void FlushDeferredRedraw();
    void RestartDeferredRedraw();
    int OnDeferredRedrawTimer();
    int GetDeferredRedrawTimer() const;

    void DumpStacks();
    void ResetLayerNameCounter();

    // Stack slots.
    LayerStack* ResolveLayerStack(int& stackIndex) const;
    LayerStack* GetLayerStack(int stackIndex) const;
    LayerStack* GetCurrentLayerStack() const { return currentStack; }
    int GetCurrentStackIndex() const { return currentIndex; }
    bool IsStackSlotUsed(int stackIndex) const;
    int FindStackIndex(const LayerStack* stack) const;
    void FirstUsedStack() { slotCursor = 0; }
    int NextUsedStack();
    int CreateLayerStack(ViewerParms* parms);
    int SetCurrentLayerStack(int stackIndex);
    void DeleteLayerStack(int stackIndex);
    void ReplaceLayerStack(LayerStack* stack, int stackIndex);
    void ClearLayerStack(int stackIndex);
    void FindLayerPosition(int handle, int* position, int* stackIndex) const;
    LayerStack* FindStackOfLayer(int handle) const;
    void SetStackOptionA(int stackIndex, uint8_t allowed);
    void SetStackOptionB(int stackIndex, uint8_t allowed);
    void DeferProxyExit(int stackIndex);
    int SetCompositeModeAll(int mode);
    int ToggleCompositeMode();

    ViewerParms* GetStackViewerParms(int stackIndex) const;
    ViewerParms* GetCurrentStackViewerParms() const;

    // View binding, view transform, conversions and damage of a stack.
    void AttachStackView(ViewerParms* parms, int stackIndex);
    void* GetStackView(int stackIndex) const;
    // Pans are stored as whole numbers.
    void SetViewTransform(const ViewTransform* transform, int stackIndex);
    const ViewTransform* GetViewTransform(int stackIndex) const;
    void ImageToView(float* x, float* y, int stackIndex) const;
    void ViewToImage(float* x, float* y, int stackIndex) const;
    void ViewToLayer(float* x, float* y, int position, int stackIndex) const;
    void LayerToView(float* x, float* y, int position, int stackIndex) const;
    void SetCanvasOrigin(int x, int y, int stackIndex);
    void GetCanvasOrigin(int* x, int* y, int stackIndex) const;
    void AddDirtyRect(const ilTile& box, int stackIndex);
    void GetStackDirtyBox(ilTile* out, int stackIndex) const;
    void RequestFullRedraw(int stackIndex);
    // Brackets a batch of drawing into one redraw.
    void LockUpdates(int stackIndex);
    void UnlockUpdates(int stackIndex);
    void UpdateCurrentView();
    void InvalidateCurrentStack(int rebuildAbove, uint8_t rebuildBelow);
    // Composes only the boxes (view pixels) of the stack's view image, with
    // the composites as they stand, and drops the stack's damage.
    void ComposeViewBoxes(const std::vector<ilTile>& viewBoxes, int stackIndex);
    void SetStackDisplayFlags(int stackIndex, uint8_t present, uint8_t compose);
    uint8_t GetStackPresentFlag(int stackIndex) const;
    uint8_t GetStackComposeFlag(int stackIndex) const;
    void SetAllStacksPresentFlag(uint8_t present);
    // The screen's render image, showing what could be composed; without
    // `toRenderImage` the view image, which a save writes out, and which is
    // null when it could not be composed whole (its pixels are then marked
    // to be composed again).
    ilImage* RenderStackImage(int stackIndex, uint8_t toRenderImage);
    void RebuildStackComposite(int stackIndex);
    void GetStackCompositeRect(ilTile* out, int stackIndex) const;
    ilImage* GetStackCompositeImage(int stackIndex) const;
    void SetBackgroundColor(const kyColorRGBA* color, int stackIndex, uint8_t rebuild);
    void SetStackRenderTarget(void* pixels, int width, int height, int stackIndex);
    void SetCurrentCanvasBox(const ilTile& box, uint8_t flag);
    const ilTile* GetCurrentCanvasBox() const;

    // ---- Stack pictures and the view transform for the host ----
    // Has the stack build its render image, paint operations and blender
    // when missing: 1 when all three exist, 0 without a stack.
    int PrepareStackCompositeBuffers(int stackIndex);
    // Drops those three and renders the view's image anew.
    ilImage* RenderStackViewImage(int stackIndex);
    // The visible layers whose flag word shares a bit with the mask, over
    // the background colour with 0x8000; null without a stack or when they
    // could not be drawn whole.
    ilImage* RenderLayersWithFlags(ilImageRef& out, int stackIndex, int flagMask);
    // Asks the view of the current stack (composite mode 1, no stroke) to
    // refresh when the host shows it with another transform.
    void SyncCurrentViewTransform();
    // ---- end of stack pictures and the view transform for the host ----

    // ---- Whole-layer tolerance fill, background image, scaled previews ----
    // The colour arrives with red and blue exchanged. Mode 0 fills what
    // surrounds the current layer's content, any other mode the areas that
    // the content encloses, under its pixels. 1 when filled; 0 without a
    // stack or a current layer, or when the layer cannot be filled whole
    // (it is then as it was, with no undo step, and the user is told once).
    int ToleranceFillCurrentLayer(const kyColorRGBA* color, float tolerance, int mode, int stackIndex);
    // Hands the picture to the stack; returns it.
    ilImage* SetStackBackgroundImage(ilImage* image, int stackIndex);
    // The source box of the current stack scaled to fit `width` x `height`,
    // on the background colour and with the scaled selection mask; the
    // record stays empty without a current stack or for sizes beyond the
    // image-size limits.
    void RenderScaledRegion(struct PreviewTarget* out, int width, int height, const ilTile& source, int depth);
    // A new histogram of the picture (the caller deletes it); null for none,
    // for a picture beyond the image-size limits and for one whose pixels
    // cannot all be read.
    class ImageHistogram* ComputeImageHistogram(ilImage* image);
    // ---- end of whole-layer tolerance fill, background image, scaled previews ----

    // Layer operations: adding, deleting, clearing, merging, reordering and
    // selecting layers. Positions count from 1 at the bottom; count + 1 is
    // the selection layer and -2 the current layer.
    int AddLayer(ilImage* color, ilImage* second, uint8_t mask, uint8_t spare, uint8_t recordUndo, int stackIndex,
                 uint8_t shape, int x, int y, int position, uint8_t refresh, uint8_t stencil, uint8_t pagePass);
    int AddTextLayer(LayerTextObj* text, int x, int y, int stackIndex);
    void DeleteLayer(int stackIndex);
    // The clears and crops below tell the user once when they cannot be
    // done whole; recorded ones then leave the layer as it was. An erase, and
    // a crop without `recordUndo`, keep no copy of the layer. ClearLayer
    // answers whether it was done (true with nothing to clear).
    bool ClearLayer(int stackIndex);
    void EraseCurrentLayer(int stackIndex);
    // EraseCurrentLayer for a layer clear outside the boxes (view pixels):
    // only the boxes are written.
    void EraseCurrentLayerBoxes(const std::vector<ilTile>& viewBoxes, int stackIndex);
    void PaintCurrentLayerWithFillColor(int stackIndex);
    void ClearLayerAbove(int stackIndex);
    void CropLayer(const ilTile& box, int handle, uint8_t recordUndo);
    void ClearLayerRect(const ilTile& box, int handle);
    void DeleteLayerContents(int handle);
    // False when there was nothing to copy or a copy failed (no layer and
    // no undo step are then added).
    bool DuplicateCurrentLayer(uint8_t option, int stackIndex);
    // Each false when the layers could not be merged whole: the stack, its
    // pictures and the history are then as they were, and the user was told
    // once. Nothing to merge is no failure.
    bool MergeAllLayers(int stackIndex);
    bool MergeVisibleLayers(int stackIndex);
    bool MergeLayerDown(int handle);
    void ApplyMaskLayers(int stackIndex);
    void MoveCurrentLayerTo(int position);
    int SetCurrentLayer(int position, int stackIndex, uint8_t refresh, uint8_t force);
    int SelectLayerBelow();
    int SelectLayerAbove();
    bool SelectLayerAtPoint(int x, int y, uint8_t skipShapeLayers, float alphaThreshold, int stackIndex);

    // Layer lookup.
    int GetLayerCount(int stackIndex) const;
    int GetCurrentLayerPosition(int stackIndex) const;
    int GetLayerHandle(int position, int stackIndex) const;
    int GetTopLayerHandle(int stackIndex) const;
    int GetBottomLayerHandle(int stackIndex) const;
    int GetSelectionLayerHandle(int stackIndex) const;
    bool IsSelectionLayerCurrent(int stackIndex) const;
    int SetPendingCurrentLayer(int position, int stackIndex);

    // Layer properties, by position in a stack or by handle.
    const char* GetLayerName(int position, int stackIndex) const;
    void SetLayerName(const char* name, int position, int stackIndex);
    float GetLayerOpacity(int position, int stackIndex) const;
    void SetLayerOpacity(float opacity, int position, int stackIndex);
    bool IsLayerVisible(int position, int stackIndex) const;
    void SetLayerVisible(uint8_t visible, int position, int stackIndex, int kind);
    int SetOtherLayersVisible(uint8_t visible, int stackIndex, int kind);
    bool IsLayerLocked(int position, int stackIndex) const;
    void SetLayerLocked(uint8_t locked, int position, int stackIndex);
    bool IsLayerActive(int position, int stackIndex) const;
    void SetLayerActive(uint8_t active, int position, int stackIndex);
    bool IsMaskLayer(int position, int stackIndex) const;
    bool IsLayerAttached(int position, int stackIndex) const;
    bool GetLayerEditorFlag(int position, int stackIndex) const;
    void SetLayerEditorFlag(uint8_t value, int position, int stackIndex);
    int GetPreserveTransparency(int position, int stackIndex) const;
    void SetPreserveTransparency(int value, int position, int stackIndex);
    int GetLayerColorTag(int position, int stackIndex) const;
    void SetLayerColorTag(int tag, int position, int stackIndex);
    void GetLayerOffset(int* x, int* y, int position, int stackIndex) const;
    void GetLayerOffsetF(float* x, float* y, int position, int stackIndex) const;
    void GetLayerOffsetByHandle(int* x, int* y, int handle) const;
    void GetLayerOffsetFByHandle(float* x, float* y, int handle) const;
    void SetLayerPosition(float x, float y, int flag, int position, int stackIndex);
    struct LayerCanvasPosition {
        float x = 0.0f;
        float y = 0.0f;
        uint8_t flag = 0;
    };
    void GetLayerCanvasPosition(LayerCanvasPosition* out, int position, int stackIndex) const;
    void GetLayerBounds(ilTile* out, int handle) const;
    uint32_t GetLayerFlags(int handle, int stackIndex) const;
    void SetLayerFlags(uint32_t flags, int handle, int stackIndex);
    int UpdateLayerFlags(int stackIndex);
    bool IsTextLayer(int position, int stackIndex) const;
    int GetLayerBlendMode(int handle, int stackIndex) const;
    void SetLayerBlendMode(int mode, int handle, int stackIndex);
    const char* GetLayerXmlMetadata(int handle, int stackIndex) const;
    void SetLayerXmlMetadata(const char* text, int handle, int stackIndex);
    LayerTextObj* GetLayerTextObj(int handle) const;
    void SetLayerTextObj(LayerTextObj* text, int handle, int unused = 0);
    const char* GetStackXmlMetadata(int stackIndex) const;
    void SetStackXmlMetadata(const char* text, int stackIndex);
    ilImage* GetCurrentLayerImage(int stackIndex) const;
    ilImage* GetLayerImageAndOffset(int* x, int* y, int handle) const;
    ilImage* GetLayerThumbnailImage(int handle, int stackIndex) const;
    void SetLayerImage(ilImage* image, int handle, int stackIndex);
    // False when there is no current layer or its content could not be
    // moved (the layer is then as it was).
    bool RebaseCurrentLayer(int stackIndex);
    void MarkLayerThumbnailDirty(int handle, int stackIndex);
    bool IsLayerThumbnailDirty(int handle, int stackIndex) const;
    void SetLayerThumbnailSize(int width, int height, int handle, int stackIndex);
    void SetShowCurrentLayerOnly(uint8_t value, int stackIndex);
    bool GetShowCurrentLayerOnly(int stackIndex) const;
    // The lift's status; on failure no layer is added, the current layer
    // and the selection are as they were and the user is told.
    int CreateTemporaryLayerCopy(int stackIndex);
    int CopyLayerFromStack(int handle, int targetStackIndex);
    // Null when both resolve and the rebuild is done; a rebuild whose
    // copies failed answers the target, as it was.
    LayerStack* RebuildStackFrom(int targetStackIndex, int sourceStackIndex);
    int CountStaleLayers(int stackIndex) const;

    // The selection: each mask operation is made whole and recorded on the
    // selection layer, or leaves the selection as it was and tells the user.
    // Committing answers false for an empty selection, which it leaves as
    // it is; a commit that cannot be made whole also answers false, leaves
    // the selection as it was, tells the user once and sets `refused`.
    bool CommitSelectionLayer(int stackIndex, bool* refused = nullptr);
    void ClearSelectionMask(int stackIndex);
    void SelectAllButRect(const ilTile& box, int stackIndex);
    // Whether the selection is made (else the user was told).
    bool SelectRect(const ilTile& box, int stackIndex);
    void SelectAllButImage(ilImage* image, int stackIndex);
    void SelectImage(ilImage* image, int stackIndex);
    void AddImageToSelection(ilImage* image, float x, float y, int stackIndex);
    void SubtractImageFromSelection(ilImage* image, float x, float y, int stackIndex);
    void CreateSelectionLayer(ilImage* image, float x, int y, int stackIndex);
    // The copy's status (0 when whole or when there is nothing to copy).
    int CopySelectionToImage(ilImage* image, int stackIndex);
    // The polygon's inside added to the selection; false, the selection as
    // it was and the user told, when it could not be made whole.
    bool FillSelectionStroke(const float* points, int count, int stackIndex);
    // Each answers the status of its copy; on failure the layer, or the
    // selection, keeps no part of it.
    int ApplySelectionToLayer(int handle);
    int SelectFromLayer(int handle);
    void AddLayerToSelection(int handle);
    void SubtractLayerFromSelection(int handle);
    void SetSelectionLayerActive(int stackIndex, uint8_t on);
    ilImage* GetSelectionMaskImage(int stackIndex) const;
    void OffsetSelectionLayer(float dx, float dy, int stackIndex);
    void SetSelectionOption(uint8_t value, int stackIndex);
    // The lasso's points, smoothed; at most kLassoPoints per call.
    static constexpr int kLassoPoints = 16;
    void ResetLassoPath();
    const float* GetLassoPath(float x, float y, int* count);

    // Fills of whole layers and copies of pictures into them.
    void FillCurrentLayer(int stackIndex);
    void FillCheckerboard(int squares, int stackIndex);
    ilImage* GetLayerRegionImage(ilImageRef& out, int* x, int* y, int handle, uint8_t onBackground,
                                 uint8_t insideSelection, uint8_t backgroundFirst);
    // False without an image or a current layer, or when the copy failed:
    // the layer is then as it was, no undo is recorded and the user has been
    // told why.
    bool CopyImageIntoCurrentLayer(ilImage* image);
    void InvertMaskLayer(int position, int stackIndex);
    void InvertCurrentMaskLayer(int stackIndex);

    // ---- Flood fills, the magic wand and layer convolution ----
    // A kernel's three numbers and the layer it is applied to.
    struct KernelParms {
        float sharpness = 0.0f;
        float radius = 0.0f;
        float sigma = 0.0f;
        int32_t handle = -2;
    };
    // Fills from a view point on the layer at `position`; a stack already in
    // proxy mode adjusts its kept fill and records nothing. 0 when filled
    // (or when there is nothing to fill); otherwise the layer is as it was,
    // nothing is recorded, the user has been told and the answer is not 0.
    int FloodFill(int x, int y, float tolerance, const kyColorRGBA& color, uint8_t sampleAllLayers, int position,
                  int stackIndex);
    void FloodFillPreview(int x, int y, float tolerance, const kyColorRGBA& color, int handle, int stackIndex);
    void FloodFillLayer(int x, int y, float tolerance, const kyColorRGBA& color, int handle, int stackIndex);
    void SetFillTolerance(float tolerance, int stackIndex);
    // 0 when the stack has no fill preview to recolour.
    int SetFillColor(const kyColorRGBA& color, int stackIndex);
    // A mode colour of alpha 0 selects the reached region, otherwise it is
    // deselected; `fresh` starts the selection anew.
    void MagicWandSelect(int x, int y, float tolerance, const kyColorRGBA* modeColor, uint8_t fresh, uint8_t recordUndo,
                         int handle, int stackIndex);
    // Each is all or nothing: false, with the layer as it was, no undo step
    // and the user told once, when the layer cannot be written whole.
    bool ConvolveLayer(int handle);
    bool ApplyConvolution(const KernelParms& parms, int stackIndex);
    void SetConvolutionKernel(const KernelParms& parms);
    // Null until a kernel is set.
    const ConvolutionKernel* GetConvolutionKernel() const { return heldKernel.get(); }

private:
    std::unique_ptr<ConvolutionKernel> heldKernel;

public:
    // ---- end of flood fills, the magic wand and layer convolution ----

    // ---- Values kept per stack slot and per layer ----
    // Values that callers store and read back and that no paint-core
    // operation reads; a new stack in a slot starts them at zero.
    uint8_t SetLayerMarkByte(uint8_t value, int position, int stackIndex);
    uint8_t GetLayerMarkByte(int position, int stackIndex) const;
    // Whether the layer at the position holds a colour image.
    bool QueryLayerImages(int position, int stackIndex) const;
    const int32_t* SetStackRecord(const int32_t* values, int stackIndex);
    // The stack owns no auxiliary object here: only the stack is resolved.
    void DiscardStackObject(int stackIndex);
    bool NoOpLayerQuery(int stackIndex) const;
    void NoOpLayerSetter(uint8_t value, int stackIndex);
    LayerStack* SetSelectionOutlineFlag(uint8_t value, int stackIndex);
    uint8_t GetSelectionOutlineFlag(int stackIndex) const;
    // A change reaches the host's view and redraws above the current layer.
    void SetStackViewOption(uint8_t value, int stackIndex);
    uint8_t GetStackViewOption(int stackIndex) const;
    // Shown selections are redrawn with the composite below rebuilt.
    void SetSelectionFeather(float value, int stackIndex);
    // The image whose box the stack takes its canvas box from.
    ilImage* GetStackCanvasSource(int stackIndex) const;
    // A scaled layer image after finishing the current edit when the
    // layer's thumbnail waits to be rebuilt.
    ilImage* GetScaledLayerImageFlushed(ilImageRef& out, int handle, int stackIndex, float scale);
    // Rebinds the paint operations of a stack in proxy mode.
    void FlushProxyLayers(int stackIndex);

private:
    struct StackValues {
        uint8_t viewOption = 0;
        uint8_t selectionOutline = 0;
        float selectionFeather = 0.0f;
        int32_t record[4] = {0, 0, 0, 0};
    };
    StackValues stackValues[kStackSlots];
    // By layer handle: the mark byte and the flag stored with a position.
    struct LayerValues {
        uint8_t mark = 0;
        uint8_t positionFlag = 0;
    };
    std::unordered_map<int, LayerValues> layerValues;
    LayerValues ValuesOfLayer(const Layer* layer) const;
    // The values of the stack the index names (-2 the current one); null
    // without a stack.
    StackValues* ValuesOf(int stackIndex, LayerStack** stack = nullptr) const;

public:
    // ---- end of values kept per stack slot and per layer ----

    // ---- Pen pressure ----
    // A new curve for a raw range, unless the current one was made for it.
    void SetPressureRange(uint16_t rawMinimum, uint16_t rawMaximum);
    // The curve's mapping of a raw pen pressure; 0 before any range is set.
    float MapPressure(int raw);
    const PressureCurve* GetPressureCurve() const { return pressureCurve.get(); }

private:
    std::unique_ptr<PressureCurve> pressureCurve;
    // The range the curve was made for (a curve of equal ends works on
    // another).
    uint16_t pressureRange[2] = {0, 0};

public:
    // ---- end of pen pressure ----

    // Overlay colours of warps, selections, masks and layers.
    void GetWarpOverlayColor(kyColorRGBA* out) const { *out = warpOverlayColor; }
    void SetWarpOverlayColor(const kyColorRGBA& color) { warpOverlayColor = color; }
    float GetWarpOverlayOpacity() const { return warpOverlayOpacity; }
    void SetWarpOverlayOpacity(float opacity) { warpOverlayOpacity = opacity; }
    void SetSelectionOverlayColor(const kyColorRGBA& color, int stackIndex);
    void GetSelectionOverlayColor(kyColorRGBA* out, int stackIndex) const;
    float GetSelectionOverlayOpacity(int stackIndex) const;
    void SetMaskOverlayColor(const kyColorRGBA& color, int stackIndex);
    void GetMaskOverlayColor(kyColorRGBA* out, int stackIndex) const;
    void SetMaskOverlayOpacity(float opacity, int stackIndex);
    float GetMaskOverlayOpacity(int stackIndex) const;
    const kyColorRGBA* SetLayerOverlayColor(const kyColorRGBA& color, int position, int stackIndex);
    void GetLayerOverlayColor(kyColorRGBA* out, int position, int stackIndex) const;
    void SetLayerOverlayOpacity(float opacity, int position, int stackIndex);
    float GetLayerOverlayOpacity(int position, int stackIndex) const;

    // Boxes of the selection mask, without undo.
    void FillSelectionBox(int stackIndex, const ilTile& box);
    // Whether the box is written (else the user was told).
    bool ClearSelectionBox(int stackIndex, const ilTile& box);
    void SelectSelectionLayer(int stackIndex);
    bool IsSelectionActive(int stackIndex) const;
    void GetSelectionBounds(int stackIndex, uint8_t* empty, ilTile* box);
    LayerStack* PlaceSelectionLayer(float x, float y, uint8_t unused, int stackIndex);

    // Painting helpers and small accessors.
    // The spacing factor of marker strokes for a brush size.
    float GetMarkerSizeFactor(float size);
    int SetStampProfileOverride(GenericFunction* function);
    void ClearStampTexture();
    void ClearSourceImage();
    void ClearStrokePendingIfSet();
    int GetChannelMaximum() const { return 255; }
    void SetColorJitterEnabled(int value) { colourJitter = uint8_t(value); }
    void SetColorJitterAmounts(float hue, float saturation, float lightness);
    void SetPaintedFlag(uint8_t value) { paintedFlag = value; }
    uint8_t GetSimpleStampFlag() const { return simpleStampFlag; }

    // Proxy mode of interactive transforms.
    int ExitProxy(int stackIndex);
    bool IsInProxy(int stackIndex) const;
    // False without the stack, or when a layer's working copies could not be
    // made (no layer is then in proxy mode and the user has been told).
    bool EnterProxy(ProxyParms& parms, int count, const int* positions, int stackIndex);
    // `shown`, when given: the canvas box a view shows, the only place the
    // step's pixels need to be right (an interactive drag).
    int TransformLayersInProxy(const ViewTransform& record, int minifyFilter, int magnifyFilter, int stackIndex,
                               const ilTile* shown = nullptr);
    int WarpLayersInProxy(const Quad& quad, int filterKind, int stackIndex, int ignored, double biasX, double biasY);
    void ReleaseProxyImages(int stackIndex);
    void SetProxyHint(int value, int stackIndex);
    void SetStackMark(int stackIndex);
    void ClearStackMark(int stackIndex);
    bool GetStackMark(int stackIndex) const;
    // Clears the stack's damage and carries out a deferred proxy exit.
    void ClearStackDamage(int stackIndex);

    // Layer and stack transforms. A placement moves one layer to (x, y)
    // with the transform; unless unconstrained it keeps touching the canvas.
    struct LayerPlacement {
        ViewTransform transform;
        float x = 0.0f;
        float y = 0.0f;
        int position = -2;  // the current layer
        uint8_t updateView = 1;
        uint8_t unconstrained = 0;
    };
    void ApplyLayerTransform(const ViewTransform& record, int count, const int* positions, int minifyFilter,
                             int magnifyFilter, int stackIndex, uint8_t updateView);
    int WarpLayers(const Quad& quad, int count, const int* positions, int filterKind, int ignored, int stackIndex,
                   double biasX, double biasY);
    void TransformLayer(const LayerPlacement& placement, int stackIndex);
    void TransformLayerFloat(const LayerPlacement& placement, int stackIndex);
    // The flips and the quarter turn (clockwise with `direction` set) are
    // all or nothing: false when the layer or stack is missing, or when a
    // copy failed part way; every layer is then as it was, no undo is
    // recorded and the user has been told why. Without a direction a flip
    // does nothing and answers true.
    bool FlipLayer(uint8_t horizontal, uint8_t vertical, uint8_t trimFirst, int handle);
    bool FlipStack(uint8_t horizontal, uint8_t vertical, int stackIndex);
    // False also when the turned picture would exceed the image-size limits.
    bool RotateStack(uint8_t direction, int stackIndex, kyUtil::TaskStatus* progress);
    // 0, or -1 when the picture is refused (no such layer, beyond the size
    // limits) or could not be copied; the layer is then as it was.
    int ReplaceLayerImage(ilImage* image, int handle);
    bool CompositeImageIntoLayer(ilImage* image, int handle);

    // Stencils and colour adjustment.
    // Each works on the layer at `position` whole or not at all and answers
    // whether it was done; one refused tells the user once.
    bool OpenLayerStencil(int position, int stackIndex);
    bool CloseLayerStencil(int position, int stackIndex);
    bool ApplyLayerStencil(int position, uint8_t withComposite, int stackIndex);
    // All or nothing: false, with the layer as it was, no undo step and the
    // user told once, when the layer cannot be adjusted whole.
    bool AdjustLayerColors(int handle, int stackIndex, const ColorAdjustParm* parm, ColorAnalysisCache** extra);
    void ApplyColorAdjustPreview(ilImage* image, const ColorAdjustParm* parm, ColorAnalysisCache** extra);

    // Canvas queries and remaining layer accessors.
    void GetLayerTransformBox(int* x, int* y, int* width, int* height, uint8_t shrinkFirst, int position,
                              int stackIndex, uint8_t boundsFlag);
    void GetCanvasSize(int* x, int* y, int* width, int* height, int stackIndex) const;
    ilTile* GetCanvasBox(ilTile* out, int stackIndex) const;
    ilTile* GetVisibleLayersBounds(ilTile* out, int stackIndex) const;
    bool IsCanvasResizeAllowed(float dx, float dy) const;
    ilImage* GetCachedComposite(int stackIndex) const;
    void SetCachedComposite(ilImage* image, int stackIndex);
    ilImage* GetScaledLayerImage(ilImageRef& out, int handle, int stackIndex, float scale) const;
    // Kind 1 a mask layer, 2 a stencil layer, 3 a copy of the current
    // layer's region; the new position, -1 without a stack.
    int AddLayerOfKind(int stackIndex, int kind);

    // The layer that follows the handle's one going down (within its owner's
    // masks for a mask layer); -1 at the end.
    void GetNextLayerHandle(int handle, int* out) const;

    // Undo switches and the current undo database.
    bool IsUndoEnabled() const;
    bool SetUndoSuspended(bool suspended);
    void SetInteractiveMode(bool on);
    bool CreateUndoDatabase(UndoRecordCallback callback);
    bool CreateUndoQueue();
    PntUndoDatabase* GetUndoDatabase() const;
    PntUndoLayerStack* PushStackUndo(int stackIndex, bool push);
    void ClearUndoHistory();
    void RecordStackSnapshotsAndClearUndo(int count);
    void RequestUndoClear();
    void ApplyRequestedUndoClear();

    // The global stamp image cache.
    void ClearStampImageCache();
    void SetStampImageCacheBudget(int bytes);
    int GetStampImageCacheBudget() const;

    // The blur and sharpen brushes (their filtered source is built by the
    // painting code).
    void SetBlurMode(bool on, bool refresh);
    void SetSharpenMode(bool on, bool refresh);
    bool IsBlurModeOn() const { return blurMode != 0; }
    bool IsSharpenModeOn() const { return sharpenMode != 0; }

    // Paint and stroke parameters; every setter is ignored during a stroke.
    const PaintParms* GetPaintParms() const { return &paintParms; }
    const StrokeParms* GetStrokeParms() const { return &strokeParms; }
    void SetStrokeParms(const StrokeParms& parms);
    void SetPaintColor(const kyColorRGBA& color, bool force);
    void SetPaintParms(const PaintParms& parms, bool force);
    // -1 without a current stack; 0 otherwise (nothing changes during a
    // stroke).
    int ApplyBrushParms(const StrokeParms& stroke, const PaintParms& paint);
    void SetStrokeMode(int mode) { strokeMode = mode; }
    void MarkStrokePending() { strokePending = 1; }
    void ClearStrokePending() { strokePending = 0; }
    bool IsStrokePending() const { return strokePending != 0; }

    Stamp* GetStamp() const { return stamp; }
    void SetStrokeActive(bool active) { strokeActive = active; }

    // ---- shapes ----
    // Shape queries; the stack index -2 names the current stack. Neutral
    // answers (null, 0, -1, false) without the stack, layer or shape.
    Shape* GetTopShape(int position, int stackIndex) const;
    Shape* GetBottomShape(int position, int stackIndex) const;
    Shape* GetShapeAt(int index, int position, int stackIndex) const;
    int GetShapeHandleAt(int index, int position, int stackIndex) const;
    int GetShapeCount(int position, int stackIndex) const;
    bool HasShapes(int position, int stackIndex) const;
    // The layer's top shape is a warp shape.
    bool IsWarpShape(int position, int stackIndex) const;
    Shape* FindShapeInAnyStack(int id) const;
    // Index -1 and stack index 511 when no stack holds the shape.
    void LocateShapeInAnyStack(int id, int* index, int* position, int* stackIndex) const;
    const char* GetShapeName(int id) const;
    // Keeps at most 63 characters; null changes nothing.
    void SetShapeName(const char* name, int id);
    bool IsShapeVisible(int id) const;
    // Damages the shape's layer when the value changes; with `rerender` the
    // stack's shape layers are brought up to date.
    void SetShapeVisible(int id, uint8_t visible, uint8_t rerender);
    void RerenderShapeLayers();
    // Shape edits with their undo records; a shape layer left without
    // shapes is deleted.
    bool DeleteShape(Shape* shape, int position, int stackIndex, bool invalidate, bool recordUndo);
    bool DeleteShapes(const int* ids, int count, bool invalidate, bool recordUndo);
    bool LayerHasShapes(int handle) const;
    // Puts a new shape of the record's kind into the layer at `position`,
    // or into a new layer of that kind where the layer cannot take it, and
    // returns the shape's id; -1, with a message to the user where the
    // shape cannot go into that layer.
    int AddShape(ShapeImageParms* parms, int index, uint8_t recordUndo, int position, int stackIndex);
    bool MoveShapeNextTo(int idA, int idB, bool after);
    bool MoveShapeToLayer(int id, int handle);
    // PaintManagerServices for the shapes.
    ilTile GetShapeLayerBounds(int handle) override;
    ilTile GetShapeCanvasBox() override;
    void GetShapeWarpOverlay(kyColorRGBA* colour, float* opacity) override;
    // ---- end of shapes ----

    // PaintManagerServices
    const kyColorRGBA* GetBackgroundColor(int stackIndex) override;
    int GetStrokeMode() override { return strokeMode; }
    bool IsStrokeActive() override { return strokeActive != 0; }
    int GetStackCreationFlags() override { return compositeMode; }
    void EmitStackChanged(uint8_t layersChanged) override;

    // StrokeCanvas: the current stack's geometry and the symmetry bands.
    void GetCanvasSize(int& x, int& y, int& width, int& height) override;
    void GetCanvasOrigin(int& x, int& y) override;
    void GetLayerOffset(int& x, int& y) override;
    bool ClipToSymmetryRangeX(float x, float y) override;
    bool ClipToSymmetryRangeY(float x, float y) override;

    // Public switches other parts of the program read and write.
    uint8_t blurMode = 0;
    uint8_t sharpenMode = 0;
    uint8_t stampOnceBusy = 0;
    int32_t viewFilterKinds[2] = {0, 0};
    uint8_t simpleStampFlag = 0;
    // A stamp profile used instead of the one built from the paint
    // parameters; one reference.
    ResourceRef<GenericFunction> profileOverride;
    uint8_t interactiveMode = 0;
    uint8_t channelOrderFlag = 0;
    uint8_t interactionGuard = 0;
    uint8_t paintedFlag = 0;
    // Symmetry confinement: master byte, horizontal and vertical bands, and
    // the image-space bounds (x low, x high, y low, y high).
    uint8_t symmetryConfine = 0;
    uint8_t symmetryBandX = 0;
    uint8_t symmetryBandY = 0;
    float symmetryBounds[4] = {0, 0, 0, 0};
    uint8_t symmetryStopAtCentre = 0;
    uint8_t filteredSourceDirty = 0;

    // Emitted with the bool of the host's current-stack notification.
    kyRTB::Signal firstSignal;
    kyRTB::Signal currentStackSignal;

    // Strokes: BeginStroke, StrokeTo for every pen sample (view coordinates),
    // EndStroke; one undo record per stroke.
    void BeginStroke();
    void StrokeTo(float x, float y, float radius, float opacity, float squish, float angle);
    // Points are x, y pairs in view coordinates sharing one set of values.
    void StrokeToPoints(const float* points, int count, float radius, float opacity, float squish, float angle);
    void EndStroke();
    // One dab at a view point, outside any stroke. False when nothing was
    // painted: smear, no paintable current layer, or a dab the memory
    // refused (the painter is told once why).
    bool StampOnce(float x, float y, float radius, float opacity, float squish, float angle);
    void StrokeFromPointData(const StrokePointData* points, int count, float squish, float angle);
    // A square of the current layer around a view point; null without a
    // stack or for a one-channel layer. The two values are the caller's.
    ilImageRef& CopyLayerPatch(ilImageRef& out, float x, float y, float size, int value, float scale, int stackIndex);
    void FinishCurrentLayerEdit();
    void ExpandDirtyToView(int x, int y, int width, int height, uint8_t damage, int stackIndex);
    // A stroke into a small scratch picture whose dabs go to `callback`.
    int BeginFeedbackStroke(DabCallback callback);
    void FeedbackStrokeTo(float x, float y, float radius, float opacity, float squish, float angle);
    void EndFeedbackStroke();
    // -1 during a stroke, 0 when drawn, else the status of the fill of the
    // preview picture or of the dab that failed.
    int RenderBrushDab(const BrushPreview& preview);
    int RenderBrushStrokePreview(const BrushPreview& preview);
    void SetStrokeHooks(bool enabled, StrokeHook begin, StrokeHook end, DabRecorder dabs);
    void SetSymmetryConfinement(bool master, bool horizontalBand, bool verticalBand);
    int GetViewUpdateCountdown() const;
    // Brush sources: the blur and sharpen brushes' filtered copy of the
    // current layer, textures and samples of the layer.
    void ClearFilteredSource();
    // False when the copy cannot be made whole: the source stays as it was.
    bool RebuildFilteredSource();
    // False without a stack or picture, or when the copy failed (blur
    // mode then stays off).
    bool SetFilteredSourceImage(ilImage* image);
    void SetBlurRadius(float radius);
    void SetSharpenRadius(float radius);
    void SetSharpenAmount(float amount);
    float GetBlurRadius() const { return blurRadius; }
    void SetPaintTexture(ilImage* texture, int stackIndex);
    void ResetPaintTexture(int stackIndex);
    ilImageRef& GetPaintTexture(ilImageRef& out, int stackIndex);
    bool SetPaintSourceFromLayer(float x, float y, float radius, float angle, float squash, int stackIndex);
    bool SetPaintSourceFromLayer2(float x, float y, float radius, float angle, float squash, int stackIndex);
    const StrokeState& GetStrokeState() const { return strokeState; }

private:
    PaintOps* SetUpStroke(PaintOps* ops, Interpolate2D* interpolator, DabCallback callback);
    void SetStrokePaintSource(LayerStack& stack, PaintOps& ops);
    Interpolate2D* MakeStrokeInterpolator();
    void ApplyColourJitter();
    void DrawDebugMarker(float layerX, float layerY);
    void PlaceSymmetryBands(float viewX, float viewY);
    // The renderer's last dabs and the end of the ops' stroke and batch: 0,
    // or the first failure's status.
    int FinishStrokeRenderer(PaintOps& ops, LayerStack* shownIn);
    // After the stroke renderer answered `status`: one that is not 0 ends the
    // stroke's drawing (the renderer goes) and tells the painter once.
    void HeedStrokeStatus(int status);
    StrokeState strokeState;

private:
    PaintManager();
    ~PaintManager() override;

    void DrawWarmUpStroke();
    void UpdateSimpleStampFlag();
    // Switches blur and sharpen off around a change of stacks or layers.
    struct BrushModes {
        bool blur = false;
        bool sharpen = false;
    };
    BrushModes SuspendBrushModes();
    void RestoreBrushModes(const BrushModes& modes);
    static void DeferredRedrawTick(void* context);

    // Asked before any paint on the stack's current layer starts: whether
    // the mask that keeps it inside the selection or the layer's mask is in
    // force (or none is needed). When not, the painter is told once and
    // nothing is to be painted.
    bool PaintStaysMasked(LayerStack& stack);

    // Layer edits: the proxy mode of the current stack ends before them, and
    // a stroke record of one layer is pushed before its pixels change.
    void LeaveCurrentProxy();
    ky::RefPtr<PntUndoStroke> MakeLayerUndo(int stackIndex, LayerStack* stack, Layer* layer);
    void PushLayerUndo(int stackIndex, LayerStack* stack, Layer* layer);
    // Runs `edit` (answering 0 or the status that stopped it) on a
    // copy-on-write picture of the layer's own and records it; when `edit`
    // fails the layer gets its picture back, nothing is recorded and the user
    // is told `noMemory` or `failed` once. Answers whether it was done.
    struct EditFailureTexts {
        const char16_t* noMemory;
        const char16_t* failed;
    };
    bool EditLayerWhole(int stackIndex, LayerStack* stack, Layer* layer, const std::function<int()>& edit,
                        const EditFailureTexts& told);
    // EditLayerWhole without ending the proxy mode, recorded only when
    // `record` says so: the selection's edits leave the layers' proxies in
    // play.
    bool EditWhole(int stackIndex, LayerStack* stack, Layer* layer, const std::function<int()>& edit,
                   const EditFailureTexts& told, bool record);
    // A stencil edit of the layer at `position` through EditLayerWhole;
    // with `redraw` the stack is drawn again and the palettes told.
    bool EditLayerStencil(int position, int stackIndex, const std::function<int(LayerStack&)>& edit,
                          const EditFailureTexts& told, bool redraw);
    // What a selection that could not be made whole tells the user.
    static const EditFailureTexts kSelectionNotMade;
    // What a lift of the selection that could not be made whole tells.
    static const EditFailureTexts kSelectionNotLifted;
    // After an edit that stopped with `status`: the kept layers get their
    // pictures back, the view is drawn again and the user is told once.
    void PutBackAndTell(int stackIndex, LayerStack* stack, KeptLayers& kept, int status, const EditFailureTexts& told);
    // The erase of the current layer that EraseCurrentLayer and
    // EraseCurrentLayerBoxes run; one that stops tells the user once.
    void EraseCurrent(int stackIndex, const std::function<int(LayerStack&)>& erase);
    // A layer found by handle in every stack: its stack and index.
    Layer* FindLayerAnywhere(int handle, LayerStack** stack, int* stackIndex) const;
    // A layer by handle in the one stack `stackIndex` names.
    Layer* FindLayerInStack(int handle, int stackIndex, LayerStack** stack = nullptr) const;
    Layer* FindLayerAt(int position, int stackIndex, LayerStack** stack = nullptr) const;
    // The change (answering 0 or the status that stopped it) made whole on
    // the selection layer and recorded, or the selection as it was and the
    // user told once. Without a stack or a selection layer nothing happens.
    // Answers whether the selection is as the change leaves it.
    bool ChangeSelection(int stackIndex, bool shrinkFirst, const std::function<int(LayerStack&)>& change,
                         bool record = true);
    std::unique_ptr<PathSmoother> lassoSmoother;
    float lassoPoints[2 * kLassoPoints] = {};
    // The record of the last fill (pushed when made).
    ky::RefPtr<PntUndoStroke> fillUndo;
    // Merges all or the visible layers into one, with one combined record.
    bool MergeStack(int stackIndex, bool visibleOnly);
    // Runs `merge` (answering 0 or the status that stopped it) on the live
    // stack with `receiver` (and `alsoKept`) on pictures of their own and,
    // with undo, a record of the layer and of the stack made first; pushes
    // both as one step when it is done, else puts the stack and the pictures
    // back and tells the user once. Answers whether it was done.
    bool MergeWhole(int stackIndex, Layer* receiver, Layer* alsoKept, const std::function<int(LayerStack&)>& merge);
    static const EditFailureTexts kLayersNotMerged;
    // Takes an active selection layer out of play for a merge; the result
    // tells RestoreSelectionAfterMerge what to give back.
    bool SuspendSelectionForMerge(int stackIndex);
    void RestoreSelectionAfterMerge(bool wasActive, int stackIndex);

    float sharpenAmount = 5.0f;
    float sharpenRadius = 1.5f;
    float blurRadius = 3.0f;
    PaintParms paintParms;
    StrokeParms strokeParms;
    int32_t strokeMode = 0;
    Stamp* stamp = nullptr;
    uint8_t strokePending = 0;
    uint8_t strokeActive = 0;
    uint8_t offscreenStrokeBegun = 0;
    LayerStack* currentStack = nullptr;
    int32_t currentIndex = -1;
    LayerStack* slots[kStackSlots] = {};
    int32_t slotCursor = 0;
    uint8_t started = 0;
    int32_t compositeMode = 0;
    uint8_t hooksEnabled = 0;
    uint8_t undoSuspended = 0;
    uint8_t undoAllowed = 1;
    kyColorRGBA warpOverlayColor{0, 0, 0, 0};
    float warpOverlayOpacity = 0.5f;
    uint8_t pendingProxyExit = 0;
    int32_t pendingProxyExitStack = 0;
    uint8_t colourJitter = 0;
    float colourJitterAmounts[3] = {0, 0, 0};
    float colourJitterRanges[6] = {0, 0, 0, 0, 0, 0};
    int32_t largestSide = 30000;
    int32_t largestPixelCount = 40960000;
};

// Plain functions on the process-wide facade.
void PaintCoreClearLayer(int stackIndex);
bool PaintCoreAddEmptyLayer(int stackIndex, uint8_t mask);
int PaintCoreSelectLayerBelow();
int PaintCoreSelectLayerAbove();
bool PaintCoreDuplicateCurrentLayer(int stackIndex);
bool PaintCoreMergeVisibleLayers(int stackIndex);
bool PaintCoreMergeAllLayers(int stackIndex);
void PaintCoreDeleteLayer(int stackIndex);
bool PaintCoreMergeLayerDown(int handle);
void PaintCoreStartup();

}  // namespace paintcore
