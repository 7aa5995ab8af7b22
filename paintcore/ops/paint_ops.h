#pragma once

// The one interface through which the paint core changes the pixels of an
// image. A front object owns an implementation (a SoftPaintOps) and forwards
// every painting operation to it; without an implementation each operation
// answers a fixed default and only the settings kept here are stored.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/image/il_tile_config.h"
#include "paintcore/ops/damage_bands.h"
#include "paintcore/ops/resource.h"
#include "paintcore/ops/stamp_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace paintcore {

class BandRunner;

// A source of stroke points; false when there is none left.
class PointStream {
public:
    virtual ~PointStream() = default;
    virtual bool NextPoint(float& x, float& y) = 0;
    // True when NextPoint reads and changes nothing that drawing reads or
    // changes (the ops and their target, the stamp): the dabs of its points
    // then follow one another with nothing in between.
    virtual bool QuietPoints() { return false; }
};

class PaintOps : public Resource {
public:
    PaintOps(ilImage* target, bool withImplementation);
    PaintOps();
    ~PaintOps() override;

    void set_impl(PaintOps* implementation, bool owned);
    static PaintOps* make_soft_ops(ilImage* target);

    virtual PaintOps* detach_impl();
    virtual int set_channel_mask(int c0, int c1, int c2, int c3);
    virtual int set_channel_mask_array(const int* enables);
    virtual void set_stamp_feedback(bool flag);
    virtual bool get_stamp_feedback();
    virtual int set_stamp(StampView* stamp, DabCallback callback);
    virtual int draw_stroke(PointStream* points, int ignored);
    virtual int draw_stamps(const float* points, int count, int ignored);
    virtual void reset_stamp_matrix();
    virtual int set_eraser(int flag, int ignored);
    virtual int set_blend_factors(int source, int destination);
    virtual int read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config);
    virtual int write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config);
    virtual int rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const ilTileConfig* config,
                          float scaleX, float scaleY);
    // What a fill of the rectangle with `background` (a word of four
    // channels, with One and Zero in the normal mode) and then rect_copy of
    // the source at scale 1 give, the blend factors and mode left as they
    // were.
    virtual int rect_copy_onto(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background);
    // rect_copy at scale 1 (no `background`) or rect_copy_onto, with the
    // same pixels, damage and answer, and its bands worked on by `runner`'s
    // threads where the copy is large and of the kind that can be shared
    // out. Only a front whose every call goes to its implementation hands
    // it on; any other takes its own rect_copy or rect_copy_onto.
    virtual int rect_copy_in_bands(int x, int y, int w, int h, ilImage* source, int srcX, int srcY,
                                   const uint32_t* background, BandRunner& runner);
    virtual int op_23(int a, int b, int c, float d, int e);
    virtual int draw_image(ilImage* image, int x, int y, int ignoredA, int ignoredB);
    virtual ilImage* get_target();
    virtual ilTile* get_target_bounds(ilTile* out);
    virtual int push_unscaled(bool flag);
    virtual int is_unscaled();
    virtual int get_blend_factors(int& source, int& destination);
    virtual int query_30();
    virtual int op_31(int a, int b, int c);
    virtual int begin_stroke();
    virtual int end_stroke();
    virtual int begin_batch();
    virtual int end_batch();
    virtual ilImage* get_mask_image();
    virtual void set_mask_image(ilImage* image);
    virtual void set_mask_blend(bool flag);
    virtual bool get_mask_blend();
    virtual ilImage* get_work_image(const ilTile& box);
    virtual const int* get_channel_mask();
    virtual const int* get_channel_mask_count(int& count);
    virtual void set_scale(float x, float y);
    virtual void get_scale(float& x, float& y);
    virtual StampView* get_stamp();
    // 0 when done; -1 when the retarget has no defined result (a new
    // implementation is needed but there is none to copy settings from).
    virtual int retarget(ilImage* image, bool keepPickup, bool inPlace);
    virtual ilImage* get_sample_image();
    virtual void set_sample_image(ilImage* image);
    virtual int fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config);
    virtual bool is_marker_blend();
    virtual void set_marker_blend(bool flag);
    virtual float get_blend_param_a();
    virtual void set_blend_param_a(float value);
    virtual float get_blend_param_b();
    virtual void set_blend_param_b(float value);
    virtual float get_blend_param_c();
    virtual void set_blend_param_c(float value);
    virtual bool is_smudge_blend();
    virtual bool is_acrylic_blend();
    virtual bool is_blender_blend();
    virtual int get_stamp_blend_style();
    virtual void set_stamp_blend_style(int style);
    virtual void set_texture(ilImageRef texture);
    virtual ilImageRef& get_texture(ilImageRef& out);
    virtual void reset_texture();
    virtual void set_color_transform(float m0, float m1, float m2, float m3, float o0, float o1, float o2, float o3);
    virtual ilImage* get_pickup_image();
    virtual void set_pickup_image(ilImage* image);
    virtual void set_preserve_mode(int mode);
    virtual int get_preserve_mode();
    virtual int get_layer_blend_mode();
    virtual void set_layer_blend_mode(int mode);
    virtual void copy_blend_style_to(PaintOps* other);

    // Damage bookkeeping: `which` true reads the stroke box, false the pending
    // box (which the read empties).
    bool get_damage_box(ilTile& out, bool which, bool unite, bool toLayer);
    void clear_dirty_box();
    // The stroke box in finer boxes (DamageBands), kept from the next clear
    // on once asked for. get_damage_bands answers false, and nothing, when
    // the boxes do not describe the box as get_damage_box(out, true, false,
    // true) reads it: not kept since its last clear, a scaled or a
    // fixed-size target.
    void keep_damage_bands();
    bool get_damage_bands(std::vector<ilTile>& out);
    // Changes whenever the stroke box starts again (a clear, new
    // operations): two reads with the same number read one growing box.
    uint64_t damage_generation() const { return impl ? impl->damage_generation() : damageGeneration; }
    // Moves with every change to what get_damage_box(out, true, false, true)
    // reads (the stroke box, the scale, the target): two reads with the same
    // generation and revision read one box.
    uint64_t damage_revision() const { return impl ? impl->damage_revision() : damageRevision; }
    // Inline: every dab books its box (and a stroke unites them again).
    static void unite_box(ilTile& a, const ilTile& b)
    {
        unite_axis(a.x, a.nx, b.x, b.nx);
        unite_axis(a.y, a.ny, b.y, b.ny);
    }
    static int stroke_depth();
    static int batch_depth();

    PaintOps* get_impl() const { return impl; }
    // rect_copy_onto as its two steps, through this object's own calls.
    int rect_copy_onto_in_steps(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background);
    int get_eraser() const { return eraser; }
    const ilTile& get_clip_box() const { return clipBox; }
    void set_clip_box(const ilTile& box) { clipBox = box; }
    uint32_t get_multiplier_word() const { return multiplierWord; }
    uint32_t get_offset_word() const { return offsetWord; }
    void get_color_transform(float* multipliers, float* offsets) const;

private:
    // One axis of a union: an empty box (length 0) takes the other's span,
    // an empty other leaves it.
    static void unite_axis(int32_t& ao, int32_t& an, int32_t bo, int32_t bn)
    {
        if (an == 0) {
            ao = bo;
            an = bn;
        } else if (bn > 0) {
            const int32_t end = std::max(ao + an - 1, bo + bn - 1);
            ao = std::min(ao, bo);
            an = end - ao + 1;
        }
    }

protected:
    void set_own_target(ilImage* image)
    {
        target = image;
        ++damageRevision;
    }
    // Unites a changed box into both damage boxes and the bands.
    void add_damage_boxes(const ilTile& box)
    {
        unite_damage_boxes(box);
        if (bandsKept)
            damageBands.add(box);
    }
    // A run of changes whose boxes each went into the bands (through
    // kept_damage_bands, null when none are kept) joins the damage boxes as
    // the box around them.
    void unite_damage_boxes(const ilTile& box)
    {
        ++damageRevision;
        unite_box(pendingDamage, box);
        unite_box(strokeDamage, box);
    }
    DamageBands* kept_damage_bands() { return bandsKept ? &damageBands : nullptr; }
    // Unites a changed box (at least a pixel each way) into corners that join
    // both damage boxes before either is read or cleared: a run of dabs is
    // united once rather than twice per dab. Union is order-free, so the boxes
    // read come out the same. The bands are not told: the dabs deferred are
    // drawn for draw_stroke and draw_stamps, which band every dab's box.
    void add_damage_deferred(const ilTile& box)
    {
        ++damageRevision;
        deferredFirstX = std::min(deferredFirstX, box.x);
        deferredFirstY = std::min(deferredFirstY, box.y);
        deferredLastX = std::max(deferredLastX, box.x + box.nx - 1);
        deferredLastY = std::max(deferredLastY, box.y + box.ny - 1);
    }
    void settle_deferred_damage()
    {
        if (deferredLastX < deferredFirstX)
            return;
        // The boxes went into the bands with the dabs (add_damage_deferred).
        unite_damage_boxes(ilTile(deferredFirstX, deferredFirstY, 0, deferredLastX - deferredFirstX + 1,
                                  deferredLastY - deferredFirstY + 1, 1));
        deferredFirstX = deferredFirstY = std::numeric_limits<int32_t>::max();
        deferredLastX = deferredLastY = std::numeric_limits<int32_t>::min();
    }

    float colourMultipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colourOffsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t multiplierWord = 0xffffffffu;
    uint32_t offsetWord = 0;
    ilImage* target = nullptr;
    int* channelEnables = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    int eraser = 0;
    ilTile clipBox{-2000, -2000, 0, 4000, 4000, 1};
    int layerBlendMode = 0;
    PaintOps* impl = nullptr;
    int ownsImpl = 0;
    ilTile pendingDamage{0, 0, 0, 0, 0, 1};
    ilTile strokeDamage{0, 0, 0, 0, 0, 1};
    int32_t deferredFirstX = std::numeric_limits<int32_t>::max(), deferredFirstY = std::numeric_limits<int32_t>::max();
    int32_t deferredLastX = std::numeric_limits<int32_t>::min(), deferredLastY = std::numeric_limits<int32_t>::min();
    DamageBands damageBands;
    bool bandsKept = false;
    uint64_t damageGeneration = next_damage_generation();
    uint64_t damageRevision = 0;

private:
    static uint64_t next_damage_generation();
};

}  // namespace paintcore
