#pragma once

// An il image whose pixels live in a sparse tiled image: 128 x 128 tiles that
// cost no pixel memory while they are uniform. The image transforms and the
// mesh warp use it for their temporary images. Pixels are 8-bit, one or four
// channels interleaved; the image is two-dimensional (z is ignored).

#include "paintcore/memory/image/il_buffer_desc.h"
#include "paintcore/memory/image/il_pixel_store_image.h"
#include "paintcore/memory/tiled/tiled_typed.h"

#include <vector>

class ilSmartImage;
namespace paintcore {
class WorkerCrew;
}

class ilKYTiledImage : public ilPixelStoreImage {
public:
    // 0 x 0, four channels, transparent black.
    ilKYTiledImage();
    // Every pixel reads `fill` until written.
    ilKYTiledImage(int width, int height, int depth, int channels, const ilPixel& fill);
    // Over a copy of `pixels`: rows of `width` pixels of `channels` bytes.
    ilKYTiledImage(int width, int height, int depth, int channels, const void* pixels);
    // Laid out over `box`; its size reaches to the box's far edges.
    ilKYTiledImage(const ilTile& box, const ilPixel& fill);
    // A copy of `box` of `source`, at the same place, with its fill value.
    ilKYTiledImage(ilImage* source, const ilTile& box);
    ~ilKYTiledImage() override;

    static const ilClassInfo classInfo;
    const char* getClassName() const override { return "ilKYTiledImage"; }
    const ilClassInfo* getClassInfo() const override { return &classInfo; }

    // The tile operations answer ilNoMemory when a tile cannot have its page,
    // and ilBadLayout for a buffer in another coordinate space or an image
    // whose channel count no tile can hold (only 1 and 4 can).
    int setFillValue(const ilPixel& pixel) override;

protected:
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) override;
    int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                       const ilTileConfig* config) override;
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;
    int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config, const ilTile* keepBox) override;

public:
    int lockPages(ilPageRequest* requests, int flags, int count) override;
    int commitToSeed() override { return 0; }

    // Page by page between a smart image and the tiles: solid pages become
    // solid tiles, and uniform tiles solid pages, without pixel memory.
    // From: the grid is laid over `box` first; the image grows to take in
    // what was copied. To: the smart image's valid box grows over `box`.
    // From reads the pages that `box` covers whole in place, until the
    // first write to either image.
    int copyFromSmartImage(ilSmartImage* source, const ilTile& box);
    // False makes copyFromSmartImage copy every page's pixels, as the
    // general copy does; returns the setting before. Lets tests compare.
    static bool setBorrowsSmartPages(bool on);
    // Whole pages are copied on the threads of `crew` when one is lent (not
    // while it runs another job), else on a crew the copies keep.
    int copyToSmartImage(ilSmartImage* destination, const ilTile& box, paintcore::WorkerCrew* crew = nullptr);
    // Until this image is dropped, the tiles that a drawing is about to fill
    // whole inside `box` may be the pages of `target` at the same place
    // (lendPages), so that copyToSmartImage(target, box) leaves them where
    // they were drawn instead of copying them. Answers ilNoSource without a
    // target, or the status this image cannot serve pixels with.
    int drawStraightInto(ilSmartImage* target, const ilTile& box);
    bool lendsPages() const;
    // False makes drawStraightInto lend no page, so that every drawn tile is
    // copied into the target as before; returns the setting before. Lets
    // tests compare.
    static bool setLendsSmartPages(bool on);
    // Gives each Empty node of the listed grid tiles that lies whole inside
    // the box the target's page there, resident, private and pinned, as its
    // filled tile; its pixels are not cleared. On the thread that owns the
    // smart images, while no tile is drawn. A page that cannot be had is
    // left to the copy, which reports it.
    void lendPages(const std::vector<kyTiledImage::Point>& tiles);

    kyTiledImage::Image* getTiledImage() const { return tiledImage.get(); }

private:
    void makeTiledImage(int channelCount);
    void initAttributes();
    // 0 when the image can serve pixels, else the status to answer.
    int readiness();
    int bytesPerPixel() const { return tiledImage->bytesPerPixel(); }
    // Whether a caller's buffer is laid out as the tiles are.
    bool isOwnLayout(const ilTileConfig* config) const;
    ilTileConfig ownConfig() const;
    // The caller's buffer as the copy engine sees it; and a packed block of
    // tile pixels covering `part` of plane z.
    ilBufferDesc callerBuffer(void* buffer, const ilTileConfig* config, const ilTile& box) const;
    ilBufferDesc blockBuffer(void* block, const kyTiledImage::Rect& part, int z) const;
    int writeRect(const kyTiledImage::Rect& rect, const void* pixels, int rowBytes);
    void readRect(const kyTiledImage::Rect& rect, void* pixels, int rowBytes) const;
    // The pages of `box` into the tiles already laid out; pages outside the
    // grid are skipped.
    // With `borrow`, pages covering a tile whole are read in place.
    int importSmartPages(ilSmartImage* source, const ilTile& box, bool borrow);
    // Whether the image's pages hold pixels of this image's size.
    bool samePixelSize(ilSmartImage* image);
    // Page by page, for images of one pixel size.
    int importPagesWhole(ilSmartImage* source, const kyTiledImage::Rect& inside, bool borrow);
    int copyInBlocks(const kyTiledImage::Rect& rect, ilImage* other, int ox, int oy, int oz);

    kyTiledImage::Ref<kyTiledImage::Image> tiledImage;
    ilImageRef pageTarget;
    ilTile pageTargetBox;
    ilPixel fillPixel;
    int width = 0;
    int height = 0;
    int depth = 1;
    int channels = 4;
};
