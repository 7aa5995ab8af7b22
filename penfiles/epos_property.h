#pragma once
// A typed holder of one value. Assignment copies only when the values
// differ by the holder's own equality, which for points compares x, y and z
// alone.

namespace Epos {

template <class T>
class Property {
public:
    Property() : m_value() {}
    Property(const T& value) : m_value(value) {}
    Property(const Property& other) : m_value(other.m_value) {}
    virtual bool operator==(const Property& other) const { return m_value == other.m_value; }
    virtual ~Property() = default;

    Property& operator=(const Property& other)
    {
        if (this != &other && !(*this == other))
            m_value = other.m_value;
        return *this;
    }

    const T& get() const { return m_value; }
    void set(const T& value) { m_value = value; }

private:
    T m_value;
};

}  // namespace Epos
