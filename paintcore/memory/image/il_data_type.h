#pragma once

// Sample data types of il images and buffers. The codes are bit values that
// images store and files carry, so they never change.

#include <cstdint>

enum ilDataType : int {
    ilBit = 1,
    ilUInt8 = 2,
    ilInt8 = 4,
    ilUInt16 = 8,
    ilInt16 = 16,
    ilUInt32 = 32,
    ilInt32 = 64,
    ilFloat32 = 128,
    ilFloat64 = 256,
    ilAnyType = 511,  // type not fixed yet
};

enum ilDimensionOrder : int {
    ilInterleaved = 1,
    ilSequential = 2,
    ilSeparate = 4,
    ilUnspecifiedOrder = 7,
};

// Bytes taken by n samples of a type; 0 for codes outside the table.
int typeBytes(int type, int n);
// Samples and bytes of an x by y by z by c box worked out in 64 bits, since a
// large picture's count does not fit an int; -1 for a negative extent or a
// count past what 64 bits hold (bits round up to whole bytes).
int64_t boxSamples(int x, int y, int z, int c);
int64_t boxBytes(int type, int x, int y, int z, int c);
// Range of a type. The minimum of unsigned bytes is -128 on purpose: default
// fill values derived from it become the byte 128.
double typeMin(int type);
double typeMax(int type);
// Base-2 logarithm of one element's byte size (Bit counts as one byte), -1
// for codes outside the table.
int ilElementShift(int type);

// Floating values become integers by truncation toward zero. Values that do
// not fit the integer, and NaN, give a defined result: NaN gives 0, values
// beyond the range give the nearest end of the range.
int32_t truncToInt32(double value);
int64_t truncToInt64(double value);
