/*
 * Decides which colour modes and depths can be read, words the refusal for the rest, and turns
 * decoded planes into 8-bit red, green and blue. The channel count of a mode is also the test of
 * support: zero means the mode is refused. psdToRgb reads one byte per sample, so 16-bit data has
 * to pass through psdReduceTo8Bits before it gets there. No state is kept between calls.
 */
#include "fileformats/psd/psd_colour.h"

#include <cstdio>

namespace {

// Null for a value not listed here; psdRefusal then prints the number instead.
const char* modeName(int mode)
{
    switch (mode) {
    case PsdBitmap:
        return "bitmap";
    case PsdGrey:
        return "greyscale";
    case PsdIndexed:
        return "indexed colour";
    case PsdRgb:
        return "RGB colour";
    case PsdCmyk:
        return "CMYK colour";
    case PsdMultichannel:
        return "multichannel";
    case PsdDuotone:
        return "duotone";
    case PsdLab:
        return "Lab colour";
    default:
        return nullptr;
    }
}

// c x k / 255, rounded: one ink's share of the light left by black.
std::uint8_t lightLeft(unsigned c, unsigned k) { return std::uint8_t((c * k + 127) / 255); }

}  // namespace

// Taking a new mode starts here, but psdToRgb needs a branch for it too, since its last branch
// treats whatever is left as grey or RGB.
int psdColourChannels(int mode)
{
    switch (mode) {
    case PsdGrey:
    case PsdIndexed:
        return 1;
    case PsdRgb:
        return 3;
    case PsdCmyk:
        return 4;
    default:
        return 0;
    }
}

std::string psdRefusal(const PsdHeader& h)
{
    const int colours = psdColourChannels(h.mode);
    // An indexed sample picks one of 256 table entries, so 16-bit indexed data is not taken.
    const bool depthTaken = h.depth == 8 || (h.depth == 16 && h.mode != PsdIndexed);
    if (colours != 0 && depthTaken && h.channels >= colours)
        return std::string();
    // Declared outside the if below because name may point into it until the text is formatted.
    char mode[32];
    const char* name = modeName(h.mode);
    if (!name) {
        std::snprintf(mode, sizeof mode, "colour mode %u", unsigned(h.mode));
        name = mode;
    }
    char text[256];
    // With mode and depth both taken, only a short channel count leads here, such as RGB with 2
    // channels.
    if (colours != 0 && depthTaken)
        std::snprintf(text, sizeof text, "This Photoshop document in %s has %u channels, fewer than its colours need.",
                      name, unsigned(h.channels));
    else
        std::snprintf(text, sizeof text,
                      "Photoshop documents in %s at %u %s per channel cannot be opened: only greyscale, RGB and "
                      "CMYK at 8 or 16 bits and indexed colour at 8 bits are read.",
                      name, unsigned(h.depth), h.depth == 1 ? "bit" : "bits");
    return text;
}

void psdReduceTo8Bits(std::uint8_t* samples, std::size_t count)
{
    // Reducing in place works front to back: byte i is written after bytes 2i and 2i + 1 were
    // read, and later samples lie beyond it. The bytes 0x80 0x00 give (32768 + 128) / 257 = 128,
    // and 0xFFFF gives 255.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned v = unsigned(samples[2 * i]) << 8 | samples[2 * i + 1];
        samples[i] = std::uint8_t((v + 128) / 257);
    }
}

void psdToRgb(const PsdHeader& h, const std::vector<PsdPlaneRef>& colour, std::size_t pixels, PsdPlaneRef& red,
              PsdPlaneRef& green, PsdPlaneRef& blue)
{
    // An index past the end gives an empty reference, the same as a plane that is missing.
    const auto plane = [&](std::size_t k) { return k < colour.size() ? colour[k] : PsdPlaneRef(); };
    if (h.mode == PsdCmyk) {
        // The file holds 255 where there is no ink; a missing plane has none.
        red = std::make_shared<PsdPlane>(pixels);
        green = std::make_shared<PsdPlane>(pixels);
        blue = std::make_shared<PsdPlane>(pixels);
        const PsdPlaneRef c = plane(0), m = plane(1), y = plane(2), k = plane(3);
        for (std::size_t i = 0; i < pixels; ++i) {
            // Without a black plane the factor is 255, which returns each ink value unchanged.
            // With cyan 128 and black 128, red is (16384 + 127) / 255 = 64.
            const unsigned black = k ? (*k)[i] : 255;
            (*red)[i] = lightLeft(c ? (*c)[i] : 255, black);
            (*green)[i] = lightLeft(m ? (*m)[i] : 255, black);
            (*blue)[i] = lightLeft(y ? (*y)[i] : 255, black);
        }
    } else if (h.mode == PsdIndexed) {
        // 256 reds, then 256 greens, then 256 blues; a short table reads as black.
        const PsdPlaneRef index = plane(0);
        // Index 5 reads table entries 5, 261 and 517.
        const std::vector<std::uint8_t>& table = h.colourModeData;
        const auto entry = [&](std::size_t at) { return at < table.size() ? table[at] : std::uint8_t(0); };
        red = std::make_shared<PsdPlane>(pixels);
        green = std::make_shared<PsdPlane>(pixels);
        blue = std::make_shared<PsdPlane>(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::size_t v = index ? (*index)[i] : 0;
            (*red)[i] = entry(v);
            (*green)[i] = entry(256 + v);
            (*blue)[i] = entry(512 + v);
        }
    } else {
        red = plane(0);
        // For grey all three outputs refer to one plane, so a write through one of them shows in
        // the others.
        green = h.mode == PsdGrey ? red : plane(1);
        blue = h.mode == PsdGrey ? red : plane(2);
    }
}
