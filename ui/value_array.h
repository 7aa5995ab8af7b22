/*
 * Keeps integers and hands them out multiplied by the caller's scale, rounded for ints and
 * unrounded for doubles. Writes are ignored unless a subclass overrides them, so clone gets a
 * read-only copy by building the plain array type. Output buffers must have room for the whole
 * array.
 */
#pragma once
// Fixed-length numeric arrays read with a scale: the components of colours.

namespace kyUI {

class IValueArray {
public:
    virtual ~IValueArray() = default;
    virtual void getInts(int* out, double scale) const = 0;
    virtual void getDoubles(double* out, double scale) const = 0;
    // Read-only arrays ignore writes.
    virtual void setInt(int, int) {}
    virtual void setDouble(int, double) {}
    // The caller owns the returned array.
    virtual IValueArray* clone() const = 0;
};

template <typename T>
class ValueArray;

template <>
class ValueArray<int> : public IValueArray {
public:
    // The trailing parentheses set all elements to zero.
    explicit ValueArray(int count) : m_values(new int[count]()), m_count(count) {}
    ~ValueArray() override { delete[] m_values; }
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;

    void getInts(int* out, double scale) const override
    {
        // Adding 0.5 before the cut rounds to the nearest: 3 * 0.5 + 0.5 = 2.
        for (int i = 0; i < m_count; ++i)
            out[i] = static_cast<int>(m_values[i] * scale + 0.5);
    }
    void getDoubles(double* out, double scale) const override
    {
        for (int i = 0; i < m_count; ++i)
            out[i] = m_values[i] * scale;
    }
    // A clone is read-only whatever the original was.
    IValueArray* clone() const override
    {
        auto* copy = new ValueArray<int>(m_count);
        // Fills the storage directly, since setInt does nothing on this type.
        for (int i = 0; i < m_count; ++i)
            copy->m_values[i] = m_values[i];
        return copy;
    }
    int count() const { return m_count; }

protected:
    int* m_values;
    int m_count;
};

class IntValueArray : public ValueArray<int> {
public:
    IntValueArray(const int* values, int count) : ValueArray<int>(count)
    {
        for (int i = 0; i < count; ++i)
            m_values[i] = values[i];
    }
    // The index isn't checked and must lie between 0 and count - 1.
    void setInt(int index, int value) override { m_values[index] = value; }
    void setDouble(int index, double value) override { m_values[index] = static_cast<int>(value + 0.5); }
};

}  // namespace kyUI
