/*
 * Keeps the process-wide table from which menus get label and pictures for a command id, and
 * translates between brush ids and command ids. The static rows are copied in once, on the first
 * lookup. Lookups that may meet custom brushes go through ensureMarkingMenuCatalogue, which also
 * fetches the brush library's current ones; the others only make sure the rows are in. An entry
 * gets its item record when it is first asked for and keeps it until the entry is replaced or
 * removed, which also ends the pointers handed out.
 */
#include "marking_menus/menus/item_catalogue.h"

#include "brushes/library/brush_library.h"
#include "brushes/library/marking_menu_catalogue.h"
#include "marking_menus/menus/item_catalogue_rows.h"
#include "marking_menus/menus/startup_names.h"
#include "services/resources/resource_manager.h"

using kyString::IString;

ZnMMItemInfo::ZnMMItemInfo(const IString& label, int commandId, const IString& normalImage,
                           const IString& highlightImage, const IString& disabledImage, bool flag, int extraA,
                           int extraB)
    : commandId(commandId),
      label(label),
      normalImage(normalImage),
      highlightImage(highlightImage),
      disabledImage(disabledImage),
      flag(flag),
      extraA(extraA),
      extraB(extraB)
{}

// hasText and text are missing from the list, so their defaults apply, while refCount is copied
// like any other number. A new field has to be added here and in the assignment by hand.
ZnMMItemInfo::ZnMMItemInfo(const ZnMMItemInfo& other)
    : commandId(other.commandId),
      label(other.label),
      normalImage(other.normalImage),
      highlightImage(other.highlightImage),
      disabledImage(other.disabledImage),
      flag(other.flag),
      extraA(other.extraA),
      extraB(other.extraB),
      refCount(other.refCount)
{}

ZnMMItemInfo& ZnMMItemInfo::operator=(const ZnMMItemInfo& other)
{
    // Without this test, assigning an item to itself would wipe its own text below.
    if (this != &other) {
        commandId = other.commandId;
        label = other.label;
        normalImage = other.normalImage;
        highlightImage = other.highlightImage;
        disabledImage = other.disabledImage;
        flag = other.flag;
        extraA = other.extraA;
        extraB = other.extraB;
        hasText = false;
        text = IString();
        refCount = other.refCount;
    }
    return *this;
}

namespace {

// general answers the lookups and can be rewritten or lose entries later. brushes is filled only
// while building, so it still knows a built-in brush's original pictures after its general entry
// has changed. The two id maps mirror each other.
struct Catalogue {
    std::map<int, ZnMMCatalogueEntry> general;
    std::map<int, ZnMMCatalogueEntry> brushes;
    std::map<int, int> brushIdOfCommand;
    std::map<int, int> commandOfBrushId;
    bool built = false;
};

Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

IString localized(const IString& text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    // Without a resource manager the text passes through untranslated.
    return resources ? resources->localizedString(text) : text;
}

ZnMMCatalogueEntry entryForRow(const zn_catalogue::Row& row)
{
    using zn_catalogue::RowLook;
    ZnMMCatalogueEntry entry;
    // The entry is filed under row.key even when the row names another command, so the id asked
    // for and the id in the record can differ.
    entry.commandId = row.commandId ? row.commandId : row.key;
    entry.label = localized(IString(row.label));
    const IString base(row.base);
    switch (row.look) {
    case RowLook::Plain:
        entry.normalImage = base + IString(u".png");
        entry.overImage = base + IString(u"_over.png");
        break;
    case RowLook::OverBoth:
        entry.normalImage = base + IString(u"_over.png");
        entry.overImage = entry.normalImage;
        break;
    case RowLook::Explicit:
        // The base is already a complete file name here, so no ending is added.
        entry.normalImage = base;
        entry.overImage = IString(row.overImage);
        break;
    case RowLook::NoImages:
        break;
    }
    return entry;
}

const ZnMMItemInfo* itemOfEntry(ZnMMCatalogueEntry& entry)
{
    if (!entry.cachedItem) {
        // Runs once per entry, before its record exists. Labels from setCatalogueEntry, which does
        // not translate, and those built while there was no resource manager get their translation
        // here.
        entry.label = localized(entry.label);
        entry.cachedItem = std::make_shared<ZnMMItemInfo>(entry.label, entry.commandId, entry.normalImage,
                                                          entry.overImage, entry.disabledImage, false, 0, 0);
    }
    return entry.cachedItem.get();
}

const ZnMMItemInfo* itemOfGeneralEntry(int id)
{
    auto found = catalogue().general.find(id);
    return found == catalogue().general.end() ? nullptr : itemOfEntry(found->second);
}

bool sameTexts(const ZnMMCatalogueEntry& entry, const ZnMMCatalogueDescription& description)
{
    // Hidden state and disabled picture count too, because setCatalogueEntry would reset both.
    // Only an entry that already looks as a rewrite would leave it is the same.
    return entry.commandId == description.id && entry.label == description.label &&
           entry.normalImage == description.normalImage && entry.overImage == description.overImage && !entry.hidden &&
           entry.disabledImage.isEmpty();
}

}  // namespace

void buildMarkingMenuCatalogue()
{
    Catalogue& state = catalogue();
    if (state.built)
        return;
    // This program never runs sandboxed, so the rows that need no sandbox
    // are always in.
    for (const zn_catalogue::Row* row = zn_catalogue::generalRows(); row->key; ++row)
        state.general[row->key] = entryForRow(*row);
    // These rows go into brushes, not into general. A brush command has a general entry only if
    // the general rows or a later setCatalogueEntry bring one.
    for (const zn_catalogue::BrushRow* brush = zn_catalogue::brushRows(); brush->row.key; ++brush) {
        state.brushes[brush->row.key] = entryForRow(brush->row);
        state.brushIdOfCommand[brush->row.key] = brush->brushId;
    }
    // Commands come in ascending order, so if two of them named the same brush, the higher one
    // would stay.
    for (const auto& pair : state.brushIdOfCommand)
        state.commandOfBrushId[pair.second] = pair.first;
    // The table ends at command 9999. This has to follow the general rows, since pictures for ids
    // without an entry are dropped.
    for (const zn_startup::DisabledImageRow* row = zn_startup::disabledImageTable(); row->commandId != 9999; ++row) {
        auto found = state.general.find(row->commandId);
        if (found != state.general.end())
            found->second.disabledImage = row->image;
    }
    state.built = true;
}

void ensureMarkingMenuCatalogue()
{
    buildMarkingMenuCatalogue();
    // Runs on every call, so brushes added or changed in the library since the last lookup are
    // picked up. It never takes entries out; that is left to removeCatalogueEntry.
    addCustomBrushItems();
}

void addCustomBrushItems()
{
    std::map<int, ZnMarkingMenuItem> custom;
    ZnBrushLibrary::instance().collectCustomMarkingMenuItems(custom);
    for (const auto& pair : custom) {
        // 10000 is the first id let through; anything lower could overwrite a built-in command.
        if (pair.first <= 9999)
            continue;
        ZnMMCatalogueDescription description{pair.first, pair.second.label, pair.second.normalImage,
                                             pair.second.highlightedImage};
        auto found = catalogue().general.find(pair.first);
        // Rewriting an unchanged entry would only throw its record away.
        if (found == catalogue().general.end() || !sameTexts(found->second, description))
            setCatalogueEntry(description);
    }
}

void setCatalogueEntry(const ZnMMCatalogueDescription& description)
{
    ZnMMCatalogueEntry entry;
    entry.commandId = description.id;
    entry.label = description.label;
    entry.normalImage = description.normalImage;
    entry.overImage = description.overImage;
    // The whole entry is replaced, so its record is released and a former disabled picture or
    // hidden mark is gone.
    catalogue().general[description.id] = entry;
}

void removeCatalogueEntry(int id) { catalogue().general.erase(id); }

const ZnMMItemInfo* markingMenuItemFor(int commandId)
{
    ensureMarkingMenuCatalogue();
    auto found = catalogue().general.find(commandId);
    if (found != catalogue().general.end())
        return found->second.hidden ? nullptr : itemOfEntry(found->second);
    int pencil = 0;
    // Pencil is the brush with library id 0; its command is looked up, not written down here.
    if (!findMarkingMenuItem(0, &pencil))
        return nullptr;
    return itemOfGeneralEntry(pencil);
}

const ZnMMItemInfo* catalogueItemFor(int commandId)
{
    ensureMarkingMenuCatalogue();
    return itemOfGeneralEntry(commandId);
}

bool findMarkingMenuItem(int brushId, int* commandId)
{
    // On failure *commandId is left alone, so callers set it beforehand.
    buildMarkingMenuCatalogue();
    auto found = catalogue().commandOfBrushId.find(brushId);
    if (found == catalogue().commandOfBrushId.end())
        return false;
    *commandId = found->second;
    return true;
}

bool brushIdForCommand(int commandId, int* brushId)
{
    buildMarkingMenuCatalogue();
    auto found = catalogue().brushIdOfCommand.find(commandId);
    if (found == catalogue().brushIdOfCommand.end())
        return false;
    *brushId = found->second;
    return true;
}

void listMarkingMenuCommandIds(std::vector<int>& out)
{
    // Appends in ascending order without clearing the list first, and leaves out brushes whose
    // general entry is gone.
    ensureMarkingMenuCatalogue();
    for (const auto& pair : catalogue().brushIdOfCommand)
        if (catalogue().general.count(pair.first))
            out.push_back(pair.first);
}

void listCatalogueLabels(std::map<int, ZnMMCatalogueLabel>& out)
{
    ensureMarkingMenuCatalogue();
    // Ordinals follow ascending ids: 500, 501 and 10000 would get 0, 1 and 2.
    int ordinal = 0;
    for (const auto& pair : catalogue().general) {
        out[pair.first].label = pair.second.label;
        out[pair.first].ordinal = ordinal++;
    }
}

bool isAssignableCommand(int id)
{
    // One comparison covers 500 to 682: 682 gives 182 and passes, 683 gives 183 and fails, and 499
    // wraps round to a huge number. These ids pass without a catalogue entry; above 9999 one is
    // required.
    if (static_cast<unsigned>(id) - 500u < 183u)
        return true;
    return id > 9999 && hasCatalogueEntry(id);
}

bool hasCatalogueEntry(int id)
{
    ensureMarkingMenuCatalogue();
    return catalogue().general.count(id) != 0;
}

bool brushItemImages(int commandId, IString& normal, IString& over)
{
    buildMarkingMenuCatalogue();
    auto found = catalogue().brushes.find(commandId);
    if (found == catalogue().brushes.end())
        return false;
    normal = found->second.normalImage;
    over = found->second.overImage;
    return true;
}

const ZnMMCatalogueEntry* catalogueEntry(int id)
{
    // Only the static rows are ensured. The brush library asks through this function, and fetching
    // custom brushes here would call back into it.
    buildMarkingMenuCatalogue();
    auto found = catalogue().general.find(id);
    return found == catalogue().general.end() ? nullptr : &found->second;
}
