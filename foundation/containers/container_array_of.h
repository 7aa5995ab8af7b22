#pragma once

// ArrayOf<T>: the typed face of kyContainer::Array. It only supplies T's
// traits record and casts; growth, relocation and copying stay in the core.
//
// Elements are moved in memory byte-wise, so T must tolerate that (plain
// records, pointers, points, the program's strings, other ArrayOf). Types
// that point into themselves, such as std::string or ListOf, must not be
// held here.

#include "foundation/containers/container_array.h"
#include "foundation/containers/container_traits_for.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace kyContainer {

template <typename T>
class ArrayOf {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    ArrayOf() { arrayInit(array_, traitsFor<T>()); }
    // n value-initialised elements, exactly n slots.
    explicit ArrayOf(int n) { arrayInitN(array_, n, &ElementOperations<T>::constructN, traitsFor<T>()); }
    ArrayOf(int n, const T& value) { arrayInitFill(array_, n, &value, traitsFor<T>()); }
    ArrayOf(std::initializer_list<T> values)
    {
        arrayInit(array_, traitsFor<T>());
        arrayAssignRange(array_, values.begin(), values.end());
    }
    ArrayOf(const ArrayOf& other) { arrayInitCopy(array_, other.array_); }
    ArrayOf(ArrayOf&& other) noexcept
    {
        arrayInit(array_, traitsFor<T>());
        arraySwap(array_, other.array_);
    }
    ~ArrayOf() { arrayFree(array_); }

    ArrayOf& operator=(const ArrayOf& other)
    {
        arrayAssign(array_, other.array_);
        return *this;
    }
    ArrayOf& operator=(ArrayOf&& other) noexcept
    {
        ArrayOf taken(std::move(other));
        arraySwap(array_, taken.array_);
        return *this;
    }

    int size() const { return array_.size; }
    int capacity() const { return array_.capacity; }
    bool empty() const { return array_.size == 0; }

    T* data() { return static_cast<T*>(array_.data); }
    const T* data() const { return static_cast<const T*>(array_.data); }
    T* begin() { return data(); }
    T* end() { return static_cast<T*>(arrayEnd(array_)); }
    const T* begin() const { return data(); }
    const T* end() const { return static_cast<const T*>(arrayEnd(array_)); }

    T& operator[](int index) { return *static_cast<T*>(arrayAt(array_, index)); }
    const T& operator[](int index) const { return *static_cast<const T*>(arrayAt(array_, index)); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[array_.size - 1]; }
    const T& back() const { return (*this)[array_.size - 1]; }

    T& pushBack(const T& value)
    {
        if constexpr (isObjectPointer) {
            // A pointer that finds room is stored here without a call (a loop
            // of appends still reloads the size: growing stays with the core).
            if (array_.size < array_.capacity) {
                T* slot = static_cast<T*>(array_.data) + array_.size;
                ++array_.size;
                *slot = value;
                return *slot;
            }
            return *static_cast<T*>(arrayPushPointer(array_, asVoidPointer(value)));
        } else {
            return *static_cast<T*>(arrayPushBack(array_, &value));
        }
    }
    void popBack() { arrayPopBack(array_); }

    // The insert calls return the first inserted element.
    T* insert(const T* pos, const T& value)
    {
        if constexpr (isObjectPointer)
            return static_cast<T*>(arrayInsertPointer(array_, slot(pos), asVoidPointer(value)));
        else
            return static_cast<T*>(arrayInsert(array_, slot(pos), &value));
    }
    T* insert(const T* pos, int n, const T& value)
    {
        return static_cast<T*>(arrayInsertFill(array_, slot(pos), n, &value));
    }
    T* insert(const T* pos, const T* first, const T* last)
    {
        return static_cast<T*>(arrayInsertRange(array_, slot(pos), first, last));
    }

    // The erase calls return the element now at the erased position.
    T* erase(const T* pos) { return static_cast<T*>(arrayErase(array_, slot(pos))); }
    T* erase(const T* first, const T* last)
    {
        return static_cast<T*>(arrayEraseRange(array_, slot(first), slot(last)));
    }

    void assign(const T* first, const T* last) { arrayAssignRange(array_, first, last); }
    void append(const ArrayOf& other) { arrayAppendArray(array_, other.array_); }
    void clear() { arrayClear(array_); }
    void reserve(int n) { arrayReserve(array_, n); }
    void resize(int n) { arrayResize(array_, n, &ElementOperations<T>::constructN); }
    void resize(int n, const T& value) { arrayResizeFill(array_, n, &value); }
    void setCapacity(int n) { arraySetCapacity(array_, n); }
    void swap(ArrayOf& other) { arraySwap(array_, other.array_); }

    Array& raw() { return array_; }
    const Array& raw() const { return array_; }

private:
    // Arrays of object pointers take the dedicated pointer paths.
    static constexpr bool isObjectPointer = std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>;

    static void* asVoidPointer(const T& pointer) { return const_cast<void*>(static_cast<const void*>(pointer)); }

    static void* slot(const T* element) { return const_cast<T*>(element); }

    Array array_;
};

}  // namespace kyContainer
