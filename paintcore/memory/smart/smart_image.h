#pragma once

// The paint core's paged image for layers, masks, selections and stroke
// buffers: 8-bit channels (one or four) in 128 x 128 pages that are shared
// copy-on-write, collapsed to solid values and swapped out by the cache, on a
// plane of -102400 .. 102400 that grows with the content. A smart image made
// over a seed shows the seed's pixels until it writes its own.

#include "paintcore/memory/image/il_pixel_store_image.h"
#include "paintcore/memory/smart/smart_image_transform.h"
#include "paintcore/memory/smart/smart_page_directory.h"

#include <memory>
#include <vector>

class ilMBMemoryImg;
namespace paintcore {
class ResampleFilter;
struct ShaderTriangle;
class WorkerCrew;
}  // namespace paintcore
namespace ky {
template <typename T>
class RefPtr;
}  // namespace ky

class ilSmartImage : public ilPixelStoreImage {
public:
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;
    static constexpr int kImageKind = 100;
    static constexpr int kWriteLock = 0x200;

    // Over a source image (its pixels, size and fill value); both reserved
    // arguments must be 0.
    explicit ilSmartImage(ilImage* source, int reservedA = 0, int reservedB = 0);
    // Empty, every pixel reading the fill pixel until written.
    explicit ilSmartImage(const ilPixel& fillPixel);
    ~ilSmartImage() override;

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "ilSmartImage"; }
    void resetAttributes() override;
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
    void unlockPages(ilPageRequest* requests, int count) override;
    // What lockPageToWrite tells of a page's pixels outside the holder's box.
    struct PageSurround {
        // Its rows are alike outside the box (it covers the page, or the
        // page held one value), so rows written alike may be copied whole.
        bool alike = false;
        // The page held `value` and was not filled with it: the holder gives
        // every pixel outside the box that value (one byte, or a word of
        // four, as the pixels are laid out) before the unlock.
        bool unfilled = false;
        uint32_t value = 0;
    };
    // A write lock of the page at (request.x, request.y) for a holder that
    // writes every pixel of `written` on it before the unlock (the same
    // unlockPages ends it). A page that `written` covers is neither cleared
    // nor read back first; without `around`, the page's pixels outside
    // `written` keep their values. 0, or the status of a lock that failed.
    int lockPageToWrite(ilPageRequest& request, const ilTile& written, PageSurround* around = nullptr);
    // Every pixel of the page holding (x, y) takes `value` (one byte, or a
    // word of four, as the pixels are laid out), as a fill of that page
    // would give them; the page is left holding the one value. 0, or the
    // status of the fill that failed.
    int fillPage(int x, int y, uint32_t value);

    ilImage* setSeedImage(ilImage* image) override;
    int commitToSeed() override;
    ilImage* getSeedImage() const override;
    ilTile getBounds() const override;

    // Valid box: all content that differs from the fill value, or more.
    void setValidBox(const ilTile& box, bool growOnly);
    void extendValidBox(const ilTile& box);
    void growValidBox(int margin);
    void syncValidBox();
    void holdPinnedBox(const ilTile& box);
    void markNeedsCompaction();
    bool checkValid() const;
    // Holds the valid box at `box` while `on` is set.
    void setPinnedBox(bool on, const ilTile& box);
    // True and the held box while the valid box is held.
    bool fixedBounds(ilTile& box) const;
    // Every pixel of the box back to the fill value, whole pages solid.
    void clearToFill(const ilTile& box);

    static ilSmartImage* isSmartImage(ilImage* image);
    static void SetSmartImageTracing(bool on);
    static bool IsSmartImageTracing();

    // Page-level work and content analysis.
    void realizeBox(const ilTile* box);
    void captureSeedPages();
    // With `crew`, the pages that must be read whole are read on its
    // threads too; the outcome is the same.
    void compactPages(paintcore::WorkerCrew* crew = nullptr);
    bool shrinkWrap(bool force, paintcore::WorkerCrew* crew = nullptr);
    bool rowIsFill(int y);
    bool columnIsFill(int x);
    bool isAllSolid(const ilTile& box, bool skipScan);
    bool isUniform(const ilTile& box, ilPixel& pixel, bool scan);
    int alphaClassOf(const ilTile& box, bool compute);
    void repairAlpha();
    void prefetch(const ilTile* box);

    SmartPageDirectory& pageDirectory() { return directory; }
    const ilTile& validTile() const { return validBox; }
    const ilTile& damageTile() const { return damageBox; }
    int32_t getSerial() const { return serial; }
    int dependentCount() const;

    // The transform (scale and rotation about a pivot) and its filters.
    void setTransformScale(float sx, float sy);
    void getTransformScale(float& sx, float& sy);
    void setMinifyFilter(int kind);
    int getMinifyFilter();
    void setMagnifyFilter(int kind);
    int getMagnifyFilter();
    // The angle is brought into [0, 360] first.
    void setTransform(float sx, float sy, float angle, float pivotX, float pivotY);
    void setTransformTranslation(float x, float y);
    void getTransformTranslation(float& x, float& y);
    ilPointF transformPoint(const ilPointF& p);
    ilPointF inverseTransformPoint(const ilPointF& q);
    // The bounding box of the transformed rectangle, in floats and truncated.
    void getTransformedBoxF(int x, int y, int w, int h, float& outW, float& outH, float& outX, float& outY);
    void getTransformedBox(int x, int y, int w, int h, int& outW, int& outH, int& outX, int& outY);
    // The record, made on first use.
    SmartImageTransform& transformRecord();

    // Rendering through the transform. These live with the polygon shader
    // (library paintcore_memory_smart_transform), which sits above this one.
    // Status results: 17 when the target is missing, otherwise 0.
    //
    // The filter for the current factors, edge mode transparent.
    ky::RefPtr<paintcore::ResampleFilter> makeResampleFilter();
    // The transformed rectangle into a four-channel buffer whose pixel (0, 0)
    // lies at the transformed box's corner; uncovered pixels are kept.
    int renderTransformedInto(float x, float y, float w, float h, uint32_t* buffer, int bufferWidth, int bufferHeight);
    // The same into another smart image, the box's corner at (0, 0).
    int renderTransformed(float x, float y, float w, float h, ilSmartImage* target, int targetWidth, int targetHeight);
    // Triangles with vertex positions counted as pixel indices.
    void renderTriangles(const std::vector<paintcore::ShaderTriangle>& triangles, ilSmartImage* target);
    // The transformed image seen through `clipBox` of the destination; the
    // target's pixel (0, 0) lies at `origin` of the destination.
    int resampleInto(ilSmartImage* target, const ilTile& clipBox, const ilPoint& sourceOffset,
                     const ilPoint& destinationOffset, ilPoint& origin);
    // A thumbnail of the whole image, scaled uniformly to fit; leaves this
    // image's scale factors and filter kinds changed. The render's status:
    // on a failure the thumbnail's pixels are as they were.
    int renderToFit(ilMBMemoryImg* image);

private:
    void initSmart(ilImage* source, const ilPixel& fill);
    // One page locked in the way the realize mode names; with `lend`, a read
    // lock of a page of one value lends the value instead (ilLendSolidPages).
    void lockOnePage(ilPageRequest& request, int mode, bool lend = false);
    void removeDependent(ilSmartImage* image);
    void addDependent(ilSmartImage* image);
    bool lineIsFill(bool isRow, int at);
    // The checks and refresh every tile operation starts with.
    void beginTileOperation();
    void adoptValidBox();
    void resetValidBox();
    uint32_t fillWord();
    bool pixelIsFill(uint32_t value);
    // The configuration that describes this image's own layout to another.
    ilTileConfig ownConfig(const ilTileConfig* caller);
    int copyOut(ilTile box, ilImage* other, int dx, int dy, const ilTileConfig* config);
    int copyIn(const ilTile& box, ilImage* other, int dx, int dy, const ilTileConfig* config);

    uint32_t signature = kMagic;
    int32_t serial = 0;
    SmartPageDirectory directory;
    ilTile validBox;
    ilTile publishedBox;
    bool needsCompaction = false;
    ilTile pinnedBox;
    bool pinned = false;
    std::vector<ilSmartImage*> dependents;
    ilTile damageBox;
    std::unique_ptr<SmartImageTransform> transform;
};
