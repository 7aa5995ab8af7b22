#pragma once

// The brush paint parameters that the application hands to the paint core:
// colour, profile selector, two counted paint-source images, sizes and the
// blend-style parameters.

#include "foundation/maths/color_rgba.h"
#include "paintcore/ops/profile_selector.h"
#include "paintcore/ops/resource.h"

#include <cstdint>

namespace paintcore {

class PaintParms {
public:
    PaintParms() = default;
    PaintParms(const PaintParms& other);
    PaintParms& operator=(const PaintParms& other);
    ~PaintParms();

    // The paint-source images are held as counted resources.
    void SetStampImage(Resource* image);
    void SetSecondImage(Resource* image);
    Resource* GetStampImage() const { return stampImage; }
    Resource* GetSecondImage() const { return secondImage; }

    // True when a value that changes the stamp differs (the colour, images,
    // opacities and blend parameters take no part).
    bool Compare(const PaintParms& other) const;
    bool colorDiffers(const PaintParms& other) const;

    kyColorRGBA color;
    ProfileSelector profile;
    float valueA = 0.0f, valueB = 0.0f;
    int32_t index = -1;
    bool flagA = false;
    bool smear = false;
    float minRadius = 0.0f, maxRadius = 0.0f;
    float minOpacity = 0.0f, maxOpacity = 0.0f;
    float blendParamA = 0.0f, blendParamB = 0.0f, blendParamC = 0.0f;

private:
    void copyValues(const PaintParms& other);

    Resource* stampImage = nullptr;
    Resource* secondImage = nullptr;
};

}  // namespace paintcore
