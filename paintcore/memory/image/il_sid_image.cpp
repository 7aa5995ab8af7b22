#include "paintcore/memory/image/il_sid_image.h"

#include <atomic>

namespace {
// Images are made on worker threads too.
std::atomic<int32_t> gNextSerial{1};
}  // namespace

const ilClassInfo ilSIDImage::classInfo = {"ilSIDImage", &ilImage::classInfo};

ilSIDImage::ilSIDImage() { initSID(); }

ilSIDImage::ilSIDImage(const ilSize& size) : ilImage(size) { initSID(); }

void ilSIDImage::initSID()
{
    seed = nullptr;
    sidSignature = kAlive;
    sidId = gNextSerial++;
}

ilSIDImage::~ilSIDImage()
{
    // The seed may go with this release: never look at it afterwards.
    if (ilImage* old = seed) {
        seed = nullptr;
        if (dynamic_cast<ilSIDImage*>(old))
            old->unref();
    }
    sidSignature = kDestroyed;
    sidId = 0;
}

bool ilSIDImage::isValid(const ilImage* image)
{
    auto* sid = dynamic_cast<const ilSIDImage*>(image);
    return sid && sid->sidSignature == kAlive;
}

ilImage* ilSIDImage::setSeedImage(ilImage* image)
{
    if (image == seed)
        return this;
    if (!dynamic_cast<ilSIDImage*>(image))
        return nullptr;
    // Take the new reference first: releasing the old seed may release the
    // last other holder of the new one.
    image->ref();
    ilImage* old = seed;
    seed = image;
    if (old)
        old->unref();
    return image;
}

bool ilSIDImage::collapseSeed()
{
    auto* s = dynamic_cast<ilSIDImage*>(getSeedImage());
    if (!isValid(s))
        return false;
    ilImage* t = s->getSeedImage();
    if (!isValid(t))
        return false;
    s->commitToSeed();
    // This image now holds the reference to t; s loses the one it had from us
    // (and may be deleted by that).
    setSeedImage(t);
    return true;
}
