#pragma once

// The record of a change to one layer's pixels. It copies no pixels: it gives
// the layer new, empty smart images seeded by the layer's images, so the
// stroke writes only its own pages; undo puts the seeds back. Successive
// records of a layer form a chain of seeds, and archiving a record folds its
// link into the next record's image so that the old pages can be freed.

#include "paintcore/manager/undo/pnt_undo_oper.h"
#include "paintcore/memory/image/il_image.h"

namespace paintcore {

class PntUndoStroke : public PntUndoLayer {
public:
    PntUndoStroke(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                  ilImage* colorImage, ilImage* stencilImage, const char* name);
    ~PntUndoStroke() override;

    void Undo(uint8_t* redrawRequest) override;
    void Redo(uint8_t* redrawRequest) override;
    int GetMemorySize() const override { return 200 + GetDataSize(); }
    void Archive(PntUndoDatabase& database) override;

    ilImage* GetNewImage() const { return newImages[kColor].get(); }
    ilImage* GetNewStencil() const { return newImages[kStencil].get(); }
    bool IsUndone() const { return undone != 0; }

private:
    enum Slot { kColor = 0, kStencil = 1 };

    bool Apply(ilImage* color, ilImage* stencil, float x, float y, bool newlyMade);
    void RequestRedraw(uint8_t* redrawRequest);
    // After the seed of a new image was rebound, the record's own reference
    // follows it to the new seed.
    void FollowSeed(Slot slot);
    bool CollapseInto(PntUndoStroke& next, Slot slot);

    ilImageRef newImages[2];
    // The seed of each new image on which the record holds its own reference.
    ilImage* heldSeeds[2] = {nullptr, nullptr};
    float offsetBeforeX = 0, offsetBeforeY = 0;
    float offsetAfterX = 0, offsetAfterY = 0;
    uint8_t undone = 0;
};

}  // namespace paintcore
