#pragma once

// The separable dab renderer: the stamp image is a coverage mask only (its
// own stamp copy paints a one-channel constant), and the paint goes through
// that mask. A colour change therefore never regenerates a dab image, and
// small masks are shifted by the position's sub-pixel fraction.

#include "paintcore/stamps/il_stamp_impl.h"
#include "paintcore/stamps/shifted_mask_cache.h"

#include <cstdint>
#include <vector>

namespace paintcore {

class SepILStampImpl : public ILStampImpl {
public:
    SepILStampImpl(Stamp* master, SoftPaintOps* ops);
    ~SepILStampImpl() override;

    int DrawStamp(float x, float y, ilTile& changed) override;
    int DrawNextStamp(float x, float y, ilTile& changed) override;
    // DrawNextStamps with this renderer's own DrawNextStamp drawn in line.
    int DrawNextStamps(StrokeRun& run) override;
    int HasStamp() override { return ownStamp != nullptr; }
    bool IsStamp(StampView* s) override { return s == master; }
    void SetStamp(StampView* s) override { BindMaster(dynamic_cast<Stamp*>(s)); }

    // Texture requests work on the paint image.
    void SetTexture(ilImageRef image) override;
    void ResetTexture() override;
    int TextureWidth() override;
    int TextureHeight() override;
    void GetTexture(ilImageRef& out) override;

    void Update(Observable* observable) override;
    void Detach(Observable* observable) override;

    Stamp* GetMaster() const { return master; }
    Stamp* GetOwnStamp() const { return ownStamp; }
    ilImage* GetPaintImage() const { return paintImage.get(); }
    ilImage* GetSolidImage() const { return solidImage.get(); }
    // The last shifted mask the general road drew through.
    ilImage* GetShiftedMask() const { return shiftedMask.get(); }
    // Off, every dab looks up its image, mask and paint anew (for tests
    // comparing the two).
    void UseRuns(bool on)
    {
        runs = on;
        run = RoadRun{};
    }

protected:
    bool BindMaster(Stamp* s);
    // True when a new mask source was made.
    bool MakeMaskSource();
    // `size` is the side the solid image must cover, or -1 for the master's
    // largest dab.
    void PreparePaintImages(int size);
    // Shifts the w x h mask by the sub-pixel fraction; shiftedCoverage points
    // at it. The mask's generated pixels, or null when they were read out.
    const uint8_t* ShiftMask(ILStampImg* mask, int w, int h, float x, float y);
    // The next dab of a run through the small-dab road, drawn with what the
    // run's first dab found; false, with nothing drawn, when any of it
    // changed or the road declines the dab. `next`: nothing but this
    // renderer's dabs happened since the last (DrawNextStamp).
    bool DrawRunDab(float x, float y, ilTile& changed, bool next);
    // A dab with its image, mask and paint looked up anew.
    int DrawFound(float x, float y, ilTile& changed);
    // DrawNextStamp's dab.
    int DrawFollowing(float x, float y, ilTile& changed);
    // The shifted coverage as an image, for the general road.
    ilImage* ShiftedMaskImage();
    // Fills workImage with the paint for this dab: 0, or the status of the
    // read or drawing that failed.
    int PreparePaintForDab(const DabPlacement& where, int w, int h);
    int DrawRotatedPaint(ilMBMemoryImg& paint, ilMBMemoryImg& work, float sx, float sy, float angle, float dabWidth,
                         float dabHeight, int w, int h);
    void GrowWorkImage(int w, int h);

    Stamp* master = nullptr;
    Stamp* ownStamp = nullptr;
    ImagePaintObj* maskSource = nullptr;
    int maskType = 0;
    ilImageRef paintImage;
    // 0, or what laying the paint image (its colour or texture) answered:
    // no dab is drawn from a paint image that is not whole.
    int paintStatus = 0;
    ilImageRef solidImage;
    ilImageRef workImage;
    ilImageRef shiftedMask;
    // The last shifted coverage, in rows of shiftedStride bytes, held by
    // shiftedMasks.
    const uint8_t* shiftedCoverage = nullptr;
    int shiftedWidth = 0, shiftedHeight = 0, shiftedStride = 0;
    ShiftedMaskCache shiftedMasks;
    // What a dab the small-dab road drew found: the cache entry, its image
    // (w x h, current) and that image's pixels. The stroke's next dabs find
    // the same while the stamp, the cache and the paint stay as they are.
    struct RoadRun {
        StampImageEntry* entry = nullptr;
        ILStampImg* image = nullptr;
        int width = 0, height = 0;
        const uint8_t* mask = nullptr;
        int channels = 0;
    };
    RoadRun run;
    bool runs = true;
    SmallDabSource dabSource;
    const void* solidPixels = nullptr;
    std::vector<uint8_t> maskPixels;
    // The turned paint of the last rotated dab, kept for the next one.
    std::vector<uint8_t> turnedPaint;
};

// The paint image is rotated to whole multiples of 3 degrees.
float QuantisedPaintAngle(float degrees);

}  // namespace paintcore
