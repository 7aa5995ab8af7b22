#pragma once
// kyContainer::HashTable: a chained hash table over raw entry memory, driven
// by a HashTraits record. Bucket counts are primes that roughly double
// (7, 13, 29, 53, …) whenever the load would pass the maximum load factor;
// the table never shrinks. Entries come from the table's NodePool, 10 per
// block.
//
// The hash function is not part of the record: every operation that needs
// a key takes the caller's hash of it as well.

#include "foundation/containers/container_array.h"
#include "foundation/containers/container_node_pool.h"
#include "foundation/containers/container_traits.h"

#include <cstdint>

namespace kyContainer {

struct HashEntry {
    std::uint32_t hash;
    HashEntry* next;  // bucket chain
};

using KeyEqualFn = bool (*)(const void* entryKey, const void* key);

struct HashTraits {
    int entrySize;
    int hasValue;  // non-zero for maps: copies copy values too
    int keySize;   // informational; not read by the core
    int keyOffset;
    int valueOffset;
    KeyEqualFn equal;
    CopyFn copyKey;
    CopyFn copyValue;
    ConstructFn defaultValue;  // may be null
    DestroyFn destroyKey;      // may be null
    DestroyFn destroyValue;    // may be null
};

struct HashTable {
    Array buckets;                     // of HashEntry*; empty until the first insertion
    std::uint64_t bucketConstant = 0;  // bucketRemainderConstant of buckets.size
    const HashTraits* traits;
    int count = 0;
    float maxLoadFactor = 1.0f;
    NodePool pool;

    explicit HashTable(const HashTraits* traits);
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
};

constexpr int hashEntriesPerBlock = 10;

// The prime bucket counts, smallest first.
extern const std::uint32_t hashPrimes[29];

void hashInit(HashTable& table, const HashTraits* traits);
// Erases every entry and frees the pool and the buckets.
void hashDestroy(HashTable& table);
// Erases every entry; the buckets stay.
void hashClear(HashTable& table);
void hashAssign(HashTable& table, const HashTable& other);
void hashSwap(HashTable& table, HashTable& other);

// The first entry with this hash and an equal key, or null.
HashEntry* hashFind(const HashTable& table, std::uint32_t hash, const void* key);
int hashCount(const HashTable& table, std::uint32_t hash, const void* key);
// The entry of key, inserted (with a default value) when missing.
HashEntry* hashFindOrInsert(HashTable& table, std::uint32_t hash, const void* key);
// These two need buckets: reserve room first. A null value default-
// constructs the mapped value (when the traits have one).
HashEntry* hashInsertUnique(HashTable& table, std::uint32_t hash, const void* key, const void* value = nullptr);
HashEntry* hashInsertMulti(HashTable& table, std::uint32_t hash, const void* key, const void* value = nullptr);
// Null is ignored.
void hashErase(HashTable& table, HashEntry* entry);
int hashEraseKey(HashTable& table, std::uint32_t hash, const void* key);

// Grows the buckets so that n entries stay within the maximum load factor.
void hashReserve(HashTable& table, int n);
// Stores x and grows for the present count (never shrinks).
void setMaxLoadFactor(HashTable& table, float x);

// Iteration: null at the end.
HashEntry* hashFirst(const HashTable& table);
HashEntry* hashNext(const HashTable& table, HashEntry* entry);

inline void* hashKey(const HashTable& table, HashEntry* entry)
{
    return reinterpret_cast<char*>(entry) + table.traits->keyOffset;
}
inline void* hashValue(const HashTable& table, HashEntry* entry)
{
    return reinterpret_cast<char*>(entry) + table.traits->valueOffset;
}

int bucketCount(const HashTable& table);
int chainLength(const HashTable& table, int bucket);
int longestChain(const HashTable& table);
float loadFactor(const HashTable& table);

}  // namespace kyContainer
