#pragma once

// One side of a pixel copy: a strided buffer holding a box of 3-D pixel space
// in a data type, dimension order and channel selection, or a single pixel
// value that reads the same at every position.

#include "paintcore/memory/image/il_tile.h"

#include <cstdint>

class ilPixel;

struct ilBufferDesc {
    void* data = nullptr;
    int32_t x = 0, y = 0, z = 0;
    int32_t nx = 0, ny = 0, nz = 0;
    int32_t xStride = 0, yStride = 0, zStride = 0;
    int32_t firstChannel = 0;
    int32_t channelStride = 0;
    int32_t channelCount = 0;
    ilTile clipBox;
    int32_t dataType = 0;
    int32_t order = 0;
    const int32_t* channelList = nullptr;
    bool clipping = false;
    bool mirrorX = false;
    bool mirrorY = false;
    bool transposed = false;
    ilTile skipBox;
    bool singleValue = false;

    // Over a buffer. A one-channel buffer always counts as separate planes.
    ilBufferDesc(void* data, int type, int order, int channelCount, const int32_t* channelList, int nx, int ny, int nz,
                 int x, int y, int z, int firstChannel);
    // Over one pixel value (not copied: it must outlive the copy).
    ilBufferDesc(const ilPixel& pixel, const ilTile* skipBox, const int32_t* channelList, int firstChannel);

    void reset();
    void setSingleValue(const ilPixel& pixel, const int32_t* channelList, int firstChannel);
    void setBox(int x, int y, int z, int nx, int ny, int nz);
    void setClipBox(int x, int y, int z, int nx, int ny, int nz);
    void setClipBox(const ilTile& box) { setClipBox(box.x, box.y, box.z, box.nx, box.ny, box.nz); }
    // Bit 0 mirrors x, bit 1 mirrors y.
    void setMirror(int bits);
    void setTransposed(bool flag);
    void setSkipBox(const ilTile* box);
    void computeStrides();

    // Channel number of slot s.
    int channelOfSlot(int s) const { return channelList ? channelList[s] : firstChannel + s; }
    ilTile box() const { return ilTile(x, y, z, nx, ny, nz); }

    // 0: copy the whole region, 1: the region less the skip box, 2: nothing.
    int classifySkip(const ilTile& region) const;
};
