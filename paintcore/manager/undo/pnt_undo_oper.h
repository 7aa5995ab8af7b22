#pragma once

// Paint undo records: objects that put one layer, one stack or a group of
// such changes back into the state before the change and forward again.
// Every record has a process-unique handle (the first record gets 1) by
// which the application's undo stack addresses it, and answers to the class
// ids of all its classes, which is how records find the other records of the
// same target.
//
// Undo and Redo take a redraw-request byte: with one, a record that changed
// the document sets it and leaves the redraw to the caller; without one it
// redraws its stack itself.

#include "foundation/core/reference_count.h"
#include "paintcore/ops/id_list.h"

#include <cstdint>

namespace paintcore {

class Layer;
class LayerStack;
class PaintManager;
class PntUndoDatabase;

class PntUndoOper : public ky::ReferenceCount, public IdList {
public:
    explicit PntUndoOper(const char* name);
    ~PntUndoOper() override;

    virtual void Undo(uint8_t* redrawRequest) = 0;
    virtual void Redo(uint8_t* redrawRequest) = 0;
    // A fixed estimate of what the record keeps; pixels are not counted.
    virtual int GetMemorySize() const { return 152; }
    virtual int GetDataSize() const { return 0; }
    // The record leaves the history at its old end.
    virtual void Archive(PntUndoDatabase& database);
    virtual void Dump() {}
    // This record when it works on the same target as `other`, else null.
    virtual PntUndoOper* MatchTarget(PntUndoOper* other);
    // The record of `other` that works on the same target as this one, found
    // among the ids of `other` that equal this record's name.
    PntUndoOper* MatchOper(PntUndoOper* other);

    int GetHandle() const { return handle; }

private:
    int handle;
};

// A record of one layer stack.
class PntUndoLS : public PntUndoOper {
public:
    PntUndoLS(PaintManager* manager, int stackIndex, LayerStack* stack, const char* name);
    ~PntUndoLS() override;

    int GetMemorySize() const override { return 164 + GetDataSize(); }
    int GetDataSize() const override { return 648; }
    PntUndoOper* MatchTarget(PntUndoOper* other) override;

    PaintManager* GetPaintManager() const { return manager; }
    int GetStackIndex() const { return stackIndex; }
    LayerStack* GetLayerStack() const { return stack; }

protected:
    PaintManager* manager;
    int stackIndex;
    LayerStack* stack;
};

// A record of one layer of a stack.
class PntUndoLayer : public PntUndoLS {
public:
    PntUndoLayer(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                 const char* name);
    ~PntUndoLayer() override;

    int GetMemorySize() const override { return 172 + GetDataSize(); }
    int GetDataSize() const override { return 648 + 460; }
    PntUndoOper* MatchTarget(PntUndoOper* other) override;

    int GetLayerPosition() const { return layerPosition; }
    Layer* GetLayer() const { return layer; }

protected:
    int layerPosition;
    Layer* layer;
};

// Whether the paint core's trace output is switched on by the host.
bool IsPaintTraceOn();

}  // namespace paintcore
