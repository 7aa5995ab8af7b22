#include "paintcore/stamps/stamp_image_entry.h"

namespace paintcore {

namespace {

// The fixed parts of an entry: its tables (radius scale and profile row) and
// the entry, image and stamp records.
constexpr int32_t kImageTableBytes = 12904;
constexpr int32_t kEntryBytes = 196;

}  // namespace

StampImageEntry::StampImageEntry(Stamp& source, float fx, float fy, const StampImageKey* givenKey)
    : stamp(new Stamp(source)), image(nullptr), key(givenKey ? *givenKey : MakeStampImageKey(source, fx, fy, true))
{
    stamp->Ref();
    image = new ILStampImg(stamp, &key.matrix);
    image->ref();
    image->SetSubPixel(fx, fy);
}

StampImageEntry::~StampImageEntry()
{
    // The image observes the copy: it goes first.
    image->unref();
    stamp->Unref();
}

void StampImageEntry::Update(Stamp& source, float fx, float fy)
{
    stamp->CopyFrom(source);
    image->SetSubPixel(fx, fy);
}

int32_t StampImageEntry::SizeInBytes() const
{
    const int64_t pixels = int64_t{image->getWidth()} * image->getHeight() * image->getCsize();
    int64_t size = pixels + kImageTableBytes + kEntryBytes;
    if (image->HasColourTable())
        size += 256 * int64_t{image->getCsize()};
    return static_cast<int32_t>(size);
}

}  // namespace paintcore
