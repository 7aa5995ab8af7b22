/*
 * Keeps a doubly linked list of shapes, bottom to top, and redraws the layer's colour image from
 * it. Edits to the list set `shapesChanged`, and shapes report their own edits through HasChanges;
 * NeedsRender combines the two, and RenderShapes clears the image, lays the base image down and
 * draws the active shapes over it. Linking a shape takes a reference and sets its owner, and
 * unlinking undoes both. Calls that would move or resample the layer do nothing, so a redraw
 * depends on the base, its offset and the shapes alone.
 */
#include "paintcore/layers/shape_layer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace paintcore {
namespace {

// The debug switch under which layers describe themselves.
constexpr int kShapeLayerDumpSwitch = 8214;

const char16_t kShapesNotDrawn[] = u"There is not enough memory to draw the shapes of this layer.\n";

// The number the layer constructor gave the name ("PaintLayer-7" -> 7).
int NameNumber(const char* name)
{
    const char* dash = std::strrchr(name, '-');
    return dash ? std::atoi(dash + 1) : 0;
}

const char* NamePattern(bool isMask, bool isStencil, int kind)
{
    if (isMask)
        return "MaskShapeLayer-%d";
    if (isStencil)
        return "StencilShapeLayer-%d";
    return kind == kShapeWarp ? "WarpShapeLayer-%d" : "PaintShapeLayer-%d";
}

// A smart image has bounds of its own, which are used as they stand; another image is taken to
// start at (0, 0).
ilTile BoundsOf(ilImage* image)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    return smart ? smart->getBounds() : ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1);
}

}  // namespace

ShapeLayer::ShapeLayer(ilImage* color, ilImage* stencil, ilImage* base, bool isMask, bool isStencil, int kind,
                       int offsetX, int offsetY)
    : Layer(color, stencil, isMask, isStencil, int(kShapeLayerFlag), 0, 0), baseOffsetX(offsetX), baseOffsetY(offsetY)
{
    SetFlags(kShapeLayerFlag);
    // A base that is not a smart image is dropped, and the layer then renders as if it had none.
    if (ilSmartImage::isSmartImage(base))
        baseImage = base;
    char name[kNameSize];
    // The number is read from the name the Layer constructor gave, so this must come before
    // SetName: "PaintLayer-7" becomes "WarpShapeLayer-7" for a warp layer.
    std::snprintf(name, sizeof name, NamePattern(isMask, isStencil, kind), NameNumber(GetName()));
    SetName(name);
}

ShapeLayer::ShapeLayer(const Layer& source) : Layer(source)
{
    // Set before the early return below, so that a copy of a plain layer is also recognised by
    // IsShapeLayer.
    SetFlagBits(kShapeLayerFlag, true);
    const ShapeLayer* other = IsShapeLayer(const_cast<Layer*>(&source));
    if (!other)
        return;
    baseImage = other->baseImage;
    baseOffsetX = other->baseOffsetX;
    baseOffsetY = other->baseOffsetY;
    rendered = other->rendered;
    shapesChanged = other->shapesChanged;
    Shape* previous = nullptr;
    for (Shape* shape = other->bottomShape; shape; shape = shape->GetNext()) {
        auto* copy = new Shape(*shape);
        // This reference belongs to the list, as the one in InsertShape does; ReleaseShapes or
        // RemoveShape gives it back.
        copy->Ref();
        copy->SetOwner(this);
        copy->SetPrev(previous);
        copy->SetNext(nullptr);
        if (previous)
            previous->SetNext(copy);
        else
            bottomShape = copy;
        previous = copy;
        ++shapeCount;
    }
    topShape = previous;
}

ShapeLayer::~ShapeLayer()
{
    baseImage = nullptr;
    ReleaseShapes();
}

// The list is emptied before the first shape is let go, and each `next` is read before Unref,
// which may destroy the shape. Links and owner are cleared because someone else may still hold a
// reference to the shape.
void ShapeLayer::ReleaseShapes()
{
    Shape* shape = bottomShape;
    bottomShape = topShape = nullptr;
    shapeCount = 0;
    while (shape) {
        Shape* next = shape->GetNext();
        shape->SetNext(nullptr);
        shape->SetPrev(nullptr);
        shape->SetOwner(nullptr);
        shape->Unref();
        shape = next;
    }
}

ShapeLayer* ShapeLayer::IsShapeLayer(Layer* layer)
{
    return layer && (layer->GetFlags() & kShapeLayerFlag) ? dynamic_cast<ShapeLayer*>(layer) : nullptr;
}

Layer* ShapeLayer::RebaseOrigin()
{
    ShrinkWrap(false, false);
    return this;
}

void ShapeLayer::GetOffsetF(float* x, float* y) const
{
    *x = 0.0f;
    *y = 0.0f;
}

void ShapeLayer::GetOffset(int* x, int* y) const
{
    *x = 0;
    *y = 0;
}

// Offsets and transforms are ignored, here and in the overrides below, which return the layer
// itself or 0. Generic layer code can thus call them without shifting the pixels away from the
// shapes.
void ShapeLayer::SetOffset(float, float) {}

Layer* ShapeLayer::SetTransform(ViewTransform, float, float) { return this; }

void ShapeLayer::SetTransformRecord(LayerTransformRecord) {}

int ShapeLayer::BuildProxy(int, int, bool) { return 0; }

void ShapeLayer::TransformAffine(const LayerResampleRecord&) {}

int ShapeLayer::TransformProxyAffine(const LayerResampleRecord&) { return 0; }

void ShapeLayer::GetBounds(ilTile* out, bool shapeBounds)
{
    if (shapeBounds)
        GetShapeBounds(out);
    else
        Layer::GetBounds(out, false);
}

ilTile ShapeLayer::GetOwnerBounds() const
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager ? manager->GetShapeLayerBounds(GetHandle()) : ilTile();
}

// `after` must already be linked in this layer, as its links are used without a check. The shape
// must not be in a list yet, since its old links are overwritten.
int ShapeLayer::InsertShape(Shape* shape, Shape* after)
{
    if (!after || !bottomShape) {
        shape->SetPrev(nullptr);
        shape->SetNext(bottomShape);
        if (bottomShape)
            bottomShape->SetPrev(shape);
        else
            topShape = shape;
        bottomShape = shape;
    } else if (after == topShape) {
        shape->SetPrev(topShape);
        shape->SetNext(nullptr);
        topShape->SetNext(shape);
        topShape = shape;
    } else {
        Shape* above = after->GetNext();
        shape->SetPrev(after);
        shape->SetNext(above);
        if (above)
            above->SetPrev(shape);
        after->SetNext(shape);
    }
    shape->SetOwner(this);
    ++shapeCount;
    shapesChanged = 1;
    SetModified(1);
    shape->Ref();
    return shape->GetHandle();
}

// A position that names no shape gives a null `after`, so the shape goes to the bottom. With three
// shapes, position 2 puts the new one third, while 0 or 5 puts it first.
int ShapeLayer::InsertShapeAt(Shape* shape, int position) { return InsertShape(shape, GetShapeAt(position)); }

bool ShapeLayer::RemoveShape(Shape* shape)
{
    // A shape linked elsewhere (or nowhere) is not ours to unlink or release.
    if (!shape || shape->GetOwner() != static_cast<ShapeOwner*>(this))
        return false;
    Shape* prev = shape->GetPrev();
    Shape* next = shape->GetNext();
    // The bottom test comes first and also covers a lone shape, which is both ends: `next` is then
    // null and both ends become null.
    if (shape == bottomShape) {
        bottomShape = next;
        if (next)
            next->SetPrev(nullptr);
        else
            topShape = nullptr;
    } else if (shape == topShape) {
        topShape = prev;
        if (prev)
            prev->SetNext(nullptr);
    } else if (prev && next) {
        prev->SetNext(next);
        next->SetPrev(prev);
    } else {
        return false;
    }
    shape->SetNext(nullptr);
    shape->SetPrev(nullptr);
    shape->SetOwner(nullptr);
    --shapeCount;
    shapesChanged = 1;
    // Done last, because it may destroy the shape; a caller that goes on using the shape needs a
    // reference of its own.
    shape->Unref();
    return true;
}

Shape* ShapeLayer::GetShapeAt(int position) const
{
    if (position == kBottomPosition)
        return bottomShape;
    if (position == kTopPosition)
        return topShape;
    if (position < 1)
        return nullptr;
    // The walk stops at null when the list is shorter than `position`.
    Shape* shape = bottomShape;
    for (int i = 1; shape && i < position; ++i)
        shape = shape->GetNext();
    return shape;
}

int ShapeLayer::GetShapeHandleAt(int position) const
{
    Shape* shape = GetShapeAt(position);
    return shape ? shape->GetHandle() : -1;
}

Shape* ShapeLayer::FindShapeNodeById(int id) const
{
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext())
        if (shape->GetHandle() == id)
            return shape;
    return nullptr;
}

int ShapeLayer::IndexOfShapeId(int id) const
{
    int position = 1;
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext(), ++position)
        if (shape->GetHandle() == id)
            return position;
    return -1;
}

// Edits to an inactive shape do not count, as it is not drawn; adding or removing any shape does.
bool ShapeLayer::NeedsRender() const
{
    if (shapesChanged)
        return true;
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext())
        if (shape->GetActive() && shape->HasChanges())
            return true;
    return false;
}

void ShapeLayer::GetShapeBounds(ilTile* out)
{
    *out = ilTile();
    if (baseImage) {
        ilTile base = BoundsOf(baseImage.get());
        base.x += baseOffsetX;
        base.y += baseOffsetY;
        *out = base;
    }
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext()) {
        ilTile box;
        // Inactive shapes and those that report no bounds are left out. The first box found
        // replaces the empty one instead of being united with it.
        if (shape->GetActive() && shape->GetBounds(&box))
            *out = out->empty() ? box : ilTile::unite(*out, box);
    }
}

int ShapeLayer::RenderShapes(bool force, bool clip)
{
    if (!force && !NeedsRender())
        return 0;
    int status = 0;
    // Keeps the first nonzero status while the later steps still run, so one failing shape does
    // not stop those above it.
    auto keep = [&](int result) {
        if (status == 0)
            status = result;
    };
    ilImage* color = GetColorImage();
    if (color) {
        const uint8_t zeros[4] = {0, 0, 0, 0};
        // The whole image is cleared first, or pixels of shapes since removed or changed would
        // remain.
        keep(color->fillTile(BoundsOf(color), zeros));
        if (baseImage) {
            ilTile at = BoundsOf(baseImage.get());
            // The source box is saved before the offset is added: a base at (0, 0) with offset
            // (10, 20) is read from (0, 0) and written at (10, 20).
            const ilTile from = at;
            at.x += baseOffsetX;
            at.y += baseOffsetY;
            keep(color->copyTile(at, baseImage.get(), from, nullptr, 1));
        }
    }
    PaintOps* ops = GetPaintOps();
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext())
        if (shape->GetActive())
            keep(shape->Render(ops, force, clip));
    // After a failure the mark stays set, so the next call draws again even without `force`.
    shapesChanged = status != 0;
    rendered = 1;
    ShrinkWrap(false, false);
    SetModified(1);
    return status;
}

void ShapeLayer::RenderOrReport(bool force, bool clip)
{
    if (RenderShapes(force, clip) != 0)
        PaintCoreHostCallbacks::reportToUser(kShapesNotDrawn);
}

void ShapeLayer::RenderHook(bool force, bool clip) { RenderOrReport(force, clip); }

// The shapes are rendered again, and a render that fails is told by the
// shape layer itself.
int ShapeLayer::InvertMask()
{
    if (!IsMask())
        return 0;
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext())
        if (shape->GetActive() && shape->GetData())
            shape->GetData()->SetInverted(!shape->GetData()->IsInverted());
    // Not forced, so this draws only if NeedsRender finds a change, such as flipped shapes
    // reporting theirs through HasChanges. A failure is shown to the user, and the return value
    // stays 0.
    RenderOrReport(false, true);
    ShrinkWrap(false, false);
    return 0;
}

Layer* ShapeLayer::Clone() { return new ShapeLayer(*this); }

void ShapeLayer::Dump()
{
    if (PaintCoreHostCallbacks::current().debugSwitch() != kShapeLayerDumpSwitch)
        return;
    Layer::Dump();
    std::printf("\t ShapeLayer-> numShape[%d] topShape[%p] bottomShape[%p]\n", shapeCount, static_cast<void*>(topShape),
                static_cast<void*>(bottomShape));
    for (Shape* shape = bottomShape; shape; shape = shape->GetNext())
        shape->Dump();
    std::printf("\n");
}

}  // namespace paintcore
