/*
 * Fills a dab's pixels with paint scaled by coverage. Generate finds a coverage k for each pixel,
 * from the radial distance table for circles or through the inverted shape matrix otherwise,
 * scales it by the texture, then uses it to pick a colour-table entry or to multiply a paint
 * pixel. Its three template flags fix shape, texture and paint at compile time, and
 * GetDabGenerator picks the instance from a three-bit index. The circular variants read images
 * without range checks, so those images must match the dab's size.
 */
#include "paintcore/stamps/dab_generators.h"

#include "paintcore/stamps/stamp_tables.h"

#include <cmath>
#include <cstring>

namespace paintcore {

namespace {

// Profile units at the edge of the unit circle: 4095 at 255.5 pixels for a
// radius of 255.
constexpr float kUnitCircleUnits = 4086.9863f;
// The correction bytes are stored with this bias, so a byte of 128 leaves the distance as it is.
constexpr uint8_t kZeroCorrection = 128;

// Bilinear weights from fractions quantised to 0..254.
uint32_t Blend(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int fx, int fy)
{
    // Each pair of weights adds up to 256, so the sum is scaled by 65536 and the shift undoes it:
    // t00 = 0, t10 = 255, fx = 127 and fy = 0 give 126. Four equal inputs come back unchanged.
    return ((t00 * (256 - fx) + t10 * fx) * (256 - fy) + (t01 * (256 - fx) + t11 * fx) * fy) >> 16;
}

// Samples all channels bilinearly into `out`; false (nothing sampled) outside
// the interior, whose first row and column start at `first`. Neighbours past
// the last row or column count as 0.
bool SampleBilinear(const DabSourcePixels& image, float x, float y, int first, uint8_t* out)
{
    const float fxFloor = std::floor(x), fyFloor = std::floor(y);
    const int tx = static_cast<int>(fxFloor), ty = static_cast<int>(fyFloor);
    if (tx < first || ty < first || tx > image.width - 1 || ty > image.height - 1)
        return false;
    const int fx = static_cast<int>((x - fxFloor) * 255), fy = static_cast<int>((y - fyFloor) * 255);
    const bool right = tx + 1 < image.width, below = ty + 1 < image.height;
    for (int ch = 0; ch < image.channels; ++ch) {
        const uint32_t t00 = image.At(tx, ty, ch);
        const uint32_t t10 = right ? image.At(tx + 1, ty, ch) : 0;
        const uint32_t t01 = below ? image.At(tx, ty + 1, ch) : 0;
        const uint32_t t11 = right && below ? image.At(tx + 1, ty + 1, ch) : 0;
        out[ch] = static_cast<uint8_t>(Blend(t00, t10, t01, t11, fx, fy));
    }
    return true;
}

// The pixel under a 16.16 fixed-point position, rounded or truncated; false
// outside the image.
bool SampleNearest(const DabSourcePixels& image, float x, float y, bool rounded, uint8_t* out)
{
    const int32_t half = rounded ? 0x8000 : 0;
    // The shift rounds down, also below zero: truncated, -0.25 lands on pixel -1 and is refused,
    // while rounded it lands on pixel 0.
    const int tx = static_cast<int32_t>(x * 65536.0f + half) >> 16;
    const int ty = static_cast<int32_t>(y * 65536.0f + half) >> 16;
    if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height)
        return false;
    for (int ch = 0; ch < image.channels; ++ch)
        out[ch] = image.At(tx, ty, ch);
    return true;
}

// Maps dab pixels to an image's pixels: the unit circle onto the image's
// full width and height.
struct ImageMapping {
    StampMatrix toImage;
    float cx = 0, cy = 0;

    ImageMapping(const StampMatrix& unitFromDab, const DabSourcePixels& image)
        : toImage(unitFromDab), cx(image.width / 2.0f), cy(image.height / 2.0f)
    {
        // Scaling by half the size here and adding the centre in Map sends -1..1 to 0..width: for
        // a width of 64, -1 goes to 0 and 1 to 64, just past the last column.
        toImage.LeftMultiply(StampMatrix::Diagonal(cx, cy));
    }
    void Map(float dx, float dy, float& x, float& y) const
    {
        x = toImage.a * dx + toImage.b * dy + cx;
        y = toImage.c * dx + toImage.d * dy + cy;
    }
};

// In the ABGR layout of our words the alpha byte comes last.
constexpr int kAlphaByte = 3;

void PaintFromTable(const DabJob& job, uint32_t k, uint8_t* out)
{
    // The table's colours are already multiplied by the coverage k, so a whole pixel is a plain
    // four-byte copy.
    if (job.fastPath) {
        std::memcpy(out, job.colorTable + 4 * k, 4);
        return;
    }
    // A table with fewer channels than the dab (a one-channel constant
    // painted into a four-channel dab) repeats its last channel.
    const int tableChannels = job.colorTableChannels;
    const uint8_t* entry = job.colorTable + tableChannels * k;
    for (int ch = 0; ch < job.channels; ++ch)
        out[ch] = entry[ch < tableChannels ? ch : tableChannels - 1];
}

template <bool kTransformed, bool kTexture, bool kPaintImage>
int Generate(const DabJob& job)
{
    const uint16_t* radial = RadialDistanceTable();
    const uint8_t* zeroCorrection = ZeroCorrectionRow();
    StampMatrix unitFromDab = job.matrix;
    // A matrix without an inverse leaves no area to paint, so the dab is cleared and 0 returned,
    // as for a drawn dab.
    if (kTransformed && !unitFromDab.Invert()) {
        for (int row = 0; row < job.height; ++row)
            std::memset(job.pixels + row * job.rowStride, 0, static_cast<size_t>(job.width) * job.pixelStride);
        return 0;
    }
    StampMatrix profileFromDab = unitFromDab;
    // Scaled this way, the length of a mapped offset is directly an index into the coverage row,
    // with the shape's edge at kUnitCircleUnits.
    profileFromDab.ScaleRows(kUnitCircleUnits, kUnitCircleUnits);
    const ImageMapping textureMap(unitFromDab, kTexture ? *job.texture : DabSourcePixels());
    const ImageMapping paintMap(unitFromDab, kPaintImage ? *job.paint : DabSourcePixels());
    const int halfW = job.width / 2, halfH = job.height / 2;
    uint8_t sample[kLargestDabChannels];

    for (int row = 0; row < job.height; ++row) {
        uint8_t* out = job.pixels + row * job.rowStride;
        for (int col = 0; col < job.width; ++col, out += job.pixelStride) {
            // Clearing first lets the paths that skip a pixel leave it empty.
            std::memset(out, 0, job.channels);
            uint32_t k;
            const float dx = static_cast<float>(col - halfW), dy = static_cast<float>(row - halfH);
            if (kTransformed) {
                const float u = profileFromDab.a * dx + profileFromDab.b * dy;
                const float v = profileFromDab.c * dx + profileFromDab.d * dy;
                const float squared = u * u + v * v;
                // Comparing squares saves the root for outside pixels, and the negated form also
                // skips a NaN.
                if (!(squared < kUnitCircleUnits * kUnitCircleUnits))
                    continue;
                k = job.lutRow[static_cast<int>(TableSqrt(squared) + 0.5f)];
            } else {
                const int x = col + job.tableOffset;
                // tableOffset puts the dab's centre pixel on the centre of the table, so one table
                // serves different radii; the radius itself enters through profileRow.
                const int d = radial[(row + job.tableOffset) * kRadialTableSide + x];
                k = job.profileRow[d + zeroCorrection[x] - kZeroCorrection];
            }

            if (kTexture) {
                const DabSourcePixels& texture = *job.texture;
                if (!kTransformed) {
                    // Coverage and texture multiply as 8-bit fractions: k = 200 with a texture
                    // value of 128 gives 100.
                    k = k * texture.At(col, row, 0) >> 8;
                } else {
                    float x, y;
                    textureMap.Map(dx, dy, x, y);
                    // Bilinear sampling is kept for the texture-only fast path and starts at row
                    // and column 1; the other cases round to the nearest pixel.
                    const bool inside = job.fastPath && !kPaintImage ? SampleBilinear(texture, x, y, 1, sample)
                                                                     : SampleNearest(texture, x, y, true, sample);
                    if (!inside)
                        continue;
                    k = k * sample[0] >> 8;
                }
            }

            if (!kPaintImage) {
                PaintFromTable(job, k, out);
                continue;
            }
            const DabSourcePixels& paint = *job.paint;
            if (!kTransformed) {
                if (paint.channels == 4 && paint.fourByteColour) {
                    const uint32_t alpha = paint.At(col, row, kAlphaByte);
                    if (k == 0 || alpha == 0)
                        continue;
                    for (int ch = 0; ch < 4; ++ch)
                        out[ch] = static_cast<uint8_t>(k * paint.At(col, row, ch) >> 8);
                    // An opaque pixel takes k itself, since the product would lose one: 200 * 255
                    // >> 8 is 199.
                    out[kAlphaByte] = static_cast<uint8_t>(alpha == 255 ? k : k * alpha >> 8);
                } else {
                    for (int ch = 0; ch < job.channels; ++ch)
                        out[ch] = static_cast<uint8_t>(k * paint.At(col, row, ch) >> 8);
                }
                continue;
            }
            float x, y;
            paintMap.Map(dx, dy, x, y);
            // With a texture as well, both images are read at the nearest
            // pixel.
            const bool inside = !kTexture && paint.fourByteColour ? SampleBilinear(paint, x, y, 0, sample)
                                                                  : SampleNearest(paint, x, y, kTexture, sample);
            if (!inside)
                continue;
            for (int ch = 0; ch < job.channels; ++ch)
                out[ch] = static_cast<uint8_t>(k * sample[ch] >> 8);
        }
    }
    return 0;
}

// The order must follow the index bits, texture 1, paint image 2, transformed 4: entry 5 is
// transformed with a texture.
constexpr DabGenerator kGenerators[8] = {
    Generate<false, false, false>, Generate<false, true, false>, Generate<false, false, true>,
    Generate<false, true, true>,   Generate<true, false, false>, Generate<true, true, false>,
    Generate<true, false, true>,   Generate<true, true, true>,
};

}  // namespace

// The mask keeps the lookup inside the table; an index of 8 gives entry 0.
DabGenerator GetDabGenerator(int index) { return kGenerators[index & 7]; }

}  // namespace paintcore
