/*
 * Gives the library tests a catalogue that installs itself for its lifetime, along with helpers
 * that turn groups into plain id lists and sets. A test creates the catalogue first, edits the
 * library, then compares the custom ids the catalogue holds with those found in the groups. The
 * consistency check works from the library alone: it walks every place that can hold a preset,
 * tallies the holders by object and compares the tallies with the reference counts.
 */
#pragma once
// Test doubles for the library's outside services and a check of the
// library's invariants.
#include "brushes/library/brush_library.h"
#include "brushes/library/marking_menu_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// A catalogue that keeps what it is told and counts the calls.
class RecordingCatalogue : public ZnMarkingMenuCatalogue {
public:
    RecordingCatalogue() { ZnMarkingMenuCatalogue::install(this); }
    // Clears the installed catalogue whichever object is there, so keep one of these alive at a
    // time.
    ~RecordingCatalogue() override { ZnMarkingMenuCatalogue::install(nullptr); }
    void store(const ZnMarkingMenuItem& item) override
    {
        ++stores;
        // The base class keeps the items that customIds reads; without this call just the counter
        // would change.
        ZnMarkingMenuCatalogue::store(item);
    }
    void remove(int cmdId) override
    {
        ++removals;
        ZnMarkingMenuCatalogue::remove(cmdId);
    }
    std::set<int> customIds() const
    {
        std::set<int> ids;
        // The cast makes a negative id a huge number, so -1 counts as custom while 9999 does not.
        // customIdsInGroups applies the same test, which keeps the two sets comparable.
        for (const auto& entry : items)
            if (static_cast<unsigned>(entry.first) >= 10000u)
                ids.insert(entry.first);
        return ids;
    }
    int stores = 0;
    int removals = 0;
};

inline std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

inline std::vector<int> groupIds(const ZnBrushLibrary& library, int group)
{
    std::vector<int> ids;
    for (int i = 0; i < library.groupSize(group); ++i)
        ids.push_back(library.commandAt(group, i));
    return ids;
}

inline std::set<int> customIdsInGroups(const ZnBrushLibrary& library)
{
    std::set<int> ids;
    for (int g = 0; g < library.groupCount(); ++g)
        for (int id : groupIds(library, g))
            if (static_cast<unsigned>(id) >= 10000u)
                ids.insert(id);
    return ids;
}

// Every grouped preset registered under its id with equal factory and
// current ids, and each preset's count equal to its holders in the library.
inline void expectLibraryConsistent(ZnBrushLibrary& library, int outsideHolds = 0)
{
    // Keyed by object, not by id, so two presets with the same id are tallied apart.
    std::map<const ZnBrushPreset*, int> holders;
    for (int g = 0; g < library.groupCount(); ++g) {
        const ZnBrushGroup& group = *library.groupAt(g);
        for (int i = 0; i < group.size(); ++i) {
            const ZnBrushPreset* preset = group.presetAt(i);
            ++holders[preset];
            EXPECT_EQ(preset->factory().cmdId, preset->cmdId());
            auto registered = library.commandMap().find(preset->cmdId());
            // A fatal failure leaves this function but not the calling test, and the reference
            // counts below then go unchecked.
            ASSERT_NE(registered, library.commandMap().end()) << preset->cmdId();
            EXPECT_EQ(registered->second.get(), preset) << preset->cmdId();
        }
    }
    for (const auto& entry : library.commandMap())
        ++holders[entry.second.get()];
    for (const auto& entry : library.prototypeMap())
        ++holders[entry.second.get()];
    for (const auto* list : {&library.basicPresets(), &library.marloPresets()})
        for (const ZnBrushPresetRef& preset : *list)
            ++holders[preset.get()];
    for (const ZnBrushPresetRef* extra :
         {&library.syntheticPaintPrototype(), &library.smudgePrototype(), &library.clearmixPrototype()})
        if (*extra)
            ++holders[extra->get()];
    // A preset held by one group slot and the command map and nothing else must have a count of 2.
    // The outside holds are added to every preset alike, so they suit a caller that holds each one
    // equally often.
    for (const auto& entry : holders)
        EXPECT_EQ(entry.first->refCount(), entry.second + outsideHolds) << entry.first->cmdId();
}
