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
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/brush_preview.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/manager/stroke_state.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/memory/image/paint_core_host.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/stamps/generic_function.h"

#include <cstdint>

class ilImage;

namespace paintcore {

class LayerStack;
class Stamp;
class PntUndoLayerStack;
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
    void SetStackDisplayFlags(int stackIndex, uint8_t present, uint8_t compose);
    uint8_t GetStackPresentFlag(int stackIndex) const;
    uint8_t GetStackComposeFlag(int stackIndex) const;
    void SetAllStacksPresentFlag(uint8_t present);
    ilImage* RenderStackImage(int stackIndex, uint8_t toRenderImage);
    void RebuildStackComposite(int stackIndex);
    void GetStackCompositeRect(ilTile* out, int stackIndex) const;
    ilImage* GetStackCompositeImage(int stackIndex) const;
    void SetBackgroundColor(const kyColorRGBA* color, int stackIndex, uint8_t rebuild);
    void SetStackRenderTarget(void* pixels, int width, int height, int stackIndex);
    void SetCurrentCanvasBox(const ilTile& box, uint8_t flag);
    const ilTile* GetCurrentCanvasBox() const;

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
    void StampOnce(float x, float y, float radius, float opacity, float squish, float angle);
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
    // -1 during a stroke, 0 when drawn.
    int RenderBrushDab(const BrushPreview& preview);
    int RenderBrushStrokePreview(const BrushPreview& preview);
    void SetStrokeHooks(bool enabled, StrokeHook begin, StrokeHook end, DabRecorder dabs);
    void SetSymmetryConfinement(bool master, bool horizontalBand, bool verticalBand);
    int GetViewUpdateCountdown() const;
    // Brush sources: the blur and sharpen brushes' filtered copy of the
    // current layer, textures and samples of the layer.
    void ClearFilteredSource();
    void RebuildFilteredSource();
    void SetFilteredSourceImage(ilImage* image);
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
    PaintOps* SetUpStroke(LayerStack* stack, PaintOps* ops, Interpolate2D* interpolator, DabCallback callback);
    void SetStrokePaintSource(LayerStack& stack, PaintOps& ops);
    Interpolate2D* MakeStrokeInterpolator();
    void ApplyColourJitter();
    void DrawDebugMarker(float layerX, float layerY);
    void PlaceSymmetryBands(float viewX, float viewY);
    void FinishStrokeRenderer(PaintOps& ops, LayerStack* shownIn);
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

}  // namespace paintcore
