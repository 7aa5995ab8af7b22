/*
 * Keeps entries of a layout known only at run time in singly linked chains, one chain per bucket.
 * An operation turns the caller's hash into a bucket index, then walks that chain, comparing keys
 * through the traits. The index depends on the bucket count, so growth has to come before an entry
 * is linked: hashFindOrInsert reserves for itself, while the two plain inserts rely on the caller.
 * The bucket array, its remainder constant, the entry count and the pool describe one state and
 * have to change together. Entries stay at their address when the table grows; just their links
 * change.
 */
#include "foundation/containers/container_hash_table.h"

#include "foundation/containers/container_bucket_remainder.h"
#include "foundation/containers/container_traits_for.h"

#include <algorithm>
#include <utility>

namespace kyContainer {

// The ascending order matters: hashReserve takes the first prime that is large enough. The last
// one still fits a signed int, the type bucket counts are held in.
const std::uint32_t hashPrimes[29] = {
    7,       13,       29,       53,       97,        193,       389,       769,       1543,       3079,
    6151,    12289,    24593,    49157,    98317,     196613,    393241,    786433,    1572869,    3145739,
    6291469, 12582917, 25165843, 50331653, 100663319, 201326611, 402653189, 805306457, 1610612741,
};

namespace {

constexpr int kRehashLookAhead = 8;

HashEntry** bucketArray(const HashTable& table) { return static_cast<HashEntry**>(table.buckets.data); }

// The constant must belong to the present bucket count, so hashReserve replaces both together. An
// empty bucket array has no valid index, which is why lookups test count first.
std::uint32_t bucketOf(const HashTable& table, std::uint32_t hash)
{
    return bucketRemainder(hash, static_cast<std::uint32_t>(table.buckets.size), table.bucketConstant);
}

// The stored key goes first and the caller's key second, the order KeyEqualFn expects.
bool keyEqual(const HashTable& table, HashEntry* entry, const void* key)
{
    return table.traits->equal(hashKey(table, entry), key);
}

// Builds an entry that is counted but not yet in a chain, so the caller has to link it. If there
// is neither a value to copy nor a default constructor, the value bytes stay as the pool delivered
// them.
HashEntry* newEntry(HashTable& table, std::uint32_t hash, const void* key, const void* value)
{
    const HashTraits* traits = table.traits;
    HashEntry* entry = static_cast<HashEntry*>(table.pool.allocate());
    entry->hash = hash;
    entry->next = nullptr;
    traits->copyKey(hashKey(table, entry), key);
    if (value && traits->copyValue)
        traits->copyValue(hashValue(table, entry), value);
    else if (traits->defaultValue)
        traits->defaultValue(hashValue(table, entry));
    ++table.count;
    return entry;
}

void pushHead(HashTable& table, HashEntry* entry)
{
    HashEntry*& head = bucketArray(table)[bucketOf(table, entry->hash)];
    entry->next = head;
    head = entry;
}

// The entry must already be out of its chain: its memory, the next link included, goes back to the
// pool here.
void destroyEntry(HashTable& table, HashEntry* entry)
{
    if (table.traits->destroyKey)
        table.traits->destroyKey(hashKey(table, entry));
    if (table.traits->destroyValue)
        table.traits->destroyValue(hashValue(table, entry));
    table.pool.release(entry);
    --table.count;
}

// Null heads written as one fill: an element copy through the traits for
// each of a large table's buckets cost more than moving its entries.
void initBuckets(Array& buckets, int n)
{
    arrayInitN(buckets, n, nullptr, traitsFor<void*>());
    std::fill_n(static_cast<HashEntry**>(buckets.data), buckets.size, nullptr);
}

}  // namespace

// The pool gets its entry size here because hashInit leaves the pool alone. The table keeps just a
// pointer to the traits, which therefore have to outlive it.
HashTable::HashTable(const HashTraits* traits) : traits(traits), pool(traits->entrySize, hashEntriesPerBlock)
{
    hashInit(*this, traits);
}

HashTable::~HashTable() { hashDestroy(*this); }

void hashInit(HashTable& table, const HashTraits* traits)
{
    arrayInit(table.buckets, traitsFor<void*>());
    table.bucketConstant = 0;
    table.traits = traits;
    table.count = 0;
    table.maxLoadFactor = 1.0f;
}

void hashDestroy(HashTable& table)
{
    // Entries with nothing to destroy go with the pool's blocks, without a
    // walk through every chain.
    if (table.traits->destroyKey || table.traits->destroyValue)
        hashClear(table);
    // Needed when the walk above was skipped, since the count then still holds its old value.
    // Clearing has to precede the pool's destruction because it reads the entries.
    table.count = 0;
    table.pool.destroy();
    arrayFree(table.buckets);
    arrayInit(table.buckets, traitsFor<void*>());
    table.bucketConstant = 0;
}

void hashClear(HashTable& table)
{
    if (table.count == 0)
        return;
    HashEntry** buckets = bucketArray(table);
    for (int i = 0; i < table.buckets.size; ++i) {
        // The head moves on before the entry is destroyed, as its next link is gone afterwards.
        // Each bucket ends up null, ready for new insertions.
        while (HashEntry* entry = buckets[i]) {
            buckets[i] = entry->next;
            destroyEntry(table, entry);
        }
    }
}

void hashAssign(HashTable& table, const HashTable& other)
{
    if (&table == &other)
        return;
    hashClear(table);
    table.maxLoadFactor = other.maxLoadFactor;
    // The load factor is copied first because the reserve divides by it. Reserving once for the
    // full count supplies the buckets hashInsertMulti needs and avoids rehashing during the copy.
    hashReserve(table, other.count);
    const bool hasValue = other.traits->hasValue != 0;
    // The stored hashes are reused, so no key is hashed again. Multi insertion keeps entries with
    // equal keys, though not their order: a, b, c arrive as a, c, b, since each goes right behind
    // the first match.
    for (HashEntry* e = hashFirst(other); e; e = hashNext(other, e))
        hashInsertMulti(table, e->hash, hashKey(other, e), hasValue ? hashValue(other, e) : nullptr);
}

void hashSwap(HashTable& table, HashTable& other)
{
    arraySwap(table.buckets, other.buckets);
    std::swap(table.bucketConstant, other.bucketConstant);
    std::swap(table.traits, other.traits);
    std::swap(table.count, other.count);
    std::swap(table.maxLoadFactor, other.maxLoadFactor);
    // The entries live in the pool's blocks, so the pool has to travel with the buckets that point
    // at them, and the traits with both.
    table.pool.swap(other.pool);
}

HashEntry* hashFind(const HashTable& table, std::uint32_t hash, const void* key)
{
    // Also covers a table that has no buckets yet.
    if (table.count == 0)
        return nullptr;
    for (HashEntry* e = bucketArray(table)[bucketOf(table, hash)]; e; e = e->next)
        if (e->hash == hash && keyEqual(table, e, key))
            return e;
    return nullptr;
}

int hashCount(const HashTable& table, std::uint32_t hash, const void* key)
{
    if (table.count == 0)
        return 0;
    int n = 0;
    for (HashEntry* e = bucketArray(table)[bucketOf(table, hash)]; e; e = e->next)
        if (e->hash == hash && keyEqual(table, e, key))
            ++n;
    return n;
}

HashEntry* hashFindOrInsert(HashTable& table, std::uint32_t hash, const void* key)
{
    if (HashEntry* found = hashFind(table, hash, key))
        return found;
    // Growth happens only once the key is known to be missing, and before the entry is linked.
    // With 7 buckets, 7 entries and a maximum load of 1, an eighth key first moves the table to 13
    // buckets.
    hashReserve(table, table.count + 1);
    HashEntry* entry = newEntry(table, hash, key, nullptr);
    pushHead(table, entry);
    return entry;
}

// An existing entry is returned unchanged, and the value passed in is then ignored.
HashEntry* hashInsertUnique(HashTable& table, std::uint32_t hash, const void* key, const void* value)
{
    for (HashEntry* e = bucketArray(table)[bucketOf(table, hash)]; e; e = e->next)
        if (keyEqual(table, e, key))
            return e;
    HashEntry* entry = newEntry(table, hash, key, value);
    pushHead(table, entry);
    return entry;
}

HashEntry* hashInsertMulti(HashTable& table, std::uint32_t hash, const void* key, const void* value)
{
    HashEntry* entry = newEntry(table, hash, key, value);
    for (HashEntry* e = bucketArray(table)[bucketOf(table, hash)]; e; e = e->next) {
        if (keyEqual(table, e, key)) {
            // Linking behind the first match keeps equal keys next to each other in the chain.
            entry->next = e->next;
            e->next = entry;
            return entry;
        }
    }
    pushHead(table, entry);
    return entry;
}

void hashErase(HashTable& table, HashEntry* entry)
{
    if (!entry)
        return;
    // Walking the links rather than the entries lets the bucket head and an inner next pointer be
    // rewritten in the same way. The entry must belong to this table, because the loop has no
    // other end.
    HashEntry** link = &bucketArray(table)[bucketOf(table, entry->hash)];
    while (*link != entry)
        link = &(*link)->next;
    *link = entry->next;
    destroyEntry(table, entry);
}

int hashEraseKey(HashTable& table, std::uint32_t hash, const void* key)
{
    int n = 0;
    // Each round searches afresh from the bucket head. The key is read every time, so it has to
    // stay valid until the last match is gone.
    while (HashEntry* e = hashFind(table, hash, key)) {
        hashErase(table, e);
        ++n;
    }
    return n;
}

void hashReserve(HashTable& table, int n)
{
    const double wanted = static_cast<double>(n) / static_cast<double>(table.maxLoadFactor);
    const int current = table.buckets.size;
    // Written as a negation so that a NaN, as from 0 entries over a load factor of 0, also returns
    // without growing.
    if (!(wanted > current))
        return;
    std::uint32_t newCount = hashPrimes[28];
    // Larger requests, infinity included, settle for the last prime. The test also keeps the
    // conversion to an unsigned integer in range. For 20 wanted buckets the search passes 7 and 13
    // and stops at 29.
    if (wanted < hashPrimes[28]) {
        const auto whole = static_cast<std::uint32_t>(wanted);
        for (std::uint32_t prime : hashPrimes) {
            if (prime >= whole) {
                newCount = prime;
                break;
            }
        }
    }
    if (static_cast<std::int64_t>(newCount) <= current)
        return;
    Array fresh;
    initBuckets(fresh, static_cast<int>(newCount));
    HashEntry** to = static_cast<HashEntry**>(fresh.data);
    HashEntry** from = bucketArray(table);
    const std::uint64_t constant = bucketRemainderConstant(newCount);
    for (int i = 0; i < current; ++i) {
        // The entries lie wherever the pool put them: asking for a later
        // bucket's first entry now overlaps its fetch with this one's moves.
        if (i + kRehashLookAhead < current)
            __builtin_prefetch(from[i + kRehashLookAhead]);
        // Entries are relinked, not copied, so pointers to them survive. Pushing at the head
        // reverses entries that land in the same bucket, but neighbours with the same hash remain
        // neighbours.
        while (HashEntry* e = from[i]) {
            from[i] = e->next;
            HashEntry*& head = to[bucketRemainder(e->hash, newCount, constant)];
            e->next = head;
            head = e;
        }
    }
    // After the swap fresh holds the old array, whose heads are all null by now, and that is what
    // gets freed.
    arraySwap(table.buckets, fresh);
    table.bucketConstant = constant;
    arrayFree(fresh);
}

// With 10 entries in 13 buckets, a factor of 0.5 asks for 20 buckets and so grows the table to 29.
void setMaxLoadFactor(HashTable& table, float x)
{
    table.maxLoadFactor = x;
    hashReserve(table, table.count);
}

HashEntry* hashFirst(const HashTable& table)
{
    HashEntry** buckets = bucketArray(table);
    for (int i = 0; i < table.buckets.size; ++i)
        if (buckets[i])
            return buckets[i];
    return nullptr;
}

// The bucket is recomputed from the stored hash, so no iterator state is needed. Fetch the next
// entry before erasing the current one; growth in between changes the order.
HashEntry* hashNext(const HashTable& table, HashEntry* entry)
{
    if (entry->next)
        return entry->next;
    HashEntry** buckets = bucketArray(table);
    for (int i = static_cast<int>(bucketOf(table, entry->hash)) + 1; i < table.buckets.size; ++i)
        if (buckets[i])
            return buckets[i];
    return nullptr;
}

int bucketCount(const HashTable& table) { return table.buckets.size; }

// The bucket index is not checked and must lie from 0 to bucketCount - 1.
int chainLength(const HashTable& table, int bucket)
{
    int n = 0;
    for (HashEntry* e = bucketArray(table)[bucket]; e; e = e->next)
        ++n;
    return n;
}

int longestChain(const HashTable& table)
{
    int longest = 0;
    for (int i = 0; i < table.buckets.size; ++i) {
        const int n = chainLength(table, i);
        if (n > longest)
            longest = n;
    }
    return longest;
}

float loadFactor(const HashTable& table)
{
    return table.buckets.size == 0 ? 0.0f : static_cast<float>(table.count) / static_cast<float>(table.buckets.size);
}

}  // namespace kyContainer
