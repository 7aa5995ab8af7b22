/*
 * Builds the tree of Marlo colour sets from a colour list and a group list: two standard
 * categories whose child sets hold private entries, and a flat Custom set whose entries sit on the
 * registry's presets. Construction numbers the standard entries first, then fits the stored custom
 * colours in above them, then links complementary colours. Later calls find entries by name or
 * command id, keep the two categories' selection in step and tell the observer when Custom
 * changes. Custom slots are named by position, so inserting or removing can move colours between
 * slot objects.
 */
#include "colour/marlo/marlo_color_library.h"

#include "colour/marlo/marlo_color_readers.h"
#include "services/resources/resource_manager.h"

#include <algorithm>
#include <climits>
#include <set>

using kyString::IString;

const char16_t* const kMarloIllustration = u"Illustration";
const char16_t* const kMarloDesign = u"Design";
const char16_t* const kMarloCustom = u"Custom";

namespace {

// The library constructed last, until it is destroyed; this pointer does not own it.
ZnMarloColorLibrary* s_live = nullptr;

const kyColorRGBA kOpaqueBlack = colorFromBytes(0, 0, 0, 255);
constexpr size_t kMostComplementary = 5;

// Looks at the whole level first and only then descends, so a set nearer the top wins over a
// deeper one of the same name.
ZnMarloColorSet* findIn(const std::map<IString, ZnMarloColorSet*>& index, const IString& name)
{
    auto found = index.find(name);
    if (found != index.end())
        return found->second;
    for (const auto& child : index)
        if (ZnMarloColorSet* set = findIn(child.second->children(), name))
            return set;
    return nullptr;
}

// The set's own entries, then its children's, in name order.
ZnMarloColorEntry* findInTwoLevels(const ZnMarloColorSet& set, int id)
{
    if (ZnMarloColorEntry* entry = set.findEntryByCommandId(id))
        return entry;
    for (const auto& child : set.children())
        if (ZnMarloColorEntry* entry = child.second->findEntryByCommandId(id))
            return entry;
    return nullptr;
}

// Three digits at least, more when needed: 7 gives "Custom_007" and 1000 gives "Custom_1000".
IString customSlotName(int number)
{
    IString name;
    name.format(u"Custom_%03d", number);
    return name;
}

// The number of a slot name "Custom_<digits>"; LONG_MAX for another name,
// which then sorts last.
long customSlotNumber(const IString& name)
{
    const IString prefix(u"Custom_");
    // One to nine digits may follow the prefix. The largest, 999999999, still fits a 32-bit long,
    // so the sum below cannot overflow.
    if (name.length() <= prefix.length() || name.length() > prefix.length() + 9 ||
        name.substring(0, prefix.length()) != prefix)
        return LONG_MAX;
    long number = 0;
    for (unsigned i = prefix.length(); i < name.length(); ++i) {
        const char16_t c = name.charAt(i);
        if (c < u'0' || c > u'9')
            return LONG_MAX;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// The number of the standard colour behind an entry. A standard entry has no base and answers its
// own name; a custom copy passes its base on, so a copy of a copy still refers to the standard
// colour and not to a slot whose name may change.
IString sourceNumber(const ZnMarloColorEntry& source)
{
    const IString base = source.baseColorName();
    return base.isEmpty() ? source.presetName() : base;
}

}  // namespace

ZnMarloColorLibrary* ZnMarloColorLibrary::instance()
{
    // Built at the first call and kept. If there is no resource manager by then, both lists are
    // read from empty texts, and later calls do not load them again.
    static std::unique_ptr<ZnMarloColorLibrary> library;
    if (!library) {
        kyResourceManager* resources = kyResourceManager::instance();
        const IString colors = resources ? resources->loadText(kMarloColorsResource) : IString();
        const IString groups = resources ? resources->loadText(kMarloColorGroupsResource) : IString();
        library = std::make_unique<ZnMarloColorLibrary>(readMarloColorList(colors), readMarloGroupList(groups));
    }
    return library.get();
}

ZnMarloColorLibrary* ZnMarloColorLibrary::live() { return s_live; }

// Unlike live(), this always has a library to give, building the shared one if none is live.
ZnMarloColorLibrary& ZnMarloColorLibrary::inUse() { return s_live ? *s_live : *instance(); }

ZnMarloColorLibrary::ZnMarloColorLibrary(const ZnMarloColorList& colors, const ZnMarloGroupList& groups)
    : m_colorList(colors), m_groupRecords(groups)
{
    s_live = this;
    buildCategory(kMarloIllustration);
    buildCategory(kMarloDesign);
    // Must follow both buildCategory calls: it takes the command id counter as the last standard
    // id and keeps stored ids only above it.
    mergeCustomPresets();
    buildComplementary(kMarloIllustration);
    buildComplementary(kMarloDesign);
}

ZnMarloColorLibrary::~ZnMarloColorLibrary()
{
    // A library constructed after this one has taken over s_live and must stay registered.
    if (s_live == this)
        s_live = nullptr;
}

void ZnMarloColorLibrary::buildCategory(const IString& name)
{
    auto category = std::make_unique<ZnMarloColorSet>(name, kOpaqueBlack, IString());
    for (const ZnMarloGroupRecord& record : m_groupRecords) {
        if (record.category != name)
            continue;
        auto* set = new ZnMarloColorSet(record.name, colorFromBytes(record.r, record.g, record.b, 255), IString());
        category->addChild(set);
        for (const IString& number : record.colors) {
            // A number the colour list lacks is skipped, so a set can hold fewer entries than its
            // record names. A number listed in several groups gets a separate entry, with its own
            // command id, in each.
            auto found = m_colorList.find(number);
            if (found == m_colorList.end())
                continue;
            const ZnMarloColorRecord& color = found->second;
            auto* entry = new ZnMarloColorEntry(ZnMarloColorEntry::Mode::Private, number, set->name(), IString());
            entry->setColorBytes(color.r, color.g, color.b, 255);
            entry->setCommandId(nextCommandId());
            entry->setDisplayName(color.name);
            set->addEntry(entry);
        }
    }
    if (ZnMarloColorSet* first = category->childAt(0))
        first->setSelected(true);
    m_sets[name] = std::move(category);
}

void ZnMarloColorLibrary::buildComplementary(const IString& categoryName)
{
    const ZnMarloColorSet* category = findSet(categoryName);
    if (!category)
        return;
    for (const auto& item : m_colorList) {
        const ZnMarloColorRecord& record = item.second;
        if (record.complementary.empty())
            continue;
        ZnMarloColorEntry* entry = category->findEntryByName(record.number);
        // The first list made for an entry stays.
        if (!entry || m_complementary.count(entry))
            continue;
        // The list is made even if none of its numbers is found below, so complementaryEntries can
        // answer an empty list as well as null.
        std::vector<ZnMarloColorEntry*>& list = m_complementary[entry];
        // The limit counts the numbers read, not the entries found: if two of the first five are
        // not in this category the list has three, and a sixth number does not fill in.
        const size_t count = std::min(record.complementary.size(), kMostComplementary);
        for (size_t i = 0; i < count; ++i)
            if (ZnMarloColorEntry* other = category->findEntryByName(record.complementary[i]))
                list.push_back(other);
    }
}

ZnMarloColorSet* ZnMarloColorLibrary::findSet(const IString& name) const
{
    auto found = m_sets.find(name);
    if (found != m_sets.end())
        return found->second.get();
    for (const auto& set : m_sets)
        if (ZnMarloColorSet* child = findIn(set.second->children(), name))
            return child;
    return nullptr;
}

ZnMarloColorEntry* ZnMarloColorLibrary::findEntryByName(const IString& name) const
{
    for (const auto& set : m_sets)
        if (ZnMarloColorEntry* entry = set.second->findEntryByName(name))
            return entry;
    return nullptr;
}

// The current category is searched first. Custom belongs to neither category, so its slots are
// found only with searchAll.
ZnMarloColorEntry* ZnMarloColorLibrary::findEntryByCommandId(int id, bool searchAll) const
{
    if (const ZnMarloColorSet* category = currentCategorySet())
        if (ZnMarloColorEntry* entry = findInTwoLevels(*category, id))
            return entry;
    if (searchAll)
        for (const auto& set : m_sets)
            if (ZnMarloColorEntry* entry = findInTwoLevels(*set.second, id))
                return entry;
    return nullptr;
}

ZnMarloColorSet* ZnMarloColorLibrary::currentCategorySet() const
{
    if (categoryMode == kIllustration)
        return findSet(kMarloIllustration);
    if (categoryMode == kDesign)
        return findSet(kMarloDesign);
    return nullptr;
}

void ZnMarloColorLibrary::setCurrentEntry(ZnMarloColorEntry* entry)
{
    m_currentEntry = entry;
    if (!entry)
        return;
    ZnMarloColorSet* set = findSet(entry->groupName());
    // Custom is a top-level set without a parent, so choosing a custom colour leaves the category
    // mode and the selected sets as they were.
    if (!set || !set->parent())
        return;
    ZnMarloColorSet* category = set->parent();
    category->setSelected(false);
    set->setSelected(true);
    // Read after the set is selected, because this position is then selected in the other category
    // too, so that switching category keeps the same place.
    const int index = category->selectedChildIndex();
    const bool illustration = category->name() == IString(kMarloIllustration);
    categoryMode = illustration ? kIllustration : kDesign;
    ZnMarloColorSet* other = findSet(illustration ? kMarloDesign : kMarloIllustration);
    if (other && other != category)
        other->selectChild(index);
}

// A null category means the current one; naming a category also makes it the current one.
void ZnMarloColorLibrary::selectSetIndex(int index, ZnMarloColorSet* category)
{
    if (!category)
        category = currentCategorySet();
    if (!category)
        return;
    category->selectChild(index);
    const bool illustration = category->name() == IString(kMarloIllustration);
    categoryMode = illustration ? kIllustration : kDesign;
    ZnMarloColorSet* other = findSet(illustration ? kMarloDesign : kMarloIllustration);
    if (other && other != category)
        other->selectChild(index);
}

const std::vector<ZnMarloColorEntry*>* ZnMarloColorLibrary::complementaryEntries(const ZnMarloColorEntry* entry) const
{
    if (!entry)
        return nullptr;
    const ZnMarloColorSet* category = currentCategorySet();
    if (!category)
        return nullptr;
    // The entry may be a custom copy or come from the other category, so it is matched by number
    // in the current category. If nothing matches, standard is null, which is never a key of
    // m_complementary, and the answer is null.
    const ZnMarloColorEntry* standard = category->findEntryByName(sourceNumber(*entry));
    auto found = m_complementary.find(standard);
    return found == m_complementary.end() ? nullptr : &found->second;
}

ZnMarloColorSet* ZnMarloColorLibrary::customSet()
{
    if (ZnMarloColorSet* set = findSet(kMarloCustom))
        return set;
    auto& slot = m_sets[kMarloCustom];
    slot = std::make_unique<ZnMarloColorSet>(kMarloCustom, kOpaqueBlack, IString());
    return slot.get();
}

void ZnMarloColorLibrary::customSetChanged()
{
    if (m_observer)
        m_observer->customSetChanged();
}

IString ZnMarloColorLibrary::nextCustomName() const
{
    const ZnMarloColorSet* set = findSet(kMarloCustom);
    // Relies on the slots being numbered without gaps from 1: with 12 entries the next is
    // "Custom_013". Without a Custom set the name is empty, so callers that add a slot call
    // customSet() first.
    return set ? customSlotName(set->entryCount() + 1) : IString();
}

ZnMarloColorEntry* ZnMarloColorLibrary::addCustomCopy(int sourceId)
{
    ZnMarloColorSet* set = customSet();
    auto* entry = new ZnMarloColorEntry(ZnMarloColorEntry::Mode::Registered, nextCustomName(), kMarloCustom, IString());
    entry->setCommandId(nextCommandId());
    entry->setEnabled(true);
    // A source that is not found still leaves a new slot in the set, whereas insertCustomCopy then
    // adds nothing.
    if (const ZnMarloColorEntry* source = findEntryByCommandId(sourceId, true)) {
        entry->setColor(source->color());
        // Takes the resolved name, so the copy has a name of its own and needs no walk along base
        // colours.
        entry->setDisplayName(source->displayName());
        entry->setBaseColorName(sourceNumber(*source));
    }
    set->addEntry(entry);
    customSetChanged();
    return entry;
}

ZnMarloColorEntry* ZnMarloColorLibrary::insertCustomCopy(int targetId, int sourceId)
{
    // The target may be any entry, a standard one included; with an empty Custom set there is
    // nothing to insert before, and the copy is appended.
    if (!findEntryByCommandId(targetId, true))
        return nullptr;
    ZnMarloColorSet* set = customSet();
    if (set->entryCount() == 0)
        return addCustomCopy(sourceId);
    const IString name = nextCustomName();
    const ZnMarloColorEntry* source = findEntryByCommandId(sourceId, true);
    if (!source)
        return nullptr;
    // Taken before the insertion, which may move a custom source's data
    // into another slot.
    const IString base = sourceNumber(*source);
    auto* entry = new ZnMarloColorEntry(ZnMarloColorEntry::Mode::Registered, name, kMarloCustom, IString());
    entry->assignFrom(*source);
    // assignFrom has just copied the source's name, id, enabled flag and group into the new
    // preset, so each is set again for the new slot.
    entry->setPresetName(name);
    entry->setCommandId(nextCommandId());
    entry->setEnabled(true);
    entry->setGroupName(kMarloCustom);
    // The slot that insertBefore answers need not be the object passed in, so the base name is set
    // on the slot, and the slot is what the caller gets.
    ZnMarloColorEntry* slot = set->insertBefore(targetId, entry);
    slot->setBaseColorName(base);
    customSetChanged();
    return slot;
}

bool ZnMarloColorLibrary::removeEntry(const IString& setName, int id)
{
    ZnMarloColorSet* set = findSet(setName);
    // The standard sets are built in: their entries stay, as the
    // complementary lists refer to them.
    if (!set || set->name() != IString(kMarloCustom))
        return false;
    const ZnMarloColorEntry* removed = set->findEntryByCommandId(id);
    // Done before the removal, while the slot objects still exist. If the current entry is last
    // and another one goes, there are at least two entries, so last - 1 is valid: of four slots,
    // index 3 becomes index 2.
    if (removed && m_currentEntry) {
        const int last = set->entryCount() - 1;
        if (removed == m_currentEntry)
            m_currentEntry = nullptr;
        else if (m_currentEntry == set->entryAt(last))
            // The last slot object goes; its colour moves one slot back.
            m_currentEntry = set->entryAt(last - 1);
    }
    if (!set->removeByCommandId(id))
        return false;
    customSetChanged();
    return true;
}

bool ZnMarloColorLibrary::swapEntries(const IString& setName, int a, int b)
{
    ZnMarloColorSet* set = findSet(setName);
    if (!set || set->name() != IString(kMarloCustom) || !set->swapByCommandId(b, a))
        return false;
    customSetChanged();
    return true;
}

void ZnMarloColorLibrary::clearCustomColors()
{
    ZnMarloColorSet* set = findSet(kMarloCustom);
    if (!set)
        return;
    // The current entry must be dropped before clearEntries, or it would point at an entry no
    // longer in the set.
    for (const auto& entry : set->entries())
        if (entry.get() == m_currentEntry)
            m_currentEntry = nullptr;
    set->clearEntries();
    customSetChanged();
}

void ZnMarloColorLibrary::mergeCustomPresets()
{
    struct Stored {
        long number;
        IString key;
        kyMarloPreset data;
    };
    // Copies, because the slots are written back into the same registry. With "Custom_002" and
    // "Custom_005" stored, the first becomes "Custom_001" and the second overwrites "Custom_002",
    // whose old data is by then needed only from here. "Custom_005" stays disabled, so a later
    // merge passes over it.
    std::vector<Stored> stored;
    for (const auto& item : kyMarloPreset::registry()) {
        auto* preset = dynamic_cast<kyMarloPreset*>(item.second);
        if (!preset || !preset->isEnabled() || preset->group() != IString(kMarloCustom))
            continue;
        const IString key(item.first.c_str(), unsigned(item.first.size()));
        stored.push_back({customSlotNumber(key), key, *preset});
        // Enabled again below under the slot name it comes back to.
        preset->setEnabled(false);
    }
    if (stored.empty())
        return;
    // By slot number, not by code units: "Custom_1000" comes after
    // "Custom_999".
    std::stable_sort(stored.begin(), stored.end(),
                     [](const Stored& a, const Stored& b) { return a.number < b.number; });

    // Stored ids that collide with a standard colour's, with another stored
    // one or with the window's control ids get new ones, above every other.
    const int standardLast = m_commandIdCounter;
    // All kept ids are settled before any new one is given out, so a new id cannot take one that a
    // later slot keeps. With 300 as the last standard id and stored ids 305, 305 and 12, the first
    // slot keeps 305 and the other two get new ids.
    std::set<int> taken;
    std::vector<bool> keepsId;
    for (const Stored& slot : stored) {
        const int id = slot.data.commandId();
        const bool keep = id > standardLast && id <= kLargestCommandId && taken.insert(id).second;
        keepsId.push_back(keep);
        if (keep && id > m_commandIdCounter)
            m_commandIdCounter = id;
    }
    ZnMarloColorSet* set = customSet();
    for (size_t i = 0; i < stored.size(); ++i) {
        // Slot names follow positions: a file with gaps or other names comes
        // back as consecutive slots.
        const IString name = customSlotName(int(i) + 1);
        kyMarloPreset* preset = kyMarloPreset::registerOrGet(name, kMarloCustom, IString());
        preset->assign(stored[i].data);
        // assign brought the stored name along, which may differ from the slot's new one.
        preset->setName(name);
        preset->setEnabled(true);
        if (!keepsId[i])
            preset->setCommandId(nextCommandId());
        set->addEntry(new ZnMarloColorEntry(ZnMarloColorEntry::Mode::Lookup, name, kMarloCustom, IString()));
    }
}
