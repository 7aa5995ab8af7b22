/*
 * Holds one pixel as raw bytes in a fixed 32-byte store and moves channel values in and out of it
 * as doubles, whatever the data type. Constructors and assignment go through set, and convertFrom
 * rebuilds a pixel by reading with getChannel and writing with setChannel. The channel count may
 * exceed what the store can hold; reads of such channels give 0 and writes to them are dropped.
 */
#include "paintcore/memory/image/il_pixel.h"

#include "paintcore/memory/image/il_data_type.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T>
T loadAt(const uint8_t* bytes, int i)
{
    // Copied with memcpy because a byte array promises no alignment for wider types.
    T value;
    std::memcpy(&value, bytes + i * sizeof(T), sizeof(T));
    return value;
}

template <typename T>
void storeAt(uint8_t* bytes, int i, T value)
{
    std::memcpy(bytes + i * sizeof(T), &value, sizeof(T));
}

}  // namespace

ilPixel::ilPixel() : channelCount(4), dataType(ilUInt8) { std::memset(data, 0, sizeof data); }

// Starts from the cleared default, since set leaves the bytes untouched for ilAnyType or a zero
// count.
ilPixel::ilPixel(int type, int count, const void* bytes) : ilPixel() { set(type, count, bytes); }

ilPixel::ilPixel(const ilPixel& other) : ilPixel() { set(other.dataType, other.channelCount, other.data); }

ilPixel& ilPixel::operator=(const ilPixel& other)
{
    // set zeroes data before it copies, so assigning a pixel to itself would wipe it.
    if (this != &other)
        set(other.dataType, other.channelCount, other.data);
    return *this;
}

void ilPixel::set(int type, int count, const void* bytes)
{
    if (type == ilAnyType || count == 0) {
        dataType = type;
        channelCount = 0;
        return;
    }
    dataType = type;
    channelCount = count;
    std::memset(data, 0, sizeof data);
    if (bytes) {
        int n = typeBytes(type, count);
        if (n > kDataBytes)
            n = kDataBytes;
        if (n > 0)
            std::memmove(data, bytes, n);
    }
}

double ilPixel::getChannel(int i) const
{
    if (channelCount <= 0)
        return 0;
    // An index outside the pixel reads the nearest channel: index 3 of a one-channel pixel gives
    // channel 0, so convertFrom can spread one value over four channels.
    if (i < 0)
        i = 0;
    if (i > channelCount - 1)
        i = channelCount - 1;
    // A channel beyond the 32 bytes of storage does not exist.
    if (typeBytes(dataType, i + 1) > kDataBytes)
        return 0;
    switch (dataType) {
    case ilBit:
        // Bits are packed from the high end: channel 10 is bit 5 of byte 1.
        return (data[i / 8] >> (7 - i % 8)) & 1;
    case ilUInt8:
        return data[i];
    case ilInt8:
        return static_cast<int8_t>(data[i]);
    case ilUInt16:
        return loadAt<uint16_t>(data, i);
    case ilInt16:
        return loadAt<int16_t>(data, i);
    case ilUInt32:
        return loadAt<uint32_t>(data, i);
    case ilInt32:
        return loadAt<int32_t>(data, i);
    case ilFloat32:
        return loadAt<float>(data, i);
    case ilFloat64:
        return loadAt<double>(data, i);
    default:
        return 0;
    }
}

void ilPixel::setChannel(double value, int i)
{
    if (i < 0)
        return;
    // Writing past the end grows the pixel. An ilAnyType pixel must take a real type here, because
    // the switch below stores nothing for ilAnyType.
    if (i >= channelCount) {
        channelCount = i + 1;
        if (dataType == ilAnyType)
            dataType = ilFloat64;
    }
    // The count records the channel, but nothing is written outside the
    // pixel's storage.
    if (typeBytes(dataType, i + 1) > kDataBytes)
        return;
    switch (dataType) {
    case ilBit: {
        uint8_t mask = static_cast<uint8_t>(0x80 >> (i % 8));
        if (!std::isnan(value) && std::trunc(value) != 0)
            data[i / 8] |= mask;
        else
            data[i / 8] &= static_cast<uint8_t>(~mask);
        break;
    }
    case ilUInt8:
    case ilInt8:
        // Wraps instead of saturating: 300 is stored as 44 in an ilUInt8 channel.
        data[i] = static_cast<uint8_t>(truncToInt32(value));
        break;
    case ilUInt16:
    case ilInt16:
        storeAt<uint16_t>(data, i, static_cast<uint16_t>(truncToInt32(value)));
        break;
    case ilUInt32:
        // Goes through 64 bits because values from 2^31 up do not fit an int32.
        storeAt<uint32_t>(data, i, static_cast<uint32_t>(truncToInt64(value)));
        break;
    case ilInt32:
        storeAt<int32_t>(data, i, truncToInt32(value));
        break;
    case ilFloat32:
        storeAt<float>(data, i, static_cast<float>(value));
        break;
    case ilFloat64:
        storeAt<double>(data, i, value);
        break;
    default:
        break;
    }
}

double ilPixel::minChannel() const
{
    // An empty pixel gives 0. A NaN in channel 0 stays the result, while later NaNs are passed
    // over.
    double best = getChannel(0);
    for (int i = 1; i < channelCount; ++i)
        if (getChannel(i) < best)
            best = getChannel(i);
    return best;
}

double ilPixel::maxChannel() const
{
    double best = getChannel(0);
    for (int i = 1; i < channelCount; ++i)
        if (getChannel(i) > best)
            best = getChannel(i);
    return best;
}

bool ilPixel::equals(const ilPixel& other) const
{
    if (dataType != other.dataType || channelCount != other.channelCount)
        return false;
    int n = typeBytes(dataType, channelCount);
    if (n > kDataBytes)
        n = kDataBytes;
    // Compares bytes, not values: 0.0 and -0.0 differ, while NaNs with the same bits match.
    return n <= 0 || std::memcmp(data, other.data, n) == 0;
}

void ilPixel::convertFrom(const ilPixel& source, int type, int count, const int* channels)
{
    // The copy keeps the source readable when it is this pixel, whose bytes are cleared below.
    const ilPixel copy(source);
    if (count == 0)
        count = copy.channelCount;
    dataType = type;
    channelCount = 0;
    std::memset(data, 0, sizeof data);
    for (int i = 0; i < count; ++i)
        setChannel(copy.getChannel(channels ? channels[i] : i), i);
}
