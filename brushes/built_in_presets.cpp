/*
 * Builds brush records from constant tables: defaults for the basic media types, the nib brushes,
 * the numbered texture presets and the smudging paints. Each builder passes a row's values through
 * the long constructor and then adds what that constructor does not take, such as meta values,
 * icon and texture. Only defaultParametersForType also runs applyMetaParameters; the others return
 * the row's stroke and paint values as they stand. The one thing built at run time and kept is the
 * map of base records. A type or number that is not found gives a default record, except in
 * typeBaseBrushParameters, which returns null.
 */
#include "brushes/built_in_presets.h"

#include "brushes/meta_parameters.h"

#include <iterator>
#include <map>

using kyString::IString;

namespace {

// The values of the built-in constructor, in its order.
struct BuiltInValues {
    // Rows fill these fields by position, so the field order here, the columns of the tables and
    // the arguments in fromValues have to change together. Numbers and flags convert into each
    // other silently in a call, so two swapped arguments would still compile.
    float spacingBias, spacingNoise, rotationJitter;
    bool useMarkerBlend, useStrokeTimer, rotateToStroke;
    // A BrushProfileType as a plain int; the tables use 0, 2 and 4, which are AirbrushProfile,
    // RegularSolidProfile and HardSolidProfile.
    int profile;
    // A minimum belongs to the lowest pen pressure and a maximum to the highest. An equal pair,
    // such as radius 32 and 32, leaves no room for pressure to change the size.
    float minRadius, maxRadius, minOpacity, maxOpacity, squish, angle, paintOpacity;
    bool smear, eraser;
    int mediaType, stampBlendStyle;
};

struct NamedMeta {
    const char16_t* name;
    // Value, minimum, maximum and step, in that order: {2.1, 0.1, 14, 0.1} starts at 2.1 and
    // ranges from 0.1 to 14 in steps of 0.1.
    kyBrushMetaParameter meta;
};

// Up to three meta parameters, added in this order; unused slots have no name.
using MetaList = NamedMeta[3];

// The meta map, icon and texture stay empty, and fields the constructor lacks, such as strength,
// blending and scaleSaturation, keep their defaults until a caller fills them.
kyBrushPresetParameters fromValues(const BuiltInValues& v)
{
    return kyBrushPresetParameters(v.spacingBias, v.spacingNoise, v.rotationJitter, v.useMarkerBlend, v.useStrokeTimer,
                                   v.rotateToStroke, v.profile, v.minRadius, v.maxRadius, v.minOpacity, v.maxOpacity,
                                   v.squish, v.angle, v.paintOpacity, v.smear, v.eraser, v.mediaType,
                                   v.stampBlendStyle);
}

void addMetas(kyBrushPresetParameters& record, const MetaList& metas)
{
    // Assigning through the map index replaces an entry of the same name, so within a row the last
    // one would win. The map sorts by name, so the order of the slots does not survive in the
    // record.
    for (const NamedMeta& entry : metas)
        if (entry.name)
            record.metaParameters[IString(entry.name)] = entry.meta;
}

void setTexture(kyBrushPresetParameters& record, const char16_t* texture)
{
    // Without a texture both fields stay empty, and an empty customBrushName is how a record says
    // it has none.
    if (!texture)
        return;
    record.customBrushName = IString(texture);
    record.customBrushType = IString(u"shape");
}

// The values alone make the type's base record; the metas are added only for its default record.
struct TypeDefault {
    BuiltInValues values;
    MetaList metas;
};

// The index is the media type: defaultParametersForType takes row 4 for MarkerMedia without
// comparing anything, so the rows have to follow the enum from 0 to 13 without a gap. The meta
// names are the slider keys of the same type in the editor's slider table; a name changed in one
// place only would leave a slider without its value. The meta size is a separate number from the
// radii: the pencil has radii 1.1 and 2.25 and size 2.1. Both eraser rows combine the eraser flag
// with a paint opacity of 0.
const TypeDefault kTypeDefaults[] = {
    {{1.25f, 0, 0, false, false, false, 0, 1.1f, 2.25f, 0.07f, 0.55f, 1, 0, 1, false, false, PencilMedia, 0},
     {{u"size", {2.1f, 0.1f, 14, 0.1f}}}},
    {{1, 0, 0, false, false, false, 0, 1.7f, 1.7f, 0.4f, 0.5f, 1, 0, 1, false, false, PenMedia, 0},
     {{u"size", {1.3f, 0.1f, 4, 0.1f}}, {u"opacity", {0.8f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 2, 32, 32, 0.95f, 0.95f, 1, 0, 1, false, false, BrushMedia, 0},
     {{u"size", {24, 2, 255, 0.1f}}, {u"opacity", {0.95f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 0, 32, 32, 0.005f, 0.05f, 1, 0, 1, false, false, AirbrushMedia, 0},
     {{u"size", {50, 5, 255, 0.1f}}, {u"flow", {0.1f, 0.01f, 1, 0.01f}}}},
    {{2.5f, 0, 0, true, true, false, 2, 16, 16, 0.66f, 0.66f, 0.6f, 120, 1, false, false, MarkerMedia, 0},
     {{u"size", {16, 2, 80, 0.1f}}, {u"slant", {120, 0, 180, 1}}}},
    {{1, 0, 0, false, false, false, 2, 32, 32, 0.95f, 0.95f, 1, 0, 1, true, false, SmearMedia, 0},
     {{u"size", {14, 2, 200, 0.1f}}, {u"smear_amount", {0.8f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 2, 8, 8, 0.9f, 0.9f, 1, 0, 0, false, true, EraserMedia, 0},
     {{u"size", {8, 2, 255, 0.1f}}, {u"flow", {0.95f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 0, 8, 8, 0.74f, 0.82f, 0.11f, 41, 1.2f, false, false, ChiselTipMedia, 0},
     {{u"size", {6, 2, 24, 0.1f}}, {u"slant", {41, 0, 180, 1}}}},
    {{1, 0, 0, true, true, false, 0, 1.4f, 7, 0.55f, 1, 1, 0, 1, false, false, FeltPenMedia, 0},
     {{u"size", {3.5f, 1, 20, 0.1f}}, {u"hardness", {0.5f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 0, 32, 32, 0.005f, 0.05f, 1, 0, 0, false, true, SoftEraserMedia, 0},
     {{u"size", {25, 5, 255, 0.1f}}, {u"flow", {0.35f, 0.01f, 1, 0.01f}}}},
    {{1, 0, 0, false, false, false, 2, 96, 96, 1, 1, 1, 0, 1, true, false, FloodFillMedia, 0},
     {{u"tolerance", {10, 1, 255, 1}}}},
    {{1, 0, 0, false, false, false, 2, 96, 96, 1, 1, 1, 0, 1, true, false, FloodFillAllMedia, 0},
     {{u"tolerance", {10, 1, 255, 1}}}},
    {{1, 0, 0, false, false, false, 0, 32, 32, 0.95f, 0.95f, 1, 20, 1, false, false, BlurMedia, 0},
     {{u"size", {24, 2, 255, 0.1f}}, {u"strength", {20, 0.1f, 32, 0.1f}}}},
    {{1, 0, 0, false, false, false, 0, 1, 4, 0.95f, 0.95f, 1, 20, 1, false, false, SharpenMedia, 0},
     {{u"size", {24, 2, 255, 0.1f}}, {u"strength", {2.5f, 1, 4, 0.1f}}, {u"sharpness", {5, 1, 10, 0.1f}}}},
};

// The base values of the types without a built-in preset table row above:
// the disabled type and the three paints that smudge.
const BuiltInValues kOtherTypeBases[] = {
    {1, 0, 0, false, false, false, 0, 1.1f, 1.4f, 0.05f, 0.4f, 1, 0, 1, false, false, DisabledMedia, 0},
    {0.1f, 0, 0, false, false, false, 2, 32, 32, 1, 1, 1, 0, 1, false, false, SmudgeMedia, 2},
    {0.1f, 0, 0, false, false, false, 2, 32, 32, 1, 1, 1, 0, 1, false, false, SyntheticPaintMedia, 3},
    {0.1f, 0, 0, false, false, false, 2, 32, 32, 1, 1, 1, 0, 1, false, false, ClearmixMedia, 4},
};

struct NibPreset {
    const char16_t* icon;
    const char16_t* texture;
    BuiltInValues values;
    MetaList metas;
};

// Row order is the enum order from MarloOvalMedia (14) to MarloInkpointMedia (19), because
// marloNibParameters turns the type into an index by subtraction. Each size starts at its minimum,
// and in the first four rows the maximum is five times that: 5 to 25, 3 to 15, 10 to 50 and 40 to
// 200. The last two rows run from 0.1 to 4 instead. Wetness starts at its maximum of 1.
const NibPreset kNibPresets[] = {
    {u"palette_marlo_oval",
     nullptr,
     {1, 0, 0, true, true, false, 0, 1, 5, 0.15f, 0.15f, 1, 0, 1, false, false, MarloOvalMedia, 0},
     {{u"size", {5, 5, 25, 1}}, {u"wetness", {1, 0, 1, 0.01f}}}},
    {u"palette_marlo_square_fine",
     u"fine.tif",
     {1, 0, 0, true, true, false, 4, 3, 3, 0.15f, 0.15f, 1, 0, 1, false, false, MarloSquareFineMedia, 0},
     {{u"size", {3, 3, 15, 1}}, {u"wetness", {1, 0, 1, 0.01f}}}},
    {u"palette_marlo_square_medium",
     u"mediumbroad.tif",
     {1, 0, 0, true, true, false, 2, 10, 10, 0.27f, 0.27f, 1, 0, 1, false, false, MarloSquareMediumMedia, 0},
     {{u"size", {10, 10, 50, 1}}, {u"wetness", {1, 0, 1, 0.01f}}, {u"slant", {0, 0, 180, 1}}}},
    {u"palette_marlo_wide",
     u"wide.tif",
     {0.4f, 0, 0, true, true, false, 2, 40, 40, 0.58f, 0.58f, 1, 0, 1, false, false, MarloWideMedia, 0},
     {{u"size", {40, 40, 200, 1}}, {u"wetness", {1, 0, 1, 0.01f}}, {u"slant", {0, 0, 180, 1}}}},
    {u"palette_marlo_penline",
     nullptr,
     {1, 0, 0, true, true, false, 0, 0.6f, 1.1f, 0.07f, 0.24f, 1, 0, 1, false, false, MarloPenlineMedia, 0},
     {{u"size", {0.1f, 0.1f, 4, 1}}, {u"wetness", {1, 0, 1, 0.01f}}}},
    {u"palette_marlo_penlineMB",
     nullptr,
     {1, 0, 0, true, true, false, 0, 1.1f, 1.1f, 0.07f, 0.24f, 1, 0, 1, false, false, MarloInkpointMedia, 0},
     {{u"size", {0.1f, 0.1f, 4, 1}}, {u"wetness", {1, 0, 1, 0.01f}}}},
};

struct TexturePreset {
    int cmdId;
    const char16_t* icon;
    // Independent of the icon name: Shape_1 goes with Pencil dragonfly.tif, and rows without a
    // texture still have an icon. Neither name can be worked out from the other.
    const char16_t* texture;
    BuiltInValues values;
    MetaList metas;
};

// Rows are searched by cmdId, so their order is free, but a second row with the same number would
// never be reached. All are CustomMedia, for which the editor offers just the size slider, so
// every row has a size entry; the opacity, flow and slant entries of some rows are kept in the
// record as well. Size is not tied to the radii here: preset 216 has radii 140 and 255 with size
// 1.252081 and a size maximum of 14.
const TexturePreset kTexturePresets[] = {
    {201,
     u"Pencil_Sharp",
     nullptr,
     {2.6f, 0, 0, false, false, false, 0, 1, 2, 0.2f, 0.9f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {202,
     u"Soft_Airbrush",
     nullptr,
     {1, 0, 0, false, false, false, 0, 40, 40, 0.01f, 0.05f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {203,
     u"Medium_Brush",
     nullptr,
     {1, 0, 0, false, false, false, 0, 10, 10, 0.9f, 0.9f, 0.66f, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {204,
     u"Marker_Large",
     nullptr,
     {1, 0, 0, true, true, false, 2, 20, 20, 0.66f, 0.66f, 0.6f, 120, 1, false, false, CustomMedia, 0},
     {{u"size", {16, 2, 80, 0.1f}}, {u"slant", {120, 0, 180, 1}}}},
    {205,
     u"Soft_Eraser",
     nullptr,
     {1, 0, 0, false, false, false, 0, 5, 20, 0.1f, 0.2f, 1, 0, 0, false, true, CustomMedia, 0},
     {{u"flow", {0.35f, 0.01f, 1, 0.01f}}, {u"size", {25, 5, 255, 0.1f}}}},
    {206,
     u"Chisel_Tip",
     nullptr,
     {1, 1, 0, false, false, false, 0, 6, 6, 0.75f, 0.8f, 0.2f, 41, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {207,
     u"Hard_Airbrush",
     nullptr,
     {1, 0, 0, false, false, false, 0, 25, 25, 0.01f, 0.1f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {208,
     u"PaintBrush",
     u"PaintBrush.tif",
     {1, 0, 0, false, false, true, 4, 25, 25, 0.9f, 0.9f, 0.5f, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {209,
     u"Ball_Point_Pen",
     nullptr,
     {1, 0, 0, false, false, false, 0, 1.3f, 1.3f, 0.2f, 0.5f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {210,
     u"Felt_Pen",
     nullptr,
     {1, 0, 0, false, false, false, 4, 2, 2, 1, 1, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {211,
     u"Pencil_1",
     nullptr,
     {3, 2, 45, false, false, false, 2, 1, 4, 0.5f, 0.5f, 0.25f, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {212,
     u"Pencil_2",
     u"Pencil 2.tif",
     {1, 0.9f, 0, false, false, false, 4, 2, 4, 0.2f, 0.5f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {213,
     u"Pencil_3",
     u"Pencil 3.tif",
     {1, 1, 0, false, false, false, 2, 2, 3, 0.1f, 0.5f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {214,
     u"Pencil_4",
     u"Pencil 4.tif",
     {0.2f, 0, 0, false, false, false, 2, 4, 6, 0.1f, 0.51f, 0.5f, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {5.808264f, 0.1f, 14, 0.1f}}}},
    {215,
     u"Paint_Splatter_1",
     u"Paint Splatter 1.tif",
     {1.084353f, 1.6f, 90, false, false, true, 4, 80, 140, 0.571429f, 0.747945f, 1, 123, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {216,
     u"Paint_Splatter_2",
     u"Paint Splatter 2.tif",
     {3.4f, 1.561062f, 110.63219f, false, false, true, 4, 140, 255, 0.453754f, 0.75f, 1, 0, 1, false, false,
      CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {217,
     u"Paint_Splatter_3",
     u"Paint Splatter 3.tif",
     {1.426232f, 0.33263f, 70.21329f, false, false, true, 4, 255, 255, 0.5f, 0.75f, 1, 0, 1, false, false, CustomMedia,
      0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {218,
     u"Paint_Splatter_4",
     u"Ink Splatter.tif",
     {0.338674f, 2.829275f, 148.13937f, false, false, false, 4, 42.035595f, 141.35545f, 0.233822f, 0.517147f, 1, 360, 1,
      false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {219,
     u"Charcoal",
     u"Charcoal.tif",
     {1.6f, 0, 51.349697f, false, false, true, 0, 24.988054f, 25, 0.18f, 0.68f, 1, 360, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {220,
     u"Hatching_1",
     u"Hatching 1.tif",
     {1.9f, 0, 0, false, false, true, 0, 50.038017f, 50.038017f, 0.515724f, 0.91f, 1, 193, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {221,
     u"Thorny",
     u"Thorny.tif",
     {3.5f, 0, 0, false, false, true, 4, 25.029915f, 25.029915f, 0.145577f, 0.6f, 1, 360, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {222,
     u"Dotted_1",
     u"Dotted_1.tif",
     {3.1f, 0, 0, false, false, true, 2, 20, 20, 0.885f, 0.885f, 1, 282, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {223,
     u"Dotted_2",
     u"Dotted_2.tif",
     {2.3f, 0, 60, false, false, true, 0, 33, 33.016598f, 0.92f, 0.92f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {224,
     u"Brush_1",
     u"Brush 1.tif",
     {1, 0, 0, false, false, true, 0, 24.734432f, 26.609097f, 0.5f, 0.5f, 0.71f, 97, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {225,
     u"Brush_2",
     u"Brush 2.tif",
     {1.5f, 0, 0, false, false, true, 2, 24.986929f, 24.986929f, 0.41f, 0.52f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {226,
     u"Brush_3",
     u"Brush 3.tif",
     {1.473919f, 0, 70.127014f, false, false, true, 2, 16.7f, 16.7f, 0.800757f, 1, 0.43f, 0, 1, false, false,
      CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {227,
     u"Brush_4",
     u"Brush 4.tif",
     {1.047222f, 0.542696f, 0, false, false, true, 2, 11.2f, 11.2f, 0.01f, 1, 0.51f, 0, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {253.94014f, 2, 255, 0.1f}}}},
    {228,
     u"Brush_5",
     u"Brush 5.tif",
     {0.522424f, 0, 0, false, false, true, 0, 16.7f, 18.6f, 0.49793f, 0.498381f, 0.45f, 172, 1, false, false,
      CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {229,
     u"Brush_6",
     u"Brush 6.tif",
     {1, 0, 0, false, false, true, 0, 11.2f, 11.2f, 0.12f, 0.53f, 1, 91, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {230,
     u"Brush_7",
     u"Brush 7.tif",
     {2, 0, 0, false, false, true, 4, 27.8f, 27.8f, 0.01f, 0.413802f, 0.42f, 269, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {231,
     u"Dotted_3",
     u"Dotted 3.tif",
     {10, 0, 0, false, false, false, 4, 5, 20, 0.53f, 0.88f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {232,
     u"Shape_1",
     u"Pencil dragonfly.tif",
     {4.84288f, 0, 0, false, false, false, 4, 55, 55, 0.671052f, 0.86982f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {233,
     u"Tube",
     u"Tube.tif",
     {0.586364f, 0, 0, false, false, true, 0, 8.303861f, 50, 1, 1, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {234,
     u"PaintBrush_1",
     u"Paintbrush 1.tif",
     {0.1f, 0, 0, false, false, true, 4, 1, 25, 0.01f, 0.29f, 1, 269, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {235,
     u"PaintBrush_2",
     u"Paintbrush 2.tif",
     {0.1f, 0, 0, false, false, true, 4, 1, 25, 0.01f, 0.29f, 1, 269, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {236,
     u"PaintBrush_3",
     u"Paintbrush 3.tif",
     {0.272719f, 0.369057f, 25.791315f, false, false, true, 4, 1, 25, 0.01f, 0.29f, 1, 269, 1, false, false,
      CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {237,
     u"Dry_Ink",
     u"Dry Ink.tif",
     {2, 1.034797f, 90, false, false, true, 4, 0.1f, 42.371567f, 0.995947f, 1, 1, 90, 1, false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {238,
     u"Hatch",
     u"Hatch.tif",
     {1, 0, 0, true, true, true, 0, 20, 30, 0.22f, 1, 1, 55, 1, false, false, CustomMedia, 0},
     {{u"size", {3.5f, 1, 20, 0.1f}}}},
    {239,
     u"Hr",
     u"Hr.tif",
     {3.3f, 0, 108, false, false, true, 2, 75, 75, 0.7f, 0.7f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {240,
     u"Fibre",
     u"Fibre.tif",
     {1, 0, 0, false, false, true, 0, 0.1f, 20, 1, 1, 1, 193, 1, false, false, CustomMedia, 0},
     {{u"flow", {0.1f, 0.01f, 1, 0.01f}}, {u"size", {50, 5, 255, 0.1f}}}},
    {241,
     u"Hatching_2",
     u"Hatching 2.tif",
     {1, 0.526265f, 24.800001f, false, false, true, 2, 22.3f, 22.3f, 0.61f, 0.63f, 1, 51.487732f, 1, false, false,
      CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {37.89498f, 2, 255, 0.1f}}}},
    {242,
     u"Feather",
     u"feathery.tif",
     {3.3f, 0, 0, false, false, true, 2, 0.1f, 88.79999f, 1, 1, 0.58f, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {243,
     u"Threadling_web",
     u"Web.tif",
     {1.1f, 1.7f, 180, false, false, false, 2, 25, 50, 0.1f, 0.35f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"size", {2.1f, 0.1f, 14, 0.1f}}}},
    {244,
     u"Camo",
     u"Camo.tif",
     {1.4f, 0, 62.600002f, false, false, true, 2, 18.6f, 18.6f, 0.01f, 0.655844f, 1, 360, 1, false, false, CustomMedia,
      0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {245,
     u"Splatter",
     u"Splatter.tif",
     {0.9f, 0, 140, false, false, true, 0, 50, 50, 0.2f, 0.2f, 1, 41, 1.2f, false, false, CustomMedia, 0},
     {{u"size", {6, 2, 24, 0.1f}}, {u"slant", {41, 0, 180, 1}}}},
    {246,
     u"M_Pencil_3",
     u"M_Pencil_3.tif",
     {1, 0, 125.299995f, false, false, true, 0, 1, 7.5f, 0.1f, 1, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"flow", {0.1f, 0.01f, 1, 0.01f}}, {u"size", {50, 5, 255, 0.1f}}}},
    {247,
     u"Sparkle",
     u"Sparkle.tif",
     {7.3f, 0, 0, false, false, true, 4, 88, 88, 1, 1, 1, 90, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {248,
     u"Anemone_2",
     u"Anemone_2.tif",
     {1.5f, 0.6f, 30, false, false, true, 2, 10, 50, 0.6f, 0.6f, 0.5f, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {249,
     u"Drops",
     u"Drops.tif",
     {1.9f, 1, 82.00001f, false, false, false, 0, 25, 25, 1, 1, 1, 193, 1, false, false, CustomMedia, 0},
     {{u"flow", {0.1f, 0.01f, 1, 0.01f}}, {u"size", {50, 5, 255, 0.1f}}}},
    {250,
     u"Scrathes",
     u"Scrathes.tif",
     {0.6f, 0, 90, false, false, true, 2, 50, 50, 0.5f, 0.5f, 1, 0, 1, false, false, CustomMedia, 0},
     {{u"opacity", {0.95f, 0.01f, 1, 0.01f}}, {u"size", {24, 2, 255, 0.1f}}}},
    {251,
     u"Abstract_1",
     u"Abstract 1.tif",
     {0.667741f, 0, 64.05771f, false, false, true, 0, 29.152327f, 127.26505f, 0.590031f, 0.814755f, 1, 102.80291f, 1,
      false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {252,
     u"Abstract_2",
     u"Abstract 2.tif",
     {0.842595f, 2.112251f, 45.3796f, false, false, true, 0, 29.183084f, 191.84921f, 0.567682f, 0.778313f, 1, 0, 1,
      false, false, CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {253,
     u"Spline_1",
     u"Spline 1.tif",
     {1.00867f, 0, 0, false, false, true, 0, 0.1f, 163.35751f, 0.995453f, 1, 1, 19.644363f, 1, false, false,
      CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
    {254,
     u"Spline_02",
     u"Spline 2.tif",
     {1.210571f, 0, 0, false, false, true, 0, 46.19497f, 201.66504f, 0.214515f, 0.936469f, 1, 0, 1, false, false,
      CustomMedia, 0},
     {{u"size", {1.252081f, 0.1f, 14, 0.1f}}}},
};

// Media type and stamp blend style are not among these values; they are passed to
// smudgingPresetParameters together with a row, so one row layout serves several paints. The
// numbers run from 100 to 117 and do not overlap 149 to 157 in the smudge table or 201 to 254 in
// the texture table.
const SmudgingPresetRow kSyntheticPaintRows[] = {
    {100, u"Synthetic Soft Round Brush", u"palette_Soft_round_brush", u"Soft Round Brush.tif", 0.1f, 0, false, 17.2f,
     17.2f, 0.79f, 0.79f, 1, 0.75f, 0.8f, 17.2f, 0.75f, 0.8f},
    {101, u"Synthetic Soft Round Brush 2", u"palette_Soft_round_brush2", u"Soft Round Brush 2.tif", 0.1f, 0, true, 30,
     30, 0.48f, 0.48f, 1, 0.67f, 0.48f, 30, 0.67f, 0.48f},
    {102, u"Synthetic Round Bristle Brush", u"palette_Round_bristle_brush", u"Round Bristle Brush.tif", 0.1f, 0, false,
     44.5f, 70.5f, 0.21f, 0.82f, 1, 0.75f, 0.21f, 70.5f, 0.75f, 0.82f},
    {103, u"Synthetic Coarse Round Brush", u"palette_Coarse_round_brush", u"Coarse Round Brush.tif", 0.1f, 0, false,
     16.2f, 75.2f, 0.3f, 0.8f, 1, 0.8f, 0.8f, 75.2f, 0.8f, 0.8f},
    {104, u"Synthetic Web Brush", u"palette_Web_Brush", u"Web.tif", 0.1f, 0, false, 57.2f, 57.2f, 0.8f, 0.8f, 1, 0.4f,
     0.8f, 57.2f, 0.4f, 0.8f},
    {105, u"Synthetic Bristle Round Brush", u"palette_Bristle_round_brush", u"Bristle Round Brush.tif", 0.1f, 0, true,
     24, 75.2f, 0.08f, 0.53f, 1, 0.74f, 0.53f, 75.2f, 0.74f, 0.53f},
    {106, u"Synthetic Flat Brush 3", u"palette_Flat_brush3", u"Flat Brush 3.tif", 0.1f, 0, true, 27.5f, 27.5f, 0.53f,
     0.53f, 1, 0.75f, 0.53f, 27.5f, 0.75f, 0.53f},
    {107, u"Synthetic Fan Brush", u"palette_Fan_brush", u"Fan Brush.tif", 0.2f, 0, true, 68, 105.8f, 0.19f, 0.32f, 1,
     0.27f, 0.32f, 105.6f, 0.27f, 0.32f},
    {108, u"Synthetic Soft Flat Brush", u"palette_Soft_flat_brush", u"Soft Flat Brush.tif", 0.1f, 0, true, 40.1f, 40.1f,
     0.83f, 0.83f, 1, 0.9f, 0.83f, 40.1f, 0.9f, 0.83f},
    {109, u"Synthetic Soft Flat Brush 2", u"palette_Soft_flat_brush2", u"Soft Flat Brush 2.tif", 0.1f, 0, true, 37.3f,
     37.3f, 0.31f, 0.51f, 1, 0.5f, 0.51f, 37.3f, 0.5f, 0.51f},
    {110, u"Synthetic Coarse Angular Brush", u"palette_Coarse_angular_brush", u"Coarse Angular Brush.tif", 0.1f, 0,
     true, 135, 135, 0.29f, 0.29f, 1, 0.8f, 0.29f, 135, 0.8f, 0.29f},
    {111, u"Synthetic Heavy Flat Brush 2", u"palette_Heavy_flat_brush2", u"Heavy Flat Brush 2.tif", 0.1f, 0, false, 22,
     43.5f, 0.8f, 0.8f, 0.9f, 0.9f, 0.8f, 43.5f, 0.9f, 0.8f},
    {112, u"Synthetic Coarse Angular Brush 2", u"palette_Coarse_angular_brush2", u"Coarse Angular Brush 2.tif", 0.1f, 0,
     true, 57.5f, 57.5f, 0.14f, 0.37f, 1, 0.9f, 0.37f, 57.5f, 0.9f, 0.37f},
    {113, u"Synthetic Heavy Flat Brush", u"palette_Heavy_flat_brush", u"Heavy Flat Brush.tif", 0.1f, 0, false, 20.2f,
     20.2f, 0.8f, 0.8f, 1, 0.74f, 0.8f, 20.2f, 0.74f, 0.8f},
    {114, u"Synthetic Flat Bristle Brush", u"palette_Flat_bristle_brush", u"Flat Bristle Brush.tif", 0.2f, 0, true,
     75.3f, 100, 0.42f, 0.75f, 1, 0.75f, 0.75f, 100, 0.75f, 0.75f},
    {115, u"Synthetic Flat Bristle Brush 2", u"palette_Flat_bristle_brush2", u"Flat Bristle Brush 2.tif", 0.1f, 0.2f,
     true, 86.7f, 86.7f, 0.12f, 0.75f, 1, 0.9f, 0.75f, 86.7f, 0.9f, 0.75f},
    {116, u"Synthetic Flat Bristle Brush 3", u"palette_Flat_bristle_brush3", u"Flat Bristle Brush 3.tif", 0.1f, 0.5f,
     true, 42.4f, 42.4f, 0.25f, 0.25f, 1, 0.5f, 0.25f, 42.4f, 0.5f, 0.25f},
    {117, u"Synthetic Angular Flat Brush", u"palette_Angular_flat_brush", u"Angular Flat Brush.tif", 0.1f, 0, false,
     38.3f, 38.3f, 0.86f, 0.86f, 0.51f, 0.9f, 0.86f, 38.3f, 0.9f, 0.86f},
};

// Each texture here is also used by a row of kSyntheticPaintRows, but with other figures: the two
// Web.tif rows share 57.2, yet this one has 0.33 where the other has 0.8. A change to one table
// does not reach the other.
const SmudgingPresetRow kSmudgeRows[] = {
    {149, u"Smudge Web Brush", u"palette_Smudge_Web_Brush", u"Web.tif", 0.1f, 0, false, 57.2f, 57.2f, 0.33f, 0.33f, 1,
     0.29f, 0.33f, 57.2f, 0.29f, 0.33f},
    {150, u"Smudge Flat Brush 3", u"palette_Smudge_Flat_brush3", u"Flat Brush 3.tif", 0.1f, 0, true, 14.1f, 14.1f,
     0.18f, 0.18f, 1, 0.31f, 0.18f, 14.1f, 0.31f, 0.18f},
    {151, u"Smudge Coarse Angular Brush", u"palette_Smudge_Coarse_angular_brush", u"Coarse Angular Brush.tif", 0.22f, 0,
     false, 51.3f, 51.3f, 0.29f, 0.29f, 0.32f, 0.27f, 0.36f, 51.3f, 0.75f, 0.36f},
    {152, u"Smudge Flat Bristle Brush 3", u"palette_Smudge_Flat_bristle_brush3", u"Flat Bristle Brush 3.tif", 0.1f,
     0.5f, true, 29.3f, 29.3f, 0.25f, 0.25f, 1, 0.32f, 0.15f, 29.3f, 0.32f, 0.15f},
    {153, u"Smudge Soft Round Brush", u"palette_Smudge_Soft_round_brush", u"Soft Round Brush.tif", 0.1f, 0, false,
     17.2f, 17.2f, 0.79f, 0.79f, 1, 0.27f, 0.16f, 17.2f, 0.27f, 0.16f},
    {154, u"Smudge Soft Round Brush 2", u"palette_Smudge_Soft_round_brush2", u"Soft Round Brush 2.tif", 0.1f, 0, false,
     29.4f, 29.4f, 0.48f, 0.48f, 1, 0.28f, 0.13f, 29.4f, 0.28f, 0.13f},
    {155, u"Smudge Round Bristle Brush", u"palette_Smudge_Round_bristle_brush", u"Round Bristle Brush.tif", 0.1f, 0,
     false, 14, 14, 0.21f, 0.82f, 1, 0.3f, 0.48f, 14, 0.3f, 0.48f},
    {156, u"Smudge Coarse Round Brush", u"palette_Smudge_Coarse_round_brush", u"Coarse Round Brush.tif", 0.1f, 0, false,
     6.7f, 31.2f, 0.3f, 0.8f, 1, 0.35f, 0.8f, 31.2f, 0.35f, 0.8f},
    {157, u"Smudge Soft Flat Brush", u"palette_Smudge_Soft_flat_brush", u"Soft Flat Brush.tif", 0.1f, 0, true, 40.1f,
     40.1f, 0.83f, 0.83f, 1, 0.32f, 0.28f, 40.1f, 0.32f, 0.28f},
};

// Every row has the number 0, so a number cannot pick one, and the second and third rows are equal
// throughout; position is what a user of the table has to go by. The first repeats the figures of
// Synthetic Soft Flat Brush, the other two those of Smudge Web Brush with 0.8 in place of 0.33.
const SmudgingPresetRow kSmudgingPrototypes[] = {
    {0, u"", u"palette_Soft_flat_brush", u"Soft Flat Brush.tif", 0.1f, 0, true, 40.1f, 40.1f, 0.83f, 0.83f, 1, 0.9f,
     0.83f, 40.1f, 0.9f, 0.83f},
    {0, u"", u"palette_Smudge_Web_Brush", u"Web.tif", 0.1f, 0, false, 57.2f, 57.2f, 0.8f, 0.8f, 1, 0.29f, 0.8f, 57.2f,
     0.29f, 0.8f},
    {0, u"", u"palette_Smudge_Web_Brush", u"Web.tif", 0.1f, 0, false, 57.2f, 57.2f, 0.8f, 0.8f, 1, 0.29f, 0.8f, 57.2f,
     0.29f, 0.8f},
};

// Taking the array by reference lets the compiler deduce N, so the count cannot drift from the
// rows. The arrays passed in are static and last as long as the program, so a caller has nothing
// to free.
template <typename Row, size_t N>
RowTable<Row> tableOf(const Row (&rows)[N])
{
    return RowTable<Row>{rows, N};
}

}  // namespace

// Knows the types 0 to 13, -1 and 20 to 22. The nibs (14 to 19) and CustomMedia (23) have no base
// record, so callers have to be ready for null. Unlike the result of defaultParametersForType, the
// record carries no meta parameters. The map is not changed after it is built, so the pointer
// stays valid until static objects are destroyed at exit.
const kyBrushPresetParameters* typeBaseBrushParameters(int mediaType)
{
    struct Table {
        std::map<int, kyBrushPresetParameters> records;
        Table()
        {
            // Stored under the type named in the row, not under its index. emplace keeps an entry
            // that is already there, so with a repeated type the first row would win.
            for (const TypeDefault& row : kTypeDefaults)
                records.emplace(row.values.mediaType, fromValues(row.values));
            for (const BuiltInValues& values : kOtherTypeBases)
                records.emplace(values.mediaType, fromValues(values));
        }
    };
    // Records contain maps and so, unlike the rows, are built at run time. That happens on the
    // first call, and the language runs it once even when several threads arrive together.
    static const Table table;
    const auto found = table.records.find(mediaType);
    return found == table.records.end() ? nullptr : &found->second;
}

// Combines the type's base record with the metas of its row and lets applyMetaParameters process
// the result. Types outside 0 to 13, including DisabledMedia and the smudging paints, which do
// have a base record, get a default-constructed one, whose mediaType is PencilMedia whatever was
// asked for.
kyBrushPresetParameters defaultParametersForType(int mediaType)
{
    if (mediaType < 0 || mediaType >= int(std::size(kTypeDefaults)))
        return kyBrushPresetParameters();
    const TypeDefault& row = kTypeDefaults[mediaType];
    // A copy, so the shared base record stays untouched. The pointer cannot be null here: the
    // range check leaves 0 to 13, and each of these types has a row in kTypeDefaults.
    kyBrushPresetParameters record = *typeBaseBrushParameters(mediaType);
    // The constructor has no argument for scaleSaturation, so the flag is set here and not in the
    // table. The marker's base record keeps it false.
    if (mediaType == MarkerMedia)
        record.stroke.scaleSaturation = true;
    addMetas(record, row.metas);
    // Gets nothing but the record, so the metas have to be in it before this call.
    applyMetaParameters(record);
    return record;
}

// The row's stroke and paint values go out unchanged; the metas are stored beside them but not
// applied. A type outside 14 to 19 gives a default record, which reads as a pencil.
kyBrushPresetParameters marloNibParameters(int mediaType)
{
    // MarloSquareMediumMedia is 16, so its index is 2, the third row. Smaller types give a
    // negative index, which is why the variable is signed and the check covers both ends.
    int index = mediaType - MarloOvalMedia;
    if (index < 0 || index >= int(std::size(kNibPresets)))
        return kyBrushPresetParameters();
    const NibPreset& row = kNibPresets[index];
    kyBrushPresetParameters record = fromValues(row.values);
    addMetas(record, row.metas);
    record.personalizedIcon = IString(row.icon);
    setTexture(record, row.texture);
    // Goes by the type, not by the absence of a texture: the last two nibs have no texture either
    // and still get false.
    record.useTextureIcon = mediaType == MarloOvalMedia;
    return record;
}

// Returns a record for the first row with this number. An unknown number gives a default record,
// recognisable by its mediaType of PencilMedia, since every row is CustomMedia. The result's own
// cmdId stays 0 and its personalizedName empty, so a caller that needs them has to set them.
kyBrushPresetParameters texturePresetParameters(int cmdId)
{
    for (const TexturePreset& row : kTexturePresets) {
        if (row.cmdId != cmdId)
            continue;
        kyBrushPresetParameters record = fromValues(row.values);
        addMetas(record, row.metas);
        record.personalizedIcon = IString(row.icon);
        setTexture(record, row.texture);
        // The member starts out true, so it has to be cleared explicitly, also for presets without
        // a texture.
        record.useTextureIcon = false;
        return record;
    }
    return kyBrushPresetParameters();
}

// These three give out rows, not records; smudgingPresetParameters makes the record once the
// caller has chosen a type and a blend style.
RowTable<SmudgingPresetRow> syntheticPaintPresetRows() { return tableOf(kSyntheticPaintRows); }
RowTable<SmudgingPresetRow> smudgePresetRows() { return tableOf(kSmudgeRows); }
RowTable<SmudgingPresetRow> smudgingPrototypeRows() { return tableOf(kSmudgingPrototypes); }

// Mixes row data with values fixed for all smudging presets: RegularSolidProfile, angle 0, paint
// opacity 1, and no rotation jitter, marker blend, stroke timer, smear or eraser. Type and blend
// style are passed on as given, without a check that they fit together; the base records pair
// SmudgeMedia with 2, SyntheticPaintMedia with 3 and ClearmixMedia with 4. The record's cmdId and
// personalizedName are left at their defaults.
kyBrushPresetParameters smudgingPresetParameters(const SmudgingPresetRow& row, int mediaType, int stampBlendStyle)
{
    kyBrushPresetParameters record(row.spacingBias, row.spacingNoise, 0, false, false, row.rotateToStroke,
                                   RegularSolidProfile, row.minRadius, row.maxRadius, row.minOpacity, row.maxOpacity,
                                   row.squish, 0, 1, false, false, mediaType, stampBlendStyle);
    setTexture(record, row.texture);
    // The constructor leaves strength and blending at 1, so they have to be set afterwards. They
    // are read from other row fields than the two smudge metas below, so changing one pair in a
    // row does not alter the other.
    record.paint.strength = row.strength;
    record.paint.blending = row.blending;
    // Only the starting value comes from the row; the limits are the same for every preset. A size
    // of 17.2 gets a range from 0.1 to 255 in steps of 0.1.
    record.metaParameters[IString(u"size")] = {row.size, 0.1f, 255, 0.1f};
    // This and the next are fractions from 0 to 1 in steps of 0.01; formatMetaValue multiplies
    // them by 100, so 0.75 is shown as 75 percent.
    record.metaParameters[IString(u"smudge_strength")] = {row.smudgeStrength, 0, 1, 0.01f};
    record.metaParameters[IString(u"smudge_blending")] = {row.smudgeBlending, 0, 1, 0.01f};
    record.personalizedIcon = IString(row.icon);
    record.useTextureIcon = false;
    return record;
}
