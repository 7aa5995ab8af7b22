/*
 * Wraps a reference-counted image, pairing the ref in the constructor with the unref in the
 * destructor.
 */
#include "services/values/image_value.h"

#include "paintcore/memory/image/il_image.h"

kyImageValue::kyImageValue(ilImage* image) : image(image)
{
    if (image)
        image->ref();
}

kyImageValue::~kyImageValue()
{
    if (image)
        image->unref();
}

kyString::IString kyImageValue::description() const
{
    // A null image is described as 0 by 0.
    const int width = image ? image->getXsize() : 0;
    const int height = image ? image->getYsize() : 0;
    kyString::IString text;
    text.format(u"kyImageValue image=%p {width=%d height=%d}", static_cast<const void*>(image), width, height);
    return text;
}
