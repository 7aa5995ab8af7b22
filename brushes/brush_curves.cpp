/*
 * Holds the constant tables behind the brush sliders and hands them out by id. The selectors
 * return a small view, a pointer and a row count, into arrays that live as long as the program, so
 * nothing is copied or freed. Callers pass that view to lookupBrushCurve, which relies on x
 * growing from row to row. A separate table gives scale ratios by command id, with 1.0 for ids it
 * does not list.
 */
#include "brushes/brush_curves.h"

#include <iterator>

namespace {

// At x = 5, halfway between the rows for 4 and 6, the radii are 1.5 to 4.8 and the spacing bias is
// 1.6. Squish and angle change between 2.3 and 4, so sizes in that gap get a partly turned tip.
const BrushCurveRow8 kPencilSize[] = {
    {0.1f, 0.6f, 0.8f, 0.01f, 0.2f, 1, 0, 1},        {1.2f, 1.1f, 1.4f, 0.05f, 0.4f, 1, 0, 1},
    {1.8f, 1.1f, 1.8f, 0.05f, 0.55f, 1, 0, 1},       {2.3f, 1.1f, 2.3f, 0.07f, 0.55f, 1, 0, 1.3f},
    {4, 1.2f, 3.8f, 0.1f, 0.55f, 0.66f, 75, 1.5f},   {6, 1.8f, 5.8f, 0.1f, 0.56f, 0.66f, 75, 1.7f},
    {8, 2, 7.8f, 0.1f, 0.57f, 0.66f, 75, 1.9f},      {10, 2.2f, 9.8f, 0.1f, 0.58f, 0.66f, 75, 2},
    {12, 2.4f, 11.8f, 0.1f, 0.59f, 0.66f, 75, 2},    {12.51f, 2.4f, 12.51f, 0.1f, 0.6f, 0.66f, 75, 2},
    {14, 2.6f, 13.8f, 0.1f, 0.61f, 0.66f, 75, 2.1f},
};
// Both radii are equal in every row, so only the opacity has a range. From x = 4 upwards the
// radius stays at 2.8.
const BrushCurveRow8 kPenSize[] = {
    {0.1f, 0.8f, 0.8f, 0.1f, 0.22f, 1, 0, 1},
    {1.3f, 1.3f, 1.3f, 0.2f, 0.5f, 1, 0, 1},
    {2, 1.8f, 1.8f, 0.3f, 0.6f, 1, 0, 1},
    {4, 2.8f, 2.8f, 0.4f, 0.7f, 1, 0, 1},
};
// Here the opacities are equal and the radii differ. At x = 20 the radii are 15 to 20, with
// opacity and spacing bias both 0.975.
const BrushCurveRow8 kBrushSize[] = {
    {2, 1.4f, 1.5f, 0.75f, 0.75f, 1, 0, 1}, {8, 6, 8, 0.95f, 0.95f, 1, 0, 1},  {32, 24, 32, 1, 1, 1, 0, 0.95f},
    {150, 120, 150, 1, 1, 1, 0, 0.6f},      {255, 204, 255, 1, 1, 1, 0, 0.6f},
};
// Opacity starts at 0 and its upper end falls as the radius grows, from 0.04 at 5 to 0.01 at 150.
const BrushCurveRow8 kAirbrushSize[] = {
    {5, 5, 5, 0, 0.04f, 1, 0, 1},          {16, 16, 16, 0, 0.02f, 1, 0, 1},       {32, 32, 32, 0, 0.015f, 1, 0, 1},
    {150, 150, 150, 0, 0.01f, 1, 0, 0.8f}, {255, 255, 255, 0, 0.01f, 1, 0, 0.8f},
};
// Neither radius nor opacity has a range in these rows, so isPressureSensitive is false for a
// preset filled from them.
const BrushCurveRow8 kMarkerSize[] = {
    {2, 2.2f, 2.2f, 0.8f, 0.8f, 0.6f, 120, 3.5f}, {5, 5, 5, 0.66f, 0.66f, 0.6f, 120, 2.5f},
    {10, 10, 10, 0.66f, 0.66f, 0.6f, 120, 2.5f},  {16, 16, 16, 0.66f, 0.66f, 0.6f, 120, 2.5f},
    {30, 30, 30, 0.55f, 0.55f, 0.6f, 120, 1.2f},  {40, 40, 40, 0.4f, 0.4f, 0.6f, 120, 0.8f},
    {80, 80, 80, 0.4f, 0.4f, 0.6f, 120, 0.8f},
};
// Small sizes are spaced far more widely: at x = 5 the bias is 5.5, halfway between 8 and 3.
const BrushCurveRow8 kSmearSize[] = {
    {2, 2, 2, 0.2f, 0.2f, 1, 0, 8},          {8, 8, 8, 0.4f, 0.4f, 1, 0, 3},
    {14, 14, 14, 0.5f, 0.5f, 1, 0, 1},       {32, 32, 32, 0.6f, 0.6f, 1, 0, 0.9f},
    {64, 64, 64, 0.8f, 0.8f, 1, 0, 0.8f},    {100, 100, 100, 0.9f, 0.9f, 1, 0, 0.7f},
    {200, 200, 200, 0.9f, 0.9f, 1, 0, 0.7f},
};
// Opacity and angle are the same in every row; besides the radius only the squish changes, from
// 0.01 to 0.16.
const BrushCurveRow8 kChiselSize[] = {
    {2, 2.7f, 2.7f, 0.74f, 0.82f, 0.01f, 41, 1},
    {6, 6, 6, 0.74f, 0.82f, 0.09f, 41, 1},
    {12, 12, 12, 0.74f, 0.82f, 0.12f, 41, 1},
    {24, 24, 24, 0.74f, 0.82f, 0.16f, 41, 1},
};
// At x = 8 the radii are 3.25 to 9.25 and the opacities 0.275 to 0.825.
const BrushCurveRow8 kFeltSize[] = {
    {1, 1.4f, 2.4f, 0.25f, 0.8f, 1, 0, 1},
    {6, 2.5f, 6.5f, 0.25f, 0.8f, 1, 0, 1},
    {10, 4, 12, 0.3f, 0.85f, 1, 0, 1},
    {20, 8, 24, 0.4f, 0.85f, 1, 0, 1},
};
// The smaller radius is a fifth of the larger at both ends, and so in between: x = 15 gives 3 to
// 15.
const BrushCurveRow8 kNibOvalSize[] = {{5, 1, 5, 0.15f, 0.15f, 1, 0, 1}, {25, 5, 25, 0.36f, 0.36f, 1, 0, 1}};
const BrushCurveRow8 kNibSquareFineSize[] = {{3, 3, 3, 0.15f, 0.15f, 1, 0, 1}, {15, 15, 15, 0.25f, 0.25f, 1, 0, 1}};
const BrushCurveRow8 kNibSquareMediumSize[] = {{10, 10, 10, 0.27f, 0.27f, 1, 0, 1},
                                               {50, 50, 50, 0.33f, 0.33f, 1, 0, 0.5f}};
// Opacity falls with size here, unlike the square nibs: x = 120 gives 0.45 and a spacing bias of
// 0.3.
const BrushCurveRow8 kNibWideSize[] = {{40, 40, 40, 0.58f, 0.58f, 1, 0, 0.4f},
                                       {200, 200, 200, 0.32f, 0.32f, 1, 0, 0.2f}};
const BrushCurveRow8 kNibPenlineSize[] = {{0.1f, 0.6f, 1.1f, 0.07f, 0.24f, 1, 0, 1},
                                          {4, 1.4f, 2.8f, 0.07f, 0.24f, 1, 0, 1}};
// Same opacities as the penline nib, but with equal radii, so the width does not vary.
const BrushCurveRow8 kNibInkpointSize[] = {{0.1f, 1.1f, 1.1f, 0.07f, 0.24f, 1, 0, 1},
                                           {4, 2.8f, 2.8f, 0.07f, 0.24f, 1, 0, 1}};

// Factors may exceed 1, so a scaled value can end up above its base.
const BrushCurveRow4 kPenOpacity[] = {
    {0.01f, 0.05f, 0.1f, 0.5f}, {0.5f, 0.33f, 0.5f, 0.8f}, {0.75f, 1, 0.75f, 0.8f}, {1, 1.75f, 1.66f, 1}};
// Very steep near the top: the first factor goes from 0.5 to 0.9 between 0.94 and 0.95.
const BrushCurveRow4 kBrushOpacity[] = {
    {0.01f, 0.005f, 0.005f, 0.3f}, {0.75f, 0.1f, 0.1f, 0.3f}, {0.9f, 0.2f, 0.2f, 0.4f},
    {0.94f, 0.5f, 0.5f, 0.5f},     {0.95f, 0.9f, 0.9f, 1},    {1, 0.95f, 0.95f, 0.8f},
};
// The third factor stays at 1 up to x = 0.5, then drops to 0.2 while the other two keep rising.
const BrushCurveRow4 kSmearAmount[] = {
    {0.01f, 0.1f, 0.1f, 1}, {0.25f, 0.4f, 0.4f, 1}, {0.5f, 0.6f, 0.6f, 1}, {0.85f, 0.8f, 0.8f, 0.34f}, {1, 1, 1, 0.2f},
};
const BrushCurveRow4 kFeltHardness[] = {
    {0.01f, 0.2f, 0.6f, 1}, {0.5f, 1, 0.75f, 1}, {0.8f, 2.5f, 1.1f, 1}, {1, 2.6f, 1.16f, 0.7f}};

// The row count is deduced from the array, so adding a row needs no other change. The view keeps
// only a pointer; the array must outlive it and therefore has to be static.
template <typename Row, size_t N>
BrushCurve<Row> curveOf(const Row (&rows)[N])
{
    return BrushCurve<Row>{rows, N};
}

struct SmudgeRatios {
    int cmdId;
    float radius;
    float opacity;
};

// Every ratio lies above 0 and at most at 1, so these can only shrink a value. Lookup is a linear
// search, so the order of entries does not matter, but with a duplicate id the first would win.
const SmudgeRatios kSmudgeRatios[] = {
    {102, 0.6312057f, 0.25609756f}, {103, 0.21542555f, 0.375f}, {105, 0.31914896f, 0.08f},
    {107, 0.6427221f, 0.59375f},    {109, 1.0f, 0.60784316f},   {111, 0.50574714f, 1.0f},
    {112, 1.0f, 0.37837836f},       {114, 0.753f, 0.56f},       {115, 1.0f, 0.16f},
    {155, 1.0f, 0.25609756f},       {156, 0.21474358f, 0.375f},
};

// Returns a pointer into the static table, or null for an id without an entry; both callers below
// turn null into 1.0.
const SmudgeRatios* smudgeRatios(int cmdId)
{
    for (const SmudgeRatios& entry : kSmudgeRatios)
        if (entry.cmdId == cmdId)
            return &entry;
    return nullptr;
}

}  // namespace

BrushSizeCurve brushSizeCurve(BrushSizeCurveId id)
{
    // There is no default label, so a compiler can warn when a new id is not handled. The last id
    // leaves the switch and takes the final return, as would a value outside the enumeration.
    switch (id) {
    case BrushSizeCurveId::Pencil:
        return curveOf(kPencilSize);
    case BrushSizeCurveId::Pen:
        return curveOf(kPenSize);
    case BrushSizeCurveId::Brush:
        return curveOf(kBrushSize);
    case BrushSizeCurveId::Airbrush:
        return curveOf(kAirbrushSize);
    case BrushSizeCurveId::Marker:
        return curveOf(kMarkerSize);
    case BrushSizeCurveId::Smear:
        return curveOf(kSmearSize);
    case BrushSizeCurveId::Chisel:
        return curveOf(kChiselSize);
    case BrushSizeCurveId::Felt:
        return curveOf(kFeltSize);
    case BrushSizeCurveId::NibOval:
        return curveOf(kNibOvalSize);
    case BrushSizeCurveId::NibSquareFine:
        return curveOf(kNibSquareFineSize);
    case BrushSizeCurveId::NibSquareMedium:
        return curveOf(kNibSquareMediumSize);
    case BrushSizeCurveId::NibWide:
        return curveOf(kNibWideSize);
    case BrushSizeCurveId::NibPenline:
        return curveOf(kNibPenlineSize);
    case BrushSizeCurveId::NibInkpoint:
        break;
    }
    return curveOf(kNibInkpointSize);
}

BrushFactorCurve brushFactorCurve(BrushFactorCurveId id)
{
    switch (id) {
    case BrushFactorCurveId::PenOpacity:
        return curveOf(kPenOpacity);
    case BrushFactorCurveId::BrushOpacity:
        return curveOf(kBrushOpacity);
    case BrushFactorCurveId::SmearAmount:
        return curveOf(kSmearAmount);
    case BrushFactorCurveId::FeltHardness:
        break;
    }
    return curveOf(kFeltHardness);
}

float smudgeRadiusRatio(int cmdId)
{
    const SmudgeRatios* entry = smudgeRatios(cmdId);
    // Id 103 gives about 0.215; id 104 has no entry and gives 1.0, which leaves the radius
    // unchanged.
    return entry ? entry->radius : 1.0f;
}

float smudgeOpacityRatio(int cmdId)
{
    const SmudgeRatios* entry = smudgeRatios(cmdId);
    return entry ? entry->opacity : 1.0f;
}
