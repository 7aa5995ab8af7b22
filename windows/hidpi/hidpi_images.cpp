/*
 * Supplies interface pictures for a double-resolution display: the "@2x" resource is tried first,
 * and the normal picture is resampled to twice its width and height when that is missing.
 * loadHiDpiImage does not look at the display scale itself.
 */
#include "windows/hidpi/hidpi_images.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/view_display_scale.h"

bool isHiDpiDisplay()
{
    // A scale that is not a number compares false as well.
    return currentViewDisplayScale() > 1.0f;
}

kyString::IString hiDpiImageName(const kyString::IString& name)
{
    const unsigned dot = name.rfind(u'.');
    if (name.length() == 0 || dot == kyString::IString::npos || dot == 0)
        return name;
    kyString::IString result(name);
    result.insert(dot, u"@2x");
    return result;
}

ilImage* loadHiDpiImage(const kyString::IString& name)
{
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        return nullptr;
    if (ilImage* variant = resources->loadImage(hiDpiImageName(name).c_str()))
        return variant;

    ilImageRef normal(resources->loadImage(name.c_str()));
    if (!normal)
        return nullptr;
    // The placement draws only from an in-memory picture's own pixels.
    auto* picture = dynamic_cast<ilMBMemoryImg*>(normal.get());
    // Owns the converted picture until the resampling is done; it stays empty when normal already
    // is an in-memory picture.
    ilImageRef copy;
    if (!picture) {
        picture = new ilMBMemoryImg(normal.get());
        copy = picture;
    }
    const int width = picture->getXsize();
    const int height = picture->getYsize();
    picture->setDrawScale(2.0f, 2.0f);

    // The result has four 8-bit channels whatever the source had.
    auto* doubled = new ilMBMemoryImg(ilSize(2 * width, 2 * height, 1, 4), ilUInt8, ilInterleaved);
    picture->resampleTransformed(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                                 doubled->getBuffer(), 2 * width, 2 * height);
    return doubled;
}
