/*
 * Walks the built-in preset tables and gathers the icon and texture names they lead to. Each
 * preset record passes through a Collector, which sorts its names into three sets, so names shared
 * by several presets appear once. The sets are then copied into sorted lists, which keeps the
 * order of the drawn artwork the same from run to run.
 */
#include "brushes/images/artwork_names.h"

#include "brushes/built_in_presets.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_icon_provider.h"
#include "foundation/files/filename.h"

#include <algorithm>
#include <set>

using kyString::IString;

namespace {

constexpr int kMediaTypes = 24;

struct Collector {
    std::set<IString> palette, folder, textures;

    void icon(const IString& name)
    {
        // Many types and commands may have no icon; their empty names are dropped here, so callers
        // need not check.
        if (name.isEmpty())
            return;
        (ZnBrushPresetIconManager::isResourceName(name) ? palette : folder).insert(name);
    }
    void texture(const IString& name)
    {
        if (name.isEmpty())
            return;
        textures.insert(name);
        // The icons a textured preset shows in the palette and the marking menu.
        const IString base = kyOS::Filename(name).baseName();
        // A texture "x.tif" adds the folder icons "x" and "x_MM"; the second ending makes drawIcon
        // draw a ring.
        folder.insert(base);
        folder.insert(base + IString(u"_MM"));
    }
    void record(const kyBrushPresetParameters& record)
    {
        icon(record.personalizedIcon);
        texture(record.customBrushName);
        icon(paletteIconName(record.mediaType, record.cmdId));
    }
    void rows(const RowTable<SmudgingPresetRow>& table, int mediaType)
    {
        for (size_t i = 0; i < table.count; ++i) {
            const SmudgingPresetRow& row = table.rows[i];
            icon(IString(row.icon));
            texture(IString(row.texture));
            // Only the names, media type and command id of this record are used.
            record(smudgingPresetParameters(row, mediaType, 0));
        }
    }
};

std::vector<IString> sorted(const std::set<IString>& names) { return std::vector<IString>(names.begin(), names.end()); }

}  // namespace

ZnArtworkNames builtInArtworkNames()
{
    Collector names;
    for (int type = 0; type < kMediaTypes; ++type) {
        names.icon(paletteIconName(type, 0));
        names.icon(markingMenuIconName(type));
    }
    for (int type = 20; type <= 22; ++type)
        for (int cmdId = 100; cmdId <= 160; ++cmdId)
            names.icon(paletteIconName(type, cmdId));
    for (int type = 0; type <= 13; ++type)
        names.record(defaultParametersForType(type));
    for (int type = 14; type <= 19; ++type)
        names.record(marloNibParameters(type));
    for (int cmdId = 201; cmdId <= 254; ++cmdId)
        names.record(texturePresetParameters(cmdId));
    names.rows(syntheticPaintPresetRows(), 21);
    names.rows(smudgePresetRows(), 20);
    names.rows(smudgingPrototypeRows(), 22);
    // listUserIcons copies this icon into an empty user folder, so it has to exist among the
    // built-in ones.
    names.folder.insert(IString(u"Sample"));
    return ZnArtworkNames{sorted(names.palette), sorted(names.folder), sorted(names.textures)};
}
