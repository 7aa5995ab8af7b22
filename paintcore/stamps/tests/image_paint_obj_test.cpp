/*
 * Checks how an image is scaled and how a paint object serves reduced and squashed copies of it
 * for small dabs. ResampleImage makes one scaled copy; ImagePaintObj arranges such copies as
 * numbered levels, with the image itself at level 0, and GetImage picks a level for a requested
 * width and height. The tests also pin down who holds references, when observers are told of a new
 * image, and that the copies show the pixels the image had when it was handed over.
 */
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"
#include "paintcore/stamps/resample_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace paintcore;

namespace {

// The same size and channel count give the same bytes on each call, which lets a test build an
// untouched twin. The i / 7 term keeps the pattern from repeating every 256 bytes: byte 256 is 36,
// not 0 again. The caller has to take the reference.
ilMemoryImg* Gradient(int w, int h, int channels)
{
    auto* image = new ilMemoryImg(ilSize(w, h, 1, channels), ilUInt8, ilInterleaved);
    auto* bytes = static_cast<uint8_t*>(image->getBuffer());
    for (int i = 0; i < w * h * channels; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + i / 7);
    return image;
}

TEST(ResampleImage, UnitScaleCopiesSizeChannelsAndPixels)
{
    for (int channels : {1, 4}) {
        ilImageRef source(Gradient(9, 5, channels));
        ilImageRef copy;
        ilMBMemoryImg* raw = ResampleImage(source.get(), 1, 1);
        copy = raw;
        // The result arrives with a reference that belongs to the caller. The assignment above
        // added a second, so this gives the first back and raw stays valid through copy alone.
        raw->unref();
        EXPECT_EQ(copy->getRefCount(), 1);
        ASSERT_EQ(copy->getWidth(), 9);
        ASSERT_EQ(copy->getHeight(), 5);
        ASSERT_EQ(copy->getCsize(), channels);
        EXPECT_EQ(std::memcmp(raw->getBuffer(), static_cast<ilMemoryImg*>(source.get())->getBuffer(), 9 * 5 * channels),
                  0);
    }
}

TEST(ResampleImage, ScaledBoundsRoundOutwards)
{
    ilImageRef source(Gradient(9, 6, 4));
    struct Case {
        float sx, sy;
        int w, h;
    };
    // Fractions go up to the next whole pixel: 9 * 0.5 = 4.5 gives 5 and 6 * 0.7071 = 4.24 gives
    // 5, while an exact 3 stays 3.
    for (const Case& c : {Case{0.5f, 0.5f, 5, 3}, Case{1, 0.7071f, 9, 5}, Case{2, 1, 18, 6}}) {
        ilMBMemoryImg* scaled = ResampleImage(source.get(), c.sx, c.sy);
        EXPECT_EQ(scaled->getWidth(), c.w) << c.sx;
        EXPECT_EQ(scaled->getHeight(), c.h) << c.sy;
        scaled->unref();
    }
}

// The number of levels n octaves make: each octave and its half octave
// carry 2 (m - 1) squashed copies, m counting down from n.
int PyramidLevels(int octaves)
{
    // The sum comes to 2 * n * n: three octaves give 10 + 6 + 2 = 18 levels.
    int levels = 0;
    for (int m = octaves; m > 0; --m)
        levels += 2 + 4 * (m - 1);
    return levels;
}

TEST(ImagePaintObj, PyramidDepthFollowsTheSmallerSide)
{
    EXPECT_EQ(PyramidLevels(8), 128);
    struct Case {
        int w, h, levels;
    };
    // A smaller side of 8 gives two octaves, 16 gives three, and 7 falls back to one. The 600 x
    // 600 image has no reduced levels at all, although 600 x 8 has the eight that its short side
    // allows.
    const Case cases[] = {
        {1, 1, 1},
        {1, 2, PyramidLevels(1)},
        {8, 600, PyramidLevels(2)},
        {600, 8, PyramidLevels(2)},
        {7, 7, PyramidLevels(1)},
        {16, 20, PyramidLevels(3)},
        {600, 600, 1},
    };
    for (const Case& c : cases) {
        ilImageRef image(Gradient(c.w, c.h, 1));
        ImagePaintObj source(image.get());
        EXPECT_EQ(source.LevelCount(), c.levels) << c.w << " x " << c.h;
        EXPECT_EQ(source.GetImage(0, 0), image.get());
    }
}

// A source whose pixels cannot be read has no scaled copy, and its paint
// object no smaller levels that would paint clear: the image serves alone.
TEST(ImagePaintObj, AnUnreadableImageServesEverySizeItself)
{
    ilImageRef picture(new UnreadablePicture(64, 64));
    EXPECT_EQ(ResampleImage(picture.get(), 0.5f, 0.5f), nullptr);
    ImagePaintObj source(picture.get());
    ASSERT_EQ(source.LevelCount(), 1);
    EXPECT_EQ(source.Level(0), picture.get());
    EXPECT_EQ(source.GetImage(8, 8), picture.get());
}

TEST(ImagePaintObj, LevelsAreOctavesAndSquashedCopies)
{
    ilImageRef image(Gradient(16, 16, 4));
    ImagePaintObj source(image.get());
    std::vector<std::pair<int, int>> sizes;
    for (int32_t i = 0; i < source.LevelCount(); ++i)
        sizes.emplace_back(source.Level(i)->getWidth(), source.Level(i)->getHeight());
    // A squashed copy keeps the width and takes 3/4, 1/2, 3/8 and 1/4 of the height, rounded up:
    // 12 gives 9, 6, 5 (from 4.5) and 3.
    const std::vector<std::pair<int, int>> expected = {
        // Octave 16: the image, squashed twice; its half octave, squashed twice.
        {16, 16},
        {16, 12},
        {16, 8},
        {16, 6},
        {16, 4},
        {12, 12},
        {12, 9},
        {12, 6},
        {12, 5},
        {12, 3},
        // Octave 8, squashed once; then octave 4.
        {8, 8},
        {8, 6},
        {8, 4},
        {6, 6},
        {6, 5},
        {6, 3},
        {4, 4},
        {3, 3},
    };
    EXPECT_EQ(sizes, expected);

    EXPECT_EQ(source.GetImage(8, 4), source.Level(12));
    // A request below every level gets the last and smallest, here 3 x 3. In the next line a width
    // of 17 exceeds the image, so the image itself is served however small the height.
    EXPECT_EQ(source.GetImage(1, 1), source.Level(17));
    EXPECT_EQ(source.GetImage(17, 1), image.get());
}

// A smear paints from the layer it changes: the reduced copies are of the
// image as it was given, whenever they are first asked for.
TEST(ImagePaintObj, TheLevelsAreOfTheImageAsGiven)
{
    for (int channels : {1, 4}) {
        for (const std::pair<int, int>& size : {std::pair<int, int>{16, 16}, {37, 11}, {5, 90}}) {
            const int bytes = size.first * size.second * channels;
            ilImageRef image(Gradient(size.first, size.second, channels));
            ilImageRef kept(Gradient(size.first, size.second, channels));
            ImagePaintObj changed(image.get());
            // The overwrite falls between construction and the first request for a level, so
            // copies made from the image's current pixels would differ from those of the twin.
            std::memset(static_cast<ilMemoryImg*>(image.get())->getBuffer(), 0x5a, size_t(bytes));
            ImagePaintObj asGiven(kept.get());
            ASSERT_EQ(changed.GetImage(2, 2) != image.get(), true);
            ASSERT_EQ(changed.LevelCount(), asGiven.LevelCount());
            EXPECT_EQ(changed.Level(0), image.get());
            // Level 0 is left out because it is the live image and now holds the overwritten
            // bytes; only the reduced levels must match the twin's.
            for (int32_t i = 1; i < changed.LevelCount(); ++i) {
                auto* a = static_cast<ilMBMemoryImg*>(changed.Level(i));
                auto* b = static_cast<ilMBMemoryImg*>(asGiven.Level(i));
                ASSERT_EQ(a->getWidth(), b->getWidth());
                ASSERT_EQ(a->getHeight(), b->getHeight());
                EXPECT_EQ(
                    std::memcmp(a->getBuffer(), b->getBuffer(), size_t(a->getWidth() * a->getHeight() * channels)), 0)
                    << "level " << i << " of " << size.first << " x " << size.second;
            }
        }
    }
}

struct CountingObserver : Observer {
    int updates = 0;
    void Update(Observable*) override { ++updates; }
};

TEST(ImagePaintObj, ReplacingTheImageNotifiesAndReleasesTheLevels)
{
    ilImageRef first(Gradient(8, 8, 1));
    ilImageRef second(Gradient(4, 4, 1));
    ImagePaintObj source(first.get());
    // One reference is held by this test and one by the paint object. The later drop to 1 shows
    // that neither the object nor its levels still hold the old image.
    EXPECT_EQ(first->getRefCount(), 2);
    CountingObserver observer;
    source.AddObserver(&observer);

    source.SetImage(first.get());
    EXPECT_EQ(observer.updates, 0);
    source.SetImage(second.get());
    EXPECT_EQ(observer.updates, 1);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 2);
    source.SetImage(nullptr);
    // Clearing the image sends no update, so observers hear of a replacement but not of a removal,
    // and GetImage then returns null.
    EXPECT_EQ(observer.updates, 1);
    EXPECT_EQ(source.LevelCount(), 0);
    EXPECT_EQ(source.GetImage(0, 0), nullptr);
    EXPECT_EQ(second->getRefCount(), 1);
    // The observer is declared after source and so is destroyed before it; removing it here keeps
    // source from holding a pointer to a dead object.
    source.RemoveObserver(&observer);
}

}  // namespace
