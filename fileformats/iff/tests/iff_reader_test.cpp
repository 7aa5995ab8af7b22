// The IFF chunk library's reading side over generated edge files: rows of
// every codec and tile arrangement, container rules, and its errors.
#include "fileformats/iff/iff_chunk_library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// QM_IFF_CASES has to be a string literal: one test joins it to u"" by literal concatenation, and
// another passes it bare as a directory that must be refused.
std::string casePath(const std::string& name) { return std::string(QM_IFF_CASES) + "/" + name; }

// A file that cannot be opened reads as an empty string, so a missing expectation file shows up as
// a mismatch against rows that were delivered.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every row of an open image, in delivery order; the error that stopped it.
int readAll(IffImage* image, unsigned rowBytes, std::string& rows)
{
    uint32_t width = 0, height = 0;
    int error = iffGetImageSize(image, &width, &height);
    // Zero asks for the default layout of four one-byte channels, so a width of 4 gives 16 bytes.
    // Callers that change the sample size or the channels pass their own row size.
    std::vector<unsigned char> row(rowBytes ? rowBytes : width * 4);
    // An error from the size query skips the loop, and an error from a row ends it; rows delivered
    // before the failure stay in the caller's string.
    for (uint32_t y = 0; !error && y < height; ++y) {
        error = iffReadImageRow(image, row.data(), nullptr);
        if (!error)
            rows.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return error;
}

TEST(IffReader, RowsMatchTheGeneratorForEveryCodecAndArrangement)
{
    for (const char* name : {"tile4x4", "raw64", "none", "qrl", "qr4", "for8", "for4", "form2", "gend_eovc",
                             "side_left_first", "side_right_first", "uneven", "rgb", "grey", "deep16"}) {
        SCOPED_TRACE(name);
        IffImage* image = iffOpenImage(casePath(std::string(name) + ".iff").c_str());
        // ASSERT leaves the whole test, not just this round, so names after a file that fails to
        // open are not tried.
        ASSERT_NE(image, nullptr) << iffGetError();
        std::string rows;
        EXPECT_EQ(readAll(image, 0, rows), 0);
        EXPECT_EQ(rows, readFile(casePath(std::string(name) + ".rows")));
        EXPECT_EQ(iffCloseImage(image), 0);
    }
}

TEST(IffReader, FifthRowOfAFourRowImageIsRefused)
{
    IffImage* image = iffOpenImage(casePath("tile4x4.iff").c_str());
    ASSERT_NE(image, nullptr);
    std::string rows;
    ASSERT_EQ(readAll(image, 0, rows), 0);
    // Sixteen bytes hold one row: four pixels of four one-byte channels.
    unsigned char row[16];
    EXPECT_EQ(iffReadImageRow(image, row, nullptr), 107);
    EXPECT_EQ(iffGetError(), 107);
    EXPECT_EQ(iffCloseImage(image), 0);
    // The successful close must not reset the error: 107 from the refused row is still there
    // afterwards.
    EXPECT_EQ(iffGetError(), 107);
}

TEST(IffReader, FailuresGiveTheirErrorValues)
{
    struct Case {
        const char* name;
        int error;
    };
    // Each of these files opens; the failure has to come from the size query or a row read, and
    // the stored error must equal the returned one.
    for (const Case& c :
         {Case{"none_short", 23}, Case{"rle_overrun", 23}, Case{"missing_tile", 23}, Case{"box_outside", 23},
          Case{"prop_outside", 14}, Case{"path", 10}, Case{"bad_digit", 34}, Case{"too_wide", 105}}) {
        SCOPED_TRACE(c.name);
        IffImage* image = iffOpenImage(casePath(std::string(c.name) + ".iff").c_str());
        ASSERT_NE(image, nullptr);
        std::string rows;
        EXPECT_EQ(readAll(image, 0, rows), c.error);
        EXPECT_EQ(iffGetError(), c.error);
        iffCloseImage(image);
    }
    // These three fail at the open itself, where a null image leaves iffGetError as the source of
    // the reason: a file the library rejects, a null path and a directory.
    EXPECT_EQ(iffOpenImage(casePath("form_cimg.iff").c_str()), nullptr);
    EXPECT_EQ(iffGetError(), 101);
    EXPECT_EQ(iffOpenImage(nullptr), nullptr);
    EXPECT_EQ(iffGetError(), 24);
    EXPECT_EQ(iffOpenImage(QM_IFF_CASES), nullptr);
    EXPECT_EQ(iffGetError(), 11);
}

// Reading this file's rows fails with 23 in the table above, yet its size of 8 by 4 must still be
// available, so the size query may not depend on intact tiles.
TEST(IffReader, BrokenTilesStillAnswerTheSize)
{
    IffImage* image = iffOpenImage(casePath("missing_tile.iff").c_str());
    ASSERT_NE(image, nullptr);
    uint32_t width = 0, height = 0;
    EXPECT_EQ(iffGetImageSize(image, &width, &height), 0);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);
    iffCloseImage(image);
}

TEST(IffReader, HeaderQueriesFieldsAndDepthRows)
{
    IffImage* image = iffOpenImage(casePath("fields_depth.iff").c_str());
    ASSERT_NE(image, nullptr);
    uint32_t version = 0, flags = 0, x = 0, y = 0;
    uint16_t numerator = 0, denominator = 0;
    EXPECT_EQ(iffGetVersion(image, &version), 0);
    EXPECT_EQ(version, 0x00020000u);
    EXPECT_EQ(iffGetChannelFlags(image, &flags), 0);
    EXPECT_EQ(flags, 0x07u);
    EXPECT_EQ(iffGetRatio(image, &numerator, &denominator), 0);
    // One number checks both values in order: 3 and 4 give 3 * 10 + 4 = 34, while swapped they
    // would give 43. The origin below works alike, 5 and 6 giving 56.
    EXPECT_EQ(numerator * 10 + denominator, 34);
    EXPECT_EQ(iffGetOrigin(image, &x, &y), 0);
    EXPECT_EQ(x * 10 + y, 56u);

    const void* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(iffGetField(image, 0x04414231u, &data, &size), 0);
    ASSERT_EQ(size, 8u);
    // The field comes back as an untyped pointer, so the bytes are copied out rather than read
    // through a cast that would assume alignment. The size assertion before it keeps the copy
    // within the field.
    uint32_t words[2];
    std::memcpy(words, data, 8);
    EXPECT_EQ(words[0], 0x01020304u);
    EXPECT_EQ(words[1], 7u);
    ASSERT_EQ(iffGetField(image, 0x01414232u, &data, &size), 0);
    // The length is passed explicitly, so the check does not rely on a terminating zero after the
    // field's data.
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "xyz");

    std::string colour, depth;
    unsigned char colourRow[16], depthRow[16];
    for (int row = 0; row < 2; ++row) {
        // Colour and depth of the same row arrive from one call, each in its own 16-byte buffer;
        // two calls give the 32 bytes compared with each file.
        ASSERT_EQ(iffReadImageRow(image, colourRow, depthRow), 0);
        colour.append(reinterpret_cast<char*>(colourRow), 16);
        depth.append(reinterpret_cast<char*>(depthRow), 16);
    }
    EXPECT_EQ(colour, readFile(casePath("fields_depth.rows")));
    EXPECT_EQ(depth, readFile(casePath("fields_depth.depth")));
    iffCloseImage(image);
}

TEST(IffReader, LastRowFirstReversesTheRows)
{
    IffImage* image = iffOpenImageW(u"" QM_IFF_CASES "/uneven.iff");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(iffSetImageFlags(image, IFF_FLAG_LAST_ROW_FIRST, 1), 0);
    std::string rows;
    ASSERT_EQ(readAll(image, 0, rows), 0);
    const std::string expected = readFile(casePath("uneven.rows"));
    const size_t rowBytes = 8 * 4;
    // Delivered row y must equal stored row 3 - y: row 0 is compared with the 32 bytes from offset
    // 96, row 3 with those from offset 0.
    for (size_t y = 0; y < 4; ++y)
        EXPECT_EQ(rows.substr(y * rowBytes, rowBytes), expected.substr((3 - y) * rowBytes, rowBytes)) << y;
    iffCloseImage(image);
}

TEST(IffReader, SixteenBitOutputKeepsOrWidensValues)
{
    IffImage* deep = iffOpenImage(casePath("deep16.iff").c_str());
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(iffSetImageBytes(deep, 2), 0);
    std::string rows;
    // Four pixels of four channels at two bytes each make 4 * 8 = 32 bytes a row.
    ASSERT_EQ(readAll(deep, 4 * 8, rows), 0);
    EXPECT_EQ(rows, readFile(casePath("deep16.rows16")));
    iffCloseImage(deep);

    IffImage* narrow = iffOpenImage(casePath("tile4x4.iff").c_str());
    ASSERT_NE(narrow, nullptr);
    ASSERT_EQ(iffSetImageBytes(narrow, 2), 0);
    rows.clear();
    ASSERT_EQ(readAll(narrow, 4 * 8, rows), 0);
    const std::string bytes = readFile(casePath("tile4x4.rows"));
    ASSERT_EQ(rows.size(), bytes.size() * 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint16_t value;
        std::memcpy(&value, rows.data() + i * 2, 2);
        // Multiplying by 257 repeats the byte in both halves, so 0 stays 0, 0x12 becomes 0x1212
        // and 255 becomes 65535, the full 16-bit range.
        EXPECT_EQ(value, static_cast<unsigned char>(bytes[i]) * 257u) << i;
    }
    iffCloseImage(narrow);
}

TEST(IffReader, FileChannelsLayoutKeepsOnlyTheFilesChannels)
{
    IffImage* image = iffOpenImage(casePath("rgb.iff").c_str());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(iffSetImageFlags(image, IFF_FLAG_FILE_CHANNELS, 1), 0);
    std::string rows;
    ASSERT_EQ(readAll(image, 4 * 3, rows), 0);
    const std::string four = readFile(casePath("rgb.rows"));
    std::string three;
    // The expected rows hold four bytes a pixel; dropping every fourth leaves the three channels
    // the file has, 12 bytes for a row of four pixels.
    for (size_t i = 0; i < four.size(); i += 4)
        three += four.substr(i, 3);
    EXPECT_EQ(rows, three);
    iffCloseImage(image);
}

// A pipe cannot seek, so this proves that the library can read a file strictly from front to back.
TEST(IffReader, ReadsFromAPipe)
{
    const std::string fifo =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/iff-pipe-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = readFile(casePath("side_right_first.iff"));
    // Opening either end of a pipe blocks until the other end is opened, so the writer needs a
    // thread of its own while this one opens the image.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd >= 0) {
            (void)!::write(fd, bytes.data(), bytes.size());
            ::close(fd);
        }
    });
    IffImage* image = iffOpenImage(fifo.c_str());
    // Joining and unlinking come before the assertion: leaving the test with a joinable thread
    // would terminate the process, and a failed open would leave the pipe behind.
    writer.join();
    ::unlink(fifo.c_str());
    ASSERT_NE(image, nullptr);
    std::string rows;
    EXPECT_EQ(readAll(image, 0, rows), 0);
    EXPECT_EQ(rows, readFile(casePath("side_right_first.rows")));
    iffCloseImage(image);
}

TEST(IffReader, ErrorValueBelongsToEachThread)
{
    iffSetError(0);
    std::thread other([] {
        EXPECT_EQ(iffOpenImage(nullptr), nullptr);
        EXPECT_EQ(iffGetError(), 24);
    });
    // The join makes sure the other thread's failure has happened before this thread's value is
    // checked.
    other.join();
    EXPECT_EQ(iffGetError(), 0);
}

TEST(IffReader, CodecRegistryNamesBuiltInAndUserCodecs)
{
    const char* name = nullptr;
    ASSERT_EQ(iffGetCodec(1, &name, nullptr, nullptr), 0);
    EXPECT_STREQ(name, "RLE");
    std::string userName = "mine";
    EXPECT_EQ(iffRegisterCodec(40, userName.c_str(), nullptr, nullptr), 0);
    // The caller's string changes after registration; the lookup must still answer "mine", which
    // shows that the registry keeps its own copy of the name.
    userName = "gone";
    ASSERT_EQ(iffGetCodec(40, &name, nullptr, nullptr), 0);
    EXPECT_STREQ(name, "mine");
    // Looking up a number nobody registered succeeds with an empty name rather than failing.
    ASSERT_EQ(iffGetCodec(99, &name, nullptr, nullptr), 0);
    EXPECT_STREQ(name, "");
    EXPECT_NE(iffRegisterCodec(3, "taken", nullptr, nullptr), 0);
}

}  // namespace
