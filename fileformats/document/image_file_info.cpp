/*
 * Resets, frees and copies the information record, whose texts are heap copies of its own.
 * Resetting drops the pointers without freeing, so a record in use needs its texts freed first.
 */
#include "fileformats/document/image_file_info.h"

#include <cstdlib>
#include <cstring>

void kyImageFileInfo::setDefaults()
{
    for (char*& t : texts)
        t = nullptr;
    positionX = positionY = 0;
    resolutionX = resolutionY = 100;
    pageNumber[0] = pageNumber[1] = 0;
    resolutionUnit = 2;
    width = height = layerCount = 0;
}

void kyImageFileInfo::freeTexts()
{
    for (char*& t : texts) {
        std::free(t);
        // Null makes a second call, or the destructor after it, harmless.
        t = nullptr;
    }
}

void kyImageFileInfo::setText(Text which, const char* value)
{
    std::free(texts[which]);
    texts[which] = value ? ::strdup(value) : nullptr;
}

void kyImageFileInfo::copyFrom(const kyImageFileInfo& other)
{
    // setText frees before it duplicates, so a self-copy would read freed text.
    if (&other == this)
        return;
    for (int t = 0; t < TextCount; ++t)
        setText(Text(t), other.texts[t]);
    positionX = other.positionX;
    positionY = other.positionY;
    resolutionX = other.resolutionX;
    resolutionY = other.resolutionY;
    pageNumber[0] = other.pageNumber[0];
    pageNumber[1] = other.pageNumber[1];
    resolutionUnit = other.resolutionUnit;
    width = other.width;
    height = other.height;
    layerCount = other.layerCount;
}
