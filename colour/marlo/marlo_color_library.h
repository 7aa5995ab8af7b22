#pragma once
// ZnMarloColorLibrary: the Marlo marker colours as a colour library. Two
// category sets ("Illustration" and "Design") hold the colour sets read from
// the built-in colour and group lists, each colour a private entry with its
// own command id (20001 upwards); the "Custom" set holds the user's copies,
// kept as registered presets. The library keeps the current entry, which
// set of each category is selected, which category is shown, and the
// complementary colours of the standard colours. Main thread only.
//
// Custom slots are named "Custom_%03d" by position: edits move colour data
// between slots and every slot keeps its name, so the names stay
// consecutive in display order.
#include "colour/marlo/marlo_color_records.h"
#include "colour/marlo/marlo_color_set.h"
#include "colour/marlo/marlo_custom_set_observer.h"

#include <map>
#include <memory>
#include <vector>

class ZnMarloColorLibrary {
public:
    // Category modes.
    enum { kIllustration = 1, kDesign = 2 };
    static constexpr int kFirstCommandId = 20001;
    // Command ids stay below the hot ids of the library window's controls.
    static constexpr int kLargestCommandId = 0xFFFF00;

    // Built on first use from the program's resources and the presets that
    // the registry holds by then; destroyed at exit.
    static ZnMarloColorLibrary* instance();
    // The library in use (the instance, or one a test made); none before.
    static ZnMarloColorLibrary* live();
    // The library in use, the instance made when there is none.
    static ZnMarloColorLibrary& inUse();

    // Builds the categories from the records, then merges the enabled
    // custom presets of the registry into the "Custom" set.
    ZnMarloColorLibrary(const ZnMarloColorList& colors, const ZnMarloGroupList& groups);
    ~ZnMarloColorLibrary();
    ZnMarloColorLibrary(const ZnMarloColorLibrary&) = delete;
    ZnMarloColorLibrary& operator=(const ZnMarloColorLibrary&) = delete;

    // The top-level sets, then depth-first through the child indexes.
    ZnMarloColorSet* findSet(const kyString::IString& name) const;
    ZnMarloColorEntry* findEntryByName(const kyString::IString& name) const;
    // The current category's own entries and its children's, then with
    // searchAll each top-level set's and its children's; two levels deep.
    ZnMarloColorEntry* findEntryByCommandId(int id, bool searchAll) const;
    // "Illustration" in mode 1, "Design" in mode 2, else none.
    ZnMarloColorSet* currentCategorySet() const;

    ZnMarloColorEntry* currentEntry() const { return m_currentEntry; }
    // A standard colour also shows its category and selects its set there
    // and the set at the same position in the other category.
    void setCurrentEntry(ZnMarloColorEntry* entry);
    // Selects the set at index in the category (none: the current one) and
    // at the same position in the other category.
    void selectSetIndex(int index, ZnMarloColorSet* category = nullptr);
    // The complementary colours of the entry's standard colour (its base
    // colour for a copy) in the category shown; none when it has none.
    const std::vector<ZnMarloColorEntry*>* complementaryEntries(const ZnMarloColorEntry* entry) const;
    int nextCommandId() { return ++m_commandIdCounter; }

    const ZnMarloColorList& colorList() const { return m_colorList; }
    const ZnMarloGroupList& groupRecords() const { return m_groupRecords; }
    const std::map<kyString::IString, std::unique_ptr<ZnMarloColorSet>>& sets() const { return m_sets; }

    // The "Custom" set's next slot name; empty without the set.
    kyString::IString nextCustomName() const;
    // A copy of the source colour in a new last slot.
    ZnMarloColorEntry* addCustomCopy(int sourceId);
    // A copy of the source colour in the target's slot, the target and what
    // follows moved one slot on; the slot that holds the copy, or none when
    // the target or the source is unknown.
    ZnMarloColorEntry* insertCustomCopy(int targetId, int sourceId);
    // Only the "Custom" set is edited: other sets answer false.
    bool removeEntry(const kyString::IString& setName, int id);
    bool swapEntries(const kyString::IString& setName, int a, int b);
    void clearCustomColors();
    // The enabled "Custom" presets of the registry as slots, ordered by
    // their slot number.
    void mergeCustomPresets();

    // Told after each edit of the "Custom" set; none by default.
    void setCustomSetObserver(ZnMarloCustomSetObserver* observer) { m_observer = observer; }

    // Public because the window's category tabs set it directly.
    int categoryMode = kIllustration;

private:
    void buildCategory(const kyString::IString& name);
    void buildComplementary(const kyString::IString& category);
    ZnMarloColorSet* customSet();
    void customSetChanged();

    std::map<kyString::IString, std::unique_ptr<ZnMarloColorSet>> m_sets;
    ZnMarloColorList m_colorList;
    ZnMarloGroupList m_groupRecords;
    int m_commandIdCounter = kFirstCommandId - 1;
    ZnMarloColorEntry* m_currentEntry = nullptr;
    std::map<const ZnMarloColorEntry*, std::vector<ZnMarloColorEntry*>> m_complementary;
    ZnMarloCustomSetObserver* m_observer = nullptr;
};

// The names of the library's top-level sets.
extern const char16_t* const kMarloIllustration;  // "Illustration"
extern const char16_t* const kMarloDesign;        // "Design"
extern const char16_t* const kMarloCustom;        // "Custom"
