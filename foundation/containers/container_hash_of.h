/*
 * Binds key and value types at compile time to a hash table that handles entries as untyped
 * memory. HashLayout works out where the key and value sit inside an entry and supplies the
 * functions that compare, copy, construct and destroy them. HashOf computes each key's hash and
 * passes it to the table functions with the key's address. Iterators pair a table with one of its
 * entries, since reading a key or stepping on needs both.
 */
#pragma once
// The typed faces of kyContainer::HashTable: HashMapOf, HashMultiMapOf and
// HashSetOf. They supply the traits record and the key's hash (Hash), and a
// forward iterator; the table logic stays in the core.

#include "foundation/containers/container_hash_table.h"
#include "foundation/containers/container_traits_for.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/string_hash.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

namespace kyContainer {

// The program's string hashes for its strings; integers hash to themselves
// and pointers to their address bits folded into 32.
struct DefaultHash {
    std::uint32_t operator()(const kyString::CString& s) const { return kyString::hash(s); }
    std::uint32_t operator()(const kyString::IString& s) const { return kyString::hash(s); }
    // Values from 0 to 2^32 - 1 hash to themselves. Wider ones mix in their upper half:
    // 0x100000002 gives 2 ^ 1 = 3. Negative values are sign-extended first, so -1 gives 0 and -2
    // gives 1.
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
    std::uint32_t operator()(T value) const
    {
        const auto wide = static_cast<std::uint64_t>(value);
        return static_cast<std::uint32_t>(wide ^ (wide >> 32));
    }
    // Hashes the address and not what it points to, in line with HashLayout::equal, which compares
    // pointer keys with ==.
    template <typename T>
    std::uint32_t operator()(T* pointer) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        return static_cast<std::uint32_t>(bits ^ (bits >> 32));
    }
};

// Describes one entry as a block: the HashEntry header, then the key, then a map's value. If the
// header took 16 bytes with alignment 8, an int key and a double value would sit at offsets 16 and
// 24, in an entry of 32 bytes.
template <typename K, typename V>
struct HashLayout {
    // A void V marks a set. Mapped is then char, because void has no size or alignment and the
    // expressions below must still compile.
    static constexpr bool isMap = !std::is_void_v<V>;
    using Mapped = std::conditional_t<isMap, V, char>;

    // roundUp(20, 8) is 27 / 8 * 8 = 24; a multiple of a is returned unchanged.
    static constexpr std::size_t roundUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }
    static constexpr std::size_t keyOffset = roundUp(sizeof(HashEntry), alignof(K));
    static constexpr std::size_t valueOffset =
        isMap ? roundUp(keyOffset + sizeof(K), alignof(Mapped)) : keyOffset + sizeof(K);
    // The strictest alignment of header, key and value; entrySize is rounded up to a multiple of
    // it.
    static constexpr std::size_t entryAlign = alignof(HashEntry) > alignof(K)
                                                  ? (alignof(HashEntry) > alignof(Mapped) ? alignof(HashEntry)
                                                                                          : alignof(Mapped))
                                                  : (alignof(K) > alignof(Mapped) ? alignof(K) : alignof(Mapped));
    static constexpr std::size_t entrySize = roundUp(isMap ? valueOffset + sizeof(Mapped) : valueOffset, entryAlign);

    static bool equal(const void* a, const void* b) { return *static_cast<const K*>(a) == *static_cast<const K*>(b); }

    // The initialisers are positional and must follow the field order of HashTraits. A set has
    // null value functions, and a trivially destructible type has a null destroy function.
    static constexpr HashTraits traits = {
        static_cast<int>(entrySize),
        isMap ? 1 : 0,
        static_cast<int>(sizeof(K)),
        static_cast<int>(keyOffset),
        static_cast<int>(valueOffset),
        &equal,
        &ElementOperations<K>::copy,
        isMap ? &ElementOperations<Mapped>::copy : nullptr,
        isMap ? &ElementOperations<Mapped>::construct : nullptr,
        std::is_trivially_destructible_v<K> ? nullptr : &ElementOperations<K>::destroy,
        !isMap || std::is_trivially_destructible_v<Mapped> ? nullptr : &ElementOperations<Mapped>::destroy,
    };
};

template <typename K, typename V, bool Multi, typename Hash = DefaultHash>
class HashOf {
    using Layout = HashLayout<K, V>;
    static constexpr bool isMap = Layout::isMap;
    using Mapped = typename Layout::Mapped;

public:
    // Dereferencing gives the key, for maps too; a map's value is reached through value(). The
    // iterator stores the address of the table inside the HashOf, so it must not outlive that
    // object.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = K;
        using pointer = const K*;
        using reference = const K&;

        iterator() = default;
        iterator(const HashTable* table, HashEntry* entry) : m_table(table), m_entry(entry) {}
        const K& key() const { return *static_cast<const K*>(hashKey(*m_table, m_entry)); }
        Mapped& value() const { return *static_cast<Mapped*>(hashValue(*m_table, m_entry)); }
        const K& operator*() const { return key(); }
        const K* operator->() const { return &key(); }
        iterator& operator++()
        {
            m_entry = hashNext(*m_table, m_entry);
            return *this;
        }
        // Only the entries are compared. Since end() has a null entry, a default-constructed
        // iterator equals the end of every table.
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_entry == b.m_entry; }
        friend bool operator!=(const iterator& a, const iterator& b) { return a.m_entry != b.m_entry; }
        HashEntry* entry() const { return m_entry; }

    private:
        const HashTable* m_table = nullptr;
        HashEntry* m_entry = nullptr;
    };

    // The traits record is static, so the table can keep its address for as long as it lives.
    HashOf() : m_table(&Layout::traits) {}
    HashOf(const HashOf& other) : m_table(&Layout::traits) { hashAssign(m_table, other.m_table); }
    // Swapping with a freshly set up table leaves other empty but still usable.
    HashOf(HashOf&& other) noexcept : m_table(&Layout::traits) { hashSwap(m_table, other.m_table); }
    HashOf& operator=(const HashOf& other)
    {
        hashAssign(m_table, other.m_table);
        return *this;
    }
    HashOf& operator=(HashOf&& other) noexcept
    {
        // Going through a temporary hands this table's former entries to taken, and moving an
        // object onto itself keeps its contents.
        HashOf taken(std::move(other));
        hashSwap(m_table, taken.m_table);
        return *this;
    }

    int size() const { return m_table.count; }
    bool empty() const { return m_table.count == 0; }
    iterator begin() const { return iterator(&m_table, hashFirst(m_table)); }
    iterator end() const { return iterator(&m_table, nullptr); }

    // A new Hash object is made for each call, so a custom Hash must be default-constructible and
    // give equal keys equal results without relying on stored state.
    iterator find(const K& key) const { return iterator(&m_table, hashFind(m_table, Hash()(key), &key)); }
    int count(const K& key) const { return hashCount(m_table, Hash()(key), &key); }

    // Sets.
    iterator insert(const K& key)
    {
        // Members of a class template are instantiated only when used, so this fires only if a map
        // calls the one-argument form.
        static_assert(!isMap, "maps insert a key and a value");
        return place(key, nullptr);
    }
    // Maps. The unique form keeps an existing entry's value.
    template <typename M = Mapped>
    iterator insert(const K& key, const M& value)
    {
        static_assert(isMap, "sets insert a key only");
        return place(key, &value);
    }
    template <typename M = Mapped>
    M& operator[](const K& key)
    {
        static_assert(isMap && !Multi, "subscript is for maps");
        // No value is passed for a missing key. Use find where a lookup must not add an entry.
        return *static_cast<M*>(hashValue(m_table, hashFindOrInsert(m_table, Hash()(key), &key)));
    }

    // Only the entry is taken from pos and its table is not checked, so pos must come from this
    // very container.
    void erase(iterator pos) { hashErase(m_table, pos.entry()); }
    int erase(const K& key) { return hashEraseKey(m_table, Hash()(key), &key); }
    void clear() { hashClear(m_table); }
    void reserve(int n) { hashReserve(m_table, n); }
    // The qualification is needed: the member's name hides the free function of the same name.
    void setMaxLoadFactor(float x) { kyContainer::setMaxLoadFactor(m_table, x); }
    float loadFactor() const { return kyContainer::loadFactor(m_table); }
    int bucketCount() const { return kyContainer::bucketCount(m_table); }
    int longestChain() const { return kyContainer::longestChain(m_table); }
    void swap(HashOf& other) { hashSwap(m_table, other.m_table); }

    HashTable& raw() { return m_table; }
    const HashTable& raw() const { return m_table; }

private:
    iterator place(const K& key, const void* value)
    {
        // Makes room for one more entry before inserting, even if a unique insert then finds the
        // key already present.
        hashReserve(m_table, m_table.count + 1);
        const std::uint32_t hash = Hash()(key);
        // value is null for a set. The choice depends on the Multi parameter alone, so a container
        // never mixes the two kinds of insert.
        HashEntry* e =
            Multi ? hashInsertMulti(m_table, hash, &key, value) : hashInsertUnique(m_table, hash, &key, value);
        return iterator(&m_table, e);
    }

    HashTable m_table;
};

template <typename K, typename V, typename Hash = DefaultHash>
using HashMapOf = HashOf<K, V, false, Hash>;
template <typename K, typename V, typename Hash = DefaultHash>
using HashMultiMapOf = HashOf<K, V, true, Hash>;
template <typename K, typename Hash = DefaultHash>
using HashSetOf = HashOf<K, void, false, Hash>;

}  // namespace kyContainer
