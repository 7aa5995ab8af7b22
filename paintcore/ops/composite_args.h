#pragma once

// The arguments of one composite, carried together from the dispatch to the
// kernels and row loops (internal to this library). DstT and SrcT are the
// pixel types (uint32_t words or uint8_t bytes); the dispatch fills the
// record with void and views it typed once the channel counts are known.

#include <cstdint>

namespace paintcore {

// A rectangle of a destination page, with the source and coverage pixels
// aligned with it. A srcStride below 1 makes the pixel at src stand for every
// source pixel in the kernels; the dispatch's own row loops treat only 0 so.
template <class DstT, class SrcT>
struct CompositeRect {
    int dstX = 0, dstY = 0, width = 0, height = 0;
    DstT* dst = nullptr;
    int dstStride = 0;
    uint32_t writeMask = 0xffffffffu;
    const SrcT* src = nullptr;
    int srcStride = 0, srcX = 0, srcY = 0;
    const uint8_t* coverage = nullptr;
    int coverageStride = 0, coverageX = 0, coverageY = 0;
    // The pickup image's page, addressed like dst; only the stamp styles and
    // the opacity cap read it.
    DstT* pickup = nullptr;

    bool constantSource() const { return srcStride < 1; }
    DstT* dstRow(int r) const { return dst + long(dstY + r) * dstStride + dstX; }
    DstT* pickupRow(int r) const { return pickup + long(dstY + r) * dstStride + dstX; }
    // Row r of a source read in step (not of a constant source).
    const SrcT* srcRow(int r) const { return src + long(srcY + r) * srcStride + srcX; }
    const uint8_t* coverageRow(int r) const
    {
        return coverage ? coverage + long(coverageY + r) * coverageStride + coverageX : nullptr;
    }

    template <class D, class S>
    CompositeRect<D, S> as() const
    {
        return {
            dstX,      dstY, width, height,   static_cast<D*>(dst), dstStride, writeMask, static_cast<const S*>(src),
            srcStride, srcX, srcY,  coverage, coverageStride,       coverageX, coverageY, static_cast<D*>(pickup)};
    }
};

// Destination columns x.. xLast of rows y.. yLast, visited through a column
// map and a row map into one source page of srcStride columns and srcRows
// rows. x and y are the caller's: on return y is the first row not processed
// and x the column where the last processed row stopped.
template <class DstT, class SrcT>
struct CompositeSpans {
    int& x;
    int& y;
    int xLast, yLast;
    DstT* dst;
    int dstStride;
    uint32_t writeMask;
    const SrcT* src;
    int srcStride, srcRows;
    const int* columnMap;
    const int* rowMap;
    const uint8_t* coverage;
    int coverageStride, coverageColumnOffset, coverageRowOffset;

    DstT* dstRow(int row) const { return dst + long(row) * dstStride; }
    const SrcT* srcRow(int sourceRow) const { return src + long(sourceRow) * srcStride; }
    const uint8_t* coverageRow(int sourceRow) const
    {
        return coverage ? coverage + long(sourceRow + coverageRowOffset) * coverageStride + coverageColumnOffset
                        : nullptr;
    }

    template <class D, class S>
    CompositeSpans<D, S> as() const
    {
        return {x,
                y,
                xLast,
                yLast,
                static_cast<D*>(dst),
                dstStride,
                writeMask,
                static_cast<const S*>(src),
                srcStride,
                srcRows,
                columnMap,
                rowMap,
                coverage,
                coverageStride,
                coverageColumnOffset,
                coverageRowOffset};
    }
};

}  // namespace paintcore
