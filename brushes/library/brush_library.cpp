/*
 * Answers lookups about brushes by command id or by place in a group, and builds the start-up
 * groups, the quick list and the marking-menu items. Lookups by id go through registered(), which
 * reads the command map; lookups by place read the group list, and the two agree because
 * addPresetToGroup() enters a preset in both. The constructor fills only the type presets, so
 * groups must be built before buildQuickGroup(false) or registerMarkingMenuItems() has anything to
 * walk. Unknown ids fall back to a default preset, an empty string or false.
 */
#include "brushes/library/brush_library.h"

#include "brushes/brush_type_tables.h"
#include "brushes/library/brush_icon_provider.h"
#include "brushes/library/brush_kind_name.h"
#include "brushes/library/brush_presets_version_manager.h"
#include "brushes/library/localized_text.h"
#include "foundation/xml/xml_writer.h"

using kyString::IString;

namespace {

unsigned asUnsigned(int id) { return static_cast<unsigned>(id); }

}  // namespace

ZnBrushLibrary& ZnBrushLibrary::instance()
{
    // The language makes this initialisation run once, even with several threads; the constructor
    // must not call instance() itself.
    static ZnBrushLibrary library;
    return library;
}

ZnBrushLibrary::ZnBrushLibrary() : m_defaultPreset(makeBrushPreset())
{
    // Runs in the body, when every member already exists, because the manager writes into this
    // object's containers.
    ZnBrushPresetsVersionManager::create()->fillTypePresets(*this);
}

ZnBrushLibrary::~ZnBrushLibrary() = default;

// The pointer is borrowed from the map's reference, so it must not be kept past an erase of that
// id. Although the method is const, the preset it returns can be changed, and the editing
// operations rely on that.
ZnBrushPreset* ZnBrushLibrary::registered(int id) const
{
    auto found = m_commandMap.find(id);
    return found == m_commandMap.end() ? nullptr : found->second.get();
}

// An unknown id yields the default preset's record, which looks like any other; call
// hasBrushForCommand() first when the difference matters.
const kyBrushPresetParameters& ZnBrushLibrary::brushForCommand(int id) const
{
    ZnBrushPreset* preset = registered(id);
    return preset ? preset->current() : m_defaultPreset->current();
}

const kyBrushPresetParameters& ZnBrushLibrary::factoryBrushForCommand(int id) const
{
    ZnBrushPreset* preset = registered(id);
    return preset ? preset->factory() : m_defaultPreset->factory();
}

bool ZnBrushLibrary::hasBrushForCommand(int id) const { return registered(id) != nullptr; }

IString ZnBrushLibrary::mediaTypeKeyForCommand(int id) const
{
    ZnBrushPreset* preset = registered(id);
    return preset ? preset->mediaTypeKey() : IString();
}

bool ZnBrushLibrary::isFloodFillCommand(int id) const { return mediaTypeKeyForCommand(id) == IString(u"floodFill"); }

bool ZnBrushLibrary::isFloodFillAllCommand(int id) const
{
    return mediaTypeKeyForCommand(id) == IString(u"floodFillAll");
}

bool ZnBrushLibrary::isBlurCommand(int id) const { return mediaTypeKeyForCommand(id) == IString(u"blur"); }

bool ZnBrushLibrary::isSharpenCommand(int id) const { return mediaTypeKeyForCommand(id) == IString(u"sharpen"); }

IString ZnBrushLibrary::kindNameForCommand(int id) const
{
    ZnBrushPreset* preset = registered(id);
    return preset ? brushKindName(preset->current()) : IString();
}

// The personalised name wins, then the preset's own name. Only ids from 10000 up get a made-up
// name when both are empty: an unregistered 10005 gives "Custom " plus the type name for -1, while
// an unregistered 5 gives an empty string.
IString ZnBrushLibrary::brushDisplayName(int id) const
{
    IString text;
    int mediaType = -1;
    if (ZnBrushPreset* preset = registered(id)) {
        text = preset->current().personalizedName;
        mediaType = preset->current().mediaType;
        if (text.isEmpty())
            text = preset->displayName();
    }
    if (text.isEmpty() && asUnsigned(id) >= asUnsigned(kFirstCustomId)) {
        if (mediaType == CustomMedia)
            return brushTypeDisplayName(CustomMedia);
        return localizedText(IString(u"Custom ")) + brushTypeDisplayName(mediaType);
    }
    return text;
}

// Both bounds are exclusive, so registered ids 201 to 399 qualify; -1 becomes 4294967295 and fails
// the upper test.
bool ZnBrushLibrary::isTexturePresetCommand(int id) const
{
    return hasBrushForCommand(id) && asUnsigned(id) > 200 && asUnsigned(id) < 400;
}

bool ZnBrushLibrary::isBrushTypeCommand(int id) const { return hasBrushForCommand(id) && asUnsigned(id) < 23; }

// Both tests are needed: removeBrush() and deleteGroup() leave the quick list alone, so a listed
// id may no longer be registered.
bool ZnBrushLibrary::isQuickCommand(int id) const { return hasBrushForCommand(id) && m_quickGroup.contains(id); }

// Returns null for an id that is registered but sits in no group. groupIndex may be null, and it
// is written only on a hit.
ZnBrushPreset* ZnBrushLibrary::firstGroupPresetWithCommand(int id, int* groupIndex) const
{
    if (!hasBrushForCommand(id))
        return nullptr;
    for (int g = 0; g < groupCount(); ++g) {
        const int at = m_groups[static_cast<size_t>(g)]->indexOfCmdId(id);
        if (at >= 0) {
            if (groupIndex)
                *groupIndex = g;
            return m_groups[static_cast<size_t>(g)]->presetAt(at);
        }
    }
    return nullptr;
}

int ZnBrushLibrary::groupIndexOfCommand(int id) const
{
    // Stays -1 when nothing is found, since the search leaves the variable untouched in that case.
    int index = -1;
    firstGroupPresetWithCommand(id, &index);
    return index;
}

bool ZnBrushLibrary::allowsDragOutForCommand(int id) const
{
    const int index = groupIndexOfCommand(id);
    return index >= 0 && groupAt(index)->allowsDragOut();
}

void ZnBrushLibrary::loadIconForCommand(int id, IString& normal, IString& hover, IString& pressed) const
{
    if (ZnBrushPreset* preset = registered(id))
        preset->loadIcon(normal, hover, pressed);
}

IString ZnBrushLibrary::typeDisplayName(int mediaType) const
{
    // Tested before the map, so this type has its fixed name even if a prototype were stored under
    // it.
    if (mediaType == CustomMedia)
        return localizedText(IString(u"Do-It-Yourself Brush"));
    auto found = m_prototypeMap.find(mediaType);
    return found == m_prototypeMap.end() ? IString() : found->second->displayName();
}

IString ZnBrushLibrary::groupDisplayName(int index) const
{
    return isValidGroupIndex(index) ? groupAt(index)->displayName() : IString();
}

int ZnBrushLibrary::groupSize(int index) const { return isValidGroupIndex(index) ? groupAt(index)->size() : 0; }

int ZnBrushLibrary::groupMaxCount(int index) const { return isValidGroupIndex(index) ? groupAt(index)->maxCount() : 0; }

bool ZnBrushLibrary::isGroupCollapsed(int index) const
{
    return isValidGroupIndex(index) && groupAt(index)->collapsed();
}

bool ZnBrushLibrary::groupAcceptsDrops(int index) const
{
    return isValidGroupIndex(index) && groupAt(index)->acceptsDrops();
}

bool ZnBrushLibrary::groupAllowsDragOut(int index) const
{
    return isValidGroupIndex(index) && groupAt(index)->allowsDragOut();
}

bool ZnBrushLibrary::isGroupFull(int index) const
{
    if (index == -1)
        return groupCount() > kMaxGroups;
    return isValidGroupIndex(index) && groupAt(index)->isFull();
}

// Needs every group full and also more than 17 groups, so 17 full groups still answer false. An
// empty library passes the loop but fails the count.
bool ZnBrushLibrary::isLibraryFull() const
{
    for (const auto& group : m_groups)
        if (!group->isFull())
            return false;
    return groupCount() > kMaxGroups;
}

int ZnBrushLibrary::commandAt(int index, int position) const { return groupAt(index)->presetAt(position)->cmdId(); }

const kyBrushPresetParameters& ZnBrushLibrary::presetParametersAt(int index, int position) const
{
    return groupAt(index)->presetAt(position)->current();
}

void ZnBrushLibrary::loadIconAt(int index, int position, IString& normal, IString& hover, IString& pressed) const
{
    if (isValidGroupIndex(index))
        groupAt(index)->presetAt(position)->loadIcon(normal, hover, pressed);
}

bool ZnBrushLibrary::groupHasQuickCommand(int index) const
{
    if (!isValidGroupIndex(index))
        return false;
    const ZnBrushGroup& group = *groupAt(index);
    for (int i = 0; i < group.size(); ++i)
        if (m_quickGroup.contains(group.presetAt(i)->cmdId()))
            return true;
    return false;
}

// The first group whose name matches without regard to case wins; index keeps its old value when
// none does.
bool ZnBrushLibrary::findGroupByName(const IString& name, int& index) const
{
    for (int g = 0; g < groupCount(); ++g)
        if (groupAt(g)->name().compareNoCase(name) == 0) {
            index = g;
            return true;
        }
    return false;
}

bool ZnBrushLibrary::isGroupNameUsed(const IString& name) const
{
    int index;
    return findGroupByName(name, index);
}

bool ZnBrushLibrary::addQuickGroupCommand(int id)
{
    if (!hasBrushForCommand(id))
        return false;
    m_quickGroup.append(id);
    return true;
}

// The new id comes first in the argument list. Only that one must be registered, so an entry whose
// brush is gone can still be replaced.
bool ZnBrushLibrary::replaceQuickCommand(int newId, int oldId)
{
    if (!hasBrushForCommand(newId))
        return false;
    m_quickGroup.replace(newId, oldId);
    return true;
}

// Appends without clearing, so a caller who wants a fresh list must clear it first, as
// addMarloGroupIfMissing() does.
void ZnBrushLibrary::buildQuickGroup(bool useBuiltInList)
{
    if (useBuiltInList) {
        for (int id : kBuiltInQuickIds)
            m_quickGroup.append(id);
        return;
    }
    // Brushes at even positions of all groups come before those at odd positions. Groups (1, 2, 3)
    // and (4, 5) give 1, 3, 4, 2, 5.
    std::vector<int> even, odd;
    for (const auto& group : m_groups)
        for (int i = 0; i < group->size(); ++i)
            (i % 2 == 0 ? even : odd).push_back(group->presetAt(i)->cmdId());
    for (int id : even)
        m_quickGroup.append(id);
    for (int id : odd)
        m_quickGroup.append(id);
}

// The order of the branches is the priority: texture icon, personalised icon, catalogue override,
// then the icon of the media type.
void ZnBrushLibrary::markingMenuImagesForParameters(const kyBrushPresetParameters& parameters,
                                                    ZnMarkingMenuItem& item) const
{
    ZnBrushIconProvider& icons = ZnBrushIconProvider::instance();
    ZnIconFileNames names;
    if (parameters.useTextureIcon && !parameters.customBrushName.isEmpty()) {
        names = icons.textureMarkingMenuIconFileNames(parameters.customBrushName);
    } else if (!parameters.personalizedIcon.isEmpty()) {
        const IString& icon = parameters.personalizedIcon;
        const unsigned at = icon.find(u"palette_");
        // Skips the eight characters of "palette_" and whatever precedes them, so "x/palette_ink"
        // becomes "ink" and the icon looked up is "ink_MM".
        IString base = at == IString::npos ? icon : icon.substring(at + 8);
        names = icons.iconFileNames(base + IString(u"_MM"));
    } else if (ZnMarkingMenuCatalogue::instance().imageOverride(parameters.cmdId, item.normalImage,
                                                                item.highlightedImage)) {
        // The override has already filled the item; going on would overwrite it with the empty
        // names.
        return;
    } else {
        names = icons.markingMenuIconFileNames(parameters.mediaType);
    }
    item.normalImage = names.normal;
    item.highlightedImage = names.over;
}

void ZnBrushLibrary::markingMenuItemForPreset(const ZnBrushPreset& preset, ZnMarkingMenuItem& item) const
{
    // A known id starts from its catalogue entry, an unknown one only has its id set. The label is
    // replaced in both cases.
    if (!ZnMarkingMenuCatalogue::instance().find(preset.cmdId(), item))
        item.cmdId = preset.cmdId();
    item.label = preset.displayName();
    markingMenuImagesForParameters(preset.current(), item);
}

void ZnBrushLibrary::markingMenuItemForParameters(const kyBrushPresetParameters& parameters,
                                                  ZnMarkingMenuItem& item) const
{
    if (!ZnMarkingMenuCatalogue::instance().find(parameters.cmdId, item))
        item.cmdId = parameters.cmdId;
    // Takes the personalised name as it is, with no fallback to a preset name, so it may be empty.
    item.label = parameters.personalizedName;
    markingMenuImagesForParameters(parameters, item);
}

void ZnBrushLibrary::registerMarkingMenuItems()
{
    for (const auto& entry : m_commandMap) {
        const unsigned id = asUnsigned(entry.first);
        // Leaves out ids 201 to 399, the range isTexturePresetCommand() tests.
        if (id > 200 && id < 400)
            continue;
        ZnMarkingMenuItem item;
        markingMenuItemForPreset(*entry.second, item);
        ZnMarkingMenuCatalogue::instance().store(item);
    }
}

void ZnBrushLibrary::collectCustomMarkingMenuItems(std::map<int, ZnMarkingMenuItem>& items) const
{
    items.clear();
    for (const auto& group : m_groups)
        for (int i = 0; i < group->size(); ++i) {
            const ZnBrushPreset& preset = *group->presetAt(i);
            // Keeps ids from 10000 up; a negative id also counts as custom here, being compared
            // unsigned.
            if (asUnsigned(preset.cmdId()) < asUnsigned(kFirstCustomId))
                continue;
            ZnMarkingMenuItem item;
            markingMenuItemForPreset(preset, item);
            items[preset.cmdId()] = item;
        }
}

bool ZnBrushLibrary::writeGroups(kyXML::XMLWriter& writer) const
{
    bool ok = writer.startElement(IString(u"groups"));
    // The call stands left of && so that the remaining groups and the closing element are still
    // written after a failure; the other way round, the first false would skip them.
    for (const auto& group : m_groups)
        ok = group->write(writer) && ok;
    ok = writer.endElement() && ok;
    return m_quickGroup.write(writer) && ok;
}

bool ZnBrushLibrary::writeGroup(int index, kyXML::XMLWriter& writer) const
{
    return isValidGroupIndex(index) && groupAt(index)->write(writer);
}

void ZnBrushLibrary::buildDefaultGroups() { ZnBrushPresetsVersionManager::create()->buildGroups(*this); }

void ZnBrushLibrary::buildDefaultQuickGroup() { ZnBrushPresetsVersionManager::create()->fillQuickGroup(*this); }

void ZnBrushLibrary::addMarloGroupIfMissing()
{
    int index;
    if (m_marloPresets.empty() || findGroupByName(IString(u"Marlo"), index))
        return;
    buildMarloGroup();
    // The quick list is rebuilt from all groups, the new one included, so earlier entries and
    // their order are lost.
    m_quickGroup.clear();
    buildQuickGroup(false);
    m_modified = true;
}

void ZnBrushLibrary::buildMarloGroup()
{
    auto group = std::make_unique<ZnBrushGroup>();
    group->setName(IString(u"Marlo"));
    // Taken before the move, which empties the pointer; the group itself stays at the same
    // address.
    ZnBrushGroup& marlo = *group;
    m_groups.push_back(std::move(group));
    for (const ZnBrushPresetRef& nib : m_marloPresets) {
        // The nib itself becomes the prototype of its type while the group gets a clone, so
        // editing the grouped brush leaves the prototype as it was.
        m_prototypeMap[nib->current().mediaType] = nib;
        addPresetToGroup(marlo, nib->clone());
    }
}
