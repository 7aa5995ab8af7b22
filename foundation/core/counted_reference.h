#pragma once
// ky::CountedReference: a holder that retains a ky::ReferenceCount object
// while it refers to it and releases it when it lets go. Like the count it
// holds, it is used on one thread.

#include <utility>

namespace ky {

template <typename T>
class CountedReference {
public:
    CountedReference() = default;
    CountedReference(T* object) : m_object(object)  // NOLINT: converts on purpose
    {
        if (m_object)
            m_object->retain();
    }
    CountedReference(const CountedReference& other) : CountedReference(other.m_object) {}
    CountedReference(CountedReference&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~CountedReference() { reset(); }

    CountedReference& operator=(const CountedReference& other)
    {
        CountedReference(other).swap(*this);
        return *this;
    }
    CountedReference& operator=(CountedReference&& other) noexcept
    {
        CountedReference(std::move(other)).swap(*this);
        return *this;
    }
    CountedReference& operator=(T* object)
    {
        CountedReference(object).swap(*this);
        return *this;
    }

    // Releases the object; it may be deleted here.
    void reset()
    {
        T* object = m_object;
        m_object = nullptr;
        if (object)
            object->release();
    }
    void swap(CountedReference& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace ky
