#pragma once

// The fill tool's flood fill. It grows a one-channel fill mask from a seed
// over a source image: 255 for pixels within the tolerance of the seed
// colour, 1..254 for the soft fringe where the image moves away from the seed
// colour across an edge, 0 where the fill did not reach. Recolouring then
// replaces the seed colour's share of every fringe pixel by the fill colour's
// share, so the filled area meets soft strokes without a halo.
//
// Mask coordinates are the layer's, or the canvas's when the source is the
// composite of the stack (sampleAllLayers).

#include "foundation/maths/color_rgba.h"
#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace paintcore {

class BandWorkers;
class LockedPageGrid;

class SketchFloodFillOperation {
public:
    // `canvas` and `bounds` are (x, y, width, height) boxes: the canvas and
    // the content the fill may grow around.
    SketchFloodFillOperation(const ilTile& canvas, const ilTile& bounds, int32_t layerOffsetX, int32_t layerOffsetY,
                             bool oneChannel, bool sampleAllLayers, bool forceBasicFill);
    virtual ~SketchFloodFillOperation();
    SketchFloodFillOperation(const SketchFloodFillOperation&) = delete;
    SketchFloodFillOperation& operator=(const SketchFloodFillOperation&) = delete;

    // Grows the mask from (x, y) with a tolerance of 0..1. A seed outside the
    // canvas changes nothing. False when a page of the source or the mask
    // could not be locked; the fill stops there.
    bool Run(int32_t x, int32_t y, float tolerance, ilImage* source);
    // Recolours the destination through the mask and keeps the colour.
    // False when a page of the mask or the destination could not be had:
    // the destination may then be part recoloured.
    bool ApplyColor(const kyColorRGBA& color, ilImage* destination);
    // (left, top, 0, right - left, bottom - top, 1) of the last run.
    ilTile GetFilledBox() const;
    // The mask over the filled box into a one-channel image, same place,
    // value for value. False when the copy could not be written whole.
    bool CopyMaskTo(ilImage* image);

    ilImage* GetMask() const { return mask.get(); }
    int32_t GetSeedX() const { return seedX; }
    int32_t GetSeedY() const { return seedY; }
    uint32_t GetSeedValue() const { return seedValue; }
    int32_t GetTolerance() const { return tolerance; }
    const kyColorRGBA& GetColor() const { return color; }
    ilTile GetFillArea() const
    {
        return ilTile(areaLeft, areaTop, 0, areaRight - areaLeft + 1, areaBottom - areaTop + 1, 1);
    }

    // Distance of a source pixel from the seed colour: 0 within the
    // tolerance for four channels, else the distance itself.
    int Distance(int32_t x, int32_t y);

    // The fast paths walk runs of the seed colour and of visited mask pixels
    // page span by page span instead of pixel by pixel, read the source's
    // pages of one value without giving them memory, and recolour pages the
    // mask fills whole as one value; they give the general path's mask and
    // colours bit for bit. Tests turn them off to compare the two.
    void UseFastPaths(bool on) { fastPaths = on; }

private:
    int DistanceOf(const uint8_t* pixel) const;
    bool Visited(int32_t x, int32_t y) { return *maskCache->Peek(x, y) != 0; }
    // Distance where no step along the line follows.
    int DistanceOnce(int32_t x, int32_t y) { return DistanceOf(sourceCache->Peek(x, y)); }
    // The mask value of a pixel at `distance`.
    uint8_t MarkOf(int distance) const;
    void MarkWith(int32_t x, int32_t y, int distance);
    // From (x, y), whose distance is c, along line y: the last pixel marked.
    // The pixels from x + 1 to before `seedTo` are known to be of the seed
    // colour.
    int32_t GrowRight(int32_t x, int32_t y, int c, int32_t seedTo);
    int32_t GrowLeft(int32_t x, int32_t y, int c);
    // `marked`: a stretch [first, second] of line ny known to be marked.
    void ScanNeighbourLine(int32_t left, int32_t right, int32_t ny, int32_t py,
                           std::pair<int32_t, int32_t> marked = {1, 0});
    // From x on line ny of the run [left, right] on line py: seeds the
    // stretches that grow from the run.
    int32_t ScanRun(int32_t x, int32_t left, int32_t right, int32_t ny, int32_t py);
    // Fast-path helpers: from (x, y) rightwards (leftwards), the pixels that
    // are the seed's own colour and not yet visited, marked full; returns
    // the first pixel that is not such a pixel, or one past `limit`.
    // Pixels before `seedTo` are known to be of the seed colour: only their
    // mask is read.
    int32_t MarkSeedRunRight(int32_t x, int32_t y, int32_t limit, int32_t seedTo);
    int32_t MarkSeedRunLeft(int32_t x, int32_t y, int32_t limit);
    // From x rightwards, the first pixel of line ny up to `right` that is
    // not of the seed colour or is visited; one past `right` when there is
    // none. Line py gives the direction of the scan, for a prefetch.
    int32_t SkipSeedColour(int32_t x, int32_t right, int32_t ny, int32_t py);
    // From x rightwards, the first unvisited pixel of line y up to `right`;
    // one past `right` when there is none.
    int32_t SkipVisited(int32_t x, int32_t right, int32_t y);
    // False when the mask's pages could not all be locked at once. `locked`
    // holds the pages of SpikeBox(), or is null.
    bool IsMaskCleanByRows(BandWorkers& workers, const LockedPageGrid* locked, bool& clean);
    // The filled box with its last column and row.
    ilTile SpikeBox() const;
    // Each false, and the operation failed, when the mask could not be
    // written whole.
    bool ClearFillArea();
    bool CloseBorder();
    void FinishMask();
    bool IsMaskClean(BandWorkers& workers, const LockedPageGrid* locked);
    // Clears the mask where its source is beyond the tolerance, except in
    // `left` (left to the edge smoothing).
    void ClearFringe(const ilTile& left = ilTile());
    void ClearFringeBySpans(const ilTile& left);
    bool Failed() const;
    // A fill of the mask that could not be written whole.
    bool writeFailed = false;

    int32_t tolerance = 0;
    int32_t seedX = 0, seedY = 0;
    uint32_t seedValue = 0;
    // The colour part of the distance for every sum of channel differences.
    uint8_t colourDistance[766] = {};
    bool fastPaths = true;
    kyColorRGBA color{0.0f, 0.0f, 0.0f, 0.0f};
    PixelPageCache* sourceCache = nullptr;
    bool oneChannel;
    bool sampleAllLayers;
    bool forceBasicFill;
    ilImageRef mask;
    std::unique_ptr<PixelPageCache> maskCache;
    int32_t layerOffsetX, layerOffsetY;
    int32_t marginLeft, marginTop, marginRight, marginBottom;
    int32_t canvasLeft, canvasTop, canvasRight, canvasBottom;
    int32_t areaLeft, areaTop, areaRight, areaBottom;
    int32_t filledLeft = 0, filledTop = 0, filledRight = 0, filledBottom = 0;
    // The box the growth reached, before the border closes: inside it every
    // pixel of the mask is 0 or was marked from its own source pixel.
    ilTile grownBox;
    // A seed, with the run of the line it was found from: that run was
    // marked whole, so a scan back over it can pass over it at once.
    struct Seed {
        int32_t x, y;
        int32_t fromLeft, fromRight, fromY;
        // How many of line y's pixels from x + 1 on are known to be of the
        // seed colour.
        int32_t seedRun;
    };
    std::vector<Seed> seedStack;
};

// Either both pixels are inside, or the first is farther from the seed
// colour than the second, so the fill keeps climbing an edge's fringe.
inline bool IsFillStep(int a, int b) { return (a == 0 && b == 0) || a > b; }

}  // namespace paintcore
