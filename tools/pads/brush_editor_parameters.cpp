/*
 * Reads and changes the parameters of the applied brush when no brush editor has installed itself.
 * Each call works on a copy of the current parameters; a change is written into the copy, stored
 * in the library's preset and then applied as the brush in use. An index leads either to a field
 * of the paint record or to a meta value, and usesPaintFields makes that choice the same way for
 * reading, range and writing.
 */
#include "tools/pads/brush_editor_parameters.h"

#include "brushes/apply/brush_application.h"
#include "brushes/brush_type_tables.h"
#include "brushes/library/brush_library.h"
#include "brushes/meta_parameters.h"
#include "tools/brush/brush_selection.h"

#include <algorithm>

namespace {

// A custom brush's indices stand for fields of its paint record; so does
// the size of a brush without meta values (a base record).
bool hasMetaValues(const kyBrushPresetParameters& brush)
{
    kyString::IString label;
    const char16_t* key = metaSliderLabel(brush.mediaType, 0, label);
    // The first slider's key stands for the whole set: if it is missing, the brush counts as
    // having no meta values. Using count keeps the lookup from inserting an entry.
    return key && brush.metaParameters.count(kyString::IString(key)) != 0;
}

bool usesPaintFields(const kyBrushPresetParameters& brush)
{
    return brush.mediaType == CustomMedia || !hasMetaValues(brush);
}

// Points into the brush that was passed in, so the pointer is good only as long as that object.
// Null means that the index has no field; a brush of another type has just its size.
float* paintField(kyBrushPresetParameters& brush, int index)
{
    if (brush.mediaType != CustomMedia)
        return index == 0 ? &brush.paint.maxRadius : nullptr;
    switch (index) {
    case 0:
        return &brush.paint.maxRadius;
    case 1:
        return &brush.paint.minRadius;
    case 2:
        return &brush.paint.maxOpacity;
    case 5:
        return &brush.paint.angle;
    default:
        return nullptr;
    }
}

// The applied brush's meta values: slider i is the type's i-th meta key.
class MetaValueEditor : public ZnBrushEditorParameters {
public:
    float parameterValue(int index) const override
    {
        kyBrushPresetParameters brush = currentBrushParameters();
        if (usesPaintFields(brush)) {
            const float* field = paintField(brush, index);
            return field ? *field : 0.0f;
        }
        const kyBrushMetaParameter* meta = metaOf(brush, index);
        return meta ? meta->value : 0.0f;
    }
    float parameterRange(int index) const override
    {
        kyBrushPresetParameters brush = currentBrushParameters();
        // Both radii share the largest radius, the angle runs to 360 degrees, and the remaining
        // indices end at 1.
        if (usesPaintFields(brush))
            return index <= 1 ? kMaximumBrushRadius : (index == 5 ? 360.0f : 1.0f);
        const kyBrushMetaParameter* meta = metaOf(brush, index);
        return meta ? meta->maxValue : 0.0f;
    }
    void setParameterValue(int index, float value, bool notify) override
    {
        kyBrushPresetParameters brush = currentBrushParameters();
        if (usesPaintFields(brush)) {
            float* field = paintField(brush, index);
            if (!field)
                return;
            // The old value is needed for the ratio after the field is overwritten: going from 20
            // to 10 takes a minimum radius of 8 to 4. An old value of 0 gives no ratio, so the
            // minimum then stays.
            const float old = *field;
            *field = value;
            // The minimum radius follows the maximum: in a proportional edit,
            // and always for a brush without meta values.
            if ((m_proportional || brush.mediaType != CustomMedia) && index == 0 && old > 0.0f)
                brush.paint.minRadius *= value / old;
        } else {
            kyBrushMetaParameter* meta = metaOf(brush, index);
            if (!meta)
                return;
            // Held to the slider's own limits: with 1 and 50 as the ends, 80 becomes 50 and 0
            // becomes 1.
            meta->value = std::min(std::max(value, meta->minValue), meta->maxValue);
            applyMetaParameters(brush);
        }
        // The library's preset keeps the edit, so the brush has it when it
        // is chosen again.
        const ZnBrushPresetMap& presets = ZnBrushLibrary::instance().commandMap();
        const auto found = presets.find(std::uint32_t(appliedBrushCommand()));
        // A brush whose command has no preset in the library is still applied below, but the edit
        // is not stored there.
        if (found != presets.end() && found->second)
            found->second->setParameters(brush);
        applyBrushParameters(brush);
        if (notify)
            brushUI().refreshBrushEditor();
    }
    void beginProportionalEdit() override { m_proportional = true; }
    void endProportionalEdit() override { m_proportional = false; }

private:
    // Null when the type has no slider at this index or the brush lacks the value. Otherwise the
    // pointer reaches into the brush's own map, so writing through it changes that brush.
    static kyBrushMetaParameter* metaOf(kyBrushPresetParameters& brush, int index)
    {
        kyString::IString label;
        const char16_t* key = metaSliderLabel(brush.mediaType, index, label);
        if (!key)
            return nullptr;
        auto found = brush.metaParameters.find(kyString::IString(key));
        return found == brush.metaParameters.end() ? nullptr : &found->second;
    }

    // A plain flag, not a count: the first end closes the bracket however many begins came before.
    bool m_proportional = false;
};

// Not owned here. Whoever installs an object has to reset this to null before the object goes
// away.
ZnBrushEditorParameters* g_parameters = nullptr;

}  // namespace

ZnBrushEditorParameters& brushEditorParameters()
{
    static MetaValueEditor metaValues;
    return g_parameters ? *g_parameters : metaValues;
}

void setBrushEditorParameters(ZnBrushEditorParameters* parameters) { g_parameters = parameters; }
