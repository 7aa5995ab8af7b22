#pragma once

// A generated dab image with the private stamp copy it was generated from,
// and the key it is cached under.

#include "paintcore/stamps/il_stamp_img.h"
#include "paintcore/stamps/stamp_image_key.h"

#include <cstdint>

namespace paintcore {

class StampImageEntry {
public:
    // Makes the key from the stamp (without its paint) when none is given.
    StampImageEntry(Stamp& stamp, float fx, float fy, const StampImageKey* key = nullptr);
    StampImageEntry(const StampImageEntry&) = delete;
    StampImageEntry& operator=(const StampImageEntry&) = delete;
    ~StampImageEntry();

    // Takes every setting of the stamp into the copy.
    void Update(Stamp& stamp, float fx, float fy);
    void SetSubPixel(float fx, float fy) { image->SetSubPixel(fx, fy); }

    Stamp* GetStamp() const { return stamp; }
    ILStampImg* GetImage() const { return image; }
    const StampImageKey& GetKey() const { return key; }
    // What the cache counts for this entry: pixels, tables and bookkeeping.
    int32_t SizeInBytes() const;

    // The cache's list; an entry links to itself until the cache links it.
    StampImageEntry* next = this;
    StampImageEntry* prev = this;

private:
    Stamp* stamp;
    ILStampImg* image;
    StampImageKey key;
};

}  // namespace paintcore
