/*
 * Adds one shape to a paint layer stack, either inside the addressed layer or in a new layer made
 * for the shape's kind. The addressed layer is first reduced to a single class, and that class
 * together with the kind decides between reuse, refusal and a new layer. Reuse must be tested
 * before refusal, since the refusal rules assume a matching layer has already been accepted. Undo
 * state for a new layer is captured before the stack changes, then joined with the shape's own
 * record once insertion succeeds.
 */
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/shape_layer.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_combo.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/manager/undo/pnt_undo_shape.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

namespace paintcore {
namespace {

// What a layer already is, as far as taking a new shape goes.
enum class TargetClass { Plain, UnshapedMask, ShapeLayer, ShapeMask, ShapeStencil, Warp, Other };

// Order matters here: a layer without shapes is sorted by its mask flag alone, so an attached one
// still counts as Plain.
TargetClass Classify(const PaintManager& manager, int position, int stackIndex)
{
    const bool mask = manager.IsMaskLayer(position, stackIndex);
    const bool shapes = manager.HasShapes(position, stackIndex);
    const bool attached = manager.IsLayerAttached(position, stackIndex);
    if (!shapes)
        return mask ? TargetClass::UnshapedMask : TargetClass::Plain;
    // Tested ahead of the mask and attached flags, so a warp layer is Warp whatever those say.
    if (manager.IsWarpShape(position, stackIndex))
        return TargetClass::Warp;
    if (!mask && !attached)
        return TargetClass::ShapeLayer;
    if (mask && !attached)
        return TargetClass::ShapeMask;
    if (attached && !mask)
        return TargetClass::ShapeStencil;
    // Reached only by a shaped, non-warp layer that is both mask and attached; no kind is inserted
    // into it directly.
    return TargetClass::Other;
}

// The refusal for a shape of `kind` going into a layer of class `target`,
// or null when a new layer of the kind takes the shape.
const char16_t* RefusalFor(int kind, TargetClass target)
{
    const bool fresh = target == TargetClass::Plain || target == TargetClass::UnshapedMask;
    switch (kind) {
    case kShapeWarp:
        return target == TargetClass::Plain ? nullptr : u"Cannot warp a shape or mask layer.\n";
    case kShapeMask:
        if (fresh)
            return nullptr;
        if (target == TargetClass::ShapeLayer)
            return u"Cannot create shape mask into a shape layer.\n";
        if (target == TargetClass::ShapeStencil)
            return u"Cannot create shape mask into a shape stencil layer.\n";
        return u"Cannot create shape mask into a warp layer.\n";
    case kShapeStencil:
        if (fresh)
            return nullptr;
        if (target == TargetClass::ShapeLayer)
            return u"Cannot create shape stencil into a shape layer.\n";
        if (target == TargetClass::ShapeMask)
            return u"Cannot create shape stencil into a shape mask layer.\n";
        return u"Cannot create shape stencil into a warp layer.\n";
    default:
        // Remaining kinds are never refused: over a warp or mask layer, for example, they get a
        // new layer.
        return nullptr;
    }
}

// Whether the shape goes into the target layer itself rather than a new one.
bool GoesIntoTarget(int kind, TargetClass target)
{
    switch (kind) {
    case kShapeWarp:
        return target == TargetClass::Warp;
    case kShapeMask:
        return target == TargetClass::ShapeMask;
    case kShapeStencil:
        return target == TargetClass::ShapeStencil;
    default:
        return target == TargetClass::ShapeLayer;
    }
}

}  // namespace

// Returns the new shape's id, or -1 on failure. For example, kShapeMask aimed at a mask layer
// without shapes classifies as UnshapedMask, is not reused, draws no refusal, and so gets a new
// layer.
int PaintManager::AddShape(ShapeImageParms* parms, int index, uint8_t recordUndo, int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* target = stack ? stack->FindLayer(position) : nullptr;
    if (!target || !parms)
        return -1;
    position = stack->GetLayerPosition(target);

    const int kind = parms->GetKind();
    const TargetClass targetClass = Classify(*this, position, stackIndex);
    const bool undo = recordUndo && IsUndoEnabled();
    ky::RefPtr<PntUndoLayerStack> stackRecord;
    if (!GoesIntoTarget(kind, targetClass)) {
        if (const char16_t* refusal = RefusalFor(kind, targetClass)) {
            PaintCoreHostCallbacks::reportToUser(refusal);
            return -1;
        }
        // Read before the undo push and the layer creation, as both can change the stack.
        const int previous = stack->GetCurrentLayerPosition();
        if (undo) {
            // The record keeps the stack as it was; a copy becomes the live one.
            PntUndoLayerStack* record = PushStackUndo(stackIndex, false);
            stackRecord = ky::RefPtr<PntUndoLayerStack>(record);
            if (record)
                record->release();
        }
        position = AddLayerOfKind(stackIndex, kind);
        // A new mask or stencil layer does not stay current; the earlier selection is put back.
        if (position != -1 && (kind == kShapeMask || kind == kShapeStencil))
            SetCurrentLayer(previous, stackIndex, 1, 0);
        // The undo push may have replaced the live stack with a copy, so the pointer fetched
        // earlier must not be used for the insertion.
        stack = ResolveLayerStack(stackIndex);
    }
    if (position == -1 || !stack)
        return -1;

    ShapeLayer* layer = ShapeLayer::IsShapeLayer(stack->FindLayer(position));
    if (!layer)
        return -1;
    ResourceRef<ShapeImageParms> heldParms(parms);
    ResourceRef<Shape> shape(new Shape(layer, nullptr, nullptr, parms));
    const int id = stack->InsertShape(shape.get(), index, position);
    if (id == -1)
        return -1;

    if (undo) {
        int at = -1, shapeIndex = -1;
        // The undo record needs the index where the shape actually landed, looked up by id, rather
        // than the requested one.
        stack->LocateShape(id, &at, &shapeIndex);
        ky::RefPtr<PntUndoShapeAdd> shapeRecord(
            new PntUndoShapeAdd(this, stackIndex, position, stack, layer, shapeIndex, shape.get(), "SidShapeAdd"));
        PntUndoDatabase* database = GetUndoDatabase();
        // With a new layer, both records go in as one combo, so a single undo step covers layer
        // and shape.
        if (stackRecord) {
            ky::RefPtr<PntUndoCombo> combo(
                new PntUndoCombo(stackRecord.get(), shapeRecord.get(), nullptr, nullptr, nullptr, "SidCombo"));
            if (database)
                database->Push(combo.get());
        } else if (database) {
            database->Push(shapeRecord.get());
        }
    }
    return id;
}

}  // namespace paintcore
