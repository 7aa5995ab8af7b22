/*
 * Finds shapes by id across the stack slots and renames, hides, moves and deletes them, with undo
 * records for moves and deletions. LocateShapeInAnyStack turns an id into a slot, a layer position
 * and an index in that layer, and an index of -1 means the shape was not found. Deleting also
 * removes a shape layer left with no shapes and joins both steps in one combo. Taking a stack
 * record can put a copy of the stack in the live one's place, so stack and layer pointers must be
 * fetched again afterwards, while handles remain good for finding layers.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/shape_layer.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_combo.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/manager/undo/pnt_undo_shape.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace paintcore {
namespace {

void Push(PaintManager& manager, PntUndoOper* record)
{
    if (PntUndoDatabase* database = manager.GetUndoDatabase())
        database->Push(record);
}

// The layer's box as the transform tools see it (shapes included).
ilTile TransformBox(PaintManager& manager, int position, int stackIndex)
{
    int x = 0, y = 0, width = 0, height = 0;
    manager.GetLayerTransformBox(&x, &y, &width, &height, 0, position, stackIndex, 1);
    return ilTile(x, y, 0, width, height, 1);
}

// A layer of another kind answers false, which keeps the delete methods from removing it merely
// because it holds no shapes.
bool IsEmptyShapeLayer(Layer* layer)
{
    ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer);
    return shapes && shapes->GetShapeCount() == 0;
}

}  // namespace

Shape* PaintManager::GetTopShape(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetTopShape(position) : nullptr;
}

Shape* PaintManager::GetBottomShape(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetBottomShape(position) : nullptr;
}

Shape* PaintManager::GetShapeAt(int index, int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetShapeAt(index, position) : nullptr;
}

int PaintManager::GetShapeHandleAt(int index, int position, int stackIndex) const
{
    Shape* shape = GetShapeAt(index, position, stackIndex);
    return shape ? shape->GetHandle() : -1;
}

int PaintManager::GetShapeCount(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetShapeCount(position) : 0;
}

bool PaintManager::HasShapes(int position, int stackIndex) const { return GetShapeCount(position, stackIndex) != 0; }

// Only the topmost shape decides; a warp lying under another shape is not noticed.
bool PaintManager::IsWarpShape(int position, int stackIndex) const
{
    Shape* top = GetTopShape(position, stackIndex);
    return top && top->GetData() && top->GetData()->GetKind() == kShapeWarp;
}

Shape* PaintManager::FindShapeInAnyStack(int id) const
{
    for (LayerStack* stack : slots)
        if (stack)
            if (Shape* shape = stack->FindShape(id))
                return shape;
    return nullptr;
}

// Slots are tried in order until one sets the index. A shape in slot 1 leaves the index at -1
// after slot 0 and ends the loop after slot 1. When nothing is found, stackIndex still names the
// last slot tried, so callers must test the index first.
void PaintManager::LocateShapeInAnyStack(int id, int* index, int* position, int* stackIndex) const
{
    *index = -1;
    *position = -1;
    for (int slot = 0; slot < kStackSlots && *index == -1; ++slot) {
        *stackIndex = slot;
        // LocateShape takes the position before the index, the reverse of this method's own order.
        if (slots[slot])
            slots[slot]->LocateShape(id, position, index);
    }
}

const char* PaintManager::GetShapeName(int id) const
{
    Shape* shape = FindShapeInAnyStack(id);
    return shape ? shape->GetName() : nullptr;
}

void PaintManager::SetShapeName(const char* name, int id)
{
    Shape* shape = FindShapeInAnyStack(id);
    if (!shape || !name)
        return;
    shape->SetName(name);
    int index = -1, position = -1, stackIndex = -1;
    // FindShapeInAnyStack gives only the shape, so a second search is needed to learn which stack
    // to notify.
    LocateShapeInAnyStack(id, &index, &position, &stackIndex);
    if (LayerStack* stack = index != -1 ? GetLayerStack(stackIndex) : nullptr)
        stack->NotifyCurrentChanged(true);
}

bool PaintManager::IsShapeVisible(int id) const
{
    Shape* shape = FindShapeInAnyStack(id);
    return shape && shape->GetActive() != 0;
}

void PaintManager::SetShapeVisible(int id, uint8_t visible, uint8_t rerender)
{
    int index = -1, position = -1, stackIndex = -1;
    LocateShapeInAnyStack(id, &index, &position, &stackIndex);
    if (LayerStack* stack = index != -1 ? GetLayerStack(stackIndex) : nullptr)
        stack->SetShapeActive(id, visible != 0, rerender != 0);
}

void PaintManager::RerenderShapeLayers()
{
    if (currentStack)
        currentStack->RefreshShapeLayers();
}

// Removes one shape, and its layer too when that was the last shape in it. The invalidate flag
// matters only when the layer goes; otherwise the dirty rectangle alone marks the change.
bool PaintManager::DeleteShape(Shape* shape, int position, int stackIndex, bool invalidate, bool recordUndo)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !shape)
        return false;
    const bool undo = recordUndo && IsUndoEnabled();
    ky::RefPtr<PntUndoShapeDelete> shapeRecord;
    if (undo) {
        int index = -1, at = -1, holder = -1;
        // The record needs the shape's index, which can no longer be found once the shape is
        // removed. If the removal fails, the record is dropped without being pushed.
        LocateShapeInAnyStack(shape->GetHandle(), &index, &at, &holder);
        shapeRecord = ky::RefPtr<PntUndoShapeDelete>(new PntUndoShapeDelete(
            this, stackIndex, position, stack, stack->FindLayer(position), index, shape, "SidShapeDelete"));
    }
    // Measured before the removal, because afterwards the layer's box may no longer cover the area
    // the shape occupied.
    const ilTile box = TransformBox(*this, position, stackIndex);
    if (!stack->RemoveShape(shape, position))
        return false;
    AddDirtyRect(box, stackIndex);
    Layer* layer = stack->FindLayer(position);
    if (!IsEmptyShapeLayer(layer)) {
        if (undo)
            Push(*this, shapeRecord.get());
        return true;
    }
    // The handle is kept because the layer pointer belongs to the stack that the undo step below
    // may replace.
    const int handle = layer->GetHandle();
    if (undo) {
        // The stack record makes a copy of the stack the live one.
        PntUndoLayerStack* stackRecord = PushStackUndo(stackIndex, false);
        ky::RefPtr<PntUndoCombo> combo(
            new PntUndoCombo(stackRecord, shapeRecord.get(), nullptr, nullptr, nullptr, "SidCombo"));
        Push(*this, combo.get());
        // PushStackUndo hands over a reference of its own, which is given back once the combo
        // holds the record.
        if (stackRecord)
            stackRecord->release();
        // The deletion must act on the stack that is now live; the old pointer may lead to the one
        // kept for undo.
        stack = ResolveLayerStack(stackIndex);
    }
    stack->DeleteLayer(handle, false);
    if (invalidate)
        stack->Invalidate(false, false);
    return true;
}

// Works in two passes: first the shapes are removed and emptied layers noted, then those layers
// are deleted. False is answered only for a null or empty list, and ids that are not found are
// skipped.
bool PaintManager::DeleteShapes(const int* ids, int count, bool invalidate, bool recordUndo)
{
    if (!ids || count < 1)
        return false;
    const bool undo = recordUndo && IsUndoEnabled();
    ky::RefPtr<PntUndoShapeArrayDelete> arrayRecord;
    // Made while the shapes are still in their layers, since the record is given only their ids.
    if (undo)
        arrayRecord =
            ky::RefPtr<PntUndoShapeArrayDelete>(new PntUndoShapeArrayDelete(this, ids, count, "SidShapeArrayDelete"));
    // Handles, not positions: deleting the layer at position 2 would move one at position 4 to 3.
    std::vector<int> emptied;
    for (int i = 0; i < count; ++i) {
        int index = -1, position = -1, stackIndex = -1;
        // Each id is located afresh because earlier removals shift the indexes. An id listed twice
        // is not found the second time and is passed over.
        LocateShapeInAnyStack(ids[i], &index, &position, &stackIndex);
        LayerStack* stack = index != -1 ? GetLayerStack(stackIndex) : nullptr;
        if (!stack)
            continue;
        const ilTile box = TransformBox(*this, position, stackIndex);
        stack->RemoveShape(FindShapeInAnyStack(ids[i]), position);
        AddDirtyRect(box, stackIndex);
        Layer* layer = stack->FindLayer(position);
        if (IsEmptyShapeLayer(layer) && std::find(emptied.begin(), emptied.end(), layer->GetHandle()) == emptied.end())
            emptied.push_back(layer->GetHandle());
    }
    if (emptied.empty()) {
        if (undo)
            Push(*this, arrayRecord.get());
        return true;
    }
    if (undo) {
        // One stack record is enough for each stack, however many of its layers were emptied: two
        // layers in one stack and one in another give two records.
        bool marked[kStackSlots] = {};
        for (int handle : emptied) {
            int position = -1, stackIndex = -1;
            FindLayerPosition(handle, &position, &stackIndex);
            if (position != -1)
                marked[stackIndex] = true;
        }
        ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo(nullptr, nullptr, nullptr, nullptr, nullptr, "SidCombo"));
        for (int i = 0; i < kStackSlots; ++i)
            if (marked[i])
                if (PntUndoLayerStack* stackRecord = PushStackUndo(i, false)) {
                    combo->Add(stackRecord);
                    stackRecord->release();
                }
        // Added after the stack records, the same order DeleteShape uses.
        combo->Add(arrayRecord.get());
        Push(*this, combo.get());
    }
    for (int handle : emptied) {
        int position = -1, stackIndex = -1;
        // Searched again for each layer, since the stack records may have replaced the stacks and
        // earlier deletions may have moved the layer.
        FindLayerPosition(handle, &position, &stackIndex);
        LayerStack* stack = position != -1 ? GetLayerStack(stackIndex) : nullptr;
        if (!stack)
            continue;
        stack->DeleteLayer(handle, false);
        if (invalidate)
            stack->Invalidate(false, false);
    }
    return true;
}

bool PaintManager::LayerHasShapes(int handle) const
{
    int position = -1, stackIndex = -1;
    FindLayerPosition(handle, &position, &stackIndex);
    return position != -1 && GetShapeCount(position, stackIndex) > 0;
}

bool PaintManager::MoveShapeNextTo(int idA, int idB, bool after)
{
    int indexA = -1, positionA = -1, stackA = -1;
    int indexB = -1, positionB = -1, stackB = -1;
    LocateShapeInAnyStack(idA, &indexA, &positionA, &stackA);
    LocateShapeInAnyStack(idB, &indexB, &positionB, &stackB);
    // Both shapes must be in the same stack, and that stack must be the current one.
    if (indexA == -1 || indexB == -1 || stackA != stackB || stackA != currentIndex)
        return false;
    if (IsUndoEnabled())
        if (PntUndoLayerStack* record = PushStackUndo(stackA, true))
            record->release();
    // Fetched only after the undo record is taken, so that the move acts on the live stack. The
    // indexes and positions found earlier are used as they are.
    LayerStack* stack = GetLayerStack(stackA);
    return stack && stack->MoveShape(indexA, positionA, indexB, positionB, after);
}

bool PaintManager::MoveShapeToLayer(int id, int handle)
{
    int index = -1, position = -1, stackIndex = -1;
    LocateShapeInAnyStack(id, &index, &position, &stackIndex);
    int target = -1, targetStack = -1;
    FindLayerPosition(handle, &target, &targetStack);
    // A shape cannot be moved to a layer of another stack; the next check also turns away a target
    // that is not a shape layer.
    if (index == -1 || target == -1 || stackIndex != targetStack)
        return false;
    LayerStack* stack = GetLayerStack(stackIndex);
    ShapeLayer* destination = stack ? ShapeLayer::IsShapeLayer(stack->FindLayer(target)) : nullptr;
    // Within one layer the shape moves only when it is not on top already.
    if (!destination || (target == position && destination->GetTopShape() == stack->GetShapeAt(index, position)))
        return false;
    if (IsUndoEnabled())
        if (PntUndoLayerStack* record = PushStackUndo(stackIndex, true))
            record->release();
    // The stack and destination pointers above served only the checks; the move needs the stack
    // that is live after the record.
    stack = GetLayerStack(stackIndex);
    return stack->MoveShape(index, position, ShapeLayer::kTopPosition, target, true);
}

ilTile PaintManager::GetShapeLayerBounds(int handle)
{
    ilTile box;
    GetLayerBounds(&box, handle);
    return box;
}

ilTile PaintManager::GetShapeCanvasBox()
{
    int x = 0, y = 0, width = 0, height = 0;
    GetCanvasSize(&x, &y, &width, &height, kCurrentStack);
    return ilTile(x, y, 0, width, height, 1);
}

void PaintManager::GetShapeWarpOverlay(kyColorRGBA* colour, float* opacity)
{
    *colour = warpOverlayColor;
    *opacity = warpOverlayOpacity;
}

}  // namespace paintcore
