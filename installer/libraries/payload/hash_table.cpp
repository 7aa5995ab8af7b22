/*
 * Keeps key and value pointers in a chained hash table whose nodes, buckets and header come from
 * the guarded allocator. The traits decide how keys are hashed and compared and whether the table
 * owns copies or merely borrows the caller's pointers. The number of buckets is fixed at creation,
 * so chains grow with the count but nodes never move. An iterator is a bucket number plus a node
 * pointer and is good until that node is removed. The string traits at the end make a table keyed
 * by text.
 */
#include "installer/libraries/payload/hash_table.h"

#include <cstring>
#include <new>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/payload_string.h"

namespace payload {

// One entry of a chain. Whether key and value belong to the node depends on the table's copy
// flags, not on anything in the node.
struct HashNode {
    void* key;
    void* value;
    HashNode* next;
};

struct HashTable {
    HashNode** buckets;
    // Never 0, since each lookup takes the hash modulo this number.
    std::size_t bucketCount;
    std::size_t count;
    HashTraits traits;
};

namespace {

// Without a hash function the key's address, cut to 32 bits, is the hash. That fits the default
// comparison by address; traits that supply their own equality need a hash that is the same for
// equal keys.
std::uint32_t hashOf(const HashTable* t, const void* key)
{
    return t->traits.hash ? t->traits.hash(key) : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
}
bool equalKeys(const HashTable* t, const void* a, const void* b)
{
    return t->traits.equal ? t->traits.equal(a, b) : a == b;
}

// Chooses what a node stores: the caller's own pointer, which must then outlive the entry, the
// result of the copier, or a plain byte copy of the given size. Null is stored as null.
void* copyItem(bool copy, void* (*copier)(const void*), std::size_t size, const void* item)
{
    if (!copy || !item)
        return const_cast<void*>(item);
    if (copier)
        return copier(item);
    void* block = guardedAllocate(size);
    if (block)
        std::memcpy(block, item, size);
    return block;
}
// The counterpart of copyItem and decided by the same flag: borrowed items are left alone, and a
// copy made without a copier goes back to the guarded allocator.
void freeItem(bool copied, void (*freer)(void*), void* item)
{
    if (!copied || !item)
        return;
    if (freer)
        freer(item);
    else
        guardedRelease(item);
}

// Leaves the chain and the count untouched, so callers have to save or relink next beforehand.
void freeNode(HashTable* t, HashNode* node)
{
    freeItem(t->traits.flags & HashTraits::kCopyKeys, t->traits.freeKey, node->key);
    freeItem(t->traits.flags & HashTraits::kCopyValues, t->traits.freeValue, node->value);
    guardedRelease(node);
}

// Answers the address of the bucket's head pointer, so insertion and removal can write through a
// link without treating the first node specially.
HashNode** chainOf(const HashTable* t, const void* key) { return &t->buckets[hashOf(t, key) % t->bucketCount]; }

// Skips empty buckets. Past the last one it answers the end iterator, which makes an empty table
// begin at its end.
HashIterator firstFrom(const HashTable* t, std::size_t bucket)
{
    for (; bucket < t->bucketCount; ++bucket)
        if (t->buckets[bucket])
            return HashIterator{bucket, t->buckets[bucket], t};
    return hashEnd(t);
}

}  // namespace

HashTable* hashCreate(std::size_t buckets, const HashTraits* traits)
{
    if (buckets == 0)
        buckets = 1;
    void* memory = guardedAllocate(sizeof(HashTable));
    if (!memory)
        return nullptr;
    HashTable* t = new (memory) HashTable{};
    // The allocator hands out zeroed memory, so all chains start empty.
    t->buckets = static_cast<HashNode**>(guardedAllocate(buckets * sizeof(HashNode*)));
    if (!t->buckets) {
        guardedRelease(t);
        return nullptr;
    }
    t->bucketCount = buckets;
    if (traits)
        t->traits = *traits;
    return t;
}

void hashClear(HashTable* t)
{
    for (std::size_t b = 0; b < t->bucketCount; ++b) {
        for (HashNode* node = t->buckets[b]; node;) {
            // Read before the node is released, as the link goes with it.
            HashNode* next = node->next;
            freeNode(t, node);
            node = next;
        }
        t->buckets[b] = nullptr;
    }
    t->count = 0;
}

void hashDestroy(HashTable* t)
{
    if (!t)
        return;
    hashClear(t);
    guardedRelease(t->buckets);
    guardedRelease(t);
}

// Inserts each entry into a new table with the same traits, so owned items are copied again and
// borrowed ones are shared by both tables. Equal bucket counts and adding at the tail also keep
// the order of iteration.
HashTable* hashCopy(const HashTable* t)
{
    HashTable* copy = hashCreate(t->bucketCount, &t->traits);
    if (!copy)
        return nullptr;
    for (HashIterator it = hashBegin(t); it != hashEnd(t); it = hashNext(it))
        hashInsert(copy, hashKeyAt(it), hashValueAt(it));
    return copy;
}

// An equal key keeps its node and its stored key; just the value is replaced and the count stays.
// Otherwise the loop ends on the chain's final null link, where the new node is attached.
bool hashInsert(HashTable* t, const void* key, void* value)
{
    HashNode** link = chainOf(t, key);
    for (; *link; link = &(*link)->next) {
        if (equalKeys(t, (*link)->key, key)) {
            freeItem(t->traits.flags & HashTraits::kCopyValues, t->traits.freeValue, (*link)->value);
            (*link)->value =
                copyItem(t->traits.flags & HashTraits::kCopyValues, t->traits.copyValue, t->traits.valueSize, value);
            return true;
        }
    }
    HashNode* node = static_cast<HashNode*>(guardedAllocate(sizeof(HashNode)));
    if (!node)
        return false;
    node->key = copyItem(t->traits.flags & HashTraits::kCopyKeys, t->traits.copyKey, t->traits.keySize, key);
    node->value = copyItem(t->traits.flags & HashTraits::kCopyValues, t->traits.copyValue, t->traits.valueSize, value);
    *link = node;
    ++t->count;
    return true;
}

// The link that leads to the node is pointed past it before the node is freed. Answers false, with
// nothing changed, if the key is not there.
bool hashRemove(HashTable* t, const void* key)
{
    for (HashNode** link = chainOf(t, key); *link; link = &(*link)->next) {
        if (equalKeys(t, (*link)->key, key)) {
            HashNode* node = *link;
            *link = node->next;
            freeNode(t, node);
            --t->count;
            return true;
        }
    }
    return false;
}

HashIterator hashFind(const HashTable* t, const void* key)
{
    const std::size_t bucket = hashOf(t, key) % t->bucketCount;
    for (HashNode* node = t->buckets[bucket]; node; node = node->next)
        if (equalKeys(t, node->key, key))
            return HashIterator{bucket, node, t};
    return hashEnd(t);
}

bool hashContains(const HashTable* t, const void* key) { return hashFind(t, key) != hashEnd(t); }

// Answers null for a missing key and also for a stored null value; hashContains tells the two
// apart.
void* hashValue(const HashTable* t, const void* key)
{
    const HashIterator it = hashFind(t, key);
    return it != hashEnd(t) ? hashValueAt(it) : nullptr;
}

HashIterator hashBegin(const HashTable* t) { return firstFrom(t, 0); }
HashIterator hashEnd(const HashTable* t) { return HashIterator{t->bucketCount, nullptr, t}; }

// Advancing the end iterator leaves it there. The step reads the current node, so a loop that
// removes entries must advance before it removes.
HashIterator hashNext(HashIterator it)
{
    if (!it.node)
        return it;
    HashNode* next = static_cast<HashNode*>(it.node)->next;
    if (next)
        return HashIterator{it.bucket, next, it.table};
    return firstFrom(it.table, it.bucket + 1);
}

void* hashKeyAt(HashIterator it) { return it.node ? static_cast<HashNode*>(it.node)->key : nullptr; }
void* hashValueAt(HashIterator it) { return it.node ? static_cast<HashNode*>(it.node)->value : nullptr; }
std::size_t hashCount(const HashTable* t) { return t->count; }

std::uint32_t stringKeyHash(const char* text)
{
    const std::size_t length = std::strlen(text);
    std::uint32_t h = 0;
    // Longer texts hash by their first four bytes alone, lowest first: "abcde" gives 0x64636261,
    // and all texts starting with "abcd" and longer than that share a chain. Up to four bytes the
    // loop below puts the first one highest, so "ab" gives 0x6162 and an empty text 0.
    if (length > 4) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    // Each byte joins as a signed value, as the table has always hashed.
    for (std::size_t i = 0; i < length; ++i)
        h = (h << 8) | static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    return h;
}

namespace {
// Compares the text and not the address, so a key built for a lookup finds the stored copy.
bool stringKeysEqual(const void* a, const void* b)
{
    return std::strcmp(pstrText(static_cast<const PayloadString*>(a)),
                       pstrText(static_cast<const PayloadString*>(b))) == 0;
}
std::uint32_t stringKeyHashOf(const void* key)
{
    return stringKeyHash(pstrText(static_cast<const PayloadString*>(key)));
}
void* copyStringKey(const void* key) { return pstrCopy(static_cast<const PayloadString*>(key)); }
void freeStringKey(void* key) { pstrFree(static_cast<PayloadString*>(key)); }
}  // namespace

// Built once and shared by all callers. Only keys are copied: values stay the caller's pointers,
// and the table does not free them.
const HashTraits* stringKeyTraits()
{
    static const HashTraits traits = [] {
        HashTraits t;
        t.flags = HashTraits::kCopyKeys;
        t.keySize = sizeof(PayloadString);
        t.equal = stringKeysEqual;
        t.hash = stringKeyHashOf;
        t.copyKey = copyStringKey;
        t.freeKey = freeStringKey;
        return t;
    }();
    return &traits;
}

}  // namespace payload
