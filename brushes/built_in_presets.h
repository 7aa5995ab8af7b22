#pragma once
// The values of the built-in brush presets: the defaults of the basic brush
// types, the marker nibs, the textured presets and the rows of the
// synthetic-paint and smudge presets and of the smudging prototypes.
#include "brushes/brush_preset_parameters.h"

#include <cstddef>

// The fixed record each brush type's presets start from, before its meta
// parameters: one for -1, 0 to 13 and 20 to 22, null for the other types.
// It also stands for the brush in use before any brush was chosen.
const kyBrushPresetParameters* typeBaseBrushParameters(int mediaType);
// Media types 0 to 13, finished by the type's meta parameters.
kyBrushPresetParameters defaultParametersForType(int mediaType);
// Media types 14 to 19.
kyBrushPresetParameters marloNibParameters(int mediaType);
// Command ids 201 to 254.
kyBrushPresetParameters texturePresetParameters(int cmdId);

// One preset of the paints that smudge (synthetic paint, smudge, clear mix).
struct SmudgingPresetRow {
    int cmdId;  // 0 for the prototypes
    const char16_t* name;
    const char16_t* icon;
    const char16_t* texture;
    float spacingBias;
    float spacingNoise;
    bool rotateToStroke;
    float minRadius, maxRadius;
    float minOpacity, maxOpacity;
    float squish;
    float strength;
    float blending;
    float size, smudgeStrength, smudgeBlending;  // meta values
};

template <typename Row>
struct RowTable {
    const Row* rows;
    size_t count;
};

// In creation order.
RowTable<SmudgingPresetRow> syntheticPaintPresetRows();
RowTable<SmudgingPresetRow> smudgePresetRows();
// The templates for new brushes of media type 21, 20 and 22, in that order.
RowTable<SmudgingPresetRow> smudgingPrototypeRows();
// The record of a row for a media type of 20 to 22 and its stamp blend style.
kyBrushPresetParameters smudgingPresetParameters(const SmudgingPresetRow& row, int mediaType, int stampBlendStyle);
