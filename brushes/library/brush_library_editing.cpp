// The operations through which the pane, the palette, the preset file
// reader and the built-in set builder change the library. Each keeps a
// grouped preset registered under its command id, its factory id equal to
// its current id, and the marking-menu catalogue in step for custom brushes.
#include "brushes/library/brush_library.h"

#include "brushes/library/brush_application_services.h"
#include "brushes/library/brush_presets_version_manager.h"
#include "brushes/library/custom_brush_image.h"
#include "brushes/library/localized_text.h"
#include "foundation/files/filename.h"

using kyString::IString;

namespace {

unsigned asUnsigned(int id) { return static_cast<unsigned>(id); }

// Ids read from a file above this are renumbered, so the counter of custom
// ids can never overflow.
constexpr unsigned kLargestKeptFileId = 1u << 30;

}  // namespace

// Drops the five characters that XML reserves, so "A<b> & c" becomes "Ab  c". The result can be
// empty.
IString ZnBrushLibrary::sanitizeBrushName(const IString& name)
{
    IString clean;
    for (unsigned i = 0; i < name.length(); ++i) {
        const char16_t c = name.charAt(i);
        if (c != u'<' && c != u'>' && c != u'"' && c != u'\'' && c != u'&')
            clean.append(c);
    }
    return clean;
}

// Without searchFirst a name already in use still makes a new group, which newGroup() then names
// "Set 01" or the next free number. index receives the place of the group found or added.
bool ZnBrushLibrary::findOrAddGroup(const IString& name, int& index, bool searchFirst)
{
    if (searchFirst && findGroupByName(name, index))
        return true;
    m_groups.emplace_back(newGroup(name));
    index = groupCount() - 1;
    return true;
}

bool ZnBrushLibrary::insertGroupAfter(const IString& name, int index)
{
    std::unique_ptr<ZnBrushGroup> group(newGroup(name));
    // With three groups, index 0 inserts at place 1; the last index and any index out of range
    // append at the end.
    if (index >= 0 && index < groupCount() - 1)
        m_groups.insert(m_groups.begin() + index + 1, std::move(group));
    else
        m_groups.push_back(std::move(group));
    return true;
}

// The caller owns the result and must put it into m_groups. Until then its name does not count as
// used, so a second call could pick the same one.
ZnBrushGroup* ZnBrushLibrary::newGroup(const IString& name)
{
    IString unique = name;
    makeUniqueGroupName(unique);
    ZnBrushGroup* group = new ZnBrushGroup();
    group->setName(unique);
    group->setAcceptsDrops(true);
    group->setAllowsDragOut(true);
    return group;
}

// A free, non-empty name is kept; otherwise it is replaced as a whole by the lowest unused "Set
// 01", "Set 02" and so on. The translated pattern must keep its number field, or the loop would
// try the same text for ever.
void ZnBrushLibrary::makeUniqueGroupName(IString& name) const
{
    if (!name.isEmpty() && !isGroupNameUsed(name))
        return;
    const IString pattern = localizedText(IString(u"Set %02d"));
    for (int number = 1;; ++number) {
        IString candidate;
        candidate.format(pattern, number);
        if (!isGroupNameUsed(candidate)) {
            name = candidate;
            return;
        }
    }
}

bool ZnBrushLibrary::setGroupDisplayName(int index, const IString& text)
{
    if (!isValidGroupIndex(index) || groupAt(index)->locked())
        return false;
    groupAt(index)->setDisplayName(sanitizeBrushName(text));
    return true;
}

bool ZnBrushLibrary::setGroupCollapsed(int index, bool collapsed)
{
    if (!isValidGroupIndex(index))
        return false;
    groupAt(index)->setCollapsed(collapsed);
    return true;
}

void ZnBrushLibrary::setGroupMaxCount(int index, int count)
{
    if (isValidGroupIndex(index))
        groupAt(index)->setMaxCount(count);
}

bool ZnBrushLibrary::deleteGroup(int index)
{
    if (!isValidGroupIndex(index))
        return false;
    const ZnBrushGroup& group = *groupAt(index);
    // The ids are read from the group, so this must come before the erase, which destroys it.
    // Indexes of later groups then drop by one.
    for (int i = 0; i < group.size(); ++i) {
        const int id = group.presetAt(i)->cmdId();
        m_commandMap.erase(id);
        ZnMarkingMenuCatalogue::instance().remove(id);
    }
    m_groups.erase(m_groups.begin() + index);
    return true;
}

// The preset must already carry its final id, because that id becomes the map key; changing it
// afterwards would break the lookup. An earlier map entry with the same id is replaced.
void ZnBrushLibrary::addPresetToGroup(ZnBrushGroup& group, ZnBrushPreset* preset)
{
    // Holds a reference from the start, so the preset stays alive until both the group and the map
    // have it.
    ZnBrushPresetRef hold(preset);
    group.append(preset);
    m_commandMap[preset->cmdId()] = hold;
}

// The counter holds the highest custom id in use rather than a free one, hence the increment
// first: after a reset the first id given is 10001.
int ZnBrushLibrary::takeNewCustomId() { return ++m_nextCustomId; }

bool ZnBrushLibrary::addBrushToGroup(int groupIndex, ZnBrushPreset* preset, bool importMode)
{
    if (!preset || !isValidGroupIndex(groupIndex))
        return false;
    ZnBrushPresetRef hold(preset);
    // An imported brush gets a new id whatever it carried, so it cannot overwrite a registered
    // one.
    if (importMode) {
        preset->current().cmdId = takeNewCustomId();
    } else if (ZnBrushPreset* existing = registered(preset->cmdId())) {
        // A registered id is updated in place: the brush stays in the group it is in, whatever
        // groupIndex says, and the preset passed in is not added.
        existing->current() = preset->current();
        existing->factory() = preset->factory();
        // Comes before the counter test and also catches negative ids, which are large when
        // unsigned, so what reaches the next branch is between 0 and 2^30.
        return true;
    } else if (asUnsigned(preset->cmdId()) > kLargestKeptFileId) {
        preset->current().cmdId = takeNewCustomId();
    } else if (preset->cmdId() >= m_nextCustomId) {
        // Raises the counter to the id just read: after 10050 the next new brush gets 10051. Lower
        // ids leave it alone.
        m_nextCustomId = preset->cmdId();
    }
    addPresetToGroup(*groupAt(groupIndex), preset);
    // Only the current record was renumbered above, so the factory record is brought to the same
    // id here.
    preset->factory().cmdId = preset->cmdId();
    if (importMode) {
        ZnMarkingMenuItem item;
        markingMenuItemForPreset(*preset, item);
        ZnMarkingMenuCatalogue::instance().store(item);
    }
    return true;
}

bool ZnBrushLibrary::addCustomBrush(int groupIndex, kyBrushPresetParameters current, kyBrushPresetParameters factory,
                                    int& id, bool copyName, bool importImage, const IString& sourceName)
{
    // A source called "Ink" gives "Ink copy". With no source name, the record's own name stays,
    // and if that is empty the type name is used.
    if (copyName && !sourceName.isEmpty())
        current.personalizedName = sourceName + localizedText(IString(u" copy"));
    else if (current.personalizedName.isEmpty())
        current.personalizedName = typeDisplayName(current.mediaType);

    if (importImage && !current.customBrushName.isEmpty()) {
        // A name that is not a plain file name is dropped instead of being looked up, and the
        // brush is made without that image.
        if (!isSingleFileName(current.customBrushName)) {
            current.customBrushName = IString();
        } else {
            // The image is imported from the folder where it was found, or from the user's texture
            // folder if the search fails; the name the import returns replaces the old one.
            const IString found = findCustomBrushImage(current.customBrushName);
            const IString folder = found.isEmpty() ? ZnBrushTextureServices::instance().userTextureFolder()
                                                   : kyOS::Filename(found).directory();
            current.customBrushName = importCustomBrushImage(folder, current.customBrushName, current.customBrushType);
        }
    }

    // Zero asks for a new id, which the caller gets back through id. Any other value is used as
    // given and does not move the counter.
    if (id == 0)
        id = takeNewCustomId();
    current.cmdId = id;
    // The factory record shares id, name and icon with the current one, so the two differ only in
    // the brush settings.
    factory.cmdId = id;
    factory.personalizedName = current.personalizedName;
    factory.personalizedIcon = current.personalizedIcon;

    ZnBrushPresetRef preset = makeBrushPreset();
    preset->setParameters(current);
    IString presetName;
    presetName.format(u"Custom %d", id);
    preset->setName(presetName);
    addPresetToGroup(*groupAt(groupIndex), preset.get());

    ZnMarkingMenuItem item;
    markingMenuItemForPreset(*preset, item);
    if (item.cmdId != 0)
        ZnMarkingMenuCatalogue::instance().store(item);
    // Set after setParameters(), so the factory record ends up as the one passed in.
    preset->factory() = factory;
    return true;
}

bool ZnBrushLibrary::newCustomBrushOfType(int groupIndex, int mediaType, int& id)
{
    ZnBrushPreset* prototype = nullptr;
    // The prototype map is asked first; the three separately held prototypes serve only types it
    // lacks.
    auto found = m_prototypeMap.find(mediaType);
    if (found != m_prototypeMap.end())
        prototype = found->second.get();
    else if (mediaType == SyntheticPaintMedia)
        prototype = m_syntheticPaintPrototype.get();
    else if (mediaType == SmudgeMedia)
        prototype = m_smudgePrototype.get();
    else if (mediaType == ClearmixMedia)
        prototype = m_clearmixPrototype.get();
    if (!prototype)
        return false;
    // Works on a copy, so the prototype keeps its icon and type. The same record is passed as
    // current and factory, so the new brush starts out equal to its factory state.
    kyBrushPresetParameters copy = prototype->current();
    copy.personalizedIcon = IString();
    copy.mediaType = CustomMedia;
    return addCustomBrush(groupIndex, copy, copy, id, false, true, IString());
}

bool ZnBrushLibrary::copyBrushAsCustom(int groupIndex, int& id, int sourceId, bool asDoItYourself)
{
    kyBrushPresetParameters current = brushForCommand(sourceId);
    kyBrushPresetParameters factory = factoryBrushForCommand(sourceId);
    IString sourceName;
    if (asDoItYourself) {
        for (kyBrushPresetParameters* copy : {&current, &factory}) {
            copy->mediaType = CustomMedia;
            copy->personalizedIcon = IString();
        }
        if (current.stroke.stampBlendStyle == 4) {
            current.stroke.stampBlendStyle = 1;
            current.stroke.useMarkerBlend = true;
        }
    } else {
        // Uses the display name because the source may have no personalised one; a do-it-yourself
        // copy leaves this empty and is not named "copy".
        sourceName = brushDisplayName(sourceId);
    }
    return addCustomBrush(groupIndex, current, factory, id, !asDoItYourself, true, sourceName);
}

bool ZnBrushLibrary::duplicateBrush(int sourceId, int& id, int groupIndex, int targetId, bool keepType,
                                    bool asDoItYourself)
{
    if (!isValidGroupIndex(groupIndex) || groupAt(groupIndex)->isFull() || !hasBrushForCommand(sourceId))
        return false;
    // Read before copying, because a do-it-yourself copy has its type changed to CustomMedia;
    // keepType puts this value back in both records.
    const int sourceType = brushForCommand(sourceId).mediaType;
    if (!copyBrushAsCustom(groupIndex, id, sourceId, asDoItYourself))
        return false;
    if (keepType) {
        ZnBrushPreset* copy = registered(id);
        copy->current().mediaType = sourceType;
        copy->factory().mediaType = sourceType;
    }
    // The copy was appended, so -1 leaves it at the end of the group; otherwise it moves to the
    // target brush's place.
    return targetId == -1 || moveBrush(id, groupIndex, targetId);
}

bool ZnBrushLibrary::moveBrush(int id, int targetGroup, int targetId)
{
    if (!hasBrushForCommand(id) || (targetId != -1 && !hasBrushForCommand(targetId)))
        return false;
    int sourceGroup = -1;
    ZnBrushPreset* preset = firstGroupPresetWithCommand(id, &sourceGroup);
    if (!preset)
        return false;
    ZnBrushGroup& source = *groupAt(sourceGroup);
    const int from = source.indexOfCmdId(id);
    // A target group of -1 means the brush's own group. Fullness is not tested here, since the
    // number of brushes stays the same.
    if (targetGroup == sourceGroup || targetGroup == -1) {
        const int to = targetId == -1 ? source.size() - 1 : source.indexOfCmdId(targetId);
        // Refuses when the target brush is not in this group or the brush is already in place.
        if (to == -1 || to == from)
            return false;
        source.movePreset(from, to);
        return true;
    }
    // A target brush that is not in the target group gives no place to insert at.
    if (!isValidGroupIndex(targetGroup) || isGroupFull(targetGroup))
        return false;
    ZnBrushGroup& target = *groupAt(targetGroup);
    const int before = targetId == -1 ? -1 : target.indexOfCmdId(targetId);
    if (targetId != -1 && before < 0)
        return false;
    // Keeps a reference while the preset is in neither group. The command map needs no update, as
    // it is keyed by id and not by group.
    ZnBrushPresetRef hold(preset);
    source.removeAt(from);
    if (before < 0)
        target.append(preset);
    else
        target.insertAt(before, preset);
    return true;
}

void ZnBrushLibrary::renameBrush(int id, const IString& text)
{
    ZnBrushPreset* preset = registered(id);
    if (!preset)
        return;
    // The name is cleaned before the menu item is built, so the label stored in the catalogue
    // matches the brush.
    preset->setPersonalizedName(sanitizeBrushName(text));
    ZnMarkingMenuItem item;
    markingMenuItemForParameters(preset->current(), item);
    ZnMarkingMenuCatalogue::instance().store(item);
}

bool ZnBrushLibrary::removeBrush(int id)
{
    // The registration goes even when no group holds the id; the result tells only whether a group
    // did. The quick list is not touched.
    m_commandMap.erase(id);
    for (const auto& group : m_groups)
        if (group->removeCmdId(id)) {
            ZnMarkingMenuCatalogue::instance().remove(id);
            return true;
        }
    return false;
}

// With groupIndex -1 it prefers the brush's own group: in (11, 12, 13), 11 gives 12 and 13 gives
// 12. With the own group's index it answers from other groups, and with any other index it returns
// id itself. Zero means there is no neighbour.
int ZnBrushLibrary::neighbourCommand(int id, int groupIndex) const
{
    const int own = groupIndexOfCommand(id);
    if (own == -1)
        return 0;
    if (groupIndex == -1) {
        const ZnBrushGroup& group = *groupAt(own);
        const int at = group.indexOfCmdId(id);
        if (at + 1 < group.size())
            return group.presetAt(at + 1)->cmdId();
        if (group.size() > 1)
            return group.presetAt(at - 1)->cmdId();
    } else if (groupIndex != own) {
        return id;
    }
    // Takes the first brush of the nearest later non-empty group, then the last brush of the
    // nearest earlier one.
    for (int g = own + 1; g < groupCount(); ++g)
        if (groupAt(g)->size() > 0)
            return groupAt(g)->presetAt(0)->cmdId();
    for (int g = own - 1; g >= 0; --g)
        if (groupAt(g)->size() > 0)
            return groupAt(g)->presetAt(groupAt(g)->size() - 1)->cmdId();
    return 0;
}

void ZnBrushLibrary::resetToDefaults()
{
    m_nextCustomId = kFirstCustomId;
    // Must run before the groups are cleared, because the ids to remove are read from them.
    for (const auto& group : m_groups)
        for (int i = 0; i < group->size(); ++i)
            ZnMarkingMenuCatalogue::instance().remove(group->presetAt(i)->cmdId());
    m_groups.clear();
    m_quickGroup.clear();
    m_commandMap.clear();
    std::unique_ptr<ZnBrushPresetsVersionManager> manager = ZnBrushPresetsVersionManager::create();
    manager->buildGroups(*this);
    // Groups come first, because addQuickGroupCommand() rejects ids that are not registered; the
    // menu items come last, because they are built from the refilled command map.
    manager->fillQuickGroup(*this);
    registerMarkingMenuItems();
}
