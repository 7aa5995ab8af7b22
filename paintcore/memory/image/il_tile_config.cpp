/*
 * Translates between the channels of a caller's buffer and those of an image. The other lookups go
 * through channelAt(), so the offset, the optional list and the range check apply to them alike.
 */
#include "paintcore/memory/image/il_tile_config.h"

#include "paintcore/memory/image/il_image.h"

ilTileConfig::ilTileConfig(int type, int order_, int count, const int32_t* list, int offset, int space, int model)
    : dataType(type),
      order(order_),
      coordSpace(space),
      channelCount(count),
      channelOffset(offset),
      channelList(list),
      colorModel(model)
{}

ilTileConfig::ilTileConfig(ilImage* image)
{
    if (!image)
        return;
    // channelList stays null and channelOffset 0, so buffer channel i maps to image channel i.
    dataType = image->getDataType();
    order = image->getOrder();
    coordSpace = image->getCoordSpace();
    channelCount = image->getCsize();
    colorModel = image->getColorModel();
}

int ilTileConfig::channelAt(int i) const
{
    if (i < 0 || i >= channelCount)
        return -1;
    // The list must hold at least channelOffset + channelCount entries.
    return channelList ? channelList[channelOffset + i] : channelOffset + i;
}

void ilTileConfig::inverseChannelMap(int count, int* out) const
{
    for (int k = 0; k < count; ++k)
        out[k] = -1;
    // List {2, 0} with count 3 gives out = {1, -1, 0}; when a channel is repeated, the last buffer
    // channel wins.
    for (int i = 0; i < channelCount; ++i) {
        int c = channelAt(i);
        if (c >= 0 && c < count)
            out[c] = i;
    }
}

bool ilTileConfig::hasDistinctChannels() const
{
    for (int i = 0; i < channelCount; ++i)
        for (int j = i + 1; j < channelCount; ++j)
            if (channelAt(i) == channelAt(j))
                return false;
    return true;
}

void ilTileConfig::mapChannels(int n, const int* in, int* out) const
{
    for (int i = 0; i < n; ++i)
        out[i] = channelAt(in[i]);
}
