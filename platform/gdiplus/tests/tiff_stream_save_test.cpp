// Saved into a stream, a TIFF is the file the encoder makes in memory, byte
// for byte, after what the stream held: the file is handed over a piece at
// a time, and the pieces already copied are given back to the system;
// tiffinfo and PIL read it. A stream too small for the file is left as it
// was, not holding the pieces that fitted.
#include "platform/gdiplus/hglobal_stream.h"
#include "platform/gdiplus/picture.h"

#include "gdiplus_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace Gdiplus;
using gdiplus_test::bitmapWith;
using gdiplus_test::CappedStream;
using gdiplus_test::patternWords;
using gdiplus_test::pil;
using gdiplus_test::tempFolder;
using gdiplus_test::writeExpected;

namespace {

class TiffStreamSave : public gdiplus_test::Started {};

// Words that LZW cannot shorten, so that a picture of a few megapixels
// makes a file of many pieces, the last one partial.
std::vector<std::uint32_t> noiseWords(int width, int height)
{
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    std::uint32_t seed = 2463534242u;
    for (std::uint32_t& word : words) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        word = seed;
    }
    return words;
}

std::vector<std::uint8_t> streamBytes(IStream* stream)
{
    std::vector<std::uint8_t> bytes(std::size_t(stream->Size()));
    std::uint32_t done = 0;
    EXPECT_EQ(S_OK, stream->Seek(0, STREAM_SEEK_SET, nullptr));
    EXPECT_EQ(S_OK, stream->Read(bytes.data(), std::uint32_t(bytes.size()), &done));
    EXPECT_EQ(bytes.size(), done);
    return bytes;
}

}  // namespace

TEST_F(TiffStreamSave, StreamHoldsTheFileMadeInMemory)
{
    const struct {
        const char* what;
        int width, height;
        bool opaque, noise;
    } cases[] = {
        {"one pixel", 1, 1, false, false},
        {"rows just short of one 8 KB strip", 2047, 3, false, false},
        {"rows of exactly one strip", 2048, 3, true, false},
        {"rows just over one strip", 2049, 3, false, false},
        {"two rows a strip, the last strip short", 1000, 9, true, false},
        {"a file of several pieces given back", 1531, 1401, false, true},
        {"the same, opaque", 1531, 1401, true, true},
    };
    const char prefix[] = "held before";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> words =
            c.noise ? noiseWords(c.width, c.height) : patternWords(c.width, c.height, c.opaque);
        if (c.noise && c.opaque)
            for (std::uint32_t& word : words)
                word |= 0xff000000u;
        Picture picture;
        ASSERT_EQ(Ok, allocatePicture(picture, c.width, c.height));
        picture.words.assign(words.begin(), words.end());
        Bytes expected;
        ASSERT_EQ(Ok, encodeTiff(picture, EncodeOptions{}, expected));

        std::unique_ptr<Bitmap> bitmap(bitmapWith(c.width, c.height, words));
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, 1, &stream));
        std::uint32_t done = 0;
        ASSERT_EQ(S_OK, stream->Write(prefix, sizeof prefix, &done));
        ASSERT_EQ(Ok, bitmap->Save(stream, &ImageFormatTIFF));
        std::uint64_t end = 0;
        ASSERT_EQ(S_OK, stream->Seek(0, STREAM_SEEK_CUR, &end));
        const std::vector<std::uint8_t> held = streamBytes(stream);
        stream->Release();
        EXPECT_EQ(held.size(), end);
        ASSERT_EQ(sizeof prefix + expected.size(), held.size());
        EXPECT_EQ(0, std::memcmp(held.data(), prefix, sizeof prefix));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), held.begin() + sizeof prefix));

        const std::string path = tempFolder() + "/stream_save.tif";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(expected.size(), std::fwrite(held.data() + sizeof prefix, 1, expected.size(), file));
        std::fclose(file);
        EXPECT_EQ(0, std::system(("tiffinfo -D " + path + " >/dev/null 2>&1").c_str()));
        writeExpected(path + ".rgba", c.width, c.height, words);
        EXPECT_EQ(0, std::system(pil("check " + path + " " + path + ".rgba 0 rgba").c_str()));
    }
}

// A file of several pieces into a stream with room for all but its last
// byte: the save fails before any piece lands, and the stream keeps its
// size, position and bytes. With room for exactly the file it succeeds.
TEST_F(TiffStreamSave, StreamTooSmallForTheFileIsLeftAsItWas)
{
    const int width = 1531, height = 1401;
    const std::vector<std::uint32_t> words = noiseWords(width, height);
    Picture picture;
    ASSERT_EQ(Ok, allocatePicture(picture, width, height));
    picture.words.assign(words.begin(), words.end());
    Bytes expected;
    ASSERT_EQ(Ok, encodeTiff(picture, EncodeOptions{}, expected));
    ASSERT_GT(expected.size(), std::size_t(3) << 20);  // more than one piece

    std::unique_ptr<Bitmap> bitmap(bitmapWith(width, height, words));
    const std::string prefix = "held before";
    for (const std::size_t room : {expected.size() - 1, expected.size()}) {
        SCOPED_TRACE(room);
        CappedStream stream(prefix.size() + room);
        std::uint32_t done = 0;
        ASSERT_EQ(S_OK, stream.Write(prefix.data(), std::uint32_t(prefix.size()), &done));
        const bool fits = room == expected.size();
        EXPECT_EQ(fits ? Ok : Win32Error, bitmap->Save(&stream, &ImageFormatTIFF));
        std::uint64_t position = 0;
        ASSERT_EQ(S_OK, stream.Seek(0, STREAM_SEEK_CUR, &position));
        const std::size_t end = prefix.size() + (fits ? expected.size() : 0);
        EXPECT_EQ(end, position);
        ASSERT_EQ(end, stream.bytes.size());
        EXPECT_EQ(prefix, std::string(stream.bytes.begin(), stream.bytes.begin() + std::ptrdiff_t(prefix.size())));
        if (fits) {
            EXPECT_TRUE(
                std::equal(expected.begin(), expected.end(), stream.bytes.begin() + std::ptrdiff_t(prefix.size())));
        }
    }
}
