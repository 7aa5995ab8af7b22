#pragma once

// The one dispatch point between plain and vector row loops (internal to this
// library). Every row loop that has a vector form is reached through a table
// of function pointers: the plain table holds the scalar forms, and a faster
// table takes the plain one as its fallback and replaces only the entries it
// has a form for. The table for this processor is chosen once, at first use.

#include <cstddef>
#include <cstdint>

namespace paintcore {

// A small dab's rows of coverage over a page, in the page's groups of four
// pixels (rows a multiple of four pixels long).
struct DabGroupRows {
    // The first pixel of the group the dab's first row starts in, and the
    // dab's column within it (0 to 3).
    uint32_t* groups;
    int lead;
    // At most twelve pixels wide.
    int width, height;
    int pageWidth;
    // Each row readable for 8 bytes when the dab is at most 8 pixels wide,
    // else for 16.
    const uint8_t* coverage;
    int coverageStride;
    uint32_t colour, g;
};

struct CompositingRows {
    // (One, OneMinusSrcAlpha) over a row: sat(s + d * (256 - m) / 256) per
    // channel, the pixel kept where m is 0; m is the coverage byte, or the
    // source alpha when coverage is null.
    void (*over)(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
    // Normal layer mode: min(255, s + ((d * (256 - sa)) >> 8)) per channel,
    // with no pixel skipped.
    void (*normal)(uint32_t* dst, const uint32_t* src, int n);
    // The same rule with one colour for every pixel.
    void (*normalConst)(uint32_t* dst, uint32_t colour, int n);
    // min(65535, d * (256 - m) + s * m + g) >> 8 per channel; src null means
    // the one colour for every pixel.
    void (*coverageLerp)(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                         uint32_t g);
    // coverageLerp of the one colour over each row of a small dab. The
    // vector forms lerp the whole groups the dab's rows reach: a pixel
    // beside the dab has coverage 0 and keeps its value.
    void (*dabGroupsLerp)(const DabGroupRows& dab);
    // The marker stamp style: the fixed-point form in the plain table, the
    // single-precision vector form where the processor has one. The two may
    // differ in the low bits of the 16-bit channels.
    void (*marker)(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                   int n);
    // (One, One) over a row: min(255, s + d) per channel.
    void (*addSaturate)(uint32_t* dst, const uint32_t* src, int n);
    // The Add and Overlay layer modes over a row; a source pixel that adds
    // nothing (Add: no colour; Overlay: the zero word) leaves its pixel.
    void (*add)(uint32_t* dst, const uint32_t* src, int n);
    void (*overlay)(uint32_t* dst, const uint32_t* src, int n);
    // Every word of a row to one value, for rows of a picture too large to
    // stay in the caches: the vector form stores past them. fillPastDone
    // ends a run of such rows, before anyone else reads them.
    void (*fillPast)(uint32_t* dst, uint32_t value, int n);
    void (*fillPastDone)();
    // n words from src to dst, which do not overlap: a page or a block of
    // whole rows moved as one. Only the plain form, the C library's copy: a
    // loop of 16-byte loads and stores measured slower than it, both for a
    // page that stays in the caches and for an image walked page by page.
    void (*copy)(uint32_t* dst, const uint32_t* src, size_t n);
    // True when the table holds the SSE2 forms (some may be AVX2 ones).
    bool sse2;
};

void OverRowPlain(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
void NormalRowPlain(uint32_t* dst, const uint32_t* src, int n);
void NormalConstRowPlain(uint32_t* dst, uint32_t colour, int n);
void CoverageLerpRowPlain(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                          uint32_t g);
void DabGroupsLerpPlain(const DabGroupRows& dab);
void AddSaturateRowPlain(uint32_t* dst, const uint32_t* src, int n);
void AddRowPlain(uint32_t* dst, const uint32_t* src, int n);
void OverlayRowPlain(uint32_t* dst, const uint32_t* src, int n);
void FillPastRowPlain(uint32_t* dst, uint32_t value, int n);
void FillPastDonePlain();
void CopyRowPlain(uint32_t* dst, const uint32_t* src, size_t n);

const CompositingRows& PlainCompositingRows();

// The table for the processor we run on: the SSE2 one when the code was
// built for SSE2 and the processor has it, with the AVX2 forms in it where
// the processor has those too, else the plain one.
const CompositingRows& CompositingRowsForCpu();

}  // namespace paintcore
