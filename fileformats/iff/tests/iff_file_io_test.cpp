// The ".iff" entry of the image file manager over the generated edge files:
// flat images in the paint core's layout, sizes, and the files it refuses.
#include "fileformats/iff/iff_file_io.h"
#include "fileformats/iff/iff_chunk_library.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/premultiplied_repair.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string casePath(const std::string& name) { return std::string(QM_IFF_CASES) + "/" + name; }

// The generator's expected rows as paint-core words, file row 0 first.
std::vector<std::uint32_t> expectedWords(const std::string& name)
{
    std::ifstream in(casePath(name + ".rows"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

std::vector<std::uint32_t> imageWords(ilImage* image)
{
    auto* memory = static_cast<ilMBMemoryImg*>(image);
    const auto* words = static_cast<const std::uint32_t*>(memory->getBuffer());
    return std::vector<std::uint32_t>(words, words + std::size_t(image->getXsize()) * std::size_t(image->getYsize()));
}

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
        EXPECT_EQ(w & 0xFF, (w >> 8) & 0xFF);
        EXPECT_EQ(w & 0xFF, (w >> 16) & 0xFF);
    }
}

TEST(IffFileIO, ColourAboveAlphaIsRepairedNeverKeptAsStored)
{
    ilImageRef image = read("tile4x4.iff");
    ASSERT_TRUE(image);
    std::vector<std::uint32_t> stored = expectedWords("tile4x4");
    bool someAboveAlpha = false;
    for (std::uint32_t w : stored)
        for (int shift : {0, 8, 16})
            someAboveAlpha |= ((w >> shift) & 0xFF) > (w >> 24);
    ASSERT_TRUE(someAboveAlpha) << "the fixture must hold colour above alpha";
    std::vector<std::uint32_t> repaired = stored;
    repairPremultiplied(repaired.data(), repaired.size());
    EXPECT_EQ(imageWords(image.get()), repaired);
    EXPECT_NE(imageWords(image.get()), stored);
}

TEST(IffFileIO, BrokenFilesGiveNoImageButAValidHeaderStillGivesTheSize)
{
    kyIffFileIO io;
    EXPECT_FALSE(read("missing_tile.iff")) << "no partial picture";
    EXPECT_FALSE(read("rle_overrun.iff"));
    EXPECT_FALSE(read("form_cimg.iff"));
    EXPECT_FALSE(read("no_such_file.iff"));

    int width = -1, height = -1;
    EXPECT_TRUE(io.readSize(kyOS::Filename(casePath("missing_tile.iff").c_str()), width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    width = height = -1;
    EXPECT_FALSE(io.readSize(kyOS::Filename(casePath("no_such_file.iff").c_str()), width, height));
    EXPECT_FALSE(io.readSize(kyOS::Filename(casePath("too_wide.iff").c_str()), width, height));
    EXPECT_EQ(width, -1) << "a refused file leaves the outputs alone";
}

TEST(IffFileIO, AFifoNamedLikeAPictureIsRefusedWithoutBlocking)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ifffifo.XXXXXX";
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const std::string fifo = folder + "/picture.iff";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody ever writes to it: an open for reading would wait forever.
    kyIffFileIO io;
    int width = 0, height = 0;
    EXPECT_FALSE(io.readSize(kyOS::Filename(fifo.c_str()), width, height));
    std::string format;
    EXPECT_FALSE(io.readFlatImage(kyOS::Filename(fifo.c_str()), format, nullptr));
    ::unlink(fifo.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace
