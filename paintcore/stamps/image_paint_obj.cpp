#include "paintcore/stamps/image_paint_obj.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/stamps/resample_image.h"

#include <algorithm>

namespace paintcore {

namespace {

// Above this smaller side an image is used as it is.
constexpr int kLargestPyramidSide = 512;
constexpr float kHalfOctave = 0.7071f;

}  // namespace

ImagePaintObj::ImagePaintObj(ilImage* image) { SetImage(image); }

ImagePaintObj::~ImagePaintObj() { SetImage(nullptr); }

ilImage* ImagePaintObj::GetImage(int w, int h)
{
    if (levelCount == 0)
        return nullptr;
    if (w == 0 && h == 0)
        return levels[0];
    buildPyramid();
    for (int32_t i = levelCount - 1; i >= 0; --i)
        if (levels[i]->getWidth() >= w && levels[i]->getHeight() >= h)
            return levels[i];
    return levels[0];
}

void ImagePaintObj::SetImage(ilImage* image)
{
    if (image == (levelCount > 0 ? levels[0] : nullptr))
        return;
    if (image)
        image->ref();
    releaseLevels();
    if (!image)
        return;
    levels = new ilImage* [1] { image };
    levelCount = 1;
    takeSnapshot(image);
    NotifyObservers();
}

int32_t ImagePaintObj::LevelCount()
{
    buildPyramid();
    return levelCount;
}

ilImage* ImagePaintObj::Level(int32_t i)
{
    buildPyramid();
    return levels[i];
}

void ImagePaintObj::releaseLevels()
{
    for (int32_t i = 0; i < levelCount; ++i)
        levels[i]->unref();
    delete[] levels;
    levels = nullptr;
    levelCount = 0;
    snapshot = nullptr;
}

// The same copy of 8-bit bytes that the first reduction takes of the image.
// One that cannot be made leaves the image to serve every size by itself, as
// a first reduction that fails does.
void ImagePaintObj::takeSnapshot(ilImage* image)
{
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (std::min(w, h) > kLargestPyramidSide || std::max(w, h) < 2)
        return;
    ilImageRef copy(new ilMBMemoryImg(ilSize(w, h, 1, image->getCsize()), ilUInt8, ilInterleaved));
    if (copy->copyRegion(0, 0, 0, w, h, 1, image, 0, 0, 0, nullptr, 1) != ilOK)
        return;
    snapshot = copy;
}

void ImagePaintObj::buildPyramid()
{
    if (!snapshot)
        return;
    ilImage* const image = levels[0];
    const ilImageRef pixels = snapshot;
    snapshot = nullptr;
    // The image's own level is read through its copy.
    auto from = [&](ilImage* level) { return level == image ? pixels.get() : level; };
    int smaller = std::min(pixels->getWidth(), pixels->getHeight());
    int octaves = 0;
    for (; smaller >= 4; smaller >>= 1)
        ++octaves;
    octaves = std::max(octaves, 1);
    delete[] levels;
    levels = new ilImage*[octaves * (2 * octaves + 1)];
    levelCount = 0;

    // Each octave and half octave is followed by copies squashed in y by
    // steps of a half octave, so that a dab of any aspect finds a close fit.
    // After a copy that cannot be made no more are tried.
    bool whole = true;
    auto resampled = [&whole, &from](ilImage* level, float sx, float sy) -> ilImage* {
        ilImage* reduced = whole ? ResampleImage(from(level), sx, sy) : nullptr;
        whole = reduced != nullptr;
        return reduced;
    };
    auto appendSquashed = [this, &resampled](int steps) {
        for (int i = 0; i < steps; ++i) {
            ilImage* last = levels[levelCount - 1];
            levels[levelCount++] = resampled(last, 1, kHalfOctave);
            levels[levelCount++] = resampled(last, 1, 0.5f);
        }
    };
    ilImage* current = image;
    for (int squashes = octaves; squashes > 0; --squashes) {
        levels[levelCount++] = current;
        appendSquashed(squashes - 1);
        levels[levelCount++] = resampled(current, kHalfOctave, kHalfOctave);
        appendSquashed(squashes - 1);
        current = resampled(current, 0.5f, 0.5f);
    }
    if (current)
        current->unref();
    if (!whole) {
        // Smaller copies left partly clear would paint as such: the image
        // serves every size by itself.
        for (int32_t i = 1; i < levelCount; ++i)
            if (levels[i])
                levels[i]->unref();
        delete[] levels;
        levels = new ilImage* [1] { image };
        levelCount = 1;
    }
}

}  // namespace paintcore
