#pragma once

// The in-memory picture of the paint core: an 8-bit memory image of one or
// four channels (one 32-bit ABGR word per pixel) with a draw placement (axis
// scales, offset, rotation about a pivot, colour transform, filters) that its
// scaled, rotated and warped reads apply when it is drawn into a buffer.

#include "paintcore/memory/image/il_axis_scale.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/il_quad.h"

// Filter codes; any other value acts as nearest.
enum ilFilter : int { ilFilterNearest = 0, ilFilterBilinear = 1, ilFilterCubic = 2 };

class ilMBMemoryImg : public ilMemoryImg {
public:
    ilMBMemoryImg();
    ilMBMemoryImg(const ilSize& size, int type, int order);
    ilMBMemoryImg(void* buffer, const ilSize& size, int type, int order);
    explicit ilMBMemoryImg(ilImage* source);
    ~ilMBMemoryImg() override;

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }

protected:
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) override;
    int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                       const ilTileConfig* config) override;
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int intoThis) override;
    int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config, const ilTile* keepBox) override;

public:
    int lockPages(ilPageRequest* requests, int flags, int count) override;

    // Draws the source rectangle through the placement into a buffer of dw x dh
    // pixels, the first written pixel at (dx, dy). 0, or 18 for no buffer.
    virtual int resampleRect(float x, float y, float w, float h, void* buffer, int dx, int dy, int dw, int dh);
    // As resampleRect, the first destination pixel following from the draw
    // offset.
    virtual int resampleTransformed(float x, float y, float w, float h, void* buffer, int dw, int dh);
    // Fills a w x h buffer with the image mapped onto the quad. Always 0.
    virtual int warpToQuad(const Quad& quad, void* buffer, int w, int h, int perspective, double xBias, double yBias);
    // The rotated walk with a bilinear sampling on the background colour.
    virtual int readScaled(float x, float y, float w, float h, void* buffer, int dx, int dy, int dw, int dh, int flag);

    void setDrawScale(float sx, float sy);
    void setDrawOffset(float x, float y);
    void getDrawScale(float& sx, float& sy) const;
    void setDrawTransform(float sx, float sy, float degrees, float pivotX, float pivotY);
    void setColorTransform(float m0, float m1, float m2, float m3, float a0, float a1, float a2, float a3);
    void getTransformedBounds(float x, float y, float w, float h, int& outWidth, int& outHeight, int& outX, int& outY);
    bool containsPixel(int x, int y) const { return x >= 0 && x < xsize && y >= 0 && y < ysize; }
    int readTile2D(int x, int y, int nx, int ny, void* buffer, int bx, int by, int bnx, int bny,
                   const ilTileConfig* config = nullptr)
    {
        return readTile(x, y, 0, nx, ny, 1, buffer, bx, by, 0, bnx, bny, 1, config);
    }

    float getAngle() const { return angle; }
    float getPivotX() const { return pivotX; }
    float getPivotY() const { return pivotY; }
    float getDrawOffsetX() const { return drawOffsetX; }
    float getDrawOffsetY() const { return drawOffsetY; }
    uint32_t getColorMultiplier() const { return colorMultiplier; }
    uint32_t getColorAddend() const { return colorAddend; }
    const ilAxisScale& getXScale() const { return xScale; }
    const ilAxisScale& getYScale() const { return yScale; }

    static int getInstanceCount();

    // Set directly by callers before a draw.
    int minifyFilter = ilFilterBilinear;
    int magnifyFilter = ilFilterBilinear;

private:
    friend struct ilScaledReader;
    void initPicture(bool sized);
    // A read stores its result as the image's status; the next operation
    // starts from a clean status again, so that a refused read (no buffer)
    // does not block the image's tile operations.
    int refreshForRead();
    void recordReadStatus(int result);
    bool readStatusStored = false;
    bool isOwnLayout(const ilTileConfig* config) const;
    // Takes the image's filters into both axes' copies.
    void syncAxisFilters();
    // Runs the draw for a first destination pixel already known.
    int drawPlaced(float x, float y, float w, float h, void* buffer, int dx, int dy, int dw, int dh);
    // The rotated kernel of `filter` over the placed rectangle's bounds.
    void drawRotated(int filter, float x, float y, float w, float h, void* buffer, int dx, int dy, int dw, int dh);
    // The quad of the placed rectangle.
    Quad placedQuad(float x, float y, float w, float h) const;

    ilAxisScale xScale, yScale;
    float drawOffsetX = 0, drawOffsetY = 0;
    float pivotX = 0, pivotY = 0;
    float angle = 0;
    uint32_t colorMultiplier = 0xFFFFFFFFu;
    uint32_t colorAddend = 0;
};

// A new picture holding the source's bounds box at its origin; null when the
// image could not be made or the source's pixels could not all be copied.
ilMBMemoryImg* duplicate(ilImage* source);

// Applies the colour transform to a box of a 4-channel buffer in place.
void applyColorTransformBox(int x, int y, int width, int height, void* buffer, int dw, uint32_t multiplier,
                            uint32_t addend);

// Draws a caller's 4-channel buffer through a temporary placement: scaled,
// or (with `transform`) scaled and rotated into a buffer the size of the
// placed bounds.
struct ilPlacedDraw {
    const void* source = nullptr;
    int width = 0, height = 0;
    void* destination = nullptr;
    int dw = 0, dh = 0;
    float x = 0, y = 0, w = 0, h = 0;
    float sx = 1, sy = 1;
    float angle = 0, pivotX = 0, pivotY = 0;
    bool transform = false;
    int minifyFilter = ilFilterBilinear, magnifyFilter = ilFilterBilinear;
    float multiplier[4] = {1, 1, 1, 1};
    float addend[4] = {0, 0, 0, 0};
};
void drawBufferPlaced(const ilPlacedDraw& draw);
