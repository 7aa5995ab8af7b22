#pragma once
// Brushes the editor's tests edit: a custom brush record of given radii,
// and a brush of its own in the library's first set holding a record.
#include "brushes/apply/brush_application.h"
#include "brushes/brush_preset_parameters.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline kyBrushPresetParameters customBrushRecord(float minRadius, float maxRadius)
{
    kyBrushPresetParameters r;
    r.mediaType = CustomMedia;
    r.paint.minRadius = minRadius;
    r.paint.maxRadius = maxRadius;
    r.stroke.spacingBias = 0.5f;
    return r;
}

// A copy of the first brush holding the record as its current and factory
// values, made the current brush; its id is added to made (for removal).
inline int addCurrentBrush(kyBrushPresetParameters record, std::vector<int>& made)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    int id = 0;
    EXPECT_TRUE(library.duplicateBrush(0, id, 0, -1, false, true));
    EXPECT_GE(id, 10000) << "a brush of its own";
    made.push_back(id);
    record.cmdId = id;
    const auto& preset = library.commandMap().at(std::uint32_t(id));
    preset->setParameters(record);
    preset->factory() = record;
    setCurrentBrushCommand(id);
    return id;
}
