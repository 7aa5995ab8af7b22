// The settings map orders names with its own comparison; files and dumps
// list entries in that order, which must stay std::u16string's.
#include "services/preferences/persistent_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::u16string> names()
{
    // Shared prefixes of every length, parting at every place, with units
    // whose bytes order differently from the units themselves.
    const char16_t units[] = {u'a', u'b', 0x00FF, 0x0100, 0x7FFF, 0x8000, 0xD800, 0xFFFF, 0};
    std::vector<std::u16string> all = {u"", u"Preference 1", u"Preference 10", u"Preference 100", u"Preference 2"};
    std::mt19937 random(3);
    for (int n = 0; n < 400; ++n) {
        std::u16string name(random() % 14, u'a');
        for (char16_t& unit : name)
            unit = units[random() % (sizeof units / sizeof units[0])];
        all.push_back(name);
        if (!name.empty()) {
            name[random() % name.size()] = units[random() % (sizeof units / sizeof units[0])];
            all.push_back(name);
        }
    }
    return all;
}

TEST(PersistentDataOrder, NamesCompareAsStdU16String)
{
    const std::vector<std::u16string> all = names();
    const kyPersistentDataMap::UnitOrder order;
    for (const std::u16string& a : all)
        for (const std::u16string& b : all)
            ASSERT_EQ(order(a, b), a < b);
}

// Names stored in any order, and in name order as a file is read, where
// each new name comes after all stored before it.
TEST(PersistentDataOrder, EntriesAreListedAndFoundInNameOrder)
{
    std::vector<std::u16string> shuffled = names();
    std::vector<std::u16string> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    for (const std::vector<std::u16string>* order : {&shuffled, &sorted}) {
        kyPersistentDataMap map;
        std::map<std::u16string, kyPersistentData*> expected;
        for (const std::u16string& name : *order) {
            const kyString::IString text(name.data(), static_cast<unsigned>(name.size()));
            const bool isNew = expected.count(name) == 0;
            EXPECT_EQ(map.find(text) == nullptr, isNew);
            if (isNew) {
                expected[name] = new kyPersistentData(text);
                map.store(text, expected[name]);
            }
            EXPECT_EQ(map.find(text), expected[name]);
        }
        using Listing = std::vector<std::pair<std::u16string, kyPersistentData*>>;
        EXPECT_EQ(Listing(map.begin(), map.end()), Listing(expected.begin(), expected.end()));
    }
}

}  // namespace
