#pragma once
// What the brush editor shows for each media type: the type's name, the
// labels and meta-parameter keys of its sliders and the texts of slider
// values.
#include "foundation/strings/istring.h"

// The localised name of the type; empty for types without one.
kyString::IString brushTypeDisplayName(int mediaType);
// The meta-parameter key of slider 0-2 of the type, or null when the type
// has no such slider; label receives the localised label only when there is one.
const char16_t* metaSliderLabel(int mediaType, int slider, kyString::IString& label);
// The text shown beside a slider's label for the meta value of key.
kyString::IString formatMetaValue(int mediaType, const kyString::IString& key, float value);
// The pencil hardness grade of a pencil size: "4H" to "14B".
const char16_t* pencilGradeName(float size);
