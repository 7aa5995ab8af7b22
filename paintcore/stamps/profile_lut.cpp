#include "paintcore/stamps/profile_lut.h"

namespace paintcore {

ProfileLut::ProfileLut(const GenericFunction& source) : profile(source.Clone())
{
    profile->Ref();
    const float* levels = OpacityLevels();
    for (int i = 0; i <= kLargestDistanceIndex; ++i) {
        const float value = profile->Evaluate(static_cast<float>(i) / kLargestDistanceIndex);
        for (int l = 0; l < kOpacityLevels; ++l) {
            const float v = value * levels[l];
            rows[l][i] = v <= 0 ? 0 : v >= 1 ? 255 : static_cast<uint16_t>(v * 255);
        }
    }
    for (auto& row : rows)
        row[kRowLength - 1] = 0;
}

ProfileLut::~ProfileLut() { profile->Unref(); }

ProfileLut* AttachProfileLut(const GenericFunction& profile)
{
    static ProfileLut* remembered = nullptr;
    if (!remembered || !remembered->GetProfile().Equals(profile)) {
        UnrefResource(remembered);
        remembered = new ProfileLut(profile);
        remembered->Ref();
    }
    remembered->Ref();
    return remembered;
}

}  // namespace paintcore
