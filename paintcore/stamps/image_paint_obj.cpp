#include "paintcore/stamps/image_paint_obj.h"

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
    buildPyramid(image);
    NotifyObservers();
}

void ImagePaintObj::releaseLevels()
{
    for (int32_t i = 0; i < levelCount; ++i)
        levels[i]->unref();
    delete[] levels;
    levels = nullptr;
    levelCount = 0;
}

void ImagePaintObj::buildPyramid(ilImage* image)
{
    const int w = image->getWidth();
    const int h = image->getHeight();
    int smaller = std::min(w, h);
    if (smaller > kLargestPyramidSide || std::max(w, h) < 2) {
        levels = new ilImage* [1] { image };
        levelCount = 1;
        return;
    }
    int octaves = 0;
    for (; smaller >= 4; smaller >>= 1)
        ++octaves;
    octaves = std::max(octaves, 1);
    levels = new ilImage*[octaves * (2 * octaves + 1)];

    // Each octave and half octave is followed by copies squashed in y by
    // steps of a half octave, so that a dab of any aspect finds a close fit.
    // After a copy that cannot be made no more are tried.
    bool whole = true;
    auto resampled = [&whole](ilImage* from, float sx, float sy) -> ilImage* {
        ilImage* level = whole ? ResampleImage(from, sx, sy) : nullptr;
        whole = level != nullptr;
        return level;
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
