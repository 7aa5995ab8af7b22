#pragma once

// The software implementation of the paint operations: settings, stamp
// renderers and wet-paint buffers, strokes and rectangles, the rectangle copy
// that walks the target page by page, and the dispatch that picks a row loop
// or compositing kernel for every piece.

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/composite_args.h"
#include "paintcore/ops/held_pages.h"
#include "paintcore/ops/page_cache.h"
#include "paintcore/ops/paint_ops.h"

#include <cstdint>
#include <vector>

namespace paintcore {

struct DitherState;

enum StampBlendStyle : int {
    NormalStyle = 0,
    MarkerStyle = 1,
    SmudgeStyle = 2,
    AcrylicStyle = 3,
    ColourlessBlenderStyle = 4,
    OilPaintingStyle = 5,
};

// Where coverage bytes of a rectangle copy come from: a locked page of the
// sample image or a copy of the region.
struct CoverageRegion {
    ilPage* page = nullptr;
    std::vector<uint8_t> buffer;
    const uint8_t* pixels = nullptr;
    int originX = 0, originY = 0, rowLength = 0;
};

// The paint under small dabs: the pixels of `image` (a memory image of 8-bit
// channels) from its origin, in rows of `stride` pixels, with what the
// small-dab road reads of the image, read once for the dabs of a run that
// share it.
struct SmallDabSource {
    ilImage* image = nullptr;
    const void* paint = nullptr;
    int stride = 0;
    int channels = 0, width = 0, height = 0, coordSpace = 0, order = 0;
    bool eightBit = false;
    void read(ilImage* source, const void* pixels, int rowPixels);
};

// A dab for the small-dab road: width x height pixels at (x, y) of the
// target, its coverage bytes in hand, and the paint under them.
struct SmallDab {
    int x = 0, y = 0, width = 0, height = 0;
    const uint8_t* coverage = nullptr;
    int coverageStride = 0;
    const SmallDabSource* source = nullptr;
    // A plain source factor (One) drawn through the mask's coverage as its
    // alpha, as SrcAlpha; the ops' own factors are left as they are.
    bool throughMask = false;
};

class SoftPaintOps : public PaintOps {
public:
    explicit SoftPaintOps(ilImage* target);
    ~SoftPaintOps() override;

    int set_channel_mask(int c0, int c1, int c2, int c3) override;
    int set_channel_mask_array(const int* enables) override;
    void set_stamp_feedback(bool flag) override { stampFeedback = flag; }
    bool get_stamp_feedback() override { return stampFeedback; }
    int set_stamp(StampView* stamp, DabCallback callback) override;
    int draw_stroke(PointStream* points, int ignored) override;
    int draw_stamps(const float* points, int count, int ignored) override;
    int set_blend_factors(int source, int destination) override;
    int read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config) override;
    int write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config) override;
    int rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const ilTileConfig* config,
                  float scaleX, float scaleY) override;
    // The rectangle copy of a dab (source from its origin, unscaled), drawn
    // whole or not at all: every page of the target, and of the pickup and
    // mask images, that it writes or reads beside the target is had before a
    // pixel is written. One that cannot be had leaves the target untouched
    // and answers its status (ilNoMemory when page memory was refused). The
    // dab's sources are the renderers' own memory images, which need no
    // page memory.
    int rect_copy_whole(int x, int y, int w, int h, ilImage* source);
    // Where the source is laid over normally in full, the background goes
    // into each part of the target just before the source is laid over it,
    // and not under a source page of one opaque value, which covers it.
    int rect_copy_onto(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background) override;
    // The copy's bands share out over pages locked before any is written:
    // the target's and the source's over the box, locked here on the
    // calling thread, so that no band takes a lock (the page cache is not
    // for several threads). A copy this road does not take, or whose pages
    // cannot all be had, goes the one-thread road, which answers as before.
    int rect_copy_in_bands(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const uint32_t* background,
                           BandRunner& runner) override;
    int op_23(int, int, int, float, int) override { return 0; }
    int draw_image(ilImage* image, int x, int y, int ignoredA, int ignoredB) override;
    int push_unscaled(bool flag) override;
    int is_unscaled() override;
    int get_blend_factors(int& source, int& destination) override;
    int begin_stroke() override;
    int end_stroke() override;
    ilImage* get_mask_image() override { return maskImage; }
    void set_mask_image(ilImage* image) override;
    void set_mask_blend(bool flag) override { maskBlend = flag; }
    bool get_mask_blend() override { return maskBlend; }
    StampView* get_stamp() override { return stamp; }
    ilImage* get_sample_image() override { return sampleImage; }
    void set_sample_image(ilImage* image) override { sampleImage = image; }
    int fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config) override;
    bool is_marker_blend() override { return blendStyle == MarkerStyle; }
    void set_marker_blend(bool flag) override { blendStyle = flag ? MarkerStyle : NormalStyle; }
    float get_blend_param_a() override { return blendParamA; }
    void set_blend_param_a(float value) override { blendParamA = value; }
    float get_blend_param_b() override { return blendParamB; }
    void set_blend_param_b(float value) override { blendParamB = value; }
    float get_blend_param_c() override { return blendParamC; }
    void set_blend_param_c(float value) override { blendParamC = value; }
    bool is_smudge_blend() override { return blendStyle == SmudgeStyle; }
    bool is_acrylic_blend() override { return blendStyle == AcrylicStyle; }
    bool is_blender_blend() override { return blendStyle == ColourlessBlenderStyle; }
    int get_stamp_blend_style() override { return blendStyle; }
    void set_stamp_blend_style(int style) override { blendStyle = style; }
    void set_texture(ilImageRef texture) override;
    ilImageRef& get_texture(ilImageRef& out) override;
    void reset_texture() override;
    ilImage* get_pickup_image() override { return pickupImage.get(); }
    void set_pickup_image(ilImage* image) override;
    void set_preserve_mode(int mode) override { preserveMode = mode; }
    int get_preserve_mode() override { return preserveMode; }
    void copy_blend_style_to(PaintOps* other) override;

    // The small-dab road: a dab on a smart target is composited straight
    // into the pages it reaches, with what rect_copy of its source through
    // its coverage (as the sample image) would write and book. The pages stay
    // locked for the next dabs until release_held_pages, which every other
    // road into the target and the end of a stroke or batch of dabs call.
    // kDabNotTaken, with nothing done, when the dab needs the general road.
    static constexpr int kDabNotTaken = 1;
    // Dabs this wide or tall always take the general road.
    static constexpr int kSmallDabSide = 128;
    int composite_small_dab(const SmallDab& dab);
    // The next dab of a run whose last dab the road took, with nothing but
    // the run's own dabs drawn since: the settings, the target and the
    // source, which it shares, need no second look.
    int composite_next_dab(const SmallDab& dab);
    void release_held_pages();
    // Off, every dab takes the general road (for tests comparing the two).
    void use_small_dab_road(bool on) { smallDabRoad = on; }
    // How many dabs the road has drawn.
    int64_t small_dabs_drawn() const { return smallDabsDrawn; }

    virtual void prepare_stamp_buffers();
    virtual void begin_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride,
                                int dstChannels);
    virtual void end_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride,
                              int dstChannels);

    // Unites a changed box into the pending and the stroke damage boxes.
    void add_damage(const ilTile& box) { add_damage_boxes(box); }
    uint32_t get_write_mask() const { return writeMask; }
    StampImpl* get_current_renderer() const { return currentRenderer; }
    ilImage* get_reservoir_image() const { return reservoirImage.get(); }
    int get_unscaled_nesting() const { return unscaledNesting; }

    // Compositing dispatch of one piece of a destination page; see the
    // rectangle copy for the callers' addressing.
    void composite_rect(int dstX, int dstY, int width, int height, void* dst, int dstStride, int dstChannels,
                        uint32_t writeMask, const void* src, int srcStride, int srcChannels, int srcX, int srcY,
                        const uint8_t* coverage, int coverageStride, int coverageX, int coverageY, void* pickup,
                        const void* maskPixels);
    void composite_spans(int& x, int& y, int xLast, int yLast, void* dst, int dstStride, int dstChannels,
                         uint32_t writeMask, const void* src, int srcStride, int srcRows, int srcChannels,
                         const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                         int coverageColumnOffset, int coverageRowOffset, int unusedA, int unusedB);

    int rect_copy_pages(int x, int y, int width, int height, ilImage* source, int srcX, int srcY, uint32_t writeMask,
                        float scaleX, float scaleY);
    static bool check_channel_map(const int* list, int count, uint32_t& writeMask);
    static ilPage* lock_page_at(ilImage* image, int x, int y, int& status, int flags);
    static void unlock_page(ilImage* image, ilPage* page);
    void get_coverage_region(const ilTile& sourceBox, int srcX, int srcY, CoverageRegion& region);

    static constexpr int kLockWrite = 512;
    static constexpr int kLockRead = 256;

private:
    // Clips `box` as the page roads do: to the target's fixed bounds, or to
    // its own box when it is not a smart image; false when nothing clips it.
    bool clip_to_target(ilTile& box) const;
    // Locks every target page of `box` (with `withBuffers`, also the pickup
    // and mask pages the page road reads beside them) into `held`, when the
    // box reaches more than one page: 0, or the status of the first lock
    // that failed.
    int hold_copy_pages(ilTile box, bool withBuffers, HeldPages& held);
    void update_write_mask();
    BlendFactorPair factor_pair() const { return BlendFactorPair{sourceFactor, destinationFactor}; }
    void release_coverage_region(CoverageRegion& region);
    // A source's fill value as a pixel word, converted when first asked for:
    // most copies lie wholly on the source's data.
    class SourceFill {
    public:
        SourceFill(ilImage* source, int channels) : source(source), channels(channels) {}
        const uint32_t* word();

    private:
        ilImage* source;
        int channels;
        bool converted = false;
        uint32_t value = 0;
    };
    int rect_copy_rects(const ilTile& box, ilImage* source, int srcX, int srcY, uint32_t writeMask, SourceFill& fill);
    // The pixels of a constant-image page at (pageWidth, pageHeight) whose
    // rectangle (x, y, w, h), page-relative, holds the fill value: one page
    // per thread, kept, of which only the part a copy reads is filled, where
    // locking a page fills all of it.
    const void* constant_page_part(int pageWidth, int pageHeight, int channels, int x, int y, int w, int h);
    // `skipX`/`skipY`: how far the clipped box starts past the corner that
    // (srcX, srcY) belongs to, so scaled columns keep their source places.
    int rect_copy_mapped(const ilTile& box, int skipX, int skipY, ilImage* source, int srcX, int srcY,
                         uint32_t writeMask, float sx, float sy, SourceFill& fill);
    // Gives the page-relative rectangle of the target page `dst` the
    // background of rect_copy_onto, when one is set.
    void lay_part_background(int x, int y, int w, int h, void* dst, int stride);
    // Whether the colour transform leaves every pixel as it is.
    bool identity_colour_transform() const;
    // Whether rect_copy_onto of `source` lays the background part by part
    // inside the page road.
    bool onto_in_parts(ilImage* source);
    // Whether the page road takes a source page of one value as that value.
    bool lends_solid_pages(int srcChannels, int dstChannels, uint32_t writeMask);
    // Whether rect_copy_in_bands can share out a copy of `source` as the
    // settings stand: the unscaled page road or plain copy onto a
    // four-channel target, with no coverage, pickup, mask or preserved
    // pixels, whose kernels read nothing of these operations that a band
    // would change.
    bool copies_in_bands(ilImage* source, bool onto);
    // One banded copy: its box, the pages locked for it and the source fill.
    struct HeldCopy;
    // The rows [top, end) of a banded copy, from its locked pages only.
    void copy_held_rows(HeldCopy& copy, int top, int end);
    // Composites the fill value over the parts of `area` outside `covered`.
    void fill_outside(const ilTile& area, const ilTile& covered, int pageX, int pageY, void* dst, int pageWidth,
                      uint32_t writeMask, SourceFill& fill, int srcChannels, void* pickup, const void* maskPixels);
    bool composite_styles(const CompositeRect<uint32_t, uint32_t>& args);
    bool composite_32x32(const CompositeRect<uint32_t, uint32_t>& args);
    bool composite_32x8(const CompositeRect<uint32_t, uint8_t>& args);
    bool composite_8x8(const CompositeRect<uint8_t, uint8_t>& args);
    bool composite_8x32(const CompositeRect<uint8_t, uint32_t>& args);
    int opacity_cap(const void* pickup) const;

    StampImpl* currentRenderer = nullptr;
    StampView* stamp = nullptr;
    StampImpl* feedbackRenderer = nullptr;
    SeparableStampImpl* separableRenderer = nullptr;
    StampImpl* plainRenderer = nullptr;
    int sourceFactor = One;
    int destinationFactor = Zero;
    uint32_t writeMask = 0xffffffffu;
    int unscaledNesting = 0;
    ilImage* sampleImage = nullptr;
    ilConstImg constantImage;
    float blendParamA = 0.5f;
    float blendParamB = 0.8f;
    float blendParamC = 0.95f;
    int blendStyle = NormalStyle;
    ilImageRef pickupImage;
    ilImageRef reservoirImage;
    ilImage* maskImage = nullptr;
    bool maskBlend = false;
    int preserveMode = 0;
    // Set for rect_copy_onto's copy: the word every target part takes
    // before the source is laid over it.
    const uint32_t* partBackground = nullptr;
    // Set while a rectangle copy too large for the caches lays opaque
    // values over its target.
    bool fillsPastCaches = false;
    // Set for rect_copy_whole's copy, which goes through the virtual
    // rect_copy so that a class built on these operations sees it too.
    bool wholeCopy = false;
    std::vector<uint32_t> savedDestination;
    std::vector<uint32_t> savedPickup;
    int savedStride = 0;
    bool haveSavedDestination = false;
    bool haveSavedPickup = false;
    bool stampFeedback = false;
    PageCache pageCache;
    // The target pages the small-dab road keeps locked, most recently used
    // last: the pages of a dab (up to four) for each of its mirror images.
    struct HeldPage {
        ilPage* page = nullptr;
        void* pixels = nullptr;
        int x = 0, y = 0;
    };
    static constexpr int kHeldPages = 8;
    HeldPage heldPages[kHeldPages];
    int heldCount = 0;
    ilImage* heldImage = nullptr;
    // What the road reads of the target once while its pages are held.
    int heldPageWidth = 0, heldPageHeight = 0;
    bool heldHasBounds = false;
    ilTile heldBounds;
    int heldTargetChannels = 0, heldTargetSpace = 0, heldTargetOrder = 0;
    bool smallDabRoad = true;
    int64_t smallDabsDrawn = 0;
    // What the last dab the road drew as the flat colour under a coverage
    // lerp found, for the next dab of its run from the same source: that dab
    // shares the settings, the target and the paint, so on the page the last
    // dab used only its dither value and its pixels are new. No source while
    // the last dab was drawn otherwise or the pages were let go.
    struct FlatRun {
        const SmallDabSource* source = nullptr;
        bool throughMask = false;
        uint32_t colour = 0;
        DitherState* dither = nullptr;
    };
    FlatRun flatRun;
    // False when the target is not for the road.
    bool held_target_ready();
    // The source factor the road draws the dab with: a plain one through
    // the mask is SrcAlpha.
    int drawn_source_factor(const SmallDab& dab) const;
    // Whether the road can take the dab under the current settings.
    bool small_dab_fits(const SmallDab& dab);
    // The road for a dab small_dab_fits took, with the target's pages held.
    int composite_fitting_dab(const SmallDab& dab);
    // The pixels of the target page at (pageX, pageY), locked and held when
    // it was not; null when it cannot be locked.
    void* held_page(int pageX, int pageY);
};

// 1 when the vector (SSE2) row loops were chosen for this processor; the
// processor is tested once, at first use.
int CpuHasSse();

}  // namespace paintcore
