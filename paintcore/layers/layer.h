#pragma once

// One layer of a layer stack: counted references to its pixels (a 4-channel
// smart image, or a 1-channel coverage image for mask and stencil layers)
// and its 1-channel stencil, its properties, and the caches the stack and
// the interface need (thumbnail, stencil composite, painter). Three kinds are
// fixed at construction: paint, mask (a tinted coverage overlay) and stencil
// (a coverage that cuts the paint layer it is attached to).

#include "foundation/maths/color_rgba.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_quad.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/smart/smart_image_transform.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/resource.h"

#include <cstdint>

class ilSmartImage;

namespace paintcore {

struct ThumbnailLayout;

class Layer : public Resource {
public:
    static constexpr int kNameSize = 128;
    static constexpr uint32_t kShapeLayerFlag = 0x100;
    static constexpr uint32_t kTextLayerFlag = 4;
    // Without one of these flag bits the offset stays where it is.
    static constexpr uint32_t kPlacedFlags = 1 | 2 | 4 | 0x40;

    Layer(ilImage* color, ilImage* stencil, bool isMask, bool isStencil, int flags, int x, int y);
    // Shallow copy for Clone: shares the images, painter, composite and text.
    Layer(const Layer& source);
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    // Virtual operations beyond Resource, in their order.
    // Null when the content could not be moved.
    virtual Layer* RebaseOrigin();
    virtual int GetOffsetX() const;
    virtual int GetOffsetY() const;
    virtual void GetOffsetF(float* x, float* y) const;
    virtual void GetOffset(int* x, int* y) const;
    virtual void SetOffset(float x, float y);
    virtual Layer* SetTransform(ViewTransform transform, float x, float y);
    virtual void SetTransformRecord(LayerTransformRecord record);
    virtual void GetBounds(ilTile* out, bool shapeBounds);
    virtual void ResetProxy(bool keepProxySource);
    // 0, or the status of a copy that failed: the layer is then as it was,
    // out of proxy mode.
    virtual int BuildProxy(int keep, int level, bool keepProxySource);
    virtual void WarpToQuad(const Quad& quad, int filterKind, int ignored, double biasX, double biasY);
    virtual void TransformAffine(const LayerResampleRecord& record);
    // A proxy step: 0, or the status it leaves in GetTransformStatus (the
    // layer then shows a frame drawn whole, and the next step starts anew).
    virtual int WarpProxyToQuad(const Quad& quad, int filterKind, int ignored, double biasX, double biasY);
    virtual int TransformProxyAffine(const LayerResampleRecord& record);
    // 0, or the status of the write that failed (the picture may then be
    // inverted in part).
    virtual int InvertMask();
    virtual void RenderHook(bool a, bool b);
    virtual Layer* Clone();
    virtual void Dump();
    // A deep copy with a handle of its own; null when a copy fails.
    virtual Layer* Duplicate();

    // Names: "PaintLayer-%d", "MaskLayer-%d", "StencilLayer-%d", numbered by
    // one counter for all kinds.
    void SetName(const char* name);
    const char* GetName() const { return name; }
    static void ResetNameCounter();

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t value) { flags = value; }
    void SetFlagBits(uint32_t bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); }
    int GetBlendMode() const { return blendMode; }
    void SetBlendMode(int mode) { blendMode = mode; }
    int GetColorTag() const { return colorTag; }
    void SetColorTag(int tag);
    float GetOpacity() const { return opacity; }
    void SetOpacity(float value);
    float GetOverlayOpacity() const { return overlayOpacity; }
    void SetOverlayOpacity(float value) { overlayOpacity = value; }
    const kyColorRGBA& GetOverlayColor() const { return overlayColor; }
    void SetOverlayColor(const kyColorRGBA& color) { overlayColor = color; }
    // A stencil layer marks its owner; any other layer itself.
    void SetModified(uint8_t value);
    bool IsModified() const { return modified != 0; }

    bool IsMask() const { return isMask != 0; }
    bool IsStencil() const { return isStencil != 0; }
    bool IsVisible() const { return visible != 0; }
    void SetVisible(bool on)
    {
        visible = on;
        visibilityChanged = 1;
    }
    int GetVisibilityChanged() const { return visibilityChanged; }
    void SetVisibilityChanged(int kind) { visibilityChanged = kind; }
    bool GetEditorFlag() const { return editorFlag != 0; }
    void SetEditorFlag(bool on) { editorFlag = on; }
    bool IsActive() const { return active != 0; }
    void SetActive(bool on)
    {
        active = on;
        activityChanged = 1;
    }
    bool IsEnabled() const { return enabled != 0; }
    void SetEnabled(bool on) { enabled = on; }
    bool IsLocked() const { return locked != 0; }
    void SetLocked(bool on) { locked = on; }
    int GetPreserveTransparency() const { return preserveTransparency; }
    void SetPreserveTransparency(int value) { preserveTransparency = value; }
    int32_t GetHandle() const { return handle; }
    Layer* GetCloneSource() const { return cloneSource; }

    // Stack links, kept by the stack.
    Layer* GetAbove() const { return above; }
    Layer* GetBelow() const { return below; }
    void SetAbove(Layer* layer) { above = layer; }
    void SetBelow(Layer* layer) { below = layer; }
    Layer* FindOwner();
    Layer* OwnerOfMask();
    Layer* FindVisibleAbove(bool skipMasks);

    bool IsRenderChanged() const { return renderChanged != 0; }
    void ClearRenderChanged() { renderChanged = 0; }
    void SetProxyCanvasOrigin(int x, int y)
    {
        proxyCanvasOriginX = x;
        proxyCanvasOriginY = y;
    }
    void GetProxyCanvasOrigin(int* x, int* y) const
    {
        *x = proxyCanvasOriginX;
        *y = proxyCanvasOriginY;
    }
    void LayerToCanvas(int* x, int* y) const;
    void CanvasToLayer(int* x, int* y) const;
    void LayerToCanvasF(float* x, float* y) const;
    void CanvasToLayerF(float* x, float* y) const;

    ilImage* GetColorImage() const { return colorImage.get(); }
    void SetColorImage(ilImage* image);
    ilImage* GetStencilImage() const { return stencilImage.get(); }
    ilImage* GetStencilComposite() const { return stencilComposite.get(); }
    ilImage* GetAuxImage() const { return auxImage.get(); }
    void SetAuxImage(ilImage* image);
    LayerTextObj* GetTextObj() const { return textObj.get(); }
    void SetTextObj(LayerTextObj* object) { textObj = object; }
    const char* GetXmlMetadata() const { return xmlMetadata; }
    void SetXmlMetadata(const char* text);
    PaintOps* GetPaintOps();
    void GetPivot(float* x, float* y, uint8_t* valid);
    void SetPivot(float x, float y, uint8_t valid);

    // Proxy mode of interactive transforms.
    bool IsInProxy() const { return inProxy != 0; }
    // 0, or the failure of the build: the layer then keeps the proxy state
    // it had.
    int RebuildProxy();
    const ViewTransform& GetProxyTransform() const { return transform; }
    // The display-only road's picture of the transformed layer: a new image
    // with one reference for the caller, or null when there is no source or
    // it cannot be drawn whole.
    ilImageRef RenderProxyTransformed(const ViewTransform& view, const ilTile& box, ilPointF inPoint,
                                      ilPointF* outPoint);
    // The target every interactive step renders into (null when none).
    static ilImage* GetProxyTransformScratch();
    static void ReleaseProxyTransformScratch();
    // The status of the last transform, warp or proxy step (0 when it was
    // drawn whole). A step that fails leaves the layer as it was before it:
    // a commit keeps the content untransformed, a proxy step shows its last
    // frame (the picture the period started from when the step drew over
    // that frame in place). The caller tells the user.
    int GetTransformStatus() const { return transformStatus; }

    // Content, thumbnail and stencil.
    void ShrinkWrap(bool pageGranular, bool flag);
    void GetContentBounds(ilTile* out);
    // Rebuilt when stale or for another box, as a new picture: a thumbnail
    // once returned never changes, so its identity tells its content.
    ilImageRef GetThumbnail(const ilTile& box, int shiftX, int shiftY, float ignored);
    void RebuildThumbnail(const ilTile& box, int shiftX, int shiftY);
    bool IsThumbnailValid(const ilTile& box, int shiftX, int shiftY) const;
    void SetThumbnailSize(int width, int height);
    void GetThumbnailSize(int* width, int* height) const
    {
        *width = thumbnailWidth;
        *height = thumbnailHeight;
    }
    const ilTile& GetThumbnailBox() const { return thumbnailBox; }
    bool IsThumbnailStale() const { return thumbnailStale != 0; }
    void MarkThumbnailStale() { thumbnailStale = 1; }
    // A stencil showing everything, made when the layer has none.
    void EnsureStencil();
    // Each answers 0, or the status of the fill or copy that failed. They
    // work in the layer's own pictures (an undo record has given the layer
    // pictures seeded by the ones it keeps), so one that fails leaves them
    // partly changed: the command keeps the pictures it started from and
    // puts them back.
    // Every stencil pixel back to showing.
    int ResetStencil();
    // Every stencil pixel hiding.
    int ClearStencil();
    void SetStencilImage(ilImage* image);
    // The colour multiplied by the stencil, which is reset.
    int ApplyStencil();
    bool IsStencilEmpty();
    bool IsMaskFilled();
    // The colour multiplied by the opacity, which becomes 1; the fill's
    // status (on failure the opacity stays, the pixels partly scaled).
    int BakeOpacity();
    bool PasteImage(ilImage* image);

    // The effective image in `out`, valid while the caller holds it: 0, or
    // the status of the fill or copy that failed, with `out` null. A layer
    // without a picture answers 0 with `out` null.
    int GetRenderImage(const ilTile* box, bool hookA, bool hookB, ilImageRef& out);
    int RenderToScratch(const ilTile* box, ilImageRef& out);
    int RenderWithMaskImage(const ilTile* box, ilImage* coverage, ilImageRef& out);
    // False when the target could not be copied (it is then untouched) or
    // the layer not drawn whole into it (it is then drawn in part).
    bool RenderIntoTarget(const ilTile* box, PaintOps* ops);
    // 0, or the status of the fill or copy that failed: a stencil composite
    // that cannot be made whole keeps the last one and is made again at the
    // next update.
    int UpdateStencilComposite(const ilTile* box);
    // The colour multiplied by the composite of the stencil layers above,
    // made afresh: 0, or the status of the fill or copy that failed (the
    // colour then partly multiplied).
    int ApplyStencilComposite();
    // The masks that this layer (or, without `startHere`, the run above it)
    // folds into one coverage over `box`: 0 with `out` null when there is
    // no mask, or the status of a copy or fill that failed (`out` null).
    int BuildMaskComposite(const ilTile& box, bool startHere, ilImageRef& out);
    // The shared render scratch (null when none is held).
    static ilImage* GetRenderScratch();

    // Geometry without resampling.
    // Each answers 0, or the status of a copy or fill that failed; one that
    // fails while the working copies are made leaves the layer as it was,
    // but for the stencil, which Flip and Rotate bake in first.
    int Flip(bool horizontal, bool vertical);
    int Rotate(bool clockwise);
    int BakeOffset();

private:
    void StartRecord();
    // The properties that a clone and a duplicate both take over.
    void CopyProperties(const Layer& source);
    void SetThumbnailBox(const ilTile& box, int shiftX, int shiftY);
    ilImageRef ScaledPicture(const ThumbnailLayout& layout);
    void DropThumbnail();
    // Factor at which a mask or stencil layer shows, 1 for a paint layer.
    float OverlayFactor() const;
    // 0, or the status of the copy that failed.
    int MultiplyByStencilComposite(const ilTile* box, PaintOps* ops);
    // The content made ready for a committed transform: proxy reset,
    // trimmed, stencil baked; the offset moves by the box's corner. Null,
    // with transformStatus set and the offset kept, when the copy fails.
    ilImageRef ExtractForTransform(int margin);
    // Both render with the picture's corner at (0, 0) and return its size
    // in `area`; null, with transformStatus set, when it cannot be drawn
    // whole.
    ilImageRef TransformImageAffine(ilSmartImage* source, const LayerResampleRecord& record, ilTile* area);
    ilImageRef WarpImageToQuad(ilSmartImage* source, const Quad& quad, int filterKind, double biasX, double biasY,
                               ilTile* area);
    // The first failure of its fills and copy; the content is then partly
    // replaced, and PutBackExtracted gives the layer its old content back:
    // copied into its picture, or where that fails the extracted picture
    // itself, so that nothing is lost either way.
    int ReplaceContent(ilImage* extracted, ilImage* result, const ilTile& area);
    void PutBackExtracted(ilImage* extracted, int movedX, int movedY, float keptX, float keptY);
    // A picture a proxy step may show again when its render fails.
    struct ProxyFrame {
        ilImageRef image;
        float x, y;
    };
    void DropFailedProxyFrame(const ProxyFrame& shown);
    int FlipPass(ilImageRef& work, const ilTile& grid, bool vertical, bool& slow);

    uint32_t flags = 0;
    char* xmlMetadata = nullptr;
    Layer* above = nullptr;
    Layer* below = nullptr;
    Layer* cloneSource = nullptr;
    ilImageRef colorImage;
    ilImageRef stencilImage;
    ilImageRef stencilComposite;
    ilImageRef auxImage;
    ilImageRef proxyColorImage;
    ilImageRef proxyStencilImage;
    ilImageRef savedColorImage;
    ilImageRef savedStencilImage;
    uint8_t inProxy = 0;
    int32_t proxyKeep = 0;
    int32_t proxyLevel = 0;
    ilImageRef thumbnail;
    int32_t thumbnailWidth = 110;
    int32_t thumbnailHeight = 62;
    uint8_t thumbnailStale = 1;
    ilTile thumbnailBox{0, 0, 0, 0, 0, 1};
    int32_t thumbnailShiftX = 0;
    int32_t thumbnailShiftY = 0;
    int32_t blendMode = 0;
    int32_t colorTag = 0;
    float opacity = 1.0f;
    float overlayOpacity = 0.5f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float savedOffsetX = 0.0f, savedOffsetY = 0.0f;
    int32_t proxyShiftX = 0, proxyShiftY = 0;
    int32_t proxyCanvasOriginX = 0, proxyCanvasOriginY = 0;
    float pivotX = 0.0f, pivotY = 0.0f;
    uint8_t pivotValid = 0;
    uint8_t visible = 1;
    uint8_t active = 1;
    uint8_t enabled = 1;
    uint8_t locked = 0;
    int32_t visibilityChanged = 1;
    int32_t activityChanged = 1;
    uint8_t isMask = 0;
    uint8_t isStencil = 0;
    kyColorRGBA overlayColor;
    char name[kNameSize] = {};
    int32_t handle = 0;
    ResourceRef<PaintOps> paintOps;
    uint8_t editorFlag = 1;
    int32_t preserveTransparency = 0;
    ResourceRef<LayerTextObj> textObj;
    uint8_t modified = 1;
    ViewTransform transform;
    uint8_t renderChanged = 1;
    ilImageRef proxySource;
    int32_t transformStatus = 0;
};

}  // namespace paintcore
