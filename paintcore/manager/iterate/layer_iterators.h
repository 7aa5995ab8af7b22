#pragma once

// Walks over a stack's layers by handle and position, for callers that hold
// no Layer pointers. Each record is filled in by the caller (stack index and
// options), started with Begin and then asked for one layer after another.
// Stacks are resolved through the paint manager, so -2 is the current stack.
// Positions count from 1 at the bottom.

#include <cstdint>

namespace paintcore {

class Layer;
class LayerStack;

struct LayerIterator {
    int32_t position = 0;
    Layer* layer = nullptr;
    int32_t stackIndex = -2;
    LayerStack* stack = nullptr;
    int32_t total = 0;
    int32_t remaining = 0;
    uint8_t skipMasks = 0;
    uint8_t skipStencils = 0;
    uint8_t topDown = 0;

    void Begin();
    // The handle of the layer the record stands on (-1 when done), its stack
    // index and position; then steps on.
    int Next(int* outStackIndex, int* outPosition);
};

// The mask or stencil layers attached above one owner layer.
struct AttachedLayerIterator {
    int32_t position = 0;
    int32_t ownerPosition = 0;
    Layer* layer = nullptr;
    int32_t stackIndex = -2;
    LayerStack* stack = nullptr;
    int32_t count = 0;
    int32_t remaining = 0;
    uint8_t topDown = 0;

    void BeginMasks();
    void BeginStencils();
    int NextMask(int* outStackIndex, int* outPosition);
    int NextStencil(int* outStackIndex, int* outPosition);

private:
    void BeginKind(bool masks);
    int NextKind(bool masks, int* outStackIndex, int* outPosition);
};

// The occupied slots of the paint manager, at most `remaining` of them.
struct StackSlotIterator {
    int32_t nextSlot = 0;
    int32_t remaining = 0;

    int Next();
};

// The nearest layer below (above) the handle's layer that the skip options do
// not exclude; -1 when none.
int FindLayerHandleBelow(int handle, uint8_t skipMasks, uint8_t skipStencils);
int FindLayerHandleAbove(int handle, uint8_t skipMasks, uint8_t skipStencils);
// The ordinary layer a mask or stencil layer belongs to (an ordinary layer
// is its own owner); -1 when there is none.
int FindOwnerLayerHandle(int handle);

}  // namespace paintcore
