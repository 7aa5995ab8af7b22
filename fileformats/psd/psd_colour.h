#pragma once
// The colour modes and depths of Photoshop documents the reader takes, and
// how the planes of each become 8-bit red, green and blue.
#include "fileformats/psd/psd_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using PsdPlane = std::vector<std::uint8_t>;
using PsdPlaneRef = std::shared_ptr<PsdPlane>;

enum PsdColourMode : int {
    PsdBitmap = 0,
    PsdGrey = 1,
    PsdIndexed = 2,
    PsdRgb = 3,
    PsdCmyk = 4,
    PsdMultichannel = 7,
    PsdDuotone = 8,
    PsdLab = 9
};

// Empty when the reader takes documents of the header's mode and depth;
// otherwise the reason, in words for the user, naming both.
std::string psdRefusal(const PsdHeader& header);

// The colour channels of a mode the reader takes: 1, 3 or 4. Channels after
// them in the merged image are transparency (the first) and alpha channels.
int psdColourChannels(int mode);

// 16-bit big-endian samples reduced to 8 bits as round(v / 257), into the
// first count bytes of the same buffer.
void psdReduceTo8Bits(std::uint8_t* samples, std::size_t count);

// Red, green and blue from the mode's colour planes (channel 0 first, 8-bit,
// any of them may be missing). CMYK takes the plain inverse without a colour
// profile; indexed colour looks each value up in the colour table; grey and
// RGB planes are shared, not copied. A missing RGB or grey plane stays
// missing for the caller to fill.
void psdToRgb(const PsdHeader& header, const std::vector<PsdPlaneRef>& colour, std::size_t pixels, PsdPlaneRef& red,
              PsdPlaneRef& green, PsdPlaneRef& blue);
