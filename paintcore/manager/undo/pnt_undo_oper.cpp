/*
 * Provides what the records share: handles, references on their targets, and matching. Each
 * constructor adds its class id, so a layer record answers to SidOper, SidLS and SidLayer.
 * MatchOper compares names with ids and then leaves the decision to the virtual MatchTarget.
 */
#include "paintcore/manager/undo/pnt_undo_oper.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

namespace {
int nextHandle = 1;
}  // namespace

bool IsPaintTraceOn() { return PaintCoreHostCallbacks::current().debugSwitch() == PaintManager::kTraceLevel; }

PntUndoOper::PntUndoOper(const char* name) : IdList(name), handle(nextHandle++) { AddId("SidOper"); }

PntUndoOper::~PntUndoOper() = default;

void PntUndoOper::Archive(PntUndoDatabase&) {}

PntUndoOper* PntUndoOper::MatchTarget(PntUndoOper*) { return this; }

PntUndoOper* PntUndoOper::MatchOper(PntUndoOper* other)
{
    if (!other)
        return nullptr;
    // The other record is asked, with this one as the argument, so a combo can answer with one of
    // its children.
    for (const std::string& id : other->GetIds())
        if (NameEquals(id.c_str()))
            if (PntUndoOper* match = other->MatchTarget(this))
                return match;
    return nullptr;
}

PntUndoLS::PntUndoLS(PaintManager* manager_, int stackIndex_, LayerStack* stack_, const char* name)
    : PntUndoOper(name), manager(manager_), stackIndex(stackIndex_), stack(stack_)
{
    AddId("SidLS");
    // The current-stack index is resolved now; kept as it is, it would follow later changes of the
    // current stack to the wrong one.
    if (stackIndex == PaintManager::kCurrentStack && manager)
        stackIndex = manager->GetCurrentStackIndex();
    RefResource(stack);
}

PntUndoLS::~PntUndoLS() { UnrefResource(stack); }

PntUndoOper* PntUndoLS::MatchTarget(PntUndoOper* other)
{
    auto* ls = dynamic_cast<PntUndoLS*>(other);
    return ls && ls->stackIndex == stackIndex ? this : nullptr;
}

PntUndoLayer::PntUndoLayer(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                           Layer* layer_, const char* name)
    : PntUndoLS(manager_, stackIndex_, stack_, name), layerPosition(layerPosition_), layer(layer_)
{
    AddId("SidLayer");
    if (layerPosition == LayerStack::kCurrent && stack)
        layerPosition = stack->GetCurrentLayerPosition();
    RefResource(layer);
}

PntUndoLayer::~PntUndoLayer() { UnrefResource(layer); }

PntUndoOper* PntUndoLayer::MatchTarget(PntUndoOper* other)
{
    // The stack index must agree first. A record without a layer matches nothing, and layers are
    // compared by handle, not by address.
    if (!PntUndoLS::MatchTarget(other))
        return nullptr;
    auto* otherLayer = dynamic_cast<PntUndoLayer*>(other);
    if (!otherLayer || !layer || !otherLayer->layer)
        return nullptr;
    return layer->GetHandle() == otherLayer->layer->GetHandle() ? this : nullptr;
}

}  // namespace paintcore
