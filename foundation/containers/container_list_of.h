#pragma once

// ListOf<T>: the typed face of kyContainer::List, with bidirectional
// iterators. It only supplies T's traits record, adapts callables to the
// core's callbacks and casts; the list logic stays in the core.
//
// A ListOf holds its own ring sentinel, so it is never relocated byte-wise
// (it cannot be an ArrayOf element).

#include "foundation/containers/container_list.h"
#include "foundation/containers/container_traits_for.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

namespace kyContainer {

template <typename T>
class ListOf {
    static constexpr int valueOffset = listValueOffset<T>();

public:
    template <bool IsConst>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<IsConst, const T*, T*>;
        using reference = std::conditional_t<IsConst, const T&, T&>;

        Iterator() = default;
        explicit Iterator(ListNode* node) : node_(node) {}
        // A mutable iterator converts to a const one.
        template <bool OtherConst, typename = std::enable_if_t<IsConst && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : node_(other.node())
        {}

        reference operator*() const { return *valueOf(node_); }
        pointer operator->() const { return valueOf(node_); }
        Iterator& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            node_ = node_->next;
            return before;
        }
        Iterator& operator--()
        {
            node_ = node_->prev;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            node_ = node_->prev;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.node_ == b.node_; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.node_ != b.node_; }

        ListNode* node() const { return node_; }

    private:
        ListNode* node_ = nullptr;
    };

    using value_type = T;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ListOf() { listInit(list_, listTraitsFor<T>()); }
    ListOf(std::initializer_list<T> values)
    {
        listInit(list_, listTraitsFor<T>());
        assign(values.begin(), values.end());
    }
    ListOf(const ListOf& other) { listInitCopy(list_, other.list_); }
    ListOf(ListOf&& other) noexcept
    {
        listInit(list_, listTraitsFor<T>());
        listSwap(list_, other.list_);
    }
    ~ListOf() { listDestroy(list_); }

    ListOf& operator=(const ListOf& other)
    {
        listAssign(list_, other.list_);
        return *this;
    }
    ListOf& operator=(ListOf&& other) noexcept
    {
        ListOf taken(std::move(other));
        listSwap(list_, taken.list_);
        return *this;
    }

    int size() const { return list_.count; }
    bool empty() const { return list_.count == 0; }

    iterator begin() { return iterator(list_.next); }
    iterator end() { return iterator(&list_); }
    const_iterator begin() const { return const_iterator(list_.next); }
    const_iterator end() const { return const_iterator(endNode()); }

    T& front() { return *valueOf(list_.next); }
    const T& front() const { return *valueOf(list_.next); }
    T& back() { return *valueOf(list_.prev); }
    const T& back() const { return *valueOf(list_.prev); }

    iterator pushBack(const T& value) { return insert(end(), value); }
    iterator pushFront(const T& value) { return insert(begin(), value); }
    iterator insert(const_iterator pos, const T& value)
    {
        if constexpr (isObjectPointer)
            return iterator(listInsertPointer(list_, pos.node(), asVoidPointer(value)));
        else
            return iterator(listInsert(list_, pos.node(), &value));
    }
    // Inserts copies of [first, last), which may come from this list.
    void insert(const_iterator pos, const_iterator first, const_iterator last)
    {
        listInsertRange(list_, pos.node(), first.node(), last.node());
    }

    iterator erase(const_iterator pos) { return iterator(listErase(list_, pos.node())); }
    iterator erase(const_iterator first, const_iterator last)
    {
        return iterator(listEraseRange(list_, first.node(), last.node()));
    }
    void popFront() { listPopFront(list_); }
    void popBack() { listPopBack(list_); }
    void clear() { listClear(list_); }

    void assign(const T* first, const T* last)
    {
        listAssignArrayRange(list_, first, last, static_cast<int>(sizeof(T)), &ElementOperations<T>::copy);
    }

    // Moving nodes in from another list (or, for the one-node and range
    // forms, within this one).
    void splice(const_iterator pos, ListOf& other) { listSpliceAll(list_, pos.node(), other.list_); }
    void splice(const_iterator pos, ListOf& other, const_iterator node)
    {
        listSpliceOne(list_, pos.node(), other.list_, node.node());
    }
    void splice(const_iterator pos, ListOf& other, const_iterator first, const_iterator last)
    {
        listSpliceRange(list_, pos.node(), other.list_, first.node(), last.node());
    }

    template <typename Predicate>
    void removeIf(Predicate predicate)
    {
        listRemoveIf(list_, &findMatching<Predicate>, &predicate);
    }

    // Of each run of equal neighbours, the last one stays.
    void unique()
    {
        unique([](const T& earlier, const T& later) { return earlier == later; });
    }
    template <typename Equal>
    void unique(Equal equal)
    {
        listUnique(list_, &compareValues<Equal>, &equal);
    }

    void reverse() { listReverse(list_); }
    void swap(ListOf& other) { listSwap(list_, other.list_); }

    // Stable: equal values keep their order.
    void sort()
    {
        sort([](const T& left, const T& right) { return left < right; });
    }
    template <typename Less>
    void sort(Less less)
    {
        listSort(list_, &mergeValues<Less>, &compareValues<Less>, &less);
    }

    List& raw() { return list_; }
    const List& raw() const { return list_; }

private:
    static constexpr bool isObjectPointer = std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>;

    static T* valueOf(ListNode* node) { return reinterpret_cast<T*>(reinterpret_cast<char*>(node) + valueOffset); }

    static void* asVoidPointer(const T& pointer) { return const_cast<void*>(static_cast<const void*>(pointer)); }

    ListNode* endNode() const { return const_cast<List*>(&list_); }

    template <typename Predicate>
    static ListNode* findMatching(ListNode* first, ListNode* last, void* context)
    {
        Predicate& predicate = *static_cast<Predicate*>(context);
        while (first != last && !predicate(*valueOf(first)))
            first = first->next;
        return first;
    }

    template <typename Compare>
    static bool compareValues(const void* left, const void* right, void* context)
    {
        Compare& compare = *static_cast<Compare*>(context);
        return compare(*static_cast<const T*>(left), *static_cast<const T*>(right));
    }

    // The merge with the ordering inlined: the sort's comparisons are its
    // whole cost, one indirect call each otherwise.
    template <typename Compare>
    static void mergeValues(List& into, List& from, LessValuesFn, void* context)
    {
        Compare& compare = *static_cast<Compare*>(context);
        listMergeWith(into, from,
                      [&compare](ListNode* taken, ListNode* kept) { return compare(*valueOf(taken), *valueOf(kept)); });
    }

    List list_;
};

}  // namespace kyContainer
