#pragma once
// The brush in force: the process-wide brush command ids (the one the user
// chose, the one before it, the one whose settings are in the paint core),
// the brush parameters in use, and making a preset the paint core's current
// brush. All of it belongs to the user-interface thread.

#include "brushes/brush_preset_parameters.h"
#include "paintcore/memory/image/il_image.h"

#include <functional>

namespace paintcore {
class PaintParms;
struct StrokeParms;
}  // namespace paintcore

// The brush command of the pen's eraser end.
constexpr int kEraserBrushCommand = 10;

// The brush command id the user chose; 0 until one is set.
int currentBrushCommand();
// The one chosen before it.
int previousBrushCommand();
// Makes id current and returns the id that was current; a different id
// makes the old one the previous command, an equal one changes nothing.
int setCurrentBrushCommand(int id);

// The brush whose settings are in the paint core: the current command, or
// the eraser while the pen is turned over.
int appliedBrushCommand();
void setAppliedBrushCommand(int id);
// The last command selected whose preset is not an eraser.
int lastNonEraserBrushCommand();
void setLastNonEraserBrushCommand(int id);
// The eraser is applied because the pen is turned over.
bool eraserFlipActive();
void setEraserFlipActive(bool active);

// While the brush editor captures a stamp from the canvas (mode 1 or 2),
// tools and brush changes hold still.
void setBrushCaptureMode(int mode);
int brushCaptureMode();
bool isBrushCaptureMode();
// A stamp was captured since the last brush selection.
bool stampCaptured();
void setStampCaptured(bool captured);

// The brush in use: the record last applied, the pencil's base record
// before the first.
const kyBrushPresetParameters& currentBrushParameters();

// The fixed records drawn with by the drawing guides (and the small
// sketch window's pen) and by the warp manipulator.
const kyBrushPresetParameters& guideLineBrushParameters();
const kyBrushPresetParameters& warpLineBrushParameters();

// The paint and stroke settings of a preset, written over the given records;
// a texture the preset names is read through the texture source.
void fillStrokeSettingsFromBrush(const kyBrushPresetParameters& preset, paintcore::PaintParms& paint,
                                 paintcore::StrokeParms& stroke);

// The preset becomes the brush in use and the paint core's stroke and paint
// parameters (with its blur or sharpen mode); nothing reaches the paint core
// during a stroke.
void applyBrushParameters(const kyBrushPresetParameters& preset);
// The same for the paint core alone, the brush in use staying as it is: the
// pens of the small pads, which paint on stacks of their own.
void setPaintCoreBrush(const kyBrushPresetParameters& preset);

// Where a preset's texture images come from (the brush editor): the image of
// a texture name, or null. None until one is installed.
using BrushTextureSource = std::function<ilImageRef(const kyString::IString& name, const kyString::IString& kind)>;
void setBrushTextureSource(BrushTextureSource source);

// A texture of kind "shape" (in any letter case) becomes the paint
// parameters' second image as it is; any other kind becomes the stamp
// image, one channel taken from the first byte of each pixel. Nothing
// without an image.
void setBrushTextureImage(paintcore::PaintParms& paint, ilImage* image, const kyString::IString& kind);
// The texture the paint core's paint parameters hold, as four channels: a
// copy of the second image for "shape", else the stamp image's channel in
// red, green and blue with alpha 255. Null when there is none.
ilImageRef loadBrushTextureImage(const kyString::IString& kind);
