/*
 * Derives the localised name of a brush's kind from its parameters by a fixed order of rules:
 * media type, then marker blend, smear, eraser and last the stamp blend style.
 */
#include "brushes/library/brush_kind_name.h"

#include "brushes/brush_preset_parameters.h"
#include "brushes/library/localized_text.h"

namespace {

// The first rule that applies names the kind.
const char16_t* kindKey(const kyBrushPresetParameters& p)
{
    // These media types win over every flag: a blur brush with the eraser flag set is still
    // "Blur".
    switch (p.mediaType) {
    case FloodFillMedia:
        return u"Flood Fill";
    case FloodFillAllMedia:
        return u"Flood Fill All Visible Layers";
    case BlurMedia:
        return u"Blur";
    case SharpenMedia:
        return u"Sharpen";
    default:
        break;
    }
    if (p.stroke.useMarkerBlend)
        return u"Marker";
    // Tested before the eraser, so a brush with both flags is "Smear".
    if (p.paint.smear)
        return u"Smear";
    if (p.paint.eraser || p.mediaType == EraserMedia || p.mediaType == SoftEraserMedia)
        return u"Eraser";
    switch (p.stroke.stampBlendStyle) {
    case 2:
        return u"Smudge";
    case 3:
        return u"Synthetic Paint";
    case 4:
        return u"Clearmix";
    default:
        return u"Standard";
    }
}

}  // namespace

kyString::IString brushKindName(const kyBrushPresetParameters& parameters)
{
    return localizedText(kyString::IString(kindKey(parameters)));
}
