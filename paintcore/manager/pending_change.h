#pragma once

// Changes that are all or nothing: what some layers showed before a change
// that touches them one after another, and a stack record that is pushed
// only once the change is done.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/memory/smart/smart_image.h"

#include <utility>
#include <vector>

namespace paintcore {

class KeptLayers {
public:
    // With `seed` the layer goes on with pictures of its own, seeded by the
    // kept ones; without it the caller gives it such pictures next (a layer
    // record made after this seeds them, and the change must land in the
    // record's pictures).
    void Keep(Layer* layer, bool seed = true)
    {
        Kept kept{layer, layer->GetColorImage(), layer->GetStencilImage(), 0.0f, 0.0f};
        layer->GetOffsetF(&kept.x, &kept.y);
        if (seed) {
            if (ilSmartImage::isSmartImage(kept.color.get()))
                layer->SetColorImage(SeededCopy(kept.color.get()).get());
            if (ilSmartImage::isSmartImage(kept.stencil.get()))
                layer->SetStencilImage(SeededCopy(kept.stencil.get()).get());
        }
        layers.push_back(std::move(kept));
    }
    template <class Stack>
    void KeepStack(Stack& stack)
    {
        for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove())
            Keep(layer);
    }
    void PutBack()
    {
        for (const Kept& kept : layers) {
            kept.layer->SetColorImage(kept.color.get());
            if (kept.stencil)
                kept.layer->SetStencilImage(kept.stencil.get());
            kept.layer->SetOffset(kept.x, kept.y);
            kept.layer->MarkThumbnailStale();
        }
    }

private:
    struct Kept {
        Layer* layer;
        ilImageRef color, stencil;
        float x, y;
    };
    std::vector<Kept> layers;
};

// A stack record made before a change of the stack (none without undo): it
// keeps the stack as it was and puts a copy of it in the slot, so callers
// look the stack up again. Pushed when the change is done; given up, the
// stack as it was goes back into its slot.
class PendingStackRecord {
public:
    PendingStackRecord(PaintManager& manager, int stackIndex) : manager(manager)
    {
        if (!manager.IsUndoEnabled())
            return;
        record = manager.PushStackUndo(stackIndex, false);
        if (record)
            record->release();
    }
    void Push()
    {
        if (record)
            if (PntUndoDatabase* database = manager.GetUndoDatabase())
                database->Push(record.get());
    }
    void GiveUp()
    {
        if (record)
            manager.ReplaceLayerStack(record->GetLayerStack(), record->GetStackIndex());
    }

private:
    PaintManager& manager;
    ky::RefPtr<PntUndoLayerStack> record;
};

}  // namespace paintcore
