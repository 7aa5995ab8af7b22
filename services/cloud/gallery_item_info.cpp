/*
 * Builds the date that stands for none and the blank info that carries it twice.
 */
#include "services/cloud/gallery_item_info.h"

kyDate emptyGalleryDate()
{
    kyDate date;
    date.set(1900, 0, 0, 0, 0, 0);
    return date;
}

ZnGalleryItemInfo ZnGalleryItemInfo::empty()
{
    ZnGalleryItemInfo info;
    info.firstDate = emptyGalleryDate();
    info.orderDate = emptyGalleryDate();
    return info;
}
