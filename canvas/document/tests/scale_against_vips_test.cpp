// A canvas scaled to half its size equals libvips' resize of the same
// pixels within the two resamplers' difference on a smooth picture.
#include "canvas/document/canvas_operations.h"
#include "document_fixture.h"

#include <vips/vips.h>

#include <cmath>

namespace {

constexpr int kSide = 64;

// Opaque, smooth in both directions: the two filters differ little there.
std::vector<std::uint32_t> smoothPicture()
{
    std::vector<std::uint32_t> words(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t r = std::uint32_t(128 + 100 * std::sin(x * 0.15));
            const std::uint32_t g = std::uint32_t(4 * y);
            const std::uint32_t b = std::uint32_t(128 + 90 * std::cos((x + y) * 0.1));
            words[std::size_t(y) * kSide + std::size_t(x)] = 0xFF000000u | b << 16 | g << 8 | r;
        }
    return words;
}

TEST_F(DocumentTest, HalfSizeMatchesLibvipsResize)
{
#if defined(__SANITIZE_THREAD__)
    // libvips' worker threads synchronise through a library the thread
    // sanitizer does not see into; the scale itself is checked elsewhere.
    GTEST_SKIP();
#endif
    ASSERT_EQ(VIPS_INIT("canvas_document_tests"), 0);
    const std::vector<std::uint32_t> words = smoothPicture();
    ilImageRef picture = solidImage(kSide, kSide, 0u);
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    picture->writeTile(whole, words.data(), whole);
    makeCanvas(kSide, kSide, picture.get());
    const int half = kSide / 2;
    ASSERT_TRUE(performScaleCanvas(canvas(), 100, 0, ilTile(half / 2, half / 2, 0, half, half, 1), 100, 0, nullptr));
    ASSERT_EQ(canvas().nx, half);
    const std::vector<std::uint32_t> ours = layerPixels(1);

    // Our rows run bottom-up and libvips' top-down; both scale about the
    // centre, so the same memory compares row for row.
    std::vector<unsigned char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    VipsImage* in = vips_image_new_from_memory(bytes.data(), bytes.size(), kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    ASSERT_NE(in, nullptr);
    VipsImage* out = nullptr;
    ASSERT_EQ(vips_resize(in, &out, 0.5, "kernel", VIPS_KERNEL_LINEAR, nullptr), 0);
    size_t size = 0;
    auto* reference = static_cast<unsigned char*>(vips_image_write_to_memory(out, &size));
    ASSERT_EQ(size, std::size_t(half) * half * 4);
    int largest = 0;
    double total = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int ourByte = int((ours[i / 4] >> (8 * (i % 4))) & 0xFFu);
        const int difference = std::abs(ourByte - int(reference[i]));
        largest = std::max(largest, difference);
        total += difference;
    }
    // The paint core's resampler places a source pixel at its corner and
    // libvips at its centre: the samples lie a quarter of an output pixel
    // apart, two levels of this picture's green ramp (4 a row).
    EXPECT_LE(largest, 12);
    EXPECT_LE(total / double(size), 3.5);
    g_free(reference);
    g_object_unref(out);
    g_object_unref(in);
}

}  // namespace
