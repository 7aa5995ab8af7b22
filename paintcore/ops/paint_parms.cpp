/*
 * Copies, compares and releases brush parameters while keeping one reference on each non-null
 * image held. Plain values go through copyValues, which leaves both image pointers alone. The copy
 * constructor then takes its references directly, whereas assignment uses the setters, so the
 * images held before are released.
 */
#include "paintcore/ops/paint_parms.h"

namespace paintcore {

PaintParms::PaintParms(const PaintParms& other)
{
    copyValues(other);
    stampImage = other.stampImage;
    secondImage = other.secondImage;
    RefResource(stampImage);
    RefResource(secondImage);
}

PaintParms& PaintParms::operator=(const PaintParms& other)
{
    copyValues(other);
    SetStampImage(other.stampImage);
    SetSecondImage(other.secondImage);
    return *this;
}

PaintParms::~PaintParms()
{
    UnrefResource(stampImage);
    UnrefResource(secondImage);
    stampImage = secondImage = nullptr;
}

// A value field added to the class must be listed here too, since construction and assignment both
// copy through this list.
void PaintParms::copyValues(const PaintParms& other)
{
    color = other.color;
    profile = other.profile;
    valueA = other.valueA;
    valueB = other.valueB;
    index = other.index;
    flagA = other.flagA;
    smear = other.smear;
    minRadius = other.minRadius;
    maxRadius = other.maxRadius;
    minOpacity = other.minOpacity;
    maxOpacity = other.maxOpacity;
    blendParamA = other.blendParamA;
    blendParamB = other.blendParamB;
    blendParamC = other.blendParamC;
}

void PaintParms::SetStampImage(Resource* image)
{
    // Without this test, setting the held image again could drop its last reference before the new
    // one is taken.
    if (image == stampImage)
        return;
    UnrefResource(stampImage);
    stampImage = image;
    RefResource(stampImage);
}

void PaintParms::SetSecondImage(Resource* image)
{
    if (image == secondImage)
        return;
    UnrefResource(secondImage);
    secondImage = image;
    RefResource(secondImage);
}

bool PaintParms::Compare(const PaintParms& other) const
{
    return valueA != other.valueA || valueB != other.valueB || smear != other.smear || index != other.index ||
           flagA != other.flagA || minRadius != other.minRadius || maxRadius != other.maxRadius ||
           !profile.Equals(other.profile);
}

bool PaintParms::colorDiffers(const PaintParms& other) const
{
    // A NaN channel is unequal even to itself, so such a colour counts as different.
    return !(color.r == other.color.r && color.g == other.color.g && color.b == other.color.b &&
             color.a == other.color.a);
}

}  // namespace paintcore
