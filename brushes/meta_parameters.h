#pragma once
// Derives a brush's stamp and paint fields from its meta parameters (the
// values of the editor's sliders), per media type, through the brush curves.
class kyBrushPresetParameters;

// A meta value the type reads but the record lacks is added at zeros.
void applyMetaParameters(kyBrushPresetParameters& parameters);
