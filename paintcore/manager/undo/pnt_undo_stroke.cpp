/*
 * Makes a stroke undoable by swapping the images of a layer instead of copying pixels. The
 * constructor installs new seeded colour and stencil images; Undo installs their seeds and Redo
 * the new images again, all three through Apply, which also sets the layer offset. Redo relies on
 * an earlier Undo, since that is where the offset to return to is read. Archive looks for the next
 * matching stroke in the database and folds the link between the two records, once for colour and
 * once for stencil.
 */
#include "paintcore/manager/undo/pnt_undo_stroke.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/smart_image_services.h"

#include <cmath>
#include <cstdio>

namespace paintcore {

namespace {

ilImage* NewSeededImage(ilImage* image)
{
    return GetSmartImageServices().newSeededImage(ilSmartImage::isSmartImage(image));
}

// The image of the seed chain below `image` (itself included) whose seed is
// `seed`, or null. A stack record gives a layer images of its own, seeded by
// the ones it had, so the next stroke's image may reach this record's image
// only through such a link; folding that link keeps the chain whole.
ilSIDImage* ImageSeededBy(ilImage* image, ilImage* seed)
{
    // The walk ends at the first image that is not an ilSIDImage. If X is seeded by S and S by
    // `seed`, X fails the test and S is returned.
    for (auto* link = dynamic_cast<ilSIDImage*>(image); link; link = dynamic_cast<ilSIDImage*>(link->getSeedImage()))
        if (link->getSeedImage() == seed)
            return link;
    return nullptr;
}

// Offsets are applied in whole pixels, truncated toward zero.
float WholePixels(float value) { return std::trunc(value); }

// Messages of one seed chain (colour or stencil).
struct ChainMessages {
    const char* missingImage;
    const char* missingSeed;
    const char* broken;
    const char* collapseRefused;
};

// Indexed by Slot, so the colour row must stay first and the stencil row second. The texts are
// printed as they stand and bring their own line ends.
constexpr ChainMessages kChainMessages[2] = {
    {"PaintCore:Undo:Invalid ilImage (1)\n", "Invalid ilImage (missing seed image)\n",
     "PaintCore:Undo:Broken ilImage Chain\n", "PaintCore:Undo:Can't collapse seed image!\n"},
    {"Invalid ilImage (stencil)\n", "PaintCore:Undo: Invalid ilImage\n", "Broken ilImage Chain\n",
     "PaintCore:Undo:Can't collapse seed image\n"},
};

}  // namespace

PntUndoStroke::PntUndoStroke(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                             Layer* layer_, ilImage* colorImage, ilImage* stencilImage, const char* name)
    : PntUndoLayer(manager_, stackIndex_, layerPosition_, stack_, layer_, name)
{
    AddId("SidStroke");
    ilImage* given[2] = {colorImage, stencilImage};
    for (int slot : {kColor, kStencil}) {
        newImages[slot] = NewSeededImage(given[slot]);
        // This reference is separate from whatever the new image does with its seed, and stays
        // null when the given image is not a smart image. FollowSeed and the destructor must keep
        // it balanced.
        heldSeeds[slot] = ilSmartImage::isSmartImage(given[slot]);
        if (heldSeeds[slot])
            heldSeeds[slot]->ref();
    }
    if (layer)
        layer->GetOffsetF(&offsetBeforeX, &offsetBeforeY);
    // The layer offset is truncated from here on, not just at undo: a layer at 12.7 is set to 12
    // as the record is made.
    Apply(newImages[kColor].get(), newImages[kStencil].get(), WholePixels(offsetBeforeX), WholePixels(offsetBeforeY),
          true);
    if (IsPaintTraceOn())
        std::fprintf(stderr,
                     "\n ================================== \nnew PntUndoStroke[%d] refImage[%p] newImage[%p]\n",
                     GetHandle(), static_cast<void*>(colorImage), static_cast<void*>(newImages[kColor].get()));
}

PntUndoStroke::~PntUndoStroke()
{
    for (int slot : {kColor, kStencil}) {
        // The new image goes first, while the record's own reference still keeps the seed alive.
        newImages[slot] = nullptr;
        if (heldSeeds[slot])
            heldSeeds[slot]->unref();
    }
}

// Returns false with the layer untouched when the recorded stack index no longer resolves to the
// recorded stack. Callers ask for a redraw only on true.
bool PntUndoStroke::Apply(ilImage* color, ilImage* stencil, float x, float y, bool newlyMade)
{
    int index = stackIndex;
    if (!manager || !layer || manager->ResolveLayerStack(index) != stack)
        return false;
    layer->SetColorImage(color);
    layer->SetStencilImage(stencil);
    // The stack's paint ops are pointed at the new image only if this layer is the current one.
    // Stroke modes 3 and 4 take the stencil, other modes the colour image.
    if (layerPosition == stack->GetCurrentLayerPosition()) {
        if (PaintOps* ops = stack->GetCurrentPaintOps()) {
            const int mode = manager->GetStrokeMode();
            ops->retarget(mode == 3 || mode == 4 ? stencil : color, newlyMade, false);
        }
    }
    layer->SetOffset(x, y);
    manager->EndEdit();
    stack->RecordChangedLayer(layer);
    return true;
}

// Called only after Apply succeeded, which is why manager is used unchecked. The dirty mark is set
// on both paths; the stack is invalidated here only when there is no redrawRequest to set.
void PntUndoStroke::RequestRedraw(uint8_t* redrawRequest)
{
    manager->filteredSourceDirty = 1;
    if (redrawRequest) {
        *redrawRequest = 1;
        return;
    }
    const int previous = manager->GetCurrentStackIndex();
    manager->SetCurrentLayerStack(stackIndex);
    stack->Invalidate(true, true);
    manager->SetCurrentLayerStack(previous);
}

void PntUndoStroke::Undo(uint8_t* redrawRequest)
{
    // Read again at each undo, before Apply overwrites it, so that a layer moved since the stroke
    // returns to its moved place on redo.
    if (layer)
        layer->GetOffsetF(&offsetAfterX, &offsetAfterY);
    ilImage* seeds[2];
    for (int slot : {kColor, kStencil}) {
        ilSIDImage* image = dynamic_cast<ilSIDImage*>(newImages[slot].get());
        // The seed is asked of the image at this moment, because a collapse may have rebound it
        // since the record was made.
        seeds[slot] = image ? image->getSeedImage() : nullptr;
    }
    if (Apply(seeds[kColor], seeds[kStencil], WholePixels(offsetBeforeX), WholePixels(offsetBeforeY), false))
        RequestRedraw(redrawRequest);
    // Archive reads this flag and folds nothing for an undone record.
    undone = 1;
}

void PntUndoStroke::Redo(uint8_t* redrawRequest)
{
    if (Apply(newImages[kColor].get(), newImages[kStencil].get(), WholePixels(offsetAfterX), WholePixels(offsetAfterY),
              false))
        RequestRedraw(redrawRequest);
    undone = 0;
}

void PntUndoStroke::FollowSeed(Slot slot)
{
    ilImage* seed = static_cast<ilSIDImage*>(newImages[slot].get())->getSeedImage();
    if (seed == heldSeeds[slot])
        return;
    // The new seed is referenced before the old one is let go, in case the old one was all that
    // kept it alive.
    if (seed)
        seed->ref();
    if (heldSeeds[slot])
        heldSeeds[slot]->unref();
    heldSeeds[slot] = seed;
}

// Folds the link for one slot and returns whether that worked. Both records' images must be
// ilSIDImage objects when present, as the casts do not check. A missing smart seed is only
// reported, and the fold is still tried.
bool PntUndoStroke::CollapseInto(PntUndoStroke& next, Slot slot)
{
    const ChainMessages& text = kChainMessages[slot];
    ilImage* mine = newImages[slot].get();
    ilImage* theirs = next.newImages[slot].get();
    if (!mine || !theirs) {
        std::printf("%s", text.missingImage);
        return false;
    }
    if (!ilSmartImage::isSmartImage(static_cast<ilSIDImage*>(mine)->getSeedImage()))
        std::printf("%s", text.missingSeed);
    ilSIDImage* link = ImageSeededBy(theirs, mine);
    if (!link) {
        std::printf("%s", text.broken);
        ilSmartImage* smart = ilSmartImage::isSmartImage(mine);
        // With no link from the next record's image back to this one, this record's image is
        // cleared to its fill over its whole bounds.
        smart->clearToFill(smart->getBounds());
        return false;
    }
    if (!link->collapseSeed()) {
        std::printf("%s", text.collapseRefused);
        return false;
    }
    // Only a direct link changes the seed of the next record's own image. If the link lies deeper
    // in the chain, that image keeps its seed and the held reference already fits.
    if (link == theirs)
        next.FollowSeed(slot);
    return true;
}

void PntUndoStroke::Archive(PntUndoDatabase& database)
{
    if (undone)
        return;
    PntUndoStroke* next = nullptr;
    const int count = database.GetCount();
    // Takes the first matching stroke from index 1 upward; matches that are not strokes are passed
    // over. Without one, nothing is folded.
    for (int i = 1; i < count && !next; ++i)
        next = dynamic_cast<PntUndoStroke*>(MatchOper(database.GetRecord(i)));
    if (!next)
        return;
    if (IsPaintTraceOn())
        std::printf("PaintCore:Undo:   Archiving undoHandle[%d] nextUH[%d], child[%p] parent[%p] this[%p]\n",
                    GetHandle(), next->GetHandle(), static_cast<void*>(next->GetNewImage()),
                    static_cast<void*>(
                        ilSmartImage::isSmartImage(static_cast<ilSIDImage*>(newImages[kColor].get())->getSeedImage())),
                    static_cast<void*>(newImages[kColor].get()));
    // Both results are ignored, so a failed colour fold does not keep the stencil from being
    // folded.
    CollapseInto(*next, kColor);
    CollapseInto(*next, kStencil);
    std::fflush(stdout);
    if (IsPaintTraceOn())
        std::fprintf(stderr, "Archive[%d] newImage[%p]\n", GetHandle(), static_cast<void*>(newImages[kColor].get()));
}

}  // namespace paintcore
