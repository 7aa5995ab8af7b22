#pragma once

// The layout of a caller's pixel buffer: data type, dimension order,
// coordinate space (0 = the image's), channel selection and colour model.

#include <cstdint>

class ilImage;

struct ilTileConfig {
    int32_t dataType = 0;
    int32_t order = 0;
    int32_t coordSpace = 0;
    int32_t channelCount = 0;
    int32_t channelOffset = 0;
    const int32_t* channelList = nullptr;
    int32_t colorModel = 0;
    int32_t reserved = 0;

    ilTileConfig() = default;
    ilTileConfig(int type, int order, int channelCount, const int32_t* channelList = nullptr, int channelOffset = 0,
                 int coordSpace = 0, int colorModel = 0);
    // The image's own layout; an absent image leaves the record as it is.
    explicit ilTileConfig(ilImage* image);

    // Image channel that buffer channel i stands for; -1 outside the buffer.
    int channelAt(int i) const;
    // out[k] = buffer channel that carries image channel k, or -1.
    void inverseChannelMap(int count, int* out) const;
    bool hasDistinctChannels() const;
    void mapChannels(int n, const int* in, int* out) const;
};
