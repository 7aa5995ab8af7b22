#pragma once

// The record of a change to a stack's list of layers: the stack as it was is
// kept, and a copy of it becomes the live stack that the change then edits.
// Undo and redo swap the two into the stack's slot, but only while the host
// confirms that the slot is the one its current view shows.

#include "paintcore/manager/undo/pnt_undo_oper.h"

namespace paintcore {

class PntUndoLayerStack : public PntUndoLayer {
public:
    PntUndoLayerStack(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                      const char* name);
    ~PntUndoLayerStack() override;

    void Undo(uint8_t* redrawRequest) override;
    void Redo(uint8_t* redrawRequest) override;
    int GetMemorySize() const override { return 176 + GetDataSize(); }
    int GetDataSize() const override { return 1108 + 648; }

    LayerStack* GetStackCopy() const { return copy; }

private:
    void Install(LayerStack* which, uint8_t* redrawRequest);

    LayerStack* copy = nullptr;
};

}  // namespace paintcore
