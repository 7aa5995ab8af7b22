/*
 * Turns fixed tables of ids, names and icons into the presets and groups of a library that has no
 * stored ones. fillTypePresets has to run before buildGroups, because the Basic group is cloned
 * from the presets it makes. Presets are tied together by command id: basic types count from 0,
 * synthetic paints from 100, smudges from 149, and textured brushes take 201 to 254. The static
 * factory functions let the application replace the manager that does this work.
 */
#include "brushes/library/brush_presets_version_manager.h"

#include "brushes/built_in_presets.h"

#include <iterator>

using kyString::IString;

// Each entry is a command id, not a position in a group: 0 is Pencil and 211 is Pencil 1. The
// extern declaration in the header gives this constant external linkage and must keep the same
// size.
const int kBuiltInQuickIds[36] = {0, 2, 4, 6,   10, 12, 18, 14, 16, 100, 102, 149, 151, 211, 213, 234, 244, 217,
                                  1, 3, 5, 210, 11, 13, 19, 15, 17, 101, 110, 150, 155, 212, 214, 235, 219, 218};

namespace {

// The command id is not stored in the row: fillTypePresets takes it from the row's position for
// basic types and from mediaType for nibs.
struct TypePreset {
    int mediaType;
    const char16_t* icon;
    const char16_t* name;
};

// In the order of the "Basic" group; the position is the command id.
const TypePreset kTypePresets[] = {
    {PencilMedia, u"palette_pencil", u"Pencil"},
    {AirbrushMedia, u"palette_airbrush", u"Airbrush"},
    {MarkerMedia, u"palette_marker", u"Marker"},
    {ChiselTipMedia, u"palette_chiselPen", u"Chisel Tip Pen"},
    {PenMedia, u"palette_pen", u"Ballpoint Pen"},
    {BrushMedia, u"palette_brush", u"Paintbrush"},
    {FeltPenMedia, u"palette_feltPen", u"Felt Tip Pen"},
    {SmearMedia, u"palette_smear", u"Smear"},
    {BlurMedia, u"palette_brushBlur", u"Blur"},
    {SharpenMedia, u"palette_brushSharpen", u"Sharpen"},
    {EraserMedia, u"palette_hardEraser", u"Hard Eraser"},
    {SoftEraserMedia, u"palette_softEraser", u"Soft Eraser"},
    {FloodFillMedia, u"palette_floodFill", u"Flood Fill"},
    {FloodFillAllMedia, u"palette_floodFillAll", u"Flood Fill All Visible Layers"},
};

// The nib presets; each command id is the nib's media type.
const TypePreset kNibPresets[] = {
    {MarloPenlineMedia, u"palette_marlo_penline", u"Marlo Fineline"},
    {MarloInkpointMedia, u"palette_marlo_penlineMB", u"Marlo Inkdot"},
    {MarloOvalMedia, u"palette_marlo_oval", u"Marlo Ovalis"},
    {MarloSquareFineMedia, u"palette_marlo_square_fine", u"Marlo Quadrette"},
    {MarloSquareMediumMedia, u"palette_marlo_square_medium", u"Marlo Quadra"},
    {MarloWideMedia, u"palette_marlo_wide", u"Marlo Broadstroke"},
};

struct NamedId {
    int cmdId;
    const char16_t* name;
};

// This table and the three after it share out the ids 201 to 254, each id in exactly one table:
// 17, 17, 13 and 7 rows. Row order is the order in the group. An id outside that range would have
// no preset and be left out of its group.
const NamedId kTraditional[] = {
    {201, u"Hard Pencil"},   {211, u"Pencil 1"},      {212, u"Pencil 2"},       {213, u"Pencil 3"},
    {214, u"Pencil 4"},      {205, u"Soft Eraser"},   {209, u"Ball Point Pen"}, {210, u"Felt Pen"},
    {202, u"Soft Airbrush"}, {207, u"Hard Airbrush"}, {203, u"Medium Brush"},   {208, u"PaintBrush"},
    {206, u"Chisel Tip"},    {204, u"Marker Large"},  {234, u"PaintBrush 1"},   {235, u"PaintBrush 2"},
    {236, u"PaintBrush 3"},
};

const NamedId kTexture[] = {
    {224, u"Brush 1"},    {225, u"Brush 2"},   {226, u"Brush 3"},  {227, u"Brush 4"}, {228, u"Brush 5"},
    {229, u"Brush 6"},    {230, u"Brush 7"},   {246, u"Brush 8"},  {244, u"Camo"},    {219, u"Charcoal"},
    {220, u"Hatching 1"}, {221, u"Thorny"},    {223, u"Dotted_2"}, {238, u"Hatch"},   {239, u"Hr"},
    {241, u"Hatching 2"}, {250, u"Scratches"},
};

const NamedId kShape[] = {
    {237, u"Dry Ink"},   {240, u"Fibre"},    {242, u"feathery"}, {243, u"Web"},        {247, u"Sparkle"},
    {248, u"Anemone_2"}, {222, u"Dotted_1"}, {249, u"Drops"},    {251, u"Abstract 1"}, {252, u"Abstract 2"},
    {253, u"Spline 1"},  {254, u"Spline 2"}, {233, u"Tube"},
};

const NamedId kSplatter[] = {
    {215, u"Paint Splatter 1"}, {216, u"Paint Splatter 2"}, {217, u"Paint Splatter 3"}, {218, u"Paint Splatter 4"},
    {245, u"Splatter"},         {231, u"Dotted 3"},         {232, u"Pencil dragonfly"},
};

// Takes the array by reference so that N is deduced; a table can grow without a count to update.
template <size_t N>
std::vector<int> idsOf(const NamedId (&list)[N])
{
    std::vector<int> ids;
    for (const NamedId& entry : list)
        ids.push_back(entry.cmdId);
    return ids;
}

template <size_t N>
const char16_t* nameIn(const NamedId (&list)[N], int cmdId)
{
    for (const NamedId& entry : list)
        if (entry.cmdId == cmdId)
            return entry.name;
    return nullptr;
}

// As no id is in two tables, the order of the lookups does not affect the result. For 215 the
// first three give null and the last gives "Paint Splatter 1". An unlisted id gives an empty text,
// not null, so the result can be made into a string directly.
const char16_t* texturePresetName(int cmdId)
{
    for (const char16_t* name :
         {nameIn(kTraditional, cmdId), nameIn(kTexture, cmdId), nameIn(kShape, cmdId), nameIn(kSplatter, cmdId)})
        if (name)
            return name;
    return u"";
}

using PresetMap = ZnBrushPresetMap;

ZnBrushPresetRef newPreset(const kyBrushPresetParameters& parameters, const IString& icon, int cmdId,
                           const IString& name)
{
    ZnBrushPresetRef preset = makeBrushPreset();
    // Must come before the command id is set, since it overwrites the whole current record. The
    // factory record keeps the id found in parameters.
    preset->setParameters(parameters);
    preset->setIconName(icon);
    preset->current().cmdId = cmdId;
    preset->setName(name);
    return preset;
}

void buildGroupFromIds(ZnBrushPresetsTarget& library, const IString& name, const std::vector<int>& ids,
                       const PresetMap& map)
{
    auto group = std::make_unique<ZnBrushGroup>();
    group->setName(name);
    for (int id : ids) {
        auto found = map.find(id);
        // Ids without a preset are skipped, and the group is appended even if that leaves it
        // empty. The group gets the map's own preset, not a copy, and needs its own hold because
        // the map does not outlive the build.
        if (found != map.end())
            library.addPresetToGroup(*group, found->second.get());
    }
    library.appendGroup(std::move(group));
}

// The synthetic-paint or smudge group: ids count up from first in row order.
void buildSmudgingGroup(ZnBrushPresetsTarget& library, const IString& name, RowTable<SmudgingPresetRow> rows, int first,
                        int mediaType, int stampBlendStyle)
{
    PresetMap map;
    std::vector<int> ids;
    int id = first;
    // The id follows the row: with first at 100, the third row gets 102, an id the quick list
    // uses. Inserting a row shifts the ids of all later ones. Synthetic Paint has room for 49 rows
    // before it reaches 149, where Smudge starts, and Smudge for 52 before 201.
    for (size_t i = 0; i < rows.count; ++i, ++id) {
        const SmudgingPresetRow& row = rows.rows[i];
        // No icon name is set, so loadIcon passes over that source for these presets.
        ZnBrushPresetRef preset = makeBrushPreset();
        preset->setParameters(smudgingPresetParameters(row, mediaType, stampBlendStyle));
        preset->current().cmdId = id;
        preset->setName(IString(row.name));
        map[id] = preset;
        ids.push_back(id);
    }
    buildGroupFromIds(library, name, ids, map);
}

void buildBasicGroup(ZnBrushPresetsTarget& library)
{
    auto group = std::make_unique<ZnBrushGroup>();
    group->setName(IString(u"Basic"));
    for (const ZnBrushPresetRef& preset : library.basicPresets())
        library.addPresetToGroup(*group, preset->clone());
    library.appendGroup(std::move(group));
}

// Makes all the textured presets once, for the four groups that pick from them. The icon is stored
// both in the parameters and as the icon name, so loadIcon can still fall back to it when the
// personalized icon is changed to one that cannot be loaded.
PresetMap buildTexturePresets()
{
    PresetMap map;
    for (int id = 201; id <= 254; ++id) {
        const kyBrushPresetParameters parameters = texturePresetParameters(id);
        map[id] = newPreset(parameters, parameters.personalizedIcon, id, IString(texturePresetName(id)));
    }
    return map;
}

}  // namespace

// Each list and each prototype slot is checked separately, so a repeated call fills only what is
// still empty.
void ZnBrushPresetsVersionManager::fillTypePresets(ZnBrushPresetsTarget& library)
{
    if (library.basicPresets().empty()) {
        // Counts up with the rows, so Pencil gets 0 and Flood Fill All Visible Layers gets 13.
        // Moving a row changes its id and with it the meaning of the quick list.
        int id = 0;
        for (const TypePreset& row : kTypePresets)
            library.basicPresets().push_back(
                newPreset(defaultParametersForType(row.mediaType), IString(row.icon), id++, IString(row.name)));
        // The map is keyed by media type, not command id, and shares the presets of the list: a
        // change made through one is seen through the other.
        for (const ZnBrushPresetRef& preset : library.basicPresets())
            library.prototypeMap()[preset->current().mediaType] = preset;
    }
    if (library.marloPresets().empty()) {
        for (const TypePreset& row : kNibPresets)
            library.marloPresets().push_back(
                newPreset(marloNibParameters(row.mediaType), IString(row.icon), row.mediaType, IString(row.name)));
        for (const ZnBrushPresetRef& preset : library.marloPresets())
            library.prototypeMap()[preset->current().mediaType] = preset;
    }
    const RowTable<SmudgingPresetRow> prototypes = smudgingPrototypeRows();
    struct Extra {
        // A reference to the library's own handle, so assigning to slot below stores the prototype
        // in the library.
        ZnBrushPresetRef& slot;
        int mediaType;
        int stampBlendStyle;
    };
    // Matched to the prototype rows by position, so the order here must be that of the rows. The
    // loop stops at the shorter of the two lists.
    Extra extras[] = {{library.syntheticPaintPrototype(), SyntheticPaintMedia, 3},
                      {library.smudgePrototype(), SmudgeMedia, 2},
                      {library.clearmixPrototype(), ClearmixMedia, 4}};
    for (size_t i = 0; i < std::size(extras) && i < prototypes.count; ++i) {
        if (extras[i].slot)
            continue;
        ZnBrushPresetRef preset = makeBrushPreset();
        preset->setParameters(
            smudgingPresetParameters(prototypes.rows[i], extras[i].mediaType, extras[i].stampBlendStyle));
        extras[i].slot = preset;
    }
}

// The order of these calls is the order in which the groups are appended. The blend styles 3 and 2
// are the same as those of the synthetic-paint and smudge prototypes in fillTypePresets.
void ZnBrushPresetsVersionManager::buildGroups(ZnBrushPresetsTarget& library)
{
    buildBasicGroup(library);
    library.buildMarloGroup();
    buildSmudgingGroup(library, IString(u"Synthetic Paint"), syntheticPaintPresetRows(), 100, SyntheticPaintMedia, 3);
    // Stays alive until the four groups below are built; each of them takes its presets from this
    // one map.
    const PresetMap textured = buildTexturePresets();
    buildGroupFromIds(library, IString(u"Traditional"), idsOf(kTraditional), textured);
    buildGroupFromIds(library, IString(u"Texture"), idsOf(kTexture), textured);
    buildGroupFromIds(library, IString(u"Shape"), idsOf(kShape), textured);
    buildGroupFromIds(library, IString(u"Splatter"), idsOf(kSplatter), textured);
    buildSmudgingGroup(library, IString(u"Smudge"), smudgePresetRows(), 149, SmudgeMedia, 2);
}

void ZnBrushPresetsVersionManager::fillQuickGroup(ZnBrushPresetsTarget& library) { library.buildQuickGroup(true); }

namespace {

std::function<ZnBrushPresetsVersionManager*()>& factory()
{
    // Created on first use, so a factory can be installed even while other static objects are
    // being initialised.
    static std::function<ZnBrushPresetsVersionManager*()> installed;
    return installed;
}

}  // namespace

std::unique_ptr<ZnBrushPresetsVersionManager> ZnBrushPresetsVersionManager::create()
{
    // A factory that returns null also leads to the built-in manager. The result is owned by the
    // unique_ptr, so a factory must return a new object each time, allocated with new.
    if (factory())
        if (ZnBrushPresetsVersionManager* made = factory()())
            return std::unique_ptr<ZnBrushPresetsVersionManager>(made);
    return std::make_unique<ZnBrushPresetsVersionManager>();
}

void ZnBrushPresetsVersionManager::setFactory(std::function<ZnBrushPresetsVersionManager*()> made)
{
    // Affects later create() calls only; managers already made stay as they are.
    factory() = std::move(made);
}
