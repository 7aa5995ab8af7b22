/*
 * Works out at compile time where a key and a mapped value sit behind the four link words of a
 * node, then wraps the untyped core in a typed container. TreeLayout turns those offsets, the
 * ordering and the copy, construct and destroy functions into one static traits record, whose
 * address each TreeOf hands to its Tree at construction. Calls on TreeOf pass the addresses of
 * keys and values down as untyped pointers, and the nodes that come back are wrapped in iterators.
 * An iterator is a bare node pointer, so it depends on the node, or on the container itself when
 * it is the end position.
 */
#pragma once
// The typed faces of kyContainer::Tree: SetOf, MultiSetOf, MapOf and
// MultiMapOf. They supply the traits record of the key and value types,
// with searches that compare keys directly (no call through the record),
// and bidirectional iterators; the tree logic stays in the core.
//
// A tree holds its own header, so these are never relocated byte-wise
// (they cannot be ArrayOf elements).

#include "foundation/containers/container_traits_for.h"
#include "foundation/containers/container_tree.h"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace kyContainer {

// Node layout and traits of a key type K with mapped type V (void for sets),
// ordered by Less.
template <typename K, typename V, typename Less>
struct TreeLayout {
    // A void V selects the set form. Mapped then becomes char so that expressions naming it still
    // compile, though a set node stores no such value.
    static constexpr bool isMap = !std::is_void_v<V>;
    using Mapped = std::conditional_t<isMap, V, char>;

    // Rounds n up to a multiple of a by integer division: n = 36 with a = 8 gives 43 / 8 = 5, then
    // 40. A multiple stays as it is.
    static constexpr std::size_t roundUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }
    static constexpr std::size_t keyOffset = roundUp(sizeof(TreeNode), alignof(K));
    // The map value starts at the first suitably aligned byte after the key; for a set this is
    // simply the end of the key. With a 32-byte TreeNode, an int key sits at 32 and a double value
    // at 40, since 36 is rounded up to 8.
    static constexpr std::size_t valueOffset =
        isMap ? roundUp(keyOffset + sizeof(K), alignof(Mapped)) : keyOffset + sizeof(K);
    static constexpr std::size_t nodeAlign = alignof(TreeNode) > alignof(K) ? alignof(TreeNode) : alignof(K);
    // The size is padded to the strictest alignment among links, key and value, so nodes laid end
    // to end stay aligned. The int and double map above takes 48 bytes; a set of int ends at 36
    // and takes 40.
    static constexpr std::size_t nodeSize = roundUp(isMap ? valueOffset + sizeof(Mapped) : valueOffset,
                                                    nodeAlign > alignof(Mapped) ? nodeAlign : alignof(Mapped));

    static const K& key(const TreeNode* n)
    {
        return *reinterpret_cast<const K*>(reinterpret_cast<const char*>(n) + keyOffset);
    }
    // Adapts Less to the record's untyped signature. Both pointers must address a K, and Less must
    // be a strict weak ordering, or the searches and the node order disagree.
    static bool less(const void* a, const void* b)
    {
        return Less()(*static_cast<const K*>(a), *static_cast<const K*>(b));
    }

    // Keeps in y the best candidate so far and goes left after each one to look for an earlier
    // match, so among equal keys the first is found. With 20 at the root over 10 and 30, searching
    // 20 notes the root, goes left to 10, then right to null, and returns 20. An empty tree, or
    // one whose keys are all smaller, gives the header.
    static TreeNode* lowerBound(const Tree& tree, const void* keyPointer)
    {
        const K& k = *static_cast<const K*>(keyPointer);
        TreeNode* y = treeEnd(tree);
        for (TreeNode* x = tree.parent; x;) {
            if (!Less()(key(x), k)) {
                y = x;
                x = x->left;
            } else {
                x = x->right;
            }
        }
        return y;
    }
    // Differs from lowerBound on equality: an equal key sends the walk right without becoming a
    // candidate. With 20 over 10 and 30, searching 20 passes the root, notes 30 and returns it.
    static TreeNode* upperBound(const Tree& tree, const void* keyPointer)
    {
        const K& k = *static_cast<const K*>(keyPointer);
        TreeNode* y = treeEnd(tree);
        for (TreeNode* x = tree.parent; x;) {
            if (Less()(k, key(x))) {
                y = x;
                x = x->left;
            } else {
                x = x->right;
            }
        }
        return y;
    }
    // An equal key goes right, so a duplicate attached here comes after its equals. The starting
    // values of y and goLeft are also the answer for an empty tree, where the loop does not run.
    static bool findInsertPosition(const Tree& tree, const void* keyPointer, TreeNode*& parent)
    {
        const K& k = *static_cast<const K*>(keyPointer);
        TreeNode* y = treeEnd(tree);
        bool goLeft = true;
        for (TreeNode* x = tree.parent; x;) {
            y = x;
            goLeft = Less()(k, key(x));
            x = goLeft ? x->left : x->right;
        }
        parent = y;
        return goLeft;
    }

    // The initialisers are positional and must follow the field order of TreeTraits. Being static,
    // the record outlives the trees that point to it.
    static constexpr TreeTraits traits = {
        static_cast<int>(nodeSize),
        static_cast<int>(keyOffset),
        static_cast<int>(valueOffset),
        &less,
        &ElementOperations<K>::copy,
        isMap ? &ElementOperations<Mapped>::copy : nullptr,
        isMap ? &ElementOperations<Mapped>::construct : nullptr,
        std::is_trivially_destructible_v<K> ? nullptr : &ElementOperations<K>::destroy,
        !isMap || std::is_trivially_destructible_v<Mapped> ? nullptr : &ElementOperations<Mapped>::destroy,
        &treeEraseSubtree,
        &lowerBound,
        &upperBound,
        &findInsertPosition,
    };
};

// Used when no ordering is named; the key type then needs just operator<.
struct DefaultLess {
    template <typename T>
    bool operator()(const T& a, const T& b) const
    {
        return a < b;
    }
};

// The shared body of the four kinds. For sets the iterator yields the key;
// for maps it yields a proxy with key() and value().
template <typename K, typename V, bool Multi, typename Less = DefaultLess>
class TreeOf {
    using Layout = TreeLayout<K, V, Less>;
    static constexpr bool isMap = Layout::isMap;
    using Mapped = typename Layout::Mapped;

public:
    template <bool IsConst>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = K;
        using pointer = const K*;
        using reference = const K&;

        Iterator() = default;
        explicit Iterator(TreeNode* node) : m_node(node) {}
        // Lets a mutable iterator become a const one but not the reverse. The erase and hint
        // parameters take const_iterator, so this conversion is what lets them accept either kind.
        template <bool OtherConst, typename = std::enable_if_t<IsConst && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : m_node(other.node())
        {}

        // The key is const because changing it in place would break the order the searches rely
        // on.
        const K& key() const { return Layout::key(m_node); }
        // Maps only.
        std::conditional_t<IsConst, const Mapped&, Mapped&> value() const
        {
            // m_node is a pointer to a non-const node in both iterator kinds, so constness of the
            // value comes from the return type alone.
            return *reinterpret_cast<Mapped*>(reinterpret_cast<char*>(m_node) + Layout::valueOffset);
        }
        // Yields the key for maps as well; the mapped value is reached through value().
        const K& operator*() const { return key(); }
        const K* operator->() const { return &key(); }
        Iterator& operator++()
        {
            m_node = treeNext(m_node);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            m_node = treeNext(m_node);
            return before;
        }
        Iterator& operator--()
        {
            m_node = treePrev(m_node);
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            m_node = treePrev(m_node);
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_node == b.m_node; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.m_node != b.m_node; }
        TreeNode* node() const { return m_node; }

    private:
        TreeNode* m_node = nullptr;
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    TreeOf() : m_tree(&Layout::traits) {}
    TreeOf(const TreeOf& other) : m_tree(&Layout::traits) { treeAssign(m_tree, other.m_tree); }
    // Starts empty and swaps, which leaves other empty but usable. The header lives inside the
    // Tree, so its bytes can't just be copied across.
    TreeOf(TreeOf&& other) noexcept : m_tree(&Layout::traits) { treeSwap(m_tree, other.m_tree); }
    TreeOf& operator=(const TreeOf& other)
    {
        treeAssign(m_tree, other.m_tree);
        return *this;
    }
    TreeOf& operator=(TreeOf&& other) noexcept
    {
        // taken receives the contents of other, and after the swap holds the old nodes, which go
        // when it is destroyed on return. Moving an object onto itself hands the contents out and
        // back again.
        TreeOf taken(std::move(other));
        treeSwap(m_tree, taken.m_tree);
        return *this;
    }

    int size() const { return m_tree.size; }
    bool empty() const { return m_tree.size == 0; }
    iterator begin() { return iterator(treeBegin(m_tree)); }
    // The end position is the header inside this object, so end iterators of two containers differ
    // even when both are empty.
    iterator end() { return iterator(treeEnd(m_tree)); }
    const_iterator begin() const { return const_iterator(treeBegin(m_tree)); }
    const_iterator end() const { return const_iterator(treeEnd(m_tree)); }

    iterator find(const K& key) { return iterator(treeFind(m_tree, &key)); }
    const_iterator find(const K& key) const { return const_iterator(treeFind(m_tree, &key)); }
    int count(const K& key) const { return treeCount(m_tree, &key); }
    iterator lowerBound(const K& key) { return iterator(Layout::lowerBound(m_tree, &key)); }
    const_iterator lowerBound(const K& key) const { return const_iterator(Layout::lowerBound(m_tree, &key)); }
    iterator upperBound(const K& key) { return iterator(Layout::upperBound(m_tree, &key)); }
    const_iterator upperBound(const K& key) const { return const_iterator(Layout::upperBound(m_tree, &key)); }

    // Sets.
    iterator insert(const K& key)
    {
        static_assert(!isMap, "maps insert a key and a value");
        // When the unique form finds an equivalent key, the iterator points to the element already
        // there. Callers who must know whether something was added can compare size() before and
        // after.
        return iterator(Multi ? treeInsertMulti(m_tree, &key) : treeInsertUnique(m_tree, &key));
    }
    iterator insert(const_iterator hint, const K& key)
    {
        static_assert(!isMap, "maps insert a key and a value");
        return iterator(Multi ? treeInsertMultiHint(m_tree, hint.node(), &key)
                              : treeInsertUniqueHint(m_tree, hint.node(), &key));
    }
    // Maps.
    template <typename M = Mapped>
    iterator insert(const K& key, const M& value)
    {
        static_assert(isMap, "sets insert a key only");
        return iterator(Multi ? treeInsertMulti(m_tree, &key, &value) : treeInsertUnique(m_tree, &key, &value));
    }
    template <typename M = Mapped>
    iterator insert(const_iterator hint, const K& key, const M& value)
    {
        static_assert(isMap, "sets insert a key only");
        return iterator(Multi ? treeInsertMultiHint(m_tree, hint.node(), &key, &value)
                              : treeInsertUniqueHint(m_tree, hint.node(), &key, &value));
    }
    template <typename M = Mapped>
    M& operator[](const K& key)
    {
        static_assert(isMap && !Multi, "subscript is for maps");
        return *static_cast<M*>(mapIndex(m_tree, &key));
    }

    // Returns the position after the erased node.
    iterator erase(const_iterator pos)
    {
        // The successor must be found first, because the links of the erased node can't be
        // followed afterwards.
        TreeNode* next = treeNext(pos.node());
        treeEraseNode(m_tree, pos.node());
        return iterator(next);
    }
    void erase(const_iterator first, const_iterator last) { treeEraseRange(m_tree, first.node(), last.node()); }
    int erase(const K& key) { return treeEraseKey(m_tree, &key); }
    void clear() { treeClear(m_tree); }
    void swap(TreeOf& other) { treeSwap(m_tree, other.m_tree); }

    // Gives access to the core functions. Keys and values passed to them must be of types K and V,
    // since the record reads them as such.
    Tree& raw() { return m_tree; }
    const Tree& raw() const { return m_tree; }

private:
    Tree m_tree;
};

template <typename K, typename Less = DefaultLess>
using SetOf = TreeOf<K, void, false, Less>;
template <typename K, typename Less = DefaultLess>
using MultiSetOf = TreeOf<K, void, true, Less>;
template <typename K, typename V, typename Less = DefaultLess>
using MapOf = TreeOf<K, V, false, Less>;
template <typename K, typename V, typename Less = DefaultLess>
using MultiMapOf = TreeOf<K, V, true, Less>;

}  // namespace kyContainer
