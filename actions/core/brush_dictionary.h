#pragma once
// The brush of a recorded stroke as a recording keeps it: every setting of
// the brush and the paint colour under "sm_*" keys, its meta parameters as
// numbered entries under "SubParameters" with "Count" one above their
// number. The opacity and radius jitters and the eraser flag are not kept,
// and the marker-blend flag is written but never read back: those come from
// the record that reading starts from.
#include "brushes/brush_preset_parameters.h"
#include "services/values/dictionary_value.h"

// Writes the brush and colour (red, green, blue, alpha) into parameters.
void writeBrushDictionary(kyDictionary& parameters, const kyBrushPresetParameters& brush, const float color[4]);

// The brush command a dictionary names; false without one.
bool readBrushCommand(const kyDictionary& parameters, int& command);

// Reads what parameters holds over brush and color: a missing number keeps
// its field, a missing text empties it, sub-parameter entries replace those
// of the same name and leave the others; the colour is snapped (channels
// below 0.0001 become 0, above 0.9999 become 1).
void readBrushDictionary(const kyDictionary& parameters, kyBrushPresetParameters& brush, float color[4]);
