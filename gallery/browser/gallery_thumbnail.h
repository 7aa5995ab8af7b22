#pragma once
// One entry of a gallery data provider's cache.
#include "paintcore/memory/image/il_image.h"
#include "services/cloud/gallery_item_info.h"

struct ZnGalleryThumbnail {
    // Null until the loader has read a picture of the work.
    ilImageRef image;
    ZnGalleryItemInfo info;
};
