/*
 * Produces images for a controller from stored settings; the solid generator wraps one colour as a
 * constant image. Colour changes go through SetPixel, which marks the owning controller dirty so
 * that its next GetImage makes a new image.
 */
#include "paintcore/stamps/shapes/image_generator.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/image_gntr_controller.h"

namespace paintcore {
namespace {

constexpr const char* kGeneratorId = "ImageGenerator";

// The id added in the constructor is what makes the static_cast valid; null or another kind of
// generator gives null.
const ImageGeneratorSolid* AsSolid(const ImageGenerator* generator)
{
    return generator && generator->HasId(ImageGeneratorSolid::kClassName)
               ? static_cast<const ImageGeneratorSolid*>(generator)
               : nullptr;
}

}  // namespace

ImageGenerator::ImageGenerator(ImageGntrController* owner, const char* name) : IdList(name), owner(owner)
{
    AddId(kGeneratorId);
}

ilImageRef ImageGenerator::CreateImage(int, int) { return nullptr; }

void ImageGenerator::CopyFrom(const ImageGenerator& other) { owner = other.owner; }

bool ImageGenerator::Differs(const ImageGenerator*) const { return false; }

ImageGeneratorSolid::ImageGeneratorSolid(ImageGntrController* owner, const char* name) : ImageGenerator(owner, name)
{
    AddId(kClassName);
    // Set directly and not through SetPixel, so constructing a generator does not mark its owner
    // dirty.
    const uint8_t red[4] = {255, 0, 0, 255};
    color = ilPixel(ilUInt8, 4, red);
}

void ImageGeneratorSolid::SetColor(float r, float g, float b, float a)
{
    // Fractions are cut, not rounded: 127.9 becomes 127. Nothing is clamped, so callers keep to
    // 0..255.
    const uint8_t bytes[4] = {uint8_t(int(r)), uint8_t(int(g)), uint8_t(int(b)), uint8_t(int(a))};
    SetPixel(ilPixel(ilUInt8, 4, bytes));
}

bool ImageGeneratorSolid::SetPixel(const ilPixel& pixel)
{
    if (pixel == color)
        return false;
    color = pixel;
    if (owner)
        owner->MarkDirty();
    return true;
}

int ImageGeneratorSolid::GetColor(float* out) const
{
    // Four floats are written whatever count is returned, so `out` needs room for four.
    for (int i = 0; i < 4; ++i)
        out[i] = float(color.getChannel(i));
    return color.getCount();
}

ilImageRef ImageGeneratorSolid::CreateImage(int, int) { return new ilSmartImage(color); }

void ImageGeneratorSolid::CopyFrom(const ImageGenerator& other)
{
    const ImageGeneratorSolid* solid = AsSolid(&other);
    if (!solid)
        return;
    // This takes over the source's owner as well, so a controller copying its generator must set
    // itself as owner again afterwards.
    ImageGenerator::CopyFrom(other);
    SetPixel(solid->color);
}

bool ImageGeneratorSolid::Differs(const ImageGenerator* other) const
{
    const ImageGeneratorSolid* solid = AsSolid(other);
    return !solid || solid->color != color;
}

ImageGenerator* MakeSolidImageGenerator(const char* name, ImageGntrController* owner)
{
    return new ImageGeneratorSolid(owner, name);
}

}  // namespace paintcore
