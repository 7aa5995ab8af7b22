#pragma once

// The state of one box copy between two buffer sides. Callers use
// ilCopyBuffer; the copier is visible so that its memory-copy shortcut can be
// checked against the element-by-element conversion.

#include "paintcore/memory/image/il_buffer_desc.h"

#include <cstddef>

class ilBufferCopier {
public:
    ilBufferCopier(const ilBufferDesc& destination, const ilBufferDesc& source);

    // Copies one box; with allowRawCopy false the memory-copy shortcut is
    // never taken (the result must be the same).
    void copyBox(const ilTile& box, bool allowRawCopy = true);

    static bool sameChannelMap(const ilBufferDesc& a, const ilBufferDesc& b);
    static bool sameElementWidth(int typeA, int typeB);

private:
    bool setup(const ilTile& box);
    bool nextChannel();
    bool nextRun();
    bool tryRawCopy();
    bool rowsContiguous() const;
    bool planesMatch() const;
    void copyWhole();
    void copyRuns();
    void copyPlanes();
    void copyPerType();
    void copyBytes(ptrdiff_t dstElement, ptrdiff_t srcElement, ptrdiff_t elements);

    const ilBufferDesc& dst;
    const ilBufferDesc& src;
    ilTile box;
    ptrdiff_t dstBase = 0, srcBase = 0;
    int slot = -1;
    int sliceCounter = 0, rowCounter = 0;
    ptrdiff_t dstSliceStart = 0, srcSliceStart = 0;
    ptrdiff_t dstRunStart = 0, srcRunStart = 0;
    ptrdiff_t dstStep = 0, srcStep = 0;
    ptrdiff_t runLength = 0;
    bool wholePixels = false;
};
