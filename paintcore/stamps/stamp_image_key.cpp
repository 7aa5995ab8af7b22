/*
 * Builds, copies and compares the keys under which dab images are cached. A key holds its own
 * reference on its profile, paint source and texture: MakeStampImageKey and the copy constructor
 * take them, the destructor releases them. Hash reads only values that Matches requires to be
 * equal, so matching keys land in the same bucket.
 */
#include "paintcore/stamps/stamp_image_key.h"

#include "paintcore/stamps/stamp_tables.h"

#include <utility>

namespace paintcore {

StampImageKey::StampImageKey(const StampImageKey& other)
    : profile(other.profile),
      paintSource(other.paintSource),
      texture(other.texture),
      level(other.level),
      lutSize(other.lutSize),
      subPixelX(other.subPixelX),
      subPixelY(other.subPixelY),
      paintChannels(other.paintChannels),
      matrix(other.matrix)
{
    RefResource(profile);
    RefResource(paintSource);
    RefResource(texture);
}

StampImageKey& StampImageKey::operator=(const StampImageKey& other)
{
    if (this != &other) {
        // The copy takes the new references first; after the swaps it holds the old ones and
        // releases them as it goes out of scope.
        StampImageKey copy(other);
        std::swap(profile, copy.profile);
        std::swap(paintSource, copy.paintSource);
        std::swap(texture, copy.texture);
        level = other.level;
        lutSize = other.lutSize;
        subPixelX = other.subPixelX;
        subPixelY = other.subPixelY;
        paintChannels = other.paintChannels;
        matrix = other.matrix;
    }
    return *this;
}

StampImageKey::~StampImageKey()
{
    UnrefResource(profile);
    UnrefResource(paintSource);
    UnrefResource(texture);
}

bool StampImageKey::Matches(const StampImageKey& other) const
{
    // One-sided: a key without a paint source matches any, so the key being looked up must be the
    // one asked.
    if (paintSource && paintSource != other.paintSource)
        return false;
    if (texture != other.texture)
        return false;
    // Separate profile objects with equal content also match.
    const bool sameProfile = profile == other.profile || (profile && other.profile && profile->Equals(*other.profile));
    return sameProfile && paintChannels == other.paintChannels && level == other.level && lutSize == other.lutSize &&
           matrix == other.matrix;
}

uint32_t StampImageKey::Hash() const
{
    // A round dab of radius 10 has matrix (10, 0, 0, 10) and table size 160: 10 + 30 + 640 gives
    // 680 plus the level.
    const auto shape = static_cast<int32_t>(matrix.a + 217 * matrix.b + 81 * matrix.c + 3 * matrix.d);
    return static_cast<uint32_t>(level + 4 * lutSize + shape);
}

StampImageKey MakeStampImageKey(Stamp& stamp, float fx, float fy, bool withoutPaint)
{
    StampImageKey key;
    key.matrix = ComputeStampMatrix(stamp);
    key.profile = stamp.GetProfile();
    key.paintSource = withoutPaint ? nullptr : stamp.GetPaintSource();
    key.texture = stamp.GetTexture();
    RefResource(key.profile);
    RefResource(key.paintSource);
    RefResource(key.texture);
    ilImage* paint = stamp.GetPaintImage();
    // Filled in even without the paint source, so paints with different channel counts don't share
    // an image.
    key.paintChannels = paint ? paint->getCsize() : 0;
    key.level = OpacityLevelOf(stamp.GetOpacity());
    key.lutSize = StampLutSize(stamp.GetRadius());
    const SubPixel q = QuantiseSubPixel(fx, fy, stamp.GetRadius());
    key.subPixelX = q.x;
    key.subPixelY = q.y;
    return key;
}

}  // namespace paintcore
