#pragma once

// Operations on the whole buffer of an 8-bit picture image of one or four
// channels: premultiplied-alpha repair, byte-order changes, mirroring, quarter turns, box-filter
// reductions, the reduced copy, selection outlines, mask edges, run packing
// and a debug dump. Rows are addressed as in the buffer (row 0 first, row
// stride = width). Pictures of other channel counts are left alone.

#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>

// Repairs a 4-channel picture whose colour channels exceed their alpha, with
// the repair that fits the whole picture.
void repairPremultipliedAlpha(ilMBMemoryImg* image);
void swapBytes02(ilMBMemoryImg* image);
void swapBytes13(ilMBMemoryImg* image);
void reverseBytes(ilMBMemoryImg* image);
void flipVertical(ilMBMemoryImg* image);
void mirrorHorizontal(ilMBMemoryImg* image);
// Quarter turns (left: counter-clockwise on screen); 0, or 10 when the
// temporary copy cannot be had, the picture then unchanged.
int rotate90Left(ilMBMemoryImg* image);
int rotate90Right(ilMBMemoryImg* image);
void swapWidthHeight(ilMBMemoryImg* image);

// A new 4-channel picture reduced by 1/2, 1/4, 1/8 or 1/16 (the step that
// covers `factor`), each pixel the shifted sum of its block; null unless
// 0.00001 < factor <= 0.5.
ilMBMemoryImg* reduceByBoxFilter(ilMBMemoryImg* image, float factor);
// Fills the target with the source scaled down to fit, halving first while
// the target is under half the source.
void buildReducedCopy(ilMBMemoryImg* source, ilMBMemoryImg* target);

// Dashed runs of four (black and white) where the mask is not 0, 0 elsewhere.
void fillSelectionOutline(ilMBMemoryImg* image, const uint8_t* mask, int phase, const ilTile* box = nullptr);
// Marks with 255 the bytes where (byte < threshold) changes along a row or
// a column, and clears every other byte of the box.
void markMaskEdges(ilMBMemoryImg* mask, int threshold, const ilTile* box = nullptr, ilTile* marked = nullptr);
// (height / 4) x (width / 4) bytes, each the sum of a 4 x 4 block >> 4.
void averageQuarter(ilMBMemoryImg* image, uint8_t* out);

// Packs runs of zero words in place: a header (zeros << 16 | non-zeros)
// before each run of non-zero words. Sets `packed` and returns the words
// written; when the data do not start with a zero or packing would not make
// them shorter, they stay as they are, `packed` is false and count x
// multiplier is returned.
uint32_t packZeroRuns(uint32_t* words, uint32_t count, uint32_t multiplier, bool* packed);

// Writes a 4-channel picture as an uncompressed 32-bit BMP; false on failure.
bool writeBmp(ilMBMemoryImg* image, const kyString::IString& fileName);
