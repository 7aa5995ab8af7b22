/*
 * Undoes and redoes shape edits by moving shapes into and out of their layer. A single-shape
 * record sends both directions through PutBack and TakeOut, which end in a shared redraw step. An
 * array record looks its shapes up once, when it is made, and its delete form replays them all in
 * Apply. A record holds a reference on each shape, since a shape taken out of its layer must
 * survive until it is put back; Archive or the destructor gives these references up.
 */
#include "paintcore/manager/undo/pnt_undo_shape.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/shape_layer.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

PntUndoShape::PntUndoShape(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                           Layer* layer_, int shapeIndex_, Shape* shape_, const char* name)
    : PntUndoLayer(manager_, stackIndex_, layerPosition_, stack_, layer_, name), shapeIndex(shapeIndex_), shape(shape_)
{
    RefResource(shape);
}

PntUndoShape::~PntUndoShape() { UnrefResource(shape); }

void PntUndoShape::Archive(PntUndoDatabase&)
{
    UnrefResource(shape);
    // The null pointer keeps the destructor from dropping the same reference twice and makes later
    // PutBack and TakeOut calls return early.
    shape = nullptr;
}

void PntUndoShape::PutBack(uint8_t* redrawRequest)
{
    ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer);
    if (!shapes || !shape)
        return;
    // The recorded index counts from 1 and the call takes one less: a shape recorded at 3 goes
    // back in with 2.
    shapes->InsertShapeAt(shape, shapeIndex - 1);
    Redraw(redrawRequest);
}

void PntUndoShape::TakeOut(uint8_t* redrawRequest)
{
    ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer);
    if (!shapes || !shape)
        return;
    shapes->RemoveShape(shape);
    Redraw(redrawRequest);
}

// Uses the layer unchecked, because both callers have already made sure that it is a shape layer.
// With a redrawRequest only that mark is set and no stack is invalidated here.
void PntUndoShape::Redraw(uint8_t* redrawRequest)
{
    ShapeLayer::IsShapeLayer(layer)->SetRenderFlag();
    if (redrawRequest) {
        *redrawRequest = 1;
        return;
    }
    if (!manager)
        return;
    // InvalidateCurrentStack works on whichever stack is current, so the record's stack is made
    // current for the call and the earlier one restored; otherwise an undo would leave another
    // stack selected.
    const int remembered = manager->GetCurrentStackIndex();
    manager->SetCurrentLayerStack(stackIndex);
    manager->InvalidateCurrentStack(true, true);
    manager->SetCurrentLayerStack(remembered);
}

PntUndoShapeAdd::PntUndoShapeAdd(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                                 Layer* layer_, int shapeIndex_, Shape* shape_, const char* name)
    : PntUndoShape(manager_, stackIndex_, layerPosition_, stack_, layer_, shapeIndex_, shape_, name)
{
    AddId("SidShapeAdd");
}

PntUndoShapeDelete::PntUndoShapeDelete(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                                       Layer* layer_, int shapeIndex_, Shape* shape_, const char* name)
    : PntUndoShape(manager_, stackIndex_, layerPosition_, stack_, layer_, shapeIndex_, shape_, name)
{
    AddId("SidShapeDelete");
}

// The reset to defaults leaves null pointers behind, so the destructor can call this again on an
// entry that Archive has already released.
void ShapeUndoEntry::Release()
{
    UnrefResource(stack);
    UnrefResource(layer);
    UnrefResource(shape);
    *this = ShapeUndoEntry();
}

bool ShapeUndoEntry::operator==(const ShapeUndoEntry& other) const
{
    return shapeId == other.shapeId && stackIndex == other.stackIndex && layerPosition == other.layerPosition &&
           stack == other.stack && layer == other.layer && shapeIndex == other.shapeIndex && shape == other.shape;
}

// A null id array or a count of zero or less gives an empty record. Without a manager an entry
// keeps its id, and the rest stays at -1 and null.
PntUndoShapeArray::PntUndoShapeArray(PaintManager* manager_, const int* ids, int count, const char* name)
    : PntUndoOper(name), manager(manager_)
{
    AddId("SidShapeArray");
    for (int i = 0; ids && i < count; ++i) {
        ShapeUndoEntry entry;
        entry.shapeId = ids[i];
        if (manager) {
            manager->LocateShapeInAnyStack(ids[i], &entry.shapeIndex, &entry.layerPosition, &entry.stackIndex);
            // The call gets a local copy, so entry.stackIndex stays as it was located whatever
            // happens to the argument.
            int stackIndex = entry.stackIndex;
            entry.stack = manager->ResolveLayerStack(stackIndex);
            entry.shape = manager->FindShapeInAnyStack(ids[i]);
            entry.layer = entry.stack ? entry.stack->FindLayer(entry.layerPosition) : nullptr;
        }
        // The entry has no destructor, so copying it into the vector leaves the counts alone: one
        // reference per resource is held until Release.
        RefResource(entry.stack);
        RefResource(entry.layer);
        RefResource(entry.shape);
        entries.push_back(entry);
    }
}

PntUndoShapeArray::~PntUndoShapeArray()
{
    for (ShapeUndoEntry& entry : entries)
        entry.Release();
}

// Entries are compared position by position, so the same shapes listed in another order do not
// match.
PntUndoOper* PntUndoShapeArray::MatchTarget(PntUndoOper* other)
{
    auto* array = dynamic_cast<PntUndoShapeArray*>(other);
    if (!array || array->entries.size() != entries.size())
        return nullptr;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!(entries[i] == array->entries[i]))
            return nullptr;
    return this;
}

PntUndoShapeArrayDelete::PntUndoShapeArrayDelete(PaintManager* manager_, const int* ids, int count, const char* name)
    : PntUndoShapeArray(manager_, ids, count, name)
{
    AddId("SidShapeArrayDelete");
}

void PntUndoShapeArrayDelete::Apply(bool reinsert)
{
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    // All or nothing: one entry whose stack the host does not report as the current view stops the
    // whole step before any layer is touched.
    for (const ShapeUndoEntry& entry : entries)
        if (!host.isCurrentStackView(entry.stackIndex))
            return;
    // Stacks are marked first and invalidated after the loop, so five shapes on stack 2 cost one
    // Invalidate, not five.
    bool marked[PaintManager::kStackSlots] = {};
    for (const ShapeUndoEntry& entry : entries) {
        ShapeLayer* shapes = ShapeLayer::IsShapeLayer(entry.layer);
        if (!shapes || !entry.shape)
            continue;
        // Insertions run in array order, so each index applies to the layer as the earlier
        // insertions left it: recorded indices 2 and 3 are passed as 1 and 2.
        if (reinsert)
            shapes->InsertShapeAt(entry.shape, entry.shapeIndex - 1);
        else
            shapes->RemoveShape(entry.shape);
        shapes->SetRenderFlag();
        if (entry.stackIndex >= 0 && entry.stackIndex < PaintManager::kStackSlots)
            marked[entry.stackIndex] = true;
    }
    for (int i = 0; manager && i < PaintManager::kStackSlots; ++i)
        if (marked[i])
            if (LayerStack* stack = manager->GetLayerStack(i))
                stack->Invalidate(true, true);
}

// The entries stay in the vector, so the entry count and data size do not change; their null
// shapes make the main loop of Apply skip them.
void PntUndoShapeArrayDelete::Archive(PntUndoDatabase&)
{
    for (ShapeUndoEntry& entry : entries)
        entry.Release();
}

}  // namespace paintcore
