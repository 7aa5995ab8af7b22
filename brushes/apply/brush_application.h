#pragma once
// Making a brush preset the paint core's current brush, and the process-wide
// brush command id that names the brush the user chose.

#include "brushes/brush_preset_parameters.h"

namespace paintcore {
class PaintParms;
struct StrokeParms;
}  // namespace paintcore

// The brush command id last made current; 0 until one is set.
int currentBrushCommand();
// Makes id current and returns the id that was current; an equal id changes
// nothing.
int setCurrentBrushCommand(int id);

// The library's two fixed records: the plain pen that small pads and guides
// draw with, and the hard eraser.
const kyBrushPresetParameters& defaultPenPreset();
const kyBrushPresetParameters& defaultEraserPreset();

// The paint and stroke settings of a preset, written over the given records.
void fillStrokeSettingsFromBrush(const kyBrushPresetParameters& preset, paintcore::PaintParms& paint,
                                 paintcore::StrokeParms& stroke);

// The preset's settings become the paint core's stroke and paint parameters
// (with its blur or sharpen mode); nothing changes during a stroke.
void applyBrushPreset(const kyBrushPresetParameters& preset);
