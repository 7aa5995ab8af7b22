#pragma once

// One pixel value of any data type, kept inline (at most 32 bytes of channel
// data) so that images can hold several without allocating.

#include <cstdint>

class ilPixel {
public:
    static constexpr int kDataBytes = 32;

    ilPixel();
    ilPixel(int type, int count, const void* data = nullptr);
    ilPixel(const ilPixel& other);
    ilPixel& operator=(const ilPixel& other);

    void set(int type, int count, const void* data);

    double getChannel(int i) const;
    void setChannel(double value, int i);
    double minChannel() const;
    double maxChannel() const;

    bool equals(const ilPixel& other) const;
    bool notEquals(const ilPixel& other) const { return !equals(other); }
    bool operator==(const ilPixel& other) const { return equals(other); }
    bool operator!=(const ilPixel& other) const { return !equals(other); }

    // Takes `count` channels (the source's count when 0) of `type`; channel i
    // comes from the source's channel channels[i] (or i), clamped to the
    // source's last channel. The source may be this pixel.
    void convertFrom(const ilPixel& source, int type, int count, const int* channels = nullptr);

    int getType() const { return dataType; }
    int getCount() const { return channelCount; }
    const uint8_t* getData() const { return data; }
    uint8_t* getData() { return data; }

private:
    uint8_t data[kDataBytes];
    int32_t channelCount;
    int32_t dataType;
};
