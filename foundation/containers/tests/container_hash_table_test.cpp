/*
 * Exercises the hash maps, multimaps and sets both through their typed interface and through the
 * untyped table that raw() exposes. Bucket counts step through a list of primes, and a table grows
 * once its entries exceed the maximum load factor times its buckets. Some tests run the same
 * operations on a standard container and compare; others work out bucket positions with a plain %
 * and compare chains directly. The random generators have fixed seeds, so a failing step can be
 * reproduced.
 */
#include "foundation/containers/container_bucket_remainder.h"
#include "foundation/containers/container_hash_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

using kyContainer::HashMapOf;
using kyContainer::HashMultiMapOf;
using kyContainer::HashSetOf;
using kyString::CString;

TEST(HashTable, GrowsThroughThePrimeSequence)
{
    HashMapOf<int, int> table;
    EXPECT_EQ(table.bucketCount(), 0);
    EXPECT_EQ(table.find(3), table.end());  // no buckets to look at
    EXPECT_EQ(table.count(3), 0);

    // The first insertion is what creates buckets. The load may reach 1 but not pass it, so seven
    // entries still fit seven buckets.
    table[0] = 0;
    EXPECT_EQ(table.bucketCount(), 7);
    for (int i = 1; i < 7; ++i)
        table[i] = i;
    EXPECT_EQ(table.bucketCount(), 7);
    table[7] = 7;  // the 8th entry
    EXPECT_EQ(table.bucketCount(), 13);

    HashMapOf<int, int> half;
    for (int i = 0; i < 7; ++i)
        half[i] = i;
    ASSERT_EQ(half.bucketCount(), 7);
    half.setMaxLoadFactor(0.5f);  // 14 wanted: the next prime is 29
    EXPECT_EQ(half.bucketCount(), 29);
    half.setMaxLoadFactor(4.0f);  // never shrinks
    EXPECT_EQ(half.bucketCount(), 29);

    HashSetOf<int> big;
    for (int i = 0; i < 1000; ++i)
        big.insert(i);
    // 1000 entries in 1543 buckets are a load of about 0.65. Each key is then looked up again,
    // because the table has been rebuilt several times on the way.
    EXPECT_EQ(big.bucketCount(), 1543);
    EXPECT_LE(big.loadFactor(), 1.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(big.find(i), big.end()) << i;
}

TEST(HashTable, ReserveRoundsUpToAPrime)
{
    kyContainer::HashTable table(&kyContainer::HashLayout<int, void>::traits);
    table.maxLoadFactor = 0.01f;  // one entry wants 100 buckets
    // Reserving takes a number of entries, not of buckets: 1 / 0.01 = 100 buckets, and the next
    // prime in the list is 193. Reserving 0 afterwards wants fewer than there are and leaves the
    // count alone.
    kyContainer::hashReserve(table, 1);
    EXPECT_EQ(kyContainer::bucketCount(table), 193);
    kyContainer::hashReserve(table, 0);
    EXPECT_EQ(kyContainer::bucketCount(table), 193);
}

TEST(HashTable, MapsMatchAModelUnderRandomChanges)
{
    std::mt19937 random(7);
    HashMapOf<CString, int> table;
    std::map<std::string, int> model;
    for (int step = 0; step < 3000; ++step) {
        // With only 300 possible keys over 3000 steps, a key comes up about ten times on average,
        // so the operations meet present keys as well as absent ones.
        const std::string key = "k" + std::to_string(random() % 300);
        switch (random() % 3) {
        case 0:
            table[CString(key.c_str())] = step;
            model[key] = step;
            break;
        case 1: {
            // Unlike the subscript in case 0, insert() does not overwrite. std::map::emplace()
            // behaves the same way, so both sides report the value stored first.
            const auto inserted = table.insert(CString(key.c_str()), step);
            const auto placed = model.emplace(key, step);
            EXPECT_EQ(inserted.value(), placed.first->second);  // an existing value is kept
            break;
        }
        case 2:
            EXPECT_EQ(table.erase(CString(key.c_str())), static_cast<int>(model.erase(key)));
            break;
        }
        ASSERT_EQ(table.size(), static_cast<int>(model.size()));
    }
    std::map<std::string, int> seen;
    // The table is walked in bucket order, not key order, so its entries go into an ordered map
    // before the comparison.
    for (auto it = table.begin(); it != table.end(); ++it)
        seen[it.key().text()] = it.value();
    EXPECT_EQ(seen, model);

    // Copies are independent and keep the load factor.
    table.setMaxLoadFactor(0.75f);
    HashMapOf<CString, int> copy(table);
    EXPECT_EQ(copy.raw().maxLoadFactor, 0.75f);
    copy.clear();
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));
    EXPECT_TRUE(copy.empty());
    copy = copy;
}

TEST(HashTable, MultiEntriesSitTogether)
{
    HashMultiMapOf<int, int> table;
    table.insert(1, 10);
    table.insert(8, 80);  // same bucket as 1 among 7
    table.insert(1, 11);
    EXPECT_EQ(table.count(1), 2);
    // The second 1 goes right after the first one of its bucket.
    HashMultiMapOf<int, int>::iterator first = table.find(1);
    HashMultiMapOf<int, int>::iterator next = first;
    // Key 8 shares this chain, so meeting key 1 here shows that 8 was not linked between the two
    // equal entries.
    ++next;
    EXPECT_EQ(next.key(), 1);
    EXPECT_EQ(table.erase(1), 2);
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.find(8).value(), 80);
}

TEST(HashTable, EraseByPositionAndChains)
{
    HashMapOf<int, int> table;
    // The keys 0, 7, 14 up to 42 leave remainder 0 by 7, and seven entries do not trigger growth
    // yet, so a single chain holds the whole table.
    for (int i = 0; i < 7; ++i)
        table[i * 7] = i;  // all in bucket 0
    EXPECT_EQ(table.longestChain(), 7);
    EXPECT_EQ(kyContainer::chainLength(table.raw(), 0), 7);
    table.erase(table.find(21));
    EXPECT_EQ(table.find(21), table.end());
    EXPECT_EQ(table.size(), 6);
    table.erase(table.end());  // null entry: ignored
    EXPECT_EQ(table.size(), 6);
}

TEST(HashTable, BucketRemainderIsTheRemainder)
{
    std::vector<std::uint32_t> counts(std::begin(kyContainer::hashPrimes), std::end(kyContainer::hashPrimes));
    // Counts outside the prime list: 1, where the remainder can only be 0, a large power of two,
    // and the two largest values a 32-bit count can have.
    counts.insert(counts.end(), {1u, 2u, 3u, 1u << 31, UINT32_MAX - 1, UINT32_MAX});
    std::mt19937 random(7);
    for (const std::uint32_t count : counts) {
        // The constant depends on the count alone, so one computation serves all the hashes tested
        // against that count.
        const std::uint64_t constant = kyContainer::bucketRemainderConstant(count);
        std::vector<std::uint32_t> hashes = {0u, 1u, count - 1, count, UINT32_MAX, UINT32_MAX - 1};
        // The multiples of count just below and above the top of the range,
        // where a fraction one bit short would be off first.
        const std::uint32_t topMultiple = UINT32_MAX / count * count;
        // For count 7 the top multiple is 4294967292, and its neighbours leave remainders 6 and 1.
        // For a count that divides UINT32_MAX, such as 1 or 3, adding 1 wraps to 0, which is well
        // defined for unsigned values.
        hashes.insert(hashes.end(), {topMultiple, topMultiple - 1, topMultiple + 1});
        for (int i = 0; i < 20000; ++i)
            hashes.push_back(static_cast<std::uint32_t>(random()));
        for (const std::uint32_t hash : hashes)
            ASSERT_EQ(kyContainer::bucketRemainder(hash, count, constant), hash % count) << hash << " by " << count;
    }
}

// Every entry sits in bucket (hash mod count) through growth and a swap, so
// a table's chains are those the plain remainder made.
TEST(HashTable, EntriesSitInTheirHashModCountBucket)
{
    HashMapOf<unsigned, int> table;
    std::mt19937 random(11);
    std::vector<unsigned> keys;
    for (int i = 0; i < 5000; ++i) {
        // Odd steps set the top bit. Such a key would be negative as an int, and % would then give
        // a negative or different remainder, so these keys expose signed arithmetic in the bucket
        // choice.
        keys.push_back(static_cast<unsigned>(random()) | (i % 2 ? 0x80000000u : 0u));
        table.insert(keys.back(), i);
    }
    HashMapOf<unsigned, int> swapped;
    // From here on only the table that received the buckets is examined, so whatever turns a hash
    // into a bucket has to have moved along with them.
    swapped.swap(table);
    const kyContainer::HashTable& raw = swapped.raw();
    const auto* buckets = static_cast<kyContainer::HashEntry* const*>(raw.buckets.data);
    for (const unsigned key : keys) {
        bool found = false;
        // Walks the chain by hand instead of trusting find(), which is checked separately below.
        // An unsigned key serves as its own hash here, so key % size names its bucket.
        for (const kyContainer::HashEntry* e = buckets[key % static_cast<unsigned>(raw.buckets.size)]; e; e = e->next)
            found = found || *static_cast<const unsigned*>(
                                 kyContainer::hashKey(raw, const_cast<kyContainer::HashEntry*>(e))) == key;
        ASSERT_TRUE(found) << key;
        ASSERT_NE(swapped.find(key), swapped.end()) << key;
    }
}

namespace {

// A key that counts its living copies.
struct CountedKey {
    static int living;
    int value = 0;
    CountedKey(int v = 0) : value(v) { ++living; }
    // Copies have to be counted explicitly: an implicit copy constructor would skip the increment
    // while the destructor still decrements.
    CountedKey(const CountedKey& other) : value(other.value) { ++living; }
    ~CountedKey() { --living; }
    bool operator==(const CountedKey& other) const { return value == other.value; }
};
int CountedKey::living = 0;

struct CountedKeyHash {
    std::uint32_t operator()(const CountedKey& key) const { return static_cast<std::uint32_t>(key.value); }
};

}  // namespace

TEST(HashTable, DestroyingATableDestroysEveryKeyOnce)
{
    {
        kyContainer::HashMapOf<CountedKey, int, CountedKeyHash> table;
        // Each temporary key dies at the end of its statement, so only stored keys stay counted:
        // 300 inserted minus key 13 (i = 1) is 299. After the scope, a missed destruction would
        // leave the count above 0 and a repeated one below.
        for (int i = 0; i < 300; ++i)
            table.insert(CountedKey(i * 13), i);
        table.erase(CountedKey(13));
        EXPECT_EQ(CountedKey::living, 299);
    }
    EXPECT_EQ(CountedKey::living, 0);
}

namespace {

// Copies the keys of each bucket into a vector, chain head first, so that two tables can be
// compared position by position. With no buckets the result is empty and the data pointer is not
// dereferenced.
std::vector<std::vector<unsigned>> chainsOf(const kyContainer::HashTable& raw)
{
    std::vector<std::vector<unsigned>> chains(static_cast<std::size_t>(raw.buckets.size));
    const auto* buckets = static_cast<kyContainer::HashEntry* const*>(raw.buckets.data);
    for (std::size_t b = 0; b < chains.size(); ++b)
        for (kyContainer::HashEntry* e = buckets[b]; e; e = e->next)
            chains[b].push_back(*static_cast<const unsigned*>(kyContainer::hashKey(raw, e)));
    return chains;
}

}  // namespace

// Growing takes the old buckets from the first and each chain from its head,
// pushing every entry at the head of its new bucket.
TEST(HashTable, GrowingRebuildsTheChainsInOrder)
{
    HashMultiMapOf<unsigned, int> table;
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        const unsigned key = static_cast<unsigned>(random()) % 4000u;  // some repeat, chains of equal keys
        table.insert(key, i);
    }
    // The second round starts from the chains the first one left, so a rebuild of an already
    // rebuilt table is covered too.
    for (const int wanted : {9000, 40000}) {
        const std::vector<std::vector<unsigned>> before = chainsOf(table.raw());
        table.reserve(wanted);
        const auto count = static_cast<unsigned>(table.bucketCount());
        ASSERT_GT(count, before.size());
        std::vector<std::vector<unsigned>> expected(count);
        // Replays the growth on plain vectors. Putting each key in front reverses those that land
        // together: an old chain a, b, c sharing one new bucket becomes c, b, a. Values are not
        // compared, so equal keys count as interchangeable.
        for (const std::vector<unsigned>& chain : before)
            for (const unsigned key : chain)
                expected[key % count].insert(expected[key % count].begin(), key);
        ASSERT_EQ(chainsOf(table.raw()), expected) << "grown to " << count;
    }
}
