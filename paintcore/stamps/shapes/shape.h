#pragma once

// A vector shape of a shape layer: kernel curves for the fill outline, the
// stroke path and the stroke path as it was first set, the parameters that
// say how it looks, and the renderers that keep its fill and stroke masks.
// Shapes are linked into their layer's list bottom to top.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/resource.h"

#include <cstdint>

namespace paintcore {

class ShapeFillRenderer;
class ShapeImageParms;
class ShapeOwner;
class ShapeStrokeRenderer;

class Shape : public Resource {
public:
    static constexpr int kNameSize = 64;

    // Takes over the two curves; copies the stroke path as the initial path.
    Shape(ShapeOwner* owner, void* fillOutline, void* strokePath, ShapeImageParms* parms);
    // Same id, links and owner; copies of the curves and parameters; the
    // renderers share the source's masks.
    Shape(const Shape& other);
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;

    void SetFillOutline(void* curve, bool mark);
    void SetStrokePath(void* curve, bool mark);
    void SetParms(ShapeImageParms* parms);
    ShapeImageParms* GetData() const { return parms; }
    void SetActive(int value) { active = value; }
    int GetActive() const { return active; }

    bool HasChanges() const;
    bool IsDirty() const;
    void MarkChanged();
    void MarkDirty();

    // 0, or the status of the first of its renderers that failed; the
    // shape then keeps its changes, to be rendered again.
    int Render(PaintOps* ops, bool force, bool clip);
    bool GetBounds(ilTile* out);
    void Dump() const;

    int GetHandle() const { return handle; }
    void* GetFillOutline() const { return fillOutline; }
    void* GetStrokePath() const { return strokePath; }
    void* GetInitialPath() const { return initialPath; }
    ShapeOwner* GetOwner() const { return owner; }
    void SetOwner(ShapeOwner* layer) { owner = layer; }
    Shape* GetNext() const { return next; }
    Shape* GetPrev() const { return prev; }
    void SetNext(Shape* shape) { next = shape; }
    void SetPrev(Shape* shape) { prev = shape; }
    const char* GetName() const { return name; }
    // At most kNameSize - 1 characters are kept; null changes nothing.
    void SetName(const char* text);
    ShapeFillRenderer* GetFillRenderer() const { return fillRenderer; }
    ShapeStrokeRenderer* GetStrokeRenderer() const { return strokeRenderer; }

    static int LastHandle();

private:
    Shape* next = nullptr;
    Shape* prev = nullptr;
    int32_t handle = 0;
    void* fillOutline = nullptr;
    void* strokePath = nullptr;
    void* initialPath = nullptr;
    ShapeImageParms* parms = nullptr;
    int32_t active = 1;
    ShapeOwner* owner = nullptr;
    ShapeFillRenderer* fillRenderer = nullptr;
    ShapeStrokeRenderer* strokeRenderer = nullptr;
    char name[kNameSize] = {};
};

}  // namespace paintcore
