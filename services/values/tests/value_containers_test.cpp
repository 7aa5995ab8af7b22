#include "services/values/array_value.h"
#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"
#include "services/values/string_value.h"

#include <gtest/gtest.h>

namespace {

// A value that records when it is deleted.
class WatchedValue : public kyStringValue {
public:
    explicit WatchedValue(bool* deleted) : kyStringValue(u"watched"), deleted(deleted) {}
    ~WatchedValue() override { *deleted = true; }
    bool* deleted;
};

TEST(ValueCounting, ReleaseWithoutRetainDeletes)
{
    bool deleted = false;
    (new WatchedValue(&deleted))->release();
    EXPECT_TRUE(deleted);

    deleted = false;
    auto* value = new WatchedValue(&deleted);
    value->retain();
    value->retain();
    value->release();
    EXPECT_FALSE(deleted);
    value->release();
    EXPECT_TRUE(deleted);
}

TEST(Dictionary, OrdersKeysByCodeUnit)
{
    auto* dictionary = new kyDictionary;
    for (const char16_t* key : {u"b", u"B", u"a"})
        dictionary->setValue(key, new kyStringValue(key));
    std::u16string order;
    for (const auto& entry : *dictionary)
        order += entry.first;
    EXPECT_EQ(u"Bab", order);
    dictionary->release();
}

TEST(Dictionary, HoldsReplacesAndRemovesValues)
{
    bool firstDeleted = false, secondDeleted = false;
    auto* dictionary = new kyDictionary;
    auto* first = new WatchedValue(&firstDeleted);
    dictionary->setValue(u"k", first);
    dictionary->setValue(u"k", first);  // storing the same value again keeps it
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(1, first->holders);

    dictionary->setValue(u"k", new WatchedValue(&secondDeleted));
    EXPECT_TRUE(firstDeleted);

    dictionary->setValue(u"n", new kyNumberValue(2.5));
    dictionary->setValue(u"a", new kyArray);
    dictionary->setValue(u"null", nullptr);
    EXPECT_EQ(4, dictionary->count());
    EXPECT_STREQ("2.5", dictionary->stringFor(u"n").asUTF8());
    EXPECT_STREQ("", dictionary->stringFor(u"null").asUTF8());
    EXPECT_STREQ("", dictionary->stringFor(u"absent").asUTF8());
    EXPECT_NE(nullptr, dictionary->numberFor(u"n"));
    EXPECT_EQ(nullptr, dictionary->numberFor(u"a"));
    EXPECT_NE(nullptr, dictionary->arrayFor(u"a"));
    EXPECT_EQ(nullptr, dictionary->dictionaryFor(u"a"));
    EXPECT_EQ(nullptr, dictionary->valueFor(u"absent"));

    EXPECT_FALSE(dictionary->removeValue(u"absent"));
    EXPECT_TRUE(dictionary->removeValue(u"null"));
    EXPECT_EQ(3, dictionary->count());

    dictionary->release();
    EXPECT_TRUE(secondDeleted);
}

TEST(Array, IndexRulesAndOwnership)
{
    bool outsideDeleted = false, replacedDeleted = false, keptDeleted = false;
    auto* array = new kyArray;
    auto* replaced = new WatchedValue(&replacedDeleted);
    array->append(replaced);
    array->append(new kyNumberValue(7));
    array->append(nullptr);

    auto* outside = new WatchedValue(&outsideDeleted);
    EXPECT_FALSE(array->setItemAt(array->size(), outside));
    EXPECT_FALSE(array->setItemAt(-1, outside));
    EXPECT_EQ(0, outside->holders);
    outside->release();

    EXPECT_TRUE(array->setItemAt(0, new WatchedValue(&keptDeleted)));
    EXPECT_TRUE(replacedDeleted);

    EXPECT_EQ(nullptr, array->itemAt(3));
    EXPECT_EQ(nullptr, array->itemAt(-1));
    EXPECT_EQ(nullptr, array->itemAt(2));
    EXPECT_NE(nullptr, array->numberAt(1));
    EXPECT_EQ(nullptr, array->arrayAt(1));
    EXPECT_STREQ("7", array->stringAt(1).asUTF8());
    EXPECT_STREQ("", array->stringAt(5).asUTF8());

    EXPECT_FALSE(array->removeAt(3));
    EXPECT_TRUE(array->removeAt(1));
    EXPECT_EQ(2, array->size());
    EXPECT_EQ(nullptr, array->itemAt(1));

    array->release();
    EXPECT_TRUE(keptDeleted);
}

TEST(ContainerDescription, NamesClassAndCount)
{
    kyArray array;
    array.append(new kyNumberValue(1));
    const std::string text = array.description().asUTF8();
    EXPECT_EQ(0u, text.rfind("kyArray ", 0));
    EXPECT_NE(std::string::npos, text.find("{1 entries}"));
    kyDictionary dictionary;
    EXPECT_NE(std::string::npos, std::string(dictionary.description().asUTF8()).find("{0 entries}"));
}

}  // namespace
