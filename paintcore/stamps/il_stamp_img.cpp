/*
 * Presents a stamp as an image whose pixels are made when they are first read. SetStamp and Update
 * only set stale flags; resetAttributes then calls Regenerate, which rebuilds the stale tables and
 * the layout, and picks a generator. The read entry points go through PrepareRead, which settles
 * the attributes and lets Generate fill the buffer once. Coverage comes from a profile table
 * shared through a counted reference, while colour comes either from a table built for a one-pixel
 * paint or from the paint image itself.
 */
#include "paintcore/stamps/il_stamp_img.h"

#include "paintcore/memory/image/il_color_model.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_tile_config.h"
#include "paintcore/stamps/stamp_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace paintcore {

namespace {

constexpr int kLowerLeftSpace = 4;
constexpr float kLargestRadius = 255.0f;
// Small dabs get their profile row smoothed over about a pixel, which keeps
// their edges from stepping as the radius changes.
constexpr int kSmoothedLutSize = 160;
constexpr int kSmoothingTaps = 16;

void ReadPixels(ilImage* image, DabSourcePixels& out)
{
    out.width = image->getWidth();
    out.height = image->getHeight();
    out.channels = image->getCsize();
    const int model = image->getColorModel();
    out.fourByteColour = out.channels == 4 && (model == ilABGR || model == ilRGBA);
    // The buffer is sized for tightly packed interleaved bytes, which the config below asks
    // readTile to deliver whatever the image's own layout.
    out.bytes.assign(static_cast<size_t>(out.width) * out.height * out.channels, 0);
    const ilTileConfig config(ilUInt8, ilInterleaved, out.channels);
    image->readTile(0, 0, 0, out.width, out.height, 1, out.bytes.data(), 0, 0, 0, out.width, out.height, 1, &config);
}

}  // namespace

ILStampImg::ILStampImg() : radiusScale(kRadiusScaleEntries), profileRow(kProfileRowEntries)
{
    setDataType(ilUInt8);
    setOrder(ilInterleaved);
    setCoordSpace(kLowerLeftSpace);
    setColorModel(ilABGR);
    InitStampTables();
}

ILStampImg::ILStampImg(Stamp* s, const StampMatrix* m) : ILStampImg() { SetStamp(s, m); }

ILStampImg::~ILStampImg()
{
    if (stamp) {
        // The observer goes first, while the image's own reference still keeps the stamp alive.
        stamp->RemoveObserver(this);
        stamp->Unref();
    }
    UnrefResource(lut);
}

void ILStampImg::SetStamp(Stamp* s, const StampMatrix* m)
{
    if (s == stamp)
        return;
    // The new stamp is referenced before the old one is released, and the old one stays alive
    // until its profile, radius and opacity have been compared. Passing the current stamp again
    // returns above, so a different matrix given with it is not taken up.
    if (s)
        s->Ref();
    Stamp* old = stamp;
    if (old)
        old->RemoveObserver(this);
    if (s) {
        const bool fresh = old == nullptr;
        const bool sameProfile = !fresh && old->GetProfile()->Equals(*s->GetProfile());
        const bool sameRadius = !fresh && old->GetRadius() == s->GetRadius();
        // With no earlier stamp both comparisons are false, so all the tables are marked. The
        // flags are only ever added to here, because an earlier change may still be waiting for
        // Regenerate.
        lutStale |= !sameProfile;
        scaleStale |= !sameRadius;
        rowStale |= !sameProfile || !sameRadius || old->GetOpacity() != s->GetOpacity();
        colorStale = true;
        s->AddObserver(this);
    }
    stamp = s;
    UnrefResource(old);
    // A matrix from the caller is used as given; otherwise one is computed for the clamped radius.
    // Without a stamp a default matrix stands in, as there is no radius to read.
    matrix = m ? *m : s ? ComputeStampMatrix(*s, DrawnRadius()) : StampMatrix();
    matrixValid = true;
    MarkStale();
}

void ILStampImg::SetSubPixel(float fx, float fy)
{
    // Offsets are compared after quantising, so a move too small to change the quantised value
    // keeps the pixels already made.
    const SubPixel q = QuantiseSubPixel(fx, fy, stamp ? stamp->GetRadius() : 0);
    if (q == subPixel)
        return;
    subPixel = q;
    MarkStale();
}

void ILStampImg::Update(Observable*)
{
    switch (stamp->GetChangeCode()) {
    case kStampSizeChanged:
        // A radius change that keeps the same table size keeps the dab as it is. When the size
        // differs, the scale, the row and the matrix all depend on the radius and are redone.
        if (StampLutSize(DrawnRadius()) != lutSize) {
            rowStale = scaleStale = true;
            matrixValid = false;
            MarkStale();
        }
        break;
    case kStampProfileChanged:
        rowStale = lutStale = true;
        MarkStale();
        break;
    case kStampPaintSourceChanged:
        colorStale = true;
        MarkStale();
        break;
    case kStampTextureChanged:
        MarkStale();
        break;
    case kStampModeChanged:
    case kStampFlagsChanged:
        std::printf("SID: Unexpected change in stamp\n");
        break;
    case kStampOpacityChanged:
        // The coverage row depends on the opacity level alone, so an opacity change within one
        // level needs no new pixels.
        if (OpacityLevelOf(stamp->GetOpacity()) != level) {
            rowStale = true;
            MarkStale();
        }
        break;
    case kStampAspectChanged:
    case kStampRotationChanged:
    case kStampMatrixChanged:
        matrixValid = false;
        MarkStale();
        break;
    case kStampEverythingChanged:
        colorStale = rowStale = scaleStale = lutStale = true;
        matrixValid = false;
        MarkStale();
        break;
    default:
        break;
    }
}

void ILStampImg::Detach(Observable*) {}

// Larger stamps are drawn at the limit: a radius of 300 gives 255. The matrix and the pyramid
// level both use this value, so they agree on the size.
float ILStampImg::DrawnRadius() const { return std::min(stamp->GetRadius(), kLargestRadius); }

void ILStampImg::SetupRadiusScale()
{
    float radius = stamp->GetRadius();
    if (radius > kLargestRadius) {
        std::printf("SID: Warning -- clamping stamp radius. (%f)\n", radius);
        radius = kLargestRadius;
    }
    lutSize = StampLutSize(radius);
    if (lutSize > kLargestDistanceIndex) {
        std::printf("SID: Warning -- Clamping profile LUT size (%d)\n", lutSize);
        lutSize = kLargestDistanceIndex;
    }
    // Entries past lutSize point one slot beyond the last distance index, and the loop below
    // overwrites those inside the radius. If lutSize were half of kLargestDistanceIndex, the step
    // would be 2 and entry 10 would read index 20.
    std::fill(radiusScale.begin(), radiusScale.end(), kLargestDistanceIndex + 1);
    radiusScale[0] = 0;
    if (lutSize > 0) {
        const float step = static_cast<float>(kLargestDistanceIndex) / static_cast<float>(lutSize);
        for (int i = 1; i <= lutSize; ++i)
            radiusScale[i] = static_cast<uint16_t>(static_cast<float>(i) * step);
    }
}

void ILStampImg::AttachLut()
{
    // The new table is attached before the old one is released, so a table that serves both does
    // not lose its last reference in between.
    ProfileLut* attached = AttachProfileLut(*stamp->GetProfile());
    UnrefResource(lut);
    lut = attached;
}

void ILStampImg::BuildColourTable()
{
    ilImage* paint = stamp->GetPaintImage();
    // Only a one-pixel paint gets a table. An empty table is also the sign, read in
    // resetAttributes, that the paint image must be sampled instead.
    if (!paint || paint->getWidth() != 1 || paint->getHeight() != 1) {
        colorTable.clear();
        colorTableSource.clear();
        return;
    }
    DabSourcePixels pixel;
    ReadPixels(paint, pixel);
    // A stamp image taken from the cache for the next dab is told its colour
    // changed, yet a stroke's colour rarely does: the table is a function of
    // the colour's bytes alone, so the one made from the same bytes stands.
    if (!colorTable.empty() && pixel.bytes == colorTableSource)
        return;
    colorTableSource = pixel.bytes;
    const int c = pixel.channels;
    // Entry k holds the colour multiplied by coverage k: a byte of 200 becomes 100 at k = 128 and
    // 199 at k = 255.
    colorTable.assign(256 * static_cast<size_t>(c), 0);
    for (int k = 0; k < 256; ++k)
        for (int ch = 0; ch < c; ++ch)
            colorTable[k * c + ch] = static_cast<uint8_t>(pixel.bytes[ch] * k >> 8);
}

void ILStampImg::BuildProfileRow()
{
    // The level is kept for Update to compare with and for Generate, which hands the unscaled row
    // of the same level to the transformed generators.
    level = OpacityLevelOf(stamp->GetOpacity());
    const uint16_t* row = lut->Row(level);
    for (int i = 0; i < kRadiusScaleEntries; ++i)
        profileRow[i] = row[radiusScale[i]];
    std::fill(profileRow.begin() + kRadiusScaleEntries, profileRow.end(), 0);
    if (lutSize >= kSmoothedLutSize)
        return;
    // The window for entry i reaches back to i - 7, so lutSize + 7 is the last entry that still
    // sees the profile. For a lutSize of 40, n is 48 and entry 47 averages raw 40 to 55.
    const int n = std::min(lutSize + 8, kSmoothedLutSize);
    // The average reads a copy because profileRow is overwritten as the loop goes; the extra taps
    // cover the reach to i + 8.
    const std::vector<uint16_t> raw(profileRow.begin(), profileRow.begin() + n + kSmoothingTaps);
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        // Indices below 0 are mirrored at the centre, so the sum has 16 terms there too and the
        // shift by 4 stays the right divisor.
        for (int j = i - 7; j <= i + 8; ++j)
            sum += raw[std::abs(j)];
        profileRow[i] = static_cast<uint16_t>(sum >> 4);
    }
}

bool ILStampImg::SameSizeAs(ilImage* image) { return image->getWidth() == xsize && image->getHeight() == ysize; }

void ILStampImg::Regenerate()
{
    // The scale and the lut come before the row, because BuildProfileRow reads radiusScale,
    // lutSize and lut.
    if (scaleStale) {
        SetupRadiusScale();
        scaleStale = false;
    }
    if (lutStale) {
        AttachLut();
        lutStale = false;
    }
    if (colorStale) {
        BuildColourTable();
        colorStale = false;
    }
    if (rowStale) {
        BuildProfileRow();
        rowStale = false;
    }
    ilImage* paint = stamp->GetPaintImage();
    if (!paint)
        return;
    if (!matrixValid) {
        matrix = ComputeStampMatrix(*stamp, DrawnRadius());
        matrixValid = true;
    }
    // The furthest a unit circle reaches in x under the matrix is the length of its first row: a =
    // 3 and b = 4 give 5, so the dab is 11 pixels wide. The odd size puts the centre on a pixel.
    const int hx = static_cast<int>(std::ceil(std::hypot(matrix.a, matrix.b)));
    const int hy = static_cast<int>(std::ceil(std::hypot(matrix.c, matrix.d)));
    paintChannels = paint->getCsize();
    xsize = 2 * hx + 1;
    ysize = 2 * hy + 1;
    zsize = 1;
    csize = paintChannels;
    // A one-channel dab (a coverage mask) must not be widened back to the
    // colour model's four channels when the attributes are settled.
    colorModel = csize == 1 ? ilMinBlack : ilABGR;
    // The paint image may have changed since the colour table was made; a
    // table of another channel count would be read past its end.
    if (!colorTable.empty() && colorTable.size() != 256 * static_cast<size_t>(csize))
        BuildColourTable();
    dataType = ilUInt8;
    order = ilInterleaved;
    // Column hx of the dab then falls on the table's centre. A dab wider than the table makes this
    // negative, which resetAttributes answers with a transformed generator.
    tableOffset = kRadialTableCentre - hx;
    channelStride = 1;
    pixelStride = csize;
    rowStride = xsize * pixelStride;
    memorySize = rowStride * ysize;
    fastPath = !colorTable.empty() && csize == 4;
    pixelsStale = true;
}

void ILStampImg::resetAttributes()
{
    if (!stamp) {
        ilMBMemoryImg::resetAttributes();
        return;
    }
    // Size, channels and colour model must be set before the base class settles the attributes
    // from them.
    Regenerate();
    ilImage* paint = stamp->GetPaintImage();
    ilMBMemoryImg::resetAttributes();
    if (!paint) {
        status = ilNoSource;
        return;
    }
    if (status != 0)
        return;
    // The generators sample a pixel into a fixed array of this many channels.
    if (csize > kLargestDabChannels) {
        status = ilBadLayout;
        return;
    }
    ilImage* texture = stamp->GetTextureImage();
    // The circular generators read the distance table and full-size images
    // directly; everything else goes through the shape matrix.
    const bool transformed = stamp->GetAspect() != 1 || stamp->GetRotation() != 0 || !stamp->GetMatrix().IsIdentity() ||
                             (texture && !SameSizeAs(texture)) || (colorTable.empty() && !SameSizeAs(paint)) ||
                             tableOffset < 0 ||
                             std::ceil(std::hypot(matrix.c, matrix.d)) != std::ceil(std::hypot(matrix.a, matrix.b));
    // The sum matches the generator table's order: a rotated dab with a texture and a one-pixel
    // paint gets 1 + 0 + 4 = 5.
    generatorIndex = (texture ? kDabGeneratorTexture : 0) + (colorTable.empty() ? kDabGeneratorPaintImage : 0) +
                     (transformed ? kDabGeneratorTransformed : 0);
}

void ILStampImg::Generate()
{
    // Repeated reads reuse the buffer until Regenerate marks the pixels stale again.
    if (!pixelsStale || !stamp || status != 0)
        return;
    const bool transformed = generatorIndex & kDabGeneratorTransformed;
    const bool texture = generatorIndex & kDabGeneratorTexture;
    const bool paintImage = generatorIndex & kDabGeneratorPaintImage;
    // Transformed dabs read the pyramid level that fits the dab; with both a
    // texture and a paint image they read the full images.
    const bool fullImages = !transformed || (texture && paintImage);
    const float radius = DrawnRadius();
    // The requested level covers the dab's diameter: a radius of 20 with an aspect of 0.5 asks for
    // 40 by 20.
    const int levelWidth = static_cast<int>(std::ceil(2 * radius));
    const int levelHeight = static_cast<int>(std::ceil(2 * radius * stamp->GetAspect()));
    auto source = [&](ImagePaintObj* object) {
        return fullImages ? object->GetImage(0, 0) : object->GetImage(levelWidth, levelHeight);
    };
    if (texture)
        ReadPixels(source(stamp->GetTexture()), texturePixels);
    if (paintImage)
        ReadPixels(source(stamp->GetPaintSource()), paintPixels);

    DabJob job;
    job.pixels = static_cast<uint8_t*>(getBuffer());
    job.width = xsize;
    job.height = ysize;
    job.channels = csize;
    job.pixelStride = pixelStride;
    job.rowStride = rowStride;
    job.tableOffset = tableOffset;
    // The circular generators index by pixel distance, so their row is already scaled to the
    // radius. The transformed ones normalise the distance through the matrix and read the unscaled
    // row.
    job.profileRow = profileRow.data();
    job.lutRow = lut->Row(level);
    job.matrix = matrix;
    job.colorTable = colorTable.empty() ? nullptr : colorTable.data();
    job.colorTableChannels = static_cast<int>(colorTable.size() / 256);
    job.fastPath = fastPath && job.colorTableChannels == 4 && csize == 4;
    job.texture = texture ? &texturePixels : nullptr;
    job.paint = paintImage ? &paintPixels : nullptr;
    status = GetDabGenerator(generatorIndex)(job);
    pixelsStale = false;
}

int ILStampImg::PrepareRead()
{
    // Generate relies on the size, layout and generator index, so it runs only after refresh has
    // succeeded.
    if (refresh() == 0)
        Generate();
    return status;
}

const uint8_t* ILStampImg::GeneratedPixels()
{
    // Callers get a pointer into the image's own buffer, or null when the dab could not be made or
    // is not interleaved bytes.
    if (PrepareRead() != 0 || dataType != ilUInt8 || order != ilInterleaved)
        return nullptr;
    return static_cast<const uint8_t*>(getBuffer());
}

int ILStampImg::readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config)
{
    // The pixels must exist before the base class copies from the buffer; a failure is passed on
    // and nothing is copied.
    if (const int result = PrepareRead())
        return result;
    return ilMBMemoryImg::readTileBoxes(box, buffer, bufferBox, config);
}

int ILStampImg::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                              int intoThis)
{
    if (const int result = PrepareRead())
        return result;
    return ilMBMemoryImg::copyTileBoxes(box, other, otherBox, config, intoThis);
}

int ILStampImg::lockPages(ilPageRequest* requests, int flags, int count)
{
    // As with the tile reads, the dab is generated before its pages are handed out.
    if (const int result = PrepareRead())
        return result;
    return ilMBMemoryImg::lockPages(requests, flags, count);
}

}  // namespace paintcore
