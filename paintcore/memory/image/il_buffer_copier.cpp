/*
 * Copies a box of pixels between two buffers that may differ in element type, channel order and
 * layout. copyBox first lets setup work out start positions and steps, then tries a raw memory
 * copy and otherwise converts element by element. Both ways share one cursor: nextRun steps
 * through rows, then slices, then channels, and nextChannel pairs each destination slot with the
 * source slot of the same channel. Destination channels that the source lacks keep their contents.
 */
#include "paintcore/memory/image/il_buffer_copier.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_element_convert.h"

#include <cassert>
#include <cstring>

namespace {

using RunConverter = void (*)(uint8_t* dst, ptrdiff_t dStart, ptrdiff_t dStep, const uint8_t* src, ptrdiff_t sStart,
                              ptrdiff_t sStep, ptrdiff_t count);

// Positions and steps count elements, not bytes. Both branches convert the same elements; the
// first merely has the steps fixed at 1.
template <int D, int S>
void convertRun(uint8_t* dst, ptrdiff_t dStart, ptrdiff_t dStep, const uint8_t* src, ptrdiff_t sStart, ptrdiff_t sStep,
                ptrdiff_t count)
{
    if (dStep == 1 && sStep == 1) {
        for (ptrdiff_t k = 0; k < count; ++k)
            il_element::convert<D, S>(dst, dStart + k, src, sStart + k);
    } else {
        for (ptrdiff_t k = 0; k < count; ++k)
            il_element::convert<D, S>(dst, dStart + k * dStep, src, sStart + k * sStep);
    }
}

template <int D>
RunConverter converterFrom(int sourceType)
{
    switch (sourceType) {
    case ilBit:
        return convertRun<D, ilBit>;
    case ilUInt8:
        return convertRun<D, ilUInt8>;
    case ilInt8:
        return convertRun<D, ilInt8>;
    case ilUInt16:
        return convertRun<D, ilUInt16>;
    case ilInt16:
        return convertRun<D, ilInt16>;
    case ilUInt32:
        return convertRun<D, ilUInt32>;
    case ilInt32:
        return convertRun<D, ilInt32>;
    case ilFloat32:
        return convertRun<D, ilFloat32>;
    case ilFloat64:
        return convertRun<D, ilFloat64>;
    default:
        return nullptr;
    }
}

// Two switches turn the run-time type pair into one convertRun instance. An unknown type on either
// side gives null, and copyPerType then writes nothing.
RunConverter converterFor(int destinationType, int sourceType)
{
    switch (destinationType) {
    case ilBit:
        return converterFrom<ilBit>(sourceType);
    case ilUInt8:
        return converterFrom<ilUInt8>(sourceType);
    case ilInt8:
        return converterFrom<ilInt8>(sourceType);
    case ilUInt16:
        return converterFrom<ilUInt16>(sourceType);
    case ilInt16:
        return converterFrom<ilInt16>(sourceType);
    case ilUInt32:
        return converterFrom<ilUInt32>(sourceType);
    case ilInt32:
        return converterFrom<ilInt32>(sourceType);
    case ilFloat32:
        return converterFrom<ilFloat32>(sourceType);
    case ilFloat64:
        return converterFrom<ilFloat64>(sourceType);
    default:
        return nullptr;
    }
}

bool knownOrder(int order) { return order == ilInterleaved || order == ilSequential || order == ilSeparate; }

}  // namespace

ilBufferCopier::ilBufferCopier(const ilBufferDesc& destination, const ilBufferDesc& source)
    : dst(destination), src(source)
{
    // Only the source may be a single value; the destination is memory.
    assert(!destination.singleValue);
}

bool ilBufferCopier::sameChannelMap(const ilBufferDesc& a, const ilBufferDesc& b)
{
    if (a.channelCount != b.channelCount)
        return false;
    // A slot that takes no part must not be moved along with whole pixels.
    for (int s = 0; s < a.channelCount; ++s)
        if (a.channelOfSlot(s) != b.channelOfSlot(s) || a.channelOfSlot(s) < 0)
            return false;
    return true;
}

// Integers of equal size count as equal whatever their sign, so a raw copy keeps the bits: 200 in
// ilUInt8 arrives as -56 in ilInt8. Floating types match only themselves.
bool ilBufferCopier::sameElementWidth(int a, int b)
{
    if (a == b)
        return true;
    auto width = [](int t) {
        switch (t) {
        case ilUInt8:
        case ilInt8:
            return 1;
        case ilUInt16:
        case ilInt16:
            return 2;
        case ilUInt32:
        case ilInt32:
            return 4;
        default:
            return 0;
        }
    };
    return width(a) != 0 && width(a) == width(b);
}

void ilBufferCopier::copyBox(const ilTile& region, bool allowRawCopy)
{
    if (region.empty())
        return;
    if (!setup(region))
        return;
    if (allowRawCopy && tryRawCopy())
        return;
    copyPerType();
}

// Returns false when there is nothing to copy, either for an unknown order or because no channel
// is shared. On true the cursor stands on the first run.
bool ilBufferCopier::setup(const ilTile& region)
{
    box = region;
    // Sides whose layout is not one of the three orders take no part.
    if (!knownOrder(dst.order) || (!src.singleValue && !knownOrder(src.order)))
        return false;
    // Element index of the box's first pixel. A mirrored axis starts at its far end: with nx 10,
    // xStride -1 and box.x equal to dst.x, (0 - 9) * -1 gives element 9.
    dstBase = static_cast<ptrdiff_t>(box.x - dst.x - (dst.mirrorX ? dst.nx - 1 : 0)) * dst.xStride +
              static_cast<ptrdiff_t>(box.y - dst.y - (dst.mirrorY ? dst.ny - 1 : 0)) * dst.yStride +
              static_cast<ptrdiff_t>(box.z - dst.z) * dst.zStride;
    if (src.singleValue)
        srcBase = 0;
    else
        srcBase = static_cast<ptrdiff_t>(box.x - src.x - (src.mirrorX ? src.nx - 1 : 0)) * src.xStride +
                  static_cast<ptrdiff_t>(box.y - src.y - (src.mirrorY ? src.ny - 1 : 0)) * src.yStride +
                  static_cast<ptrdiff_t>(box.z - src.z) * src.zStride;

    // When both sides interleave the same channels, a row is one run of nx * channelCount
    // elements: 100 pixels of 4 channels make a run of 400. Transposed or x-mirrored buffers are
    // excluded because their pixels do not follow one another that way.
    wholePixels = sameChannelMap(dst, src) && dst.order == ilInterleaved && src.order == ilInterleaved &&
                  !src.singleValue && !dst.transposed && !src.transposed && !dst.mirrorX && !src.mirrorX;
    if (wholePixels) {
        dstStep = srcStep = 1;
        runLength = static_cast<ptrdiff_t>(box.nx) * src.channelCount;
    } else {
        dstStep = dst.xStride;
        srcStep = src.xStride;
        runLength = box.nx;
    }
    slot = -1;
    sliceCounter = rowCounter = 0;
    return nextChannel();
}

bool ilBufferCopier::nextChannel()
{
    for (;;) {
        ++slot;
        // A whole-pixel run already carries every channel, so slot 0 is the only one visited.
        if (slot >= dst.channelCount || (wholePixels && slot > 0))
            return false;
        const int b = dst.channelOfSlot(slot);
        if (b < 0)
            continue;
        // Finds the source slot holding channel b, by searching the list or, without one, by its
        // distance from firstChannel: channel 3 with firstChannel 1 is slot 2.
        int j = -1;
        if (src.channelList) {
            for (int k = 0; k < src.channelCount; ++k)
                if (src.channelList[k] == b) {
                    j = k;
                    break;
                }
        } else if (b - src.firstChannel >= 0 && b - src.firstChannel < src.channelCount) {
            j = b - src.firstChannel;
        }
        if (j < 0)
            continue;
        dstSliceStart = dstRunStart = static_cast<ptrdiff_t>(slot) * dst.channelStride + dstBase;
        srcSliceStart = srcRunStart = static_cast<ptrdiff_t>(j) * src.channelStride + srcBase;
        return true;
    }
}

// For two rows and two slices the order is rows 0 and 1 of slice 0, rows 0 and 1 of slice 1, then
// the next channel. Returns false once the last channel is done.
bool ilBufferCopier::nextRun()
{
    if (++rowCounter < box.ny) {
        dstRunStart += dst.yStride;
        srcRunStart += src.yStride;
        return true;
    }
    rowCounter = 0;
    if (++sliceCounter < box.nz) {
        dstSliceStart += dst.zStride;
        srcSliceStart += src.zStride;
        // Rows restart from the slice start, which is kept apart because the run start has moved
        // down the rows.
        dstRunStart = dstSliceStart;
        srcRunStart = srcSliceStart;
        return true;
    }
    sliceCounter = 0;
    return nextChannel();
}

void ilBufferCopier::copyPerType()
{
    RunConverter convert = converterFor(dst.dataType, src.dataType);
    if (!convert)
        return;
    auto* d = static_cast<uint8_t*>(dst.data);
    const auto* s = static_cast<const uint8_t*>(src.data);
    do
        convert(d, dstRunStart, dstStep, s, srcRunStart, srcStep, runLength);
    while (nextRun());
}

// True when the box leaves no gap between rows: it spans the full width of both buffers and either
// their full height or a single slice. A partial height over several slices would leave gaps
// between the slices.
bool ilBufferCopier::rowsContiguous() const
{
    return !dst.mirrorY && !src.mirrorY && box.nx == dst.nx && box.nx == src.nx &&
           ((box.ny == dst.ny && box.ny == src.ny) || box.nz == 1);
}

bool ilBufferCopier::planesMatch() const
{
    return box.ny == dst.ny && box.ny == src.ny && box.nz == dst.nz && box.nz == src.nz;
}

// Offsets and length are in elements and are scaled by the destination's shift alone, so both
// types must have the same width.
void ilBufferCopier::copyBytes(ptrdiff_t dstElement, ptrdiff_t srcElement, ptrdiff_t elements)
{
    const int shift = ilElementShift(dst.dataType);
    std::memcpy(static_cast<uint8_t*>(dst.data) + (dstElement << shift),
                static_cast<const uint8_t*>(src.data) + (srcElement << shift), static_cast<size_t>(elements << shift));
}

void ilBufferCopier::copyWhole()
{
    copyBytes(dstRunStart, srcRunStart, static_cast<ptrdiff_t>(box.nx) * box.ny * box.nz * dst.channelCount);
}

void ilBufferCopier::copyRuns()
{
    do
        copyBytes(dstRunStart, srcRunStart, runLength);
    while (nextRun());
}

// Moves one channel's whole box at a time and steps with nextChannel, not nextRun, since rows and
// slices are already covered.
void ilBufferCopier::copyPlanes()
{
    const ptrdiff_t elements = static_cast<ptrdiff_t>(box.nx) * box.ny * box.nz;
    do
        copyBytes(dstSliceStart, srcSliceStart, elements);
    while (nextChannel());
}

// Returns false only before anything has been copied or the cursor moved, so copyPerType can start
// from the state that setup left.
bool ilBufferCopier::tryRawCopy()
{
    if (src.singleValue || src.xStride == 0)
        return false;
    if (dst.mirrorX || src.mirrorX || dst.transposed || src.transposed)
        return false;
    if (!sameElementWidth(dst.dataType, src.dataType) || dst.dataType == ilBit || ilElementShift(dst.dataType) < 0)
        return false;

    const int d = dst.order, s = src.order;
    if (d == ilInterleaved && s == ilInterleaved) {
        // With differing channel maps the pixels would have to be taken apart, which is left to
        // the converting path.
        if (!sameChannelMap(dst, src))
            return false;
        if (rowsContiguous())
            copyWhole();
        else
            copyRuns();
        return true;
    }
    if (d == ilSequential && s == ilSequential) {
        // With differing channel maps the rows are still copied raw, one channel at a time, as
        // nextChannel pairs the slots.
        if (rowsContiguous() && sameChannelMap(dst, src))
            copyWhole();
        else
            copyRuns();
        return true;
    }
    if (d == ilSeparate && s == ilSeparate) {
        if (!rowsContiguous())
            copyRuns();
        else if (planesMatch() && sameChannelMap(dst, src))
            copyWhole();
        else
            copyPlanes();
        return true;
    }
    // Both orders keep a row of one channel together, so single rows can be copied raw although
    // the rows are arranged differently. Interleaved against either of them falls through to
    // conversion.
    if ((d == ilSequential && s == ilSeparate) || (d == ilSeparate && s == ilSequential)) {
        copyRuns();
        return true;
    }
    return false;
}
