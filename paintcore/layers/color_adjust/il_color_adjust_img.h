#pragma once

// A four-channel picture (32-bit premultiplied words, red in the low byte)
// that a colour adjustment is applied to in place. It counts the changes
// made to its pixels, so that an analysis of them is reused only while they
// stay as they were.

#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>

namespace paintcore {

class ColorAnalysisCache;

class ilColorAdjustImg : public ilMBMemoryImg {
public:
    // width x height x 1, four unsigned byte channels.
    explicit ilColorAdjustImg(const ilSize& size);

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "Color Adjust Image"; }

    // Adjusts the pixels in place. `holder` keeps an analysis of the pixels
    // between calls (null: a temporary one); the caller releases what it
    // holds with ReleaseColorAnalysis. Nothing happens without a record or
    // with another channel count than four.
    void Apply(const ColorAdjustParm* parm, ColorAnalysisCache** holder);

    // A value that no other image of this process has, and the number of
    // changes made to the pixels so far. Writers of the buffer itself call
    // MarkChanged; tile writes count themselves.
    uint64_t GetIdentity() const { return identity; }
    uint64_t GetChangeCount() const { return changeCount; }
    void MarkChanged() { ++changeCount; }

protected:
    int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                       const ilTileConfig* config) override;
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;
    int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config, const ilTile* keepBox) override;

private:
    uint64_t identity;
    uint64_t changeCount = 0;
};

}  // namespace paintcore
