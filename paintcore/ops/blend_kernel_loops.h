#pragma once

// The visiting loops shared by the compositing kernels (internal to this
// library). A kernel picks a per-pixel operation once per call; the loops
// below are instantiated for each operation, source kind and store, so the
// factor codes, the source kind and the write mask are decided outside the
// pixel loop.
//
// An operation is called as op(S, D, m, R) and returns false to leave the
// pixel unchanged; otherwise the loop stores store(D, R).

#include "paintcore/ops/composite_args.h"

#include <cassert>
#include <cstdint>
#include <type_traits>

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

// The conversion for a destination and a source pixel type (words or bytes).
template <class DstT, class SrcT>
using Conversion =
    std::conditional_t<sizeof(DstT) == 4, std::conditional_t<sizeof(SrcT) == 4, Word32FromWord, Word32FromByte>,
                       std::conditional_t<sizeof(SrcT) == 4, Byte8FromWord, Byte8FromByte>>;

struct StoreWhole {
    uint32_t operator()(uint32_t, uint32_t r) const { return r; }
};
struct StoreMasked {
    uint32_t mask;
    uint32_t operator()(uint32_t d, uint32_t r) const { return (d & ~mask) | (r & mask); }
};

template <class Conv, class Op, class Store, class DstT, class SrcT>
inline void rowLoop(const Op& op, const Store& store, DstT* d, const SrcT* s, const uint8_t* cov, int width)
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
inline void constRowLoop(const Op& op, const Store& store, DstT* d, uint32_t S, uint32_t m, const uint8_t* cov,
                         int width)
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

// Rectangle form; a constant source (srcStride < 1) is the one pixel at src.
template <class Conv, class Op, class Store, class DstT, class SrcT>
void rectLoop(const Op& op, const Store& store, const CompositeRect<DstT, SrcT>& a)
{
    if (a.width <= 0 || a.height <= 0)
        return;
    assert(a.dst && a.src);
    if (a.constantSource()) {
        uint32_t S = Conv::source(*a.src);
        uint32_t m = Conv::alpha(S);
        for (int j = 0; j < a.height; ++j)
            constRowLoop(op, store, a.dstRow(j), S, m, a.coverageRow(j), a.width);
        return;
    }
    for (int j = 0; j < a.height; ++j)
        rowLoop<Conv>(op, store, a.dstRow(j), a.srcRow(j), a.coverageRow(j), a.width);
}

// Mapped form: rows while y <= yLast and the mapped row is inside the source
// page; within a row, columns from the entry x while col <= xLast and the
// mapped column is inside. x returns where the last processed row stopped.
template <class Conv, class Op, class Store, class DstT, class SrcT>
void spansLoop(const Op& op, const Store& store, const CompositeSpans<DstT, SrcT>& a)
{
    assert(a.y > a.yLast || a.rowMap);
    const int startX = a.x;
    int stopX = a.x;
    int y = a.y;
    while (y <= a.yLast && a.rowMap[y] < a.srcRows) {
        assert(a.dst && a.src && a.columnMap);
        const int sourceRow = a.rowMap[y];
        DstT* d = a.dstRow(y);
        const SrcT* s = a.srcRow(sourceRow);
        const uint8_t* c = a.coverageRow(sourceRow);
        int col = startX;
        for (; col <= a.xLast; ++col) {
            const int sourceColumn = a.columnMap[col];
            if (sourceColumn >= a.srcStride)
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
    a.x = stopX;
    a.y = y;
}

}  // namespace kernel_loops
}  // namespace paintcore
