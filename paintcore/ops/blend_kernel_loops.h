#pragma once

// The visiting loops shared by the compositing kernels (internal to this
// library). A kernel picks a per-pixel operation once per call; the loops
// below are instantiated for each operation, source kind and store, so the
// factor codes, the source kind and the write mask are decided outside the
// pixel loop.
//
// An operation is called as op(S, D, m, R) and returns false to leave the
// pixel unchanged; otherwise the loop stores store(D, R).

#include <cstdint>

namespace paintcore {
namespace kernel_loops {

// Source conversions for 32-bit destinations: an 8-bit source s acts as the
// word s << 24; m defaults to the source alpha.
struct Word32FromWord {
    static uint32_t source(uint32_t raw) { return raw; }
    static uint32_t alpha(uint32_t s) { return s >> 24; }
};
struct Word32FromByte {
    static uint32_t source(uint8_t raw) { return uint32_t(raw) << 24; }
    static uint32_t alpha(uint32_t s) { return s >> 24; }
};
// Source conversions for 8-bit destinations: a word contributes its alpha.
struct Byte8FromWord {
    static uint32_t source(uint32_t raw) { return raw >> 24; }
    static uint32_t alpha(uint32_t s) { return s; }
};
struct Byte8FromByte {
    static uint32_t source(uint8_t raw) { return raw; }
    static uint32_t alpha(uint32_t s) { return s; }
};

struct StoreWhole {
    uint32_t operator()(uint32_t, uint32_t r) const { return r; }
};
struct StoreMasked {
    uint32_t mask;
    uint32_t operator()(uint32_t d, uint32_t r) const { return (d & ~mask) | (r & mask); }
};

template <class Conv, class Op, class Store, class DstT, class SrcT>
inline void rowLoop(const Op& op, const Store& store, DstT* d, const SrcT* s, const uint8_t* cov,
                    int width)
{
    if (cov) {
        for (int i = 0; i < width; ++i) {
            uint32_t R;
            uint32_t D = d[i];
            if (op(Conv::source(s[i]), D, uint32_t(cov[i]), R))
                d[i] = DstT(store(D, R));
        }
    } else {
        for (int i = 0; i < width; ++i) {
            uint32_t R;
            uint32_t D = d[i];
            uint32_t S = Conv::source(s[i]);
            if (op(S, D, Conv::alpha(S), R))
                d[i] = DstT(store(D, R));
        }
    }
}

template <class Op, class Store, class DstT>
inline void constRowLoop(const Op& op, const Store& store, DstT* d, uint32_t S, uint32_t m,
                         const uint8_t* cov, int width)
{
    if (cov) {
        for (int i = 0; i < width; ++i) {
            uint32_t R;
            uint32_t D = d[i];
            if (op(S, D, uint32_t(cov[i]), R))
                d[i] = DstT(store(D, R));
        }
    } else {
        for (int i = 0; i < width; ++i) {
            uint32_t R;
            uint32_t D = d[i];
            if (op(S, D, m, R))
                d[i] = DstT(store(D, R));
        }
    }
}

// Rectangle form; every pointer already addresses the first pixel of the
// rectangle, except a constant source (srcStride < 1), which is the one pixel.
template <class Conv, class Op, class Store, class DstT, class SrcT>
void rectLoop(const Op& op, const Store& store, int width, int height, DstT* dst, int dstStride,
              const SrcT* src, int srcStride, const uint8_t* cov, int covStride)
{
    if (width <= 0 || height <= 0)
        return;
    if (srcStride < 1) {
        uint32_t S = Conv::source(*src);
        uint32_t m = Conv::alpha(S);
        for (int j = 0; j < height; ++j)
            constRowLoop(op, store, dst + long(j) * dstStride, S, m,
                         cov ? cov + long(j) * covStride : nullptr, width);
        return;
    }
    for (int j = 0; j < height; ++j)
        rowLoop<Conv>(op, store, dst + long(j) * dstStride, src + long(j) * srcStride,
                      cov ? cov + long(j) * covStride : nullptr, width);
}

// Mapped form: rows while y <= yLast and the mapped row is inside the source
// page; within a row, columns from the entry x while col <= xLast and the
// mapped column is inside. x returns where the last processed row stopped.
template <class Conv, class Op, class Store, class DstT, class SrcT>
void spansLoop(const Op& op, const Store& store, int& x, int& y, int xLast, int yLast, DstT* dst,
               int dstStride, const SrcT* src, int srcStride, int srcRows, const int* columnMap,
               const int* rowMap, const uint8_t* cov, int covStride, int covColumnOffset,
               int covRowOffset)
{
    const int startX = x;
    int stopX = x;
    while (y <= yLast && rowMap[y] < srcRows) {
        const int sourceRow = rowMap[y];
        DstT* d = dst + long(y) * dstStride;
        const SrcT* s = src + long(sourceRow) * srcStride;
        const uint8_t* c =
            cov ? cov + long(sourceRow + covRowOffset) * covStride + covColumnOffset : nullptr;
        int col = startX;
        for (; col <= xLast; ++col) {
            const int sourceColumn = columnMap[col];
            if (sourceColumn >= srcStride)
                break;
            uint32_t S = Conv::source(s[sourceColumn]);
            uint32_t m = c ? uint32_t(c[sourceColumn]) : Conv::alpha(S);
            uint32_t D = d[col];
            uint32_t R;
            if (op(S, D, m, R))
                d[col] = DstT(store(D, R));
        }
        stopX = col;
        ++y;
    }
    x = stopX;
}

}  // namespace kernel_loops
}  // namespace paintcore
