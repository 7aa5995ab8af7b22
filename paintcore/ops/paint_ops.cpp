/*
 * Hands painting calls down a chain of implementations, where the last object, the one with no
 * implementation, answers from its own fields or with a fixed default. Scale, layer blend mode and
 * damage are therefore kept at the end of the chain, while the eraser flag and the clip box belong
 * to the object they are set on. Damage gathers there in a pending box and a stroke box, and dabs
 * still held as deferred corners have to be settled into both before either is read or cleared.
 * Retargeting usually builds a new implementation, copies settings across and swaps it in. Stroke
 * and batch depths are counters outside the objects, so each begin needs its end.
 */
#include "paintcore/ops/paint_ops.h"

#include "paintcore/memory/smart/stroke_depth.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace paintcore {

namespace {

// One counter for all PaintOps objects, not one for each.
int batchDepthCount = 0;

float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Puts channel 0 in the lowest byte and truncates: 1, 0.5, 0, 1 gives 0xff007fff. Values must
// already lie in 0 to 1, since a larger one would spill into the next channel's byte.
uint32_t packBytes(const float* v)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(static_cast<int>(v[i] * 255.0)) << (8 * i);
    return word;
}

}  // namespace

PaintOps::PaintOps(ilImage* targetImage, bool withImplementation) : target(targetImage)
{
    if (withImplementation) {
        set_impl(make_soft_ops(targetImage), true);
    } else {
        // Allocated only for an object that starts without an implementation; a front leaves it
        // null and asks its implementation. It comes from malloc, so the destructor releases it
        // with free.
        channelEnables = static_cast<int*>(std::malloc(4 * sizeof(int)));
        for (int i = 0; i < 4; ++i)
            channelEnables[i] = 1;
    }
}

PaintOps::PaintOps() = default;

PaintOps::~PaintOps()
{
    clipBox = ilTile(0, 0, 0, 0, 0, 0);
    // Deletes the implementation if this object owns it; one that is not owned is left alone.
    set_impl(nullptr, false);
    std::free(channelEnables);
    channelEnables = nullptr;
}

void PaintOps::set_impl(PaintOps* implementation, bool owned)
{
    // Setting the same implementation again must not delete it; then only the ownership flag
    // changes.
    if (ownsImpl && impl && impl != implementation)
        delete impl;
    impl = implementation;
    ownsImpl = owned ? 1 : 0;
}

PaintOps* PaintOps::make_soft_ops(ilImage* targetImage) { return new SoftPaintOps(targetImage); }

PaintOps* PaintOps::detach_impl()
{
    // The caller takes over the pointer, and this object will no longer delete it. ownsImpl may
    // stay set, which has no effect while impl is null because set_impl tests both.
    PaintOps* out = impl;
    impl = nullptr;
    return out;
}

int PaintOps::set_channel_mask(int c0, int c1, int c2, int c3)
{
    return impl ? impl->set_channel_mask(c0, c1, c2, c3) : -1;
}

int PaintOps::set_channel_mask_array(const int* enables) { return impl ? impl->set_channel_mask_array(enables) : -1; }

void PaintOps::set_stamp_feedback(bool flag)
{
    if (impl)
        impl->set_stamp_feedback(flag);
}

bool PaintOps::get_stamp_feedback() { return impl ? impl->get_stamp_feedback() : false; }

int PaintOps::set_stamp(StampView* stamp, DabCallback callback) { return impl ? impl->set_stamp(stamp, callback) : -1; }

int PaintOps::draw_stroke(PointStream* points, int ignored) { return impl ? impl->draw_stroke(points, ignored) : -1; }

int PaintOps::draw_stamps(const float* points, int count, int ignored)
{
    return impl ? impl->draw_stamps(points, count, ignored) : -1;
}

void PaintOps::reset_stamp_matrix()
{
    if (impl) {
        if (StampView* stamp = impl->get_stamp())
            stamp->ResetMatrix();
    }
    // The renderers are shared rather than reached through impl, so their cache is cleared even
    // when there is no implementation or stamp.
    if (StampRenderers* renderers = GetStampRenderers())
        renderers->ClearImageCache();
}

int PaintOps::set_eraser(int flag, int)
{
    // The flag is kept on this object even when there is no implementation and the call answers
    // -1.
    eraser = flag;
    // With a source factor of Zero only the fading of the target remains: a stamp alpha of one
    // quarter takes a value of 200 to 150. Either way the blend factors set earlier are replaced.
    return set_blend_factors(flag != 0 ? Zero : One, OneMinusSrcAlpha);
}

int PaintOps::set_blend_factors(int source, int destination)
{
    return impl ? impl->set_blend_factors(source, destination) : -1;
}

int PaintOps::read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config)
{
    return impl ? impl->read_rect(x, y, w, h, buffer, config) : -1;
}

int PaintOps::write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config)
{
    return impl ? impl->write_rect(x, y, w, h, buffer, config) : -1;
}

int PaintOps::rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const ilTileConfig* config,
                        float sx, float sy)
{
    return impl ? impl->rect_copy(x, y, w, h, source, srcX, srcY, config, sx, sy) : -1;
}

int PaintOps::rect_copy_onto(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background)
{
    return impl ? impl->rect_copy_onto(x, y, w, h, source, srcX, srcY, background)
                : rect_copy_onto_in_steps(x, y, w, h, source, srcX, srcY, background);
}

int PaintOps::rect_copy_in_bands(int x, int y, int w, int h, ilImage* source, int srcX, int srcY,
                                 const uint32_t* background, BandRunner& runner)
{
    // A class built on the front may change what a copy does.
    if (impl && typeid(*this) == typeid(PaintOps))
        return impl->rect_copy_in_bands(x, y, w, h, source, srcX, srcY, background, runner);
    // These are virtual calls, so a derived class such as MaskingPaintOps still applies its own
    // version. The background comes as a pointer because every word, 0 included, is a valid
    // colour; null alone means a plain copy.
    return background ? rect_copy_onto(x, y, w, h, source, srcX, srcY, *background)
                      : rect_copy(x, y, w, h, source, srcX, srcY, nullptr, 1.0f, 1.0f);
}

int PaintOps::rect_copy_onto_in_steps(int x, int y, int w, int h, ilImage* source, int srcX, int srcY,
                                      uint32_t background)
{
    // These starting values stand if there is no implementation to fill them in.
    int sourceFactor = One, destinationFactor = Zero;
    get_blend_factors(sourceFactor, destinationFactor);
    const int mode = get_layer_blend_mode();
    // The fill has to replace the pixels outright, whatever blending the caller has set, so
    // factors and mode are switched for it alone.
    set_blend_factors(One, Zero);
    set_layer_blend_mode(0);
    const int filled = fill_rect(x, y, w, h, &background, nullptr);
    // Restored before the result is tested, so a failed fill also leaves the caller's settings in
    // place, and before the copy, which must blend with them.
    set_layer_blend_mode(mode);
    set_blend_factors(sourceFactor, destinationFactor);
    if (filled != 0)
        return filled;
    return rect_copy(x, y, w, h, source, srcX, srcY, nullptr, 1.0f, 1.0f);
}

int PaintOps::op_23(int a, int b, int c, float d, int e) { return impl ? impl->op_23(a, b, c, d, e) : -1; }

int PaintOps::draw_image(ilImage* image, int x, int y, int a, int b)
{
    return impl ? impl->draw_image(image, x, y, a, b) : -1;
}

ilImage* PaintOps::get_target() { return impl ? impl->get_target() : target; }

ilTile* PaintOps::get_target_bounds(ilTile* out)
{
    if (impl)
        return impl->get_target_bounds(out);
    if (target)
        *out = ilTile(0, 0, 0, target->getXsize(), target->getYsize(), target->getZsize());
    else
        *out = ilTile(0, 0, 0, 0, 0, 1);
    return out;
}

int PaintOps::push_unscaled(bool flag) { return impl ? impl->push_unscaled(flag) : 0; }
int PaintOps::is_unscaled() { return impl ? impl->is_unscaled() : 0; }

int PaintOps::get_blend_factors(int& source, int& destination)
{
    return impl ? impl->get_blend_factors(source, destination) : -1;
}

int PaintOps::query_30() { return impl ? impl->query_30() : 0; }
int PaintOps::op_31(int a, int b, int c) { return impl ? impl->op_31(a, b, c) : -1; }

int PaintOps::begin_stroke()
{
    // Each object in the chain that runs this version adds 1, so one stroke through a front can
    // raise the depth by more than 1. end_stroke takes off 1 per object in the same way, so the
    // two must run through the same chain.
    SetStrokeDepth(StrokeDepth() + 1);
    return impl ? impl->begin_stroke() : 0;
}

int PaintOps::end_stroke()
{
    SetStrokeDepth(StrokeDepth() - 1);
    if (impl)
        return impl->end_stroke();
    // Only the end of the chain clamps, after the objects before it have counted down; an end
    // without a begin then cannot leave a negative depth for the next stroke.
    if (StrokeDepth() < 0)
        SetStrokeDepth(0);
    return 0;
}

int PaintOps::begin_batch()
{
    ++batchDepthCount;
    return 0;
}

int PaintOps::end_batch()
{
    // A surplus end leaves the depth at 0, so the next begin_batch still brings it to 1.
    if (--batchDepthCount < 0)
        batchDepthCount = 0;
    return 0;
}

ilImage* PaintOps::get_mask_image() { return impl ? impl->get_mask_image() : nullptr; }

void PaintOps::set_mask_image(ilImage* image)
{
    if (impl)
        impl->set_mask_image(image);
}

void PaintOps::set_mask_blend(bool flag)
{
    if (impl)
        impl->set_mask_blend(flag);
}

bool PaintOps::get_mask_blend() { return impl ? impl->get_mask_blend() : false; }

ilImage* PaintOps::get_work_image(const ilTile& box) { return impl ? impl->get_work_image(box) : get_target(); }

// Can answer null, as after detach_impl on a front, so callers need to test the pointer as
// retarget does.
const int* PaintOps::get_channel_mask() { return impl ? impl->get_channel_mask() : channelEnables; }

const int* PaintOps::get_channel_mask_count(int& count)
{
    if (impl)
        return impl->get_channel_mask_count(count);
    count = target ? target->getCsize() : 0;
    return channelEnables;
}

void PaintOps::set_scale(float x, float y)
{
    if (impl) {
        impl->set_scale(x, y);
        return;
    }
    // Neither factor may be 0, because get_damage_box divides by both.
    scaleX = x;
    scaleY = y;
    ++damageRevision;
}

void PaintOps::get_scale(float& x, float& y)
{
    if (impl) {
        impl->get_scale(x, y);
        return;
    }
    x = scaleX;
    y = scaleY;
}

StampView* PaintOps::get_stamp() { return impl ? impl->get_stamp() : nullptr; }

int PaintOps::retarget(ilImage* image, bool keepPickup, bool inPlace)
{
    // Without both an old and a new image there is nothing to carry over in place, so the call
    // goes on to build a new implementation.
    if (!image || !target) {
        keepPickup = false;
        inPlace = false;
    }
    // Only the target pointer changes here, so the settings, the pickup image and the damage
    // gathered so far all stay with the implementation.
    if (keepPickup && inPlace) {
        (impl ? impl : this)->set_own_target(image);
        return 0;
    }
    // A new implementation takes its settings from the current one; without
    // one there is nothing to build it from.
    if (!impl)
        return -1;
    ilImage* pickup = get_pickup_image();
    if (pickup && !keepPickup) {
        set_pickup_image(nullptr);
        pickup = nullptr;
    }
    // A pickup image is carried over only to a target with the same number of channels.
    if (pickup && image && pickup->getCsize() != image->getCsize()) {
        set_pickup_image(nullptr);
        pickup = nullptr;
    }
    // Holds the pickup image through the swap, until the new implementation has been given it.
    ilImageRef keptPickup(pickup);
    PaintOps* fresh = make_soft_ops(image);
    if (get_stamp_blend_style() != 0)
        impl->copy_blend_style_to(fresh);
    const int* enables = impl->get_channel_mask();
    const int channels = image ? image->getCsize() : 0;
    int c[4];
    // Channels the new image lacks count as enabled: enables of 1, 0, 1, 0 with a three-channel
    // image become 1, 0, 1, 1.
    for (int i = 0; i < 4; ++i)
        c[i] = (enables && channels > i) ? enables[i] : 1;
    fresh->set_channel_mask(c[0], c[1], c[2], c[3]);
    fresh->set_stamp_feedback(impl->get_stamp_feedback());
    // The dab callback is not carried over, as there is no call to read it back; a caller that
    // relies on one has to set the stamp again.
    fresh->set_stamp(impl->get_stamp(), nullptr);
    int source = One, destination = Zero;
    impl->get_blend_factors(source, destination);
    fresh->set_blend_factors(source, destination);
    fresh->set_stamp_blend_style(impl->get_stamp_blend_style());
    fresh->set_mask_blend(impl->get_mask_blend());
    float sx = 1.0f, sy = 1.0f;
    impl->get_scale(sx, sy);
    fresh->set_scale(sx, sy);
    fresh->clipBox = impl->clipBox;
    if (keptPickup)
        fresh->set_pickup_image(keptPickup.get());
    // An owned old implementation is deleted here, so everything needed from it must have been
    // read by now. Settings copied neither above nor by copy_blend_style_to do not survive, and
    // damage starts again under a new generation number.
    set_impl(fresh, true);
    return 0;
}

ilImage* PaintOps::get_sample_image() { return impl ? impl->get_sample_image() : nullptr; }

void PaintOps::set_sample_image(ilImage* image)
{
    if (impl)
        impl->set_sample_image(image);
}

int PaintOps::fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config)
{
    return impl ? impl->fill_rect(x, y, w, h, colour, config) : -1;
}

bool PaintOps::is_marker_blend() { return impl ? impl->is_marker_blend() : false; }

void PaintOps::set_marker_blend(bool flag)
{
    if (impl)
        impl->set_marker_blend(flag);
}

float PaintOps::get_blend_param_a() { return impl ? impl->get_blend_param_a() : 0.5f; }

void PaintOps::set_blend_param_a(float value)
{
    if (impl)
        impl->set_blend_param_a(value);
}

float PaintOps::get_blend_param_b() { return impl ? impl->get_blend_param_b() : 0.5f; }

void PaintOps::set_blend_param_b(float value)
{
    if (impl)
        impl->set_blend_param_b(value);
}

float PaintOps::get_blend_param_c() { return impl ? impl->get_blend_param_c() : 0.5f; }

void PaintOps::set_blend_param_c(float value)
{
    if (impl)
        impl->set_blend_param_c(value);
}

bool PaintOps::is_smudge_blend() { return impl ? impl->is_smudge_blend() : false; }
bool PaintOps::is_acrylic_blend() { return impl ? impl->is_acrylic_blend() : false; }
bool PaintOps::is_blender_blend() { return impl ? impl->is_blender_blend() : false; }
int PaintOps::get_stamp_blend_style() { return impl ? impl->get_stamp_blend_style() : 0; }

void PaintOps::set_stamp_blend_style(int style)
{
    if (impl)
        impl->set_stamp_blend_style(style);
}

void PaintOps::set_texture(ilImageRef texture)
{
    if (impl)
        impl->set_texture(texture);
}

ilImageRef& PaintOps::get_texture(ilImageRef& out)
{
    if (impl)
        return impl->get_texture(out);
    // Empties what the caller passed in, so a texture left from an earlier call is not taken for
    // the current one.
    out = ilImageRef();
    return out;
}

void PaintOps::reset_texture()
{
    if (impl)
        impl->reset_texture();
}

void PaintOps::set_color_transform(float m0, float m1, float m2, float m3, float o0, float o1, float o2, float o3)
{
    if (impl) {
        impl->set_color_transform(m0, m1, m2, m3, o0, o1, o2, o3);
        return;
    }
    const float m[4] = {m0, m1, m2, m3};
    const float o[4] = {o0, o1, o2, o3};
    // Clamped before packing, because packBytes relies on values from 0 to 1.
    for (int i = 0; i < 4; ++i) {
        colourMultipliers[i] = clampUnit(m[i]);
        colourOffsets[i] = clampUnit(o[i]);
    }
    multiplierWord = packBytes(colourMultipliers);
    offsetWord = packBytes(colourOffsets);
}

// Reads the values of the object it is called on and does not ask the implementation.
void PaintOps::get_color_transform(float* multipliers, float* offsets) const
{
    for (int i = 0; i < 4; ++i) {
        multipliers[i] = colourMultipliers[i];
        offsets[i] = colourOffsets[i];
    }
}

ilImage* PaintOps::get_pickup_image() { return impl ? impl->get_pickup_image() : nullptr; }

void PaintOps::set_pickup_image(ilImage* image)
{
    if (impl)
        impl->set_pickup_image(image);
}

void PaintOps::set_preserve_mode(int mode)
{
    if (impl)
        impl->set_preserve_mode(mode);
}

int PaintOps::get_preserve_mode() { return impl ? impl->get_preserve_mode() : 0; }

int PaintOps::get_layer_blend_mode() { return impl ? impl->get_layer_blend_mode() : layerBlendMode; }

void PaintOps::set_layer_blend_mode(int mode)
{
    if (impl)
        impl->set_layer_blend_mode(mode);
    else
        layerBlendMode = mode;
}

// Does nothing at this level; an implementation with style settings of its own overrides it so
// that retarget can carry them over.
void PaintOps::copy_blend_style_to(PaintOps*) {}

bool PaintOps::get_damage_box(ilTile& out, bool which, bool unite, bool toLayer)
{
    if (impl)
        return impl->get_damage_box(out, which, unite, toLayer);
    settle_deferred_damage();
    ilTile& selected = which ? strokeDamage : pendingDamage;
    // Tells whether the chosen box held anything before scaling, uniting and clipping, so it says
    // nothing about what the caller's box already contained.
    const bool result = selected.nx > 0 && selected.ny > 0;
    const bool scaled = toLayer && (scaleX != 1.0f || scaleY != 1.0f);
    ilTile box = selected;
    if (scaled) {
        box = ilTile(static_cast<int32_t>(std::floor(selected.x / scaleX)),
                     static_cast<int32_t>(std::floor(selected.y / scaleY)), 0,
                     static_cast<int32_t>(std::ceil(selected.nx / scaleX)),
                     static_cast<int32_t>(std::ceil(selected.ny / scaleY)), 1);
    }
    // Here `out` is read as well as written, so the caller must have set it; the clipping below
    // then applies to the whole union.
    if (unite)
        unite_box(out, box);
    else
        out = box;
    if (target && !GetSmartImageServices().isSmartImage(target)) {
        int width = target->getXsize(), height = target->getYsize();
        if (scaled) {
            width = static_cast<int>(std::floor(width / scaleX));
            height = static_cast<int>(std::floor(height / scaleY));
        }
        // The ends are taken before the origin moves: x -3 with nx 10 ends at 7 and becomes x 0
        // with nx 7. A box wholly outside comes out with a length of 0 or less, which callers must
        // treat as empty.
        const int32_t endX = out.x + out.nx, endY = out.y + out.ny;
        out.x = std::max(out.x, 0);
        out.y = std::max(out.y, 0);
        out.nx = std::min(width, endX) - out.x;
        out.ny = std::min(height, endY) - out.y;
    }
    // Reading the pending box uses it up, while the stroke box stays until clear_dirty_box. Zero
    // lengths are enough, since unite_axis ignores the origin of an empty box.
    if (!which) {
        pendingDamage.nx = 0;
        pendingDamage.ny = 0;
    }
    return result;
}

void PaintOps::clear_dirty_box()
{
    if (impl) {
        impl->clear_dirty_box();
        return;
    }
    // Deferred dabs must reach the pending box, which this call does not clear, and must not turn
    // up later in the new stroke box.
    settle_deferred_damage();
    strokeDamage.x = strokeDamage.y = strokeDamage.nx = strokeDamage.ny = 0;
    damageBands.clear();
    damageGeneration = next_damage_generation();
}

uint64_t PaintOps::next_damage_generation()
{
    // Shared by all objects and atomic, so no two of them get the same number, and a reader
    // notices when an implementation has been replaced. The first number given out is 1.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void PaintOps::keep_damage_bands()
{
    if (impl) {
        impl->keep_damage_bands();
        return;
    }
    // Asking again must not distrust bands that have been complete since the last clear.
    if (bandsKept)
        return;
    bandsKept = true;
    // What the box holds already is in no band.
    settle_deferred_damage();
    if (strokeDamage.nx > 0 || strokeDamage.ny > 0)
        damageBands.distrust();
}

bool PaintOps::get_damage_bands(std::vector<ilTile>& out)
{
    if (impl)
        return impl->get_damage_bands(out);
    // Emptied first, so an answer of false leaves no old boxes behind.
    out.clear();
    if (!bandsKept || !damageBands.trusted() || scaleX != 1.0f || scaleY != 1.0f ||
        (target && !GetSmartImageServices().isSmartImage(target)))
        return false;
    damageBands.boxes(out);
    return true;
}

int PaintOps::stroke_depth() { return StrokeDepth(); }
int PaintOps::batch_depth() { return batchDepthCount; }

}  // namespace paintcore
