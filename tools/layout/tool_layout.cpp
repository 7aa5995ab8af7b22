/*
 * Builds the table of palette buttons once and answers questions about it by position or by id.
 * The constructor first defines the rows by id, then walks the on-screen order and lets each
 * position share the row of its id, so both lookups read the same data. Separators have no row in
 * the id map and get a default entry instead. Picture names are not stored: they are worked out
 * from the base name and the flags at each request.
 */
#include "tools/layout/tool_layout.h"

#include "services/resources/resource_manager.h"

#include <initializer_list>

namespace {

// The buttons on screen, group by group; a separator stands between groups.
const std::initializer_list<std::initializer_list<int>> kGroups = {
    {0, 1},                    // undo, redo
    {2, 3, 4, 5, 6, 7},        // select, lasso, crop, pan/zoom, text layer, move layer
    {8, 9, 21, 10, 11},        // ruler, ellipse, french curve, symmetry X and Y
    {12, 23, 13, 14, 15, 16},  // free, steady stroke, line, rectangle, polyline, oval
    {17, 18, 19, 20},          // layers, brush palette, colours, Marlo library
};

}  // namespace

// The table is built during the first call, including its localized tooltips, so the resource
// manager has to be able to deliver strings by then.
ZnToolLayout& ZnToolLayout::instance()
{
    static ZnToolLayout layout;
    return layout;
}

ZnToolLayout::ZnToolLayout()
{
    // The rows must exist before the loop below looks them up; an id not yet defined would turn
    // into a separator entry.
    defineAll();
    const std::vector<int> order = buildOrder();
    m_entries.reserve(order.size());
    for (int id : order) {
        auto found = m_byId.find(id);
        // Separators are not in the map, so each gets a fresh entry with the default id -2 and
        // command -1. Every position therefore holds a valid pointer, and the lookups by position
        // need no null check.
        m_entries.push_back(found != m_byId.end() ? found->second : std::make_shared<const ZnToolEntry>());
    }
}

// Stores one row under its id. Defining an id a second time replaces the earlier row.
void ZnToolLayout::define(int id, int command, const char16_t* imageBase, const char16_t* toolTip, int flags)
{
    // Keeps the separator's id out of the map, so that lookups by id treat it like any unknown id.
    if (id == kSeparator)
        return;
    auto entry = std::make_shared<ZnToolEntry>();
    entry->id = id;
    entry->command = command;
    entry->imageBase = kyString::IString(imageBase);
    // The English text is what the localization is asked for, and its answer is stored in the row;
    // the lookups do not localize again.
    entry->toolTip = kyResourceManager::createInstance()->localizedString(kyString::IString(toolTip));
    entry->flags = flags;
    m_byId[id] = std::move(entry);
}

// The sequence of these calls has no effect on the screen, where kGroups decides. A new button
// needs both a row here and its id in a group: without the group it can be found by id but has no
// position.
void ZnToolLayout::defineAll()
{
    define(0, 532, u"palette_undo", u"Undo (Ctrl+Z)", kHasDisabledImage | kMomentary | kRunsCommand);
    define(1, 533, u"palette_redo", u"Redo (Ctrl+Y)", kHasDisabledImage | kMomentary | kRunsCommand);
    define(2, 506, u"palette_select", u"Select (M)", kExclusiveTool);
    define(3, 503, u"palette_lasso", u"Lasso Select (L)", kExclusiveTool);
    define(4, 540, u"palette_transformcrop", u"Crop", kExclusiveTool);
    define(5, 502, u"palette_panzoom", u"Zoom/Rotate/Move Canvas (Spacebar)", kExclusiveTool);
    define(6, 602, u"palette_layer_text_new", u"Add Text Layer", kMomentary | kRunsCommand);
    define(7, 589, u"palette_transformlayer", u"Move/Rotate/Scale Layer (V)", kExclusiveTool);
    define(8, 604, u"palette_ruler", u"Ruler (R)", kRunsCommand | kGuide);
    define(9, 605, u"palette_ellipse", u"Ellipse (E)", kRunsCommand | kGuide);
    define(21, 637, u"palette_french_curve", u"French Curve (F)", kRunsCommand | kGuide);
    define(10, 606, u"palette_xsymmetry", u"Symmetry X (X)", kRunsCommand | kGuide);
    define(11, 607, u"palette_ysymmetry", u"Symmetry Y (Y)", kRunsCommand | kGuide);
    define(12, 612, u"palette_no_shapes", u"Free", kStaysDown | kStrokeShape);
    define(23, 638, u"palette_smooth", u"Steady Stroke", kStaysDown | kStrokeShape);
    define(13, 608, u"palette_line", u"Line", kStaysDown | kStrokeShape);
    define(14, 609, u"palette_rectangle", u"Rectangle", kStaysDown | kStrokeShape);
    define(15, 611, u"palette_polyline", u"Polyline", kStaysDown | kStrokeShape);
    define(16, 610, u"palette_oval", u"Oval", kStaysDown | kStrokeShape);
    define(17, 504, u"palette_layerEditor", u"Layers", kMomentary | kRunsCommand);
    define(18, 513, u"palette_brushEditor", u"Brush Palette", kMomentary | kRunsCommand);
    define(19, 559, u"palette_colorEditor", u"Colors Editor", kMomentary | kRunsCommand);
    define(20, 622, u"palette_marloLibrary", u"Marlo Library", kMomentary | kRunsCommand);
}

std::vector<int> ZnToolLayout::buildOrder() const
{
    // Sized from the groups themselves, one separator between two groups.
    std::size_t size = kGroups.size() - 1;
    // With the present groups this is 4 + 2 + 6 + 5 + 6 + 4 = 27.
    for (const auto& group : kGroups)
        size += group.size();
    std::vector<int> order;
    order.reserve(size);
    for (const auto& group : kGroups) {
        // Never two separators in a row, nor one in front.
        if (!order.empty() && order.back() != kSeparator)
            order.push_back(kSeparator);
        order.insert(order.end(), group.begin(), group.end());
    }
    return order;
}

// Returns null for an id without a row, which each caller turns into its own neutral answer. The
// row stays owned by the table.
const ZnToolEntry* ZnToolLayout::find(int id) const
{
    auto found = m_byId.find(id);
    return found != m_byId.end() ? found->second.get() : nullptr;
}

int ZnToolLayout::idAt(int position) const { return m_entries[position]->id; }

kyString::IString ZnToolLayout::toolTipAt(int position) const { return m_entries[position]->toolTip; }

// Needs no special case for a separator: its empty base name yields four empty names.
void ZnToolLayout::imageNames(int position, kyString::IString& normal, kyString::IString& over,
                              kyString::IString& pressed, kyString::IString& disabled) const
{
    const ZnToolEntry& entry = *m_entries[position];
    makeImageNames(entry.id, entry.flags, entry.imageBase, normal, over, pressed, disabled);
}

int ZnToolLayout::commandFor(int id) const
{
    const ZnToolEntry* entry = find(id);
    return entry ? entry->command : -1;
}

int ZnToolLayout::flagsFor(int id) const
{
    const ZnToolEntry* entry = find(id);
    return entry ? entry->flags : 0;
}

void ZnToolLayout::imageNamesFor(int id, kyString::IString& normal, kyString::IString& over, kyString::IString& pressed,
                                 kyString::IString& disabled) const
{
    const ZnToolEntry* entry = find(id);
    if (entry) {
        makeImageNames(id, entry->flags, entry->imageBase, normal, over, pressed, disabled);
        return;
    }
    // Goes through the same function with an empty base, so that the caller's four strings are
    // cleared and not left with old contents.
    makeImageNames(id, 0, kyString::IString(), normal, over, pressed, disabled);
}

kyString::IString ZnToolLayout::toolTipFor(int id) const
{
    const ZnToolEntry* entry = find(id);
    return entry ? entry->toolTip : kyString::IString();
}

// Fills all four outputs on every path. The base must not be one of the output strings, because
// they are emptied before it is read.
void ZnToolLayout::makeImageNames(int, int flags, const kyString::IString& base, kyString::IString& normal,
                                  kyString::IString& over, kyString::IString& pressed, kyString::IString& disabled)
{
    normal = over = pressed = disabled = kyString::IString();
    if (base.length() == 0)
        return;
    normal = base + kyString::IString(u".png");
    over = base + kyString::IString(u"_over.png");
    pressed = base + kyString::IString(u"_press.png");
    // This test comes before the momentary one because undo and redo carry both flags: pressed
    // undo shows palette_undo_over.png, not palette_undo.png. A button with neither flag keeps its
    // own "_press" picture.
    if (flags & kHasDisabledImage) {
        pressed = over;
        disabled = base + kyString::IString(u"_disabled.png");
    } else if (flags & kMomentary) {
        pressed = normal;
    }
}
