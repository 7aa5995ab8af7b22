#pragma once
// A chained hash table whose key and value handling is given by a traits
// record: whether keys and values are copied into the table, how they are
// compared, hashed, copied and freed.
#include <cstddef>
#include <cstdint>

namespace payload {

struct HashTraits {
    enum : unsigned { kCopyKeys = 1, kCopyValues = 2 };
    unsigned flags = 0;
    std::size_t keySize = 0;  // fixed sizes, for copying without a copy function
    std::size_t valueSize = 0;
    bool (*equal)(const void* a, const void* b) = nullptr;
    std::uint32_t (*hash)(const void* key) = nullptr;
    void* (*copyKey)(const void* key) = nullptr;
    void* (*copyValue)(const void* value) = nullptr;
    void (*freeKey)(void* key) = nullptr;
    void (*freeValue)(void* value) = nullptr;
};

struct HashTable;

// Iteration goes through buckets 0 upwards and each chain from head to tail.
struct HashIterator {
    std::size_t bucket = 0;
    void* node = nullptr;
    const HashTable* table = nullptr;
    bool operator==(const HashIterator& o) const { return node == o.node && table == o.table; }
    bool operator!=(const HashIterator& o) const { return !(*this == o); }
};

// Without traits, keys and values are stored as they come and keys are
// hashed and compared by their pointer value.
HashTable* hashCreate(std::size_t buckets, const HashTraits* traits);
void hashDestroy(HashTable* table);
void hashClear(HashTable* table);
HashTable* hashCopy(const HashTable* table);
// Replaces the value of an equal key, else appends a node to the key's chain.
bool hashInsert(HashTable* table, const void* key, void* value);
bool hashRemove(HashTable* table, const void* key);
HashIterator hashFind(const HashTable* table, const void* key);
bool hashContains(const HashTable* table, const void* key);
// The value of key, or nullptr.
void* hashValue(const HashTable* table, const void* key);
HashIterator hashBegin(const HashTable* table);
HashIterator hashEnd(const HashTable* table);
HashIterator hashNext(HashIterator it);
void* hashKeyAt(HashIterator it);
void* hashValueAt(HashIterator it);
std::size_t hashCount(const HashTable* table);

// Traits for keys that are payload strings, copied into the table; values are
// stored as they come. One process-wide record.
const HashTraits* stringKeyTraits();
// The hash of a string key: its first four bytes as a little-endian integer
// for a text longer than four bytes, else its bytes folded in from the first.
std::uint32_t stringKeyHash(const char* text);

}  // namespace payload
