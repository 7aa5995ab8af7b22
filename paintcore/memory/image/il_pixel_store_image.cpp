/*
 * Accepts a null configuration too, tested before its fields are read.
 */
#include "paintcore/memory/image/il_pixel_store_image.h"

bool ilPixelStoreImage::isUsableSpace(const ilTileConfig* config) const
{
    return !config || config->coordSpace == 0 || config->coordSpace == coordSpace;
}
