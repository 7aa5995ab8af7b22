#pragma once

// A layer whose colour image is rebuilt from an optional base image and a
// list of vector shapes, drawn bottom to top. The layer holds a reference on
// every shape it links and releases them when it dies; copies of the layer
// copy their shapes, so two layers never share one. Shape layers never move:
// their offset is always (0, 0).

#include "paintcore/layers/layer.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_owner.h"

#include <climits>

namespace paintcore {

class ShapeLayer : public Layer, public ShapeOwner {
public:
    static constexpr int kBottomPosition = -3;
    static constexpr int kTopPosition = INT_MAX;

    ShapeLayer(ilImage* color, ilImage* stencil, ilImage* base, bool isMask, bool isStencil, int kind, int baseOffsetX,
               int baseOffsetY);
    // A layer that is not a shape layer gives an empty shape layer.
    explicit ShapeLayer(const Layer& source);
    ShapeLayer(const ShapeLayer& source) : ShapeLayer(static_cast<const Layer&>(source)) {}
    ~ShapeLayer() override;

    // The layer as a shape layer, or null (null allowed).
    static ShapeLayer* IsShapeLayer(Layer* layer);

    Layer* RebaseOrigin() override;
    void GetOffsetF(float* x, float* y) const override;
    void GetOffset(int* x, int* y) const override;
    void SetOffset(float x, float y) override;
    Layer* SetTransform(ViewTransform transform, float x, float y) override;
    void SetTransformRecord(LayerTransformRecord record) override;
    void GetBounds(ilTile* out, bool shapeBounds) override;
    int BuildProxy(int keep, int level, bool keepProxySource) override;
    void TransformAffine(const LayerResampleRecord& record) override;
    int TransformProxyAffine(const LayerResampleRecord& record) override;
    // Mask layers only: every active shape's fill flips and the shapes
    // render again.
    int InvertMask() override;
    void RenderHook(bool force, bool clip) override;
    Layer* Clone() override;
    void Dump() override;

    // ShapeOwner
    int GetOwnerHandle() const override { return GetHandle(); }
    ilTile GetOwnerBounds() const override;

    // Without `after` (or in an empty list) the shape becomes the bottom
    // one, after the top shape the top one, else right above `after`.
    // Returns the shape's id.
    int InsertShape(Shape* shape, Shape* after);
    int InsertShapeAt(Shape* shape, int position);
    // False when the shape is not linked here.
    bool RemoveShape(Shape* shape);
    // Position 1 is the bottom shape; kBottomPosition and kTopPosition name
    // the ends. Null (or -1 for the id) when there is no such shape.
    Shape* GetShapeAt(int position) const;
    int GetShapeHandleAt(int position) const;
    Shape* FindShapeNodeById(int id) const;
    // The shape's position from 1 at the bottom, -1 when absent.
    int IndexOfShapeId(int id) const;

    bool NeedsRender() const;
    bool GetRenderFlag() const { return rendered != 0; }
    void ClearRenderFlag() { rendered = 0; }
    void SetRenderFlag() { rendered = 1; }
    void MarkShapesChanged() { shapesChanged = 1; }

    void GetShapeBounds(ilTile* out);
    // The layer's image drawn anew from its base and active shapes. 0, or
    // the status of the first shape that could not be drawn: the layer is
    // then left marked as changed, to be drawn again.
    int RenderShapes(bool force, bool clip);

    int GetShapeCount() const { return shapeCount; }
    Shape* GetTopShape() const { return topShape; }
    Shape* GetBottomShape() const { return bottomShape; }
    ilImage* GetBaseImage() const { return baseImage.get(); }

private:
    // RenderShapes, telling the user when it fails: for the callers that
    // cannot pass a status on.
    void RenderOrReport(bool force, bool clip);
    void ReleaseShapes();

    int32_t shapeCount = 0;
    Shape* topShape = nullptr;
    Shape* bottomShape = nullptr;
    uint8_t rendered = 0;
    uint8_t shapesChanged = 0;
    ilImageRef baseImage;
    int32_t baseOffsetX = 0;
    int32_t baseOffsetY = 0;
};

}  // namespace paintcore
