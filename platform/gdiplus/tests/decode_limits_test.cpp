// A declared picture size is held against the caller's limits and against
// what the file can hold before any memory is set aside for the pixels, and
// a header read answers the size without decoding, in every codec.
#include "gdiplus_test_support.h"
#include "platform/gdiplus/picture.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

using namespace Gdiplus;
using gdiplus_test::patternWords;
using gdiplus_test::tempFolder;
using gdiplus_test::utf16;

namespace {

void put16be(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}
void put32be(std::uint8_t* p, std::uint32_t v)
{
    put16be(p, v >> 16);
    put16be(p + 2, v);
}
void put16le(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32le(std::uint8_t* p, std::uint32_t v)
{
    put16le(p, v);
    put16le(p + 2, v >> 16);
}
std::uint32_t get16le(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32le(const std::uint8_t* p) { return get16le(p) | (get16le(p + 2) << 16); }

// Each patch rewrites the size in a small file our encoder wrote, leaving
// the few bytes of coded pixels as they were.
void patchPng(Bytes& f, std::uint32_t w, std::uint32_t h)
{
    put32be(&f[16], w);
    put32be(&f[20], h);
    put32be(&f[29], std::uint32_t(crc32(0, &f[12], 17)));  // IHDR's type and data
}

void patchJpeg(Bytes& f, std::uint32_t w, std::uint32_t h)
{
    for (std::size_t at = 2; at + 9 < f.size(); ++at)
        if (f[at] == 0xff && f[at + 1] == 0xc0) {  // the baseline frame header
            put16be(&f[at + 5], h);
            put16be(&f[at + 7], w);
            return;
        }
    ADD_FAILURE() << "no frame header";
}

void patchGif(Bytes& f, std::uint32_t w, std::uint32_t h)
{
    put16le(&f[6], w);
    put16le(&f[8], h);
    std::size_t at = 13 + ((f[10] & 0x80) ? 3u << ((f[10] & 7) + 1) : 0u);
    while (at < f.size() && f[at] == 0x21) {  // extensions: label, then sub-blocks
        at += 2;
        while (at < f.size() && f[at])
            at += f[at] + 1u;
        ++at;
    }
    ASSERT_LT(at + 9, f.size());
    ASSERT_EQ(0x2c, f[at]);
    put16le(&f[at + 5], w);
    put16le(&f[at + 7], h);
}

// Width, length and rows per strip, in whichever integer type each holds.
void patchTiff(Bytes& f, std::uint32_t w, std::uint32_t h)
{
    const std::uint32_t ifd = get32le(&f[4]);
    const std::uint32_t count = get16le(&f[ifd]);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* entry = &f[ifd + 2 + 12 * i];
        const std::uint32_t tag = get16le(entry), type = get16le(entry + 2);
        const std::uint32_t value = tag == 256 ? w : tag == 257 || tag == 278 ? h : 0;
        if (!value)
            continue;
        if (type == 3)
            put16le(entry + 8, value);
        else
            put32le(entry + 8, value);
    }
}

void patchBmp(Bytes& f, std::uint32_t w, std::uint32_t h)
{
    put32le(&f[18], w);
    put32le(&f[22], h);
}

struct Codec {
    const char* name;
    Status (*encode)(const Picture&, const EncodeOptions&, Bytes&);
    Status (*decode)(const std::uint8_t*, std::size_t, Picture&, const DecodeLimits&);
    void (*patch)(Bytes&, std::uint32_t, std::uint32_t);
};

const Codec kCodecs[] = {
    {"png", encodePng, decodePng, patchPng}, {"jpg", encodeJpeg, decodeJpeg, patchJpeg},
    {"gif", encodeGif, decodeGif, patchGif}, {"tif", encodeTiff, decodeTiff, patchTiff},
    {"bmp", encodeBmp, decodeBmp, patchBmp},
};

// A 16 x 16 picture at 300 dots per inch, in the codec's format, declaring
// the given size.
Bytes fileDeclaring(const Codec& codec, std::uint32_t width, std::uint32_t height)
{
    Picture small;
    small.width = small.height = 16;
    const std::vector<std::uint32_t> words = patternWords(16, 16, true);
    small.words.assign(words.begin(), words.end());
    small.dpiX = small.dpiY = 300;
    Bytes file;
    EXPECT_EQ(Ok, codec.encode(small, EncodeOptions(), file));
    codec.patch(file, width, height);
    return file;
}

// The bridge's limits: 30000 a side, 40.96 million pixels.
DecodeLimits bridgeLimits()
{
    DecodeLimits limits;
    limits.maxSide = 30000;
    limits.maxPixels = 40960000;
    return limits;
}

class DecodeLimitsTest : public ::testing::TestWithParam<Codec> {};

}  // namespace

// A file of a few hundred bytes that declares a picture of 2^28 pixels (a
// GiB of words, within the codecs' own bounds) cannot hold its pixels: it
// is refused as malformed with nothing allocated.
TEST_P(DecodeLimitsTest, FileFarTooShortForItsHeaderIsRefusedBeforeAllocating)
{
    const Codec& codec = GetParam();
    const Bytes file = fileDeclaring(codec, 16384, 16384);
    ASSERT_LT(file.size(), 4096u);
    Picture picture;
    EXPECT_EQ(UnknownImageFormat, codec.decode(file.data(), file.size(), picture, DecodeLimits()));
    EXPECT_EQ(0u, picture.words.capacity());
    EXPECT_NE(std::string::npos, picture.error.find("too short")) << picture.error;
}

// A TIFF whose compression has no decoder here gives no pixels, whatever
// size it declares: refused with its scheme named, nothing allocated.
TEST(DecodeLimits, TiffOfAnUnknownCompressionIsRefusedBeforeAllocating)
{
    Bytes file = fileDeclaring(kCodecs[3], 16384, 16384);
    const std::uint32_t ifd = get32le(&file[4]);
    for (std::uint32_t i = 0, count = get16le(&file[ifd]); i < count; ++i) {
        std::uint8_t* entry = &file[ifd + 2 + 12 * i];
        if (get16le(entry) == 259)
            put16le(entry + 8, 7429);
    }
    Picture picture;
    EXPECT_EQ(UnknownImageFormat, decodeTiff(file.data(), file.size(), picture, DecodeLimits()));
    EXPECT_EQ(0u, picture.words.capacity());
    EXPECT_NE(std::string::npos, picture.error.find("scheme 7429")) << picture.error;
}

// The caller's limits are applied to the header: beyond them the picture is
// refused as too large, with the limit in its message, before anything is
// decoded; within them the same file decodes.
TEST_P(DecodeLimitsTest, CallersLimitsAreHeldAgainstTheHeader)
{
    const Codec& codec = GetParam();
    struct Case {
        std::uint32_t width, height;
        Status expected;
    } const cases[] = {{7000, 7000, OutOfMemory}, {30001, 10, OutOfMemory}, {16, 16, Ok}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes file = fileDeclaring(codec, c.width, c.height);
        Picture picture;
        EXPECT_EQ(c.expected, codec.decode(file.data(), file.size(), picture, bridgeLimits()));
        if (c.expected == Ok) {
            EXPECT_EQ(int(c.width), picture.width);
            EXPECT_EQ(std::size_t(c.width) * c.height, picture.words.size());
        } else {
            EXPECT_EQ(0u, picture.words.capacity());
            EXPECT_NE(std::string::npos, picture.error.find("40960000 pixels")) << picture.error;
        }
    }
}

// A header read answers the declared size and resolution of a file whose
// pixels could never be decoded, and sets nothing aside for them.
TEST_P(DecodeLimitsTest, HeaderReadAnswersTheSizeWithoutDecoding)
{
    const Codec& codec = GetParam();
    const Bytes file = fileDeclaring(codec, 16384, 12000);
    DecodeLimits headerOnly;
    headerOnly.headerOnly = true;
    Picture picture;
    ASSERT_EQ(Ok, codec.decode(file.data(), file.size(), picture, headerOnly));
    EXPECT_EQ(16384, picture.width);
    EXPECT_EQ(12000, picture.height);
    EXPECT_EQ(0u, picture.words.capacity());
    if (std::string(codec.name) != "gif") {  // GIF holds no resolution
        EXPECT_NEAR(300.0, picture.dpiX, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, DecodeLimitsTest, ::testing::ValuesIn(kCodecs),
                         [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.name); });

class ImageHeaderTest : public gdiplus_test::Started {};

// Through the imaging calls: the header read of a file, and the decode of it
// within limits, which says why it refuses.
TEST_F(ImageHeaderTest, ReadsTheHeaderOfAFileAndRefusesItsPixelsWithAReason)
{
    const Bytes file = fileDeclaring(kCodecs[0], 7000, 7000);
    const std::string path = tempFolder() + "/declared.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    ImageHeader header;
    ASSERT_EQ(Ok, ReadImageHeader(utf16(path).c_str(), header));
    EXPECT_EQ(7000u, header.width);
    EXPECT_EQ(7000u, header.height);
    EXPECT_NEAR(300.0, header.dpiX, 0.1);
    EXPECT_TRUE(header.format == ImageFormatPNG);

    Bitmap within(utf16(path).c_str(), bridgeLimits());
    EXPECT_EQ(OutOfMemory, within.GetLastStatus());
    EXPECT_EQ(0u, within.GetWidth());
    EXPECT_NE(std::string::npos, within.GetDecodeError().find("7000 x 7000")) << within.GetDecodeError();
}
