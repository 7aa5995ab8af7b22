#pragma once

// Paints through another implementation and then pulls every touched pixel
// back toward what it held before the paint by the 8-bit mask: mask byte m
// moves a pixel by m/256 (255 gives the earlier pixel, 0 keeps the paint).
// The region's earlier pixels are kept in a scratch image as it opens; during
// a stroke the region grows in whole pages and is applied once, at its end.
// For dabs and strokes, every page the application reads or writes is locked
// as the region opens and held until it is applied, so paint that could be
// drawn is always masked whole: a page refused its memory refuses the paint
// before it is drawn, never the mask after. Other edits are not held (a
// region over a whole layer would keep all its pages in memory three times
// over): their callers put the layer back when one fails.
// A stroke's mask is applied only where its dabs changed the target: a
// pixel the paint left alone holds what the region image holds, which the
// mask gives back unchanged, so the pixels come out the same and the damage
// of the application is no larger than the paint's.

#include "paintcore/ops/held_pages.h"
#include "paintcore/ops/paint_ops.h"

namespace paintcore {

class MaskingPaintOps : public PaintOps {
public:
    MaskingPaintOps(ilImage* target, ilImage* mask, int offsetX, int offsetY);
    MaskingPaintOps(PaintOps* inner, ilImage* mask, int offsetX, int offsetY);
    ~MaskingPaintOps() override;

    int draw_stroke(PointStream* points, int extra) override;
    int draw_stamps(const float* points, int count, int extra) override;
    int read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config) override;
    int write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config) override;
    int rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const ilTileConfig* config,
                  float scaleX, float scaleY) override;
    // In its two steps, each masked.
    int rect_copy_onto(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background) override
    {
        return rect_copy_onto_in_steps(x, y, w, h, source, srcX, srcY, background);
    }
    ilTile* get_target_bounds(ilTile* out) override;
    int op_31(int a, int b, int c) override;
    int begin_stroke() override;
    int end_stroke() override;
    ilImage* get_work_image(const ilTile& box) override;
    int fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config) override;

    // The stamp is kept here as well: its radius bounds the region each dab
    // opens, so it follows every stamp given to the ops painted through.
    int set_stamp(StampView* stamp, DabCallback callback) override;
    virtual void set_stamp(StampView* stamp);
    virtual void attach(PaintOps* ops);
    virtual void set_mask(ilImage* image, int offsetX, int offsetY);
    // Whether a mask restricts the paint. Its own, not the wrapped ops'
    // mask image, which is set only while a region is being applied.
    bool has_mask() const { return bool(maskImage); }

    bool box_is_masked_out(const ilTile& box);
    // Widens the open region to hold the part of `box` the mask can change,
    // keeping the target's pixels there as they are now. 0, or the status of
    // the copy that failed: nothing may then be painted, since the pixels
    // could not be put back.
    int open_region(const ilTile& box);
    // 0, or the status of the masked copy that failed.
    int apply_mask(PaintOps* ops, const ilTile& box);
    int commit_region();

    // Off, a stroke's mask is applied over its whole region (for tests
    // comparing the two).
    void apply_where_painted(bool on) { applyWherePainted = on; }

    bool region_open() const { return regionOpen; }
    const ilTile& region_box() const { return regionBox; }
    const ilTile& stroke_box() const { return strokeBox; }

private:
    void reset_state();
    int mask_fill_byte();
    // The mask's data box moved into target coordinates.
    ilTile mask_box();
    // The part of `box` the mask can change; empty when there is nothing to do.
    ilTile masked_region(const ilTile& box);
    ilTile dab_box(float x, float y, float r) const;
    // Copies the target's pixels of `box` into the region image and, for a
    // dab or a stroke, locks the pages of the target, the region image and
    // the mask there.
    int keep_pixels(const ilTile& box);
    // Applies the region after a paint that answered `painted`; the paint's
    // failure first, else the application's.
    int painted_then_applied(int painted);
    // Adds what the paint changed since the last call to regionChanges.
    void note_changes();
    float stamp_radius() const;

    ilImageRef workImage;
    PaintOps* workOps = nullptr;
    ilImageRef regionImage;
    // The pages keep_pixels locked, until the region is applied.
    HeldPages regionPages;
    // Where the paint changed the target since the region opened, while
    // that is known (every paint of it drawn by draw_stroke).
    DamageBands regionChanges;
    std::vector<ilTile> changedBoxes;
    bool applyWherePainted = true;
    ilImageRef maskImage;
    ilImage* lastShrunkMask = nullptr;
    int maskOffsetX = 0, maskOffsetY = 0;
    StampView* stamp = nullptr;
    ilTile strokeBox{0, 0, 0, 0, 0, 1};
    ilTile spareBox{0, 0, 0, 0, 0, 1};
    float lastDabX = 0.0f, lastDabY = 0.0f;
    float lastDabRadius = 0.997f;
    bool haveLastDab = false;
    bool regionOpen = false;
    bool inStroke = false;
    // Set while dabs are drawn outside a stroke.
    bool drawingDabs = false;
    ilTile regionBox{0, 0, 0, 0, 0, 1};
};

}  // namespace paintcore
