// The ".iff" entry of the image file manager over the generated edge files:
// flat images in the paint core's layout, sizes, and the files it refuses.
#include "fileformats/iff/iff_file_io.h"
#include "fileformats/iff/iff_chunk_library.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/premultiplied_repair.h"
#include "platform/gdiplus/pixel_words.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string casePath(const std::string& name) { return std::string(QM_IFF_CASES) + "/" + name; }

// The generator's expected rows, file row 0 first. They hold the library's
// bytes (blue, green, red, alpha); the image holds paint-core words, red
// lowest.
std::vector<std::uint32_t> expectedWords(const std::string& name)
{
    // A missing file yields an empty vector, not an error, so it shows up as a failed comparison.
    std::ifstream in(casePath(name + ".rows"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    Gdiplus::swapRedBlue(words.data(), words.size());
    return words;
}

// Copies the pixels, so the result outlives the image. The cast is unchecked and the rows are
// taken as contiguous 32-bit words; callers assert that the image exists before calling.
std::vector<std::uint32_t> imageWords(ilImage* image)
{
    auto* memory = static_cast<ilMBMemoryImg*>(image);
    const auto* words = static_cast<const std::uint32_t*>(memory->getBuffer());
    return std::vector<std::uint32_t>(words, words + std::size_t(image->getXsize()) * std::size_t(image->getYsize()));
}

// The reported format is dropped. A refused file gives an empty reference, which the tests check
// as false.
ilImageRef read(const std::string& name)
{
    std::string format;
    return kyIffFileIO().readFlatImage(kyOS::Filename(casePath(name).c_str()), format, nullptr);
}

TEST(IffFileIO, AnswersAsAReadOnlyFlatFormat)
{
    kyIffFileIO io;
    EXPECT_TRUE(io.canRead());
    EXPECT_FALSE(io.canWrite());
    EXPECT_TRUE(io.isForeignFormat(0));
    EXPECT_FALSE(io.supportsLayers());
    EXPECT_TRUE(io.readsExtension(u".iff"));
    EXPECT_FALSE(io.writesExtension(u".iff"));
    EXPECT_FALSE(io.writeDocument(nullptr, kyOS::Filename("x.iff"), 0, nullptr, 0, nullptr));
    bool loaded = true;
    // None of these starting values is 0 or 4, so the two checks below pass only if the refusing
    // call has rewritten the size.
    kyDocumentSize size{7, 7, 3, 3};
    EXPECT_FALSE(io.readDocument(kyOS::Filename(casePath("tile4x4.iff").c_str()), 0, loaded, size, nullptr, nullptr));
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.channels, 4);
}

TEST(IffFileIO, FileRowZeroBecomesTheBottomRowInPaintCoreWords)
{
    for (const char* name : {"rgb", "grey", "side_left_first", "uneven"}) {
        SCOPED_TRACE(name);
        ilImageRef image = read(std::string(name) + ".iff");
        ASSERT_TRUE(image);
        // Compared without reversing rows: word 0 of the image must be the first pixel of file row
        // 0.
        EXPECT_EQ(imageWords(image.get()), expectedWords(name));
    }
}

TEST(IffFileIO, OpaqueAndGreyFilesKeepTheirBytes)
{
    ilImageRef rgb = read("rgb.iff");
    ASSERT_TRUE(rgb);
    for (std::uint32_t w : imageWords(rgb.get()))
        EXPECT_EQ(w >> 24, 255u);
    ilImageRef grey = read("grey.iff");
    ASSERT_TRUE(grey);
    for (std::uint32_t w : imageWords(grey.get())) {
        // Equal low three bytes mean red, green and blue agree; the top byte, alpha, is left out.
        EXPECT_EQ(w & 0xFF, (w >> 8) & 0xFF);
        EXPECT_EQ(w & 0xFF, (w >> 16) & 0xFF);
    }
}

TEST(IffFileIO, ColourAboveAlphaIsRepairedNeverKeptAsStored)
{
    ilImageRef image = read("tile4x4.iff");
    ASSERT_TRUE(image);
    // The stored words are kept apart from the repaired copy because the image is compared with
    // both.
    std::vector<std::uint32_t> stored = expectedWords("tile4x4");
    bool someAboveAlpha = false;
    // Looks for a colour byte greater than its own alpha: 0x40000080, for example, has red 128
    // over alpha 64. Without such a pixel the repair would have nothing to show.
    for (std::uint32_t w : stored)
        for (int shift : {0, 8, 16})
            someAboveAlpha |= ((w >> shift) & 0xFF) > (w >> 24);
    ASSERT_TRUE(someAboveAlpha) << "the fixture must hold colour above alpha";
    std::vector<std::uint32_t> repaired = stored;
    repairPremultiplied(repaired.data(), repaired.size());
    EXPECT_EQ(imageWords(image.get()), repaired);
    // Guards against a repair that does nothing: the comparison above would then pass with the
    // stored pixels unchanged.
    EXPECT_NE(imageWords(image.get()), stored);
}

// Pictures written by OpenImageIO, 8 and 16 bits, with and without alpha:
// every channel we read is the one it reads, red in red. 8-bit values are
// exact; 16-bit ones are cut to their high byte here and rounded there.
TEST(IffFileIO, ColoursAreOpenImageIOsColours)
{
#ifndef QM_IFF_OIIO_CASES
    FAIL() << "OpenImageIO was not found when the build was configured (libopenimageio-dev)";
#else
    // The tolerance of 1 covers cutting against rounding: 0x12FF is cut to 18, but 4863 / 257 =
    // 18.9 rounds to 19.
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {{"rgb8", 0}, {"rgba8", 0}, {"rgb16", 1}, {"rgba16", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string(QM_IFF_OIIO_CASES) + "/" + c.name;
        std::string format;
        ilImageRef image = kyIffFileIO().readFlatImage(kyOS::Filename((base + ".iff").c_str()), format, nullptr);
        ASSERT_TRUE(image);
        std::ifstream in(base + ".rgba", std::ios::binary);
        const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int w = image->getXsize(), h = image->getYsize();
        // Must hold before the loops, which index the reference by the image's width and height.
        ASSERT_EQ(reference.size(), std::size_t(w) * std::size_t(h) * 4);
        const std::vector<std::uint32_t> words = imageWords(image.get());
        // Keeping the largest difference per channel gives one failure for each wrong channel, not
        // one for each pixel.
        int worst[4] = {0, 0, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Image rows run bottom-up, the reference's top-down.
                const std::uint32_t word = words[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                // With a height of 67, image row 0 is compared with reference row 66.
                const char* want = &reference[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4];
                // Byte k of the word is red, green, blue, alpha for k = 0 to 3, the reference's
                // own order. The cast to an unsigned byte matters where char is signed: 200 would
                // otherwise be read as -56.
                for (int k = 0; k < 4; ++k)
                    worst[k] = std::max(worst[k], std::abs(int((word >> (8 * k)) & 0xFF) - int(std::uint8_t(want[k]))));
            }
        EXPECT_LE(worst[0], c.tolerance) << "red";
        EXPECT_LE(worst[1], c.tolerance) << "green";
        EXPECT_LE(worst[2], c.tolerance) << "blue";
        EXPECT_LE(worst[3], c.tolerance) << "alpha";
    }
#endif
}

TEST(IffFileIO, BrokenFilesGiveNoImageButAValidHeaderStillGivesTheSize)
{
    kyIffFileIO io;
    // This same file passes readSize below, so the size has to come from the header without the
    // pixels being decoded.
    EXPECT_FALSE(read("missing_tile.iff")) << "no partial picture";
    EXPECT_FALSE(read("rle_overrun.iff"));
    EXPECT_FALSE(read("form_cimg.iff"));
    EXPECT_FALSE(read("no_such_file.iff"));

    int width = -1, height = -1;
    EXPECT_TRUE(io.readSize(kyOS::Filename(casePath("missing_tile.iff").c_str()), width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    // Set back to -1, since the successful call left 8 and 4 here and the last check needs to tell
    // untouched outputs from old ones.
    width = height = -1;
    EXPECT_FALSE(io.readSize(kyOS::Filename(casePath("no_such_file.iff").c_str()), width, height));
    EXPECT_FALSE(io.readSize(kyOS::Filename(casePath("too_wide.iff").c_str()), width, height));
    EXPECT_EQ(width, -1) << "a refused file leaves the outputs alone";
}

// A blocking open, such as the one in iffSourceOpen, waits for a writer, so a regression here
// shows as a test that hangs and not as a failed expectation.
TEST(IffFileIO, AFifoNamedLikeAPictureIsRefusedWithoutBlocking)
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X characters in place, hence the
    // writable string, and the fresh folder ensures mkfifo meets no existing file of that name.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ifffifo.XXXXXX";
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const std::string fifo = folder + "/picture.iff";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody ever writes to it: an open for reading would wait forever.
    kyIffFileIO io;
    // Both entry points are tried, as either could open the path by itself.
    int width = 0, height = 0;
    EXPECT_FALSE(io.readSize(kyOS::Filename(fifo.c_str()), width, height));
    std::string format;
    EXPECT_FALSE(io.readFlatImage(kyOS::Filename(fifo.c_str()), format, nullptr));
    ::unlink(fifo.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace
