#pragma once

// The draw scale of one axis of a picture image and its cached table of
// source positions (24.8 fixed point), one per destination pixel index from
// `first` to `last`.

#include <cstdint>

struct ilAxisScale {
    int32_t* table = nullptr;
    int32_t first = 0, last = 0;
    int32_t sourceStart = 0;
    int32_t sourceEnd = 0;
    int32_t minifyFilter = 1, magnifyFilter = 1;
    float factor = 1.0f;

    ilAxisScale() = default;
    ilAxisScale(const ilAxisScale&) = delete;
    ilAxisScale& operator=(const ilAxisScale&) = delete;
    ~ilAxisScale() { reset(); }

    void reset();
    void setFactor(float f);
    // Rebuilds the table for source positions s0..s1, clamped into
    // lowest..highest, where highest is size - 1 for an axis counted as
    // nearest and size - 2 otherwise.
    void buildAxisTable(int s0, int s1, int lowest, int size);
    // Table entry of destination index i, clamped to the table's ends.
    int32_t entry(int i) const;
};

// Rounds half away from zero.
int32_t roundHalfAway(double v);
