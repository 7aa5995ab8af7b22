#pragma once
// kyColorRGBA: the program's colour value, four floats red, green, blue and
// alpha, nominally 0..1 and not premultiplied. Channels within 0.0001 of 0 or
// of 1 are snapped onto those ends, so colours made from near-equal inputs
// compare and pack alike; code that writes a channel directly snaps after.
#include <cstdint>

class kyColorRGBA {
public:
    float r = 0, g = 0, b = 0, a = 0;

    kyColorRGBA() = default;
    // Stores the channels, then snaps.
    kyColorRGBA(float red, float green, float blue, float alpha);
    kyColorRGBA& set(float red, float green, float blue, float alpha);
    void getRGBA(float& red, float& green, float& blue, float& alpha) const;

    // Exact channel comparison; a NaN channel never compares equal.
    bool operator==(const kyColorRGBA& o) const;
    bool operator!=(const kyColorRGBA& o) const { return !(*this == o); }

    // Per channel: below 0.0001 becomes 0, then above 0.9999 becomes 1.
    void snap();
    // Red in bits 0-7 up to alpha in 24-31; each channel c gives
    // truncate(c·255 + 0.5) reduced to 8 bits, without clamping.
    void toPackedRGBA(uint32_t* out) const;
    // A colour whose red, green or blue exceeds alpha (by more than 0.002)
    // cannot be premultiplied already, so it is premultiplied here.
    void premultiplyIfStraight();
};
