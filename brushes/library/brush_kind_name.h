#pragma once
// The localised kind of brush a record describes ("Marker", "Eraser", ...).
#include "foundation/strings/istring.h"

class kyBrushPresetParameters;

kyString::IString brushKindName(const kyBrushPresetParameters& parameters);
