#pragma once

// A dab image generated from a stamp: every pixel is the stamp's profile at
// that pixel's distance from the centre, at the stamp's opacity, times an
// optional texture, times the paint colour or paint image. The image observes
// its stamp, notes what a change makes stale and regenerates lazily, on the
// next read of its pixels.

#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/stamps/dab_generators.h"
#include "paintcore/stamps/observable.h"
#include "paintcore/stamps/profile_lut.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_shape.h"

#include <cstdint>
#include <vector>

namespace paintcore {

class ILStampImg : public ilMBMemoryImg, public Observer {
public:
    static constexpr int kRadiusScaleEntries = 4096;
    static constexpr int kProfileRowEntries = 5816;

    ILStampImg();
    // The shape matrix, when given, replaces the one computed from the stamp.
    explicit ILStampImg(Stamp* stamp, const StampMatrix* matrix = nullptr);
    ~ILStampImg() override;

    const char* getClassName() const override { return "IL Stamp"; }

    void SetStamp(Stamp* stamp, const StampMatrix* matrix = nullptr);
    Stamp* GetStamp() const { return stamp; }
    void SetSubPixel(float fx, float fy);
    SubPixel GetSubPixel() const { return subPixel; }

    void Update(Observable* observable) override;
    void Detach(Observable* observable) override;

    // What the last regeneration settled on.
    int32_t GetLutSize() const { return lutSize; }
    int32_t GetLevel() const { return level; }
    int GetGeneratorIndex() const { return generatorIndex; }
    const uint16_t* GetProfileRow() const { return profileRow.data(); }
    const StampMatrix& GetShapeMatrix() const { return matrix; }
    bool HasColourTable() const { return !colorTable.empty(); }

    void resetAttributes() override;

    // The pixels, generated first when stale, for a caller that reads them in
    // place (rows of getXsize() pixels of getCsize() bytes); null when the
    // image cannot be generated or its pixels are not 8-bit and interleaved.
    const uint8_t* GeneratedPixels();
    // True when the pixels GeneratedPixels handed out last are still what it
    // would hand out: nothing changed, nothing left to generate.
    bool PixelsCurrent() const { return getPendingChanges() == 0 && !pixelsStale && status == 0; }

protected:
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) override;
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;

public:
    int lockPages(ilPageRequest* requests, int flags, int count) override;

private:
    void MarkStale() { markDirty(1); }
    // Brings sizes, tables and the generator up to date with the stamp.
    void Regenerate();
    // Fills the pixels when they are stale.
    void Generate();
    // Refreshes and generates before a read of the pixels; the status.
    int PrepareRead();
    void SetupRadiusScale();
    void AttachLut();
    void BuildColourTable();
    void BuildProfileRow();
    // The radius the dab is drawn with: the stamp's, at most 255.
    float DrawnRadius() const;
    bool SameSizeAs(ilImage* image);

    Stamp* stamp = nullptr;
    StampMatrix matrix;
    bool matrixValid = false;
    int generatorIndex = 0;
    ProfileLut* lut = nullptr;
    std::vector<uint16_t> radiusScale;
    std::vector<uint16_t> profileRow;
    std::vector<uint8_t> colorTable;
    // The paint colour's bytes the table was made from.
    std::vector<uint8_t> colorTableSource;
    bool fastPath = false;
    bool pixelsStale = false;
    bool colorStale = true, rowStale = true, scaleStale = true, lutStale = true;
    int32_t tableOffset = 0;
    int32_t pixelStride = 0, rowStride = 0, channelStride = 0;
    int32_t memorySize = 0;
    int32_t paintChannels = 0;
    SubPixel subPixel;
    int32_t level = -1;
    int32_t lutSize = -1;
    // The images the generator reads, as bytes.
    DabSourcePixels texturePixels, paintPixels;
};

}  // namespace paintcore
