#pragma once
// The 40-byte image description that opens every bridge record and that the
// codec conversions fill on their own: size, channels, the encoder quality
// pair and the resolution with its unit (2 per inch, 3 per centimetre).

#include <cstdint>

struct BridgeImageHeader {
    std::int32_t width;
    std::int32_t height;
    std::int32_t channels;
    std::uint8_t useQuality;
    std::uint8_t padding[3];
    std::int32_t quality;
    std::int32_t resolutionUnit;
    double resolutionX;
    double resolutionY;

    void clear()
    {
        width = height = channels = 0;
        useQuality = 0;
        padding[0] = padding[1] = padding[2] = 0;
        quality = resolutionUnit = 0;
        resolutionX = resolutionY = 0.0;
    }
    void setSize(std::int32_t w, std::int32_t h)
    {
        width = w;
        height = h;
    }
    void setChannels(std::int32_t c) { channels = c; }
    void setQuality(bool use, std::int32_t value)
    {
        useQuality = use ? 1 : 0;
        quality = value;
    }
    void setResolutionUnit(std::int32_t unit) { resolutionUnit = unit; }
    void setResolution(double x, double y)
    {
        resolutionX = x;
        resolutionY = y;
    }
};

static_assert(sizeof(BridgeImageHeader) == 40, "the header is 40 bytes in the record");
