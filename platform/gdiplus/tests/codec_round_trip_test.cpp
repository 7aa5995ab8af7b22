// Every format decodes what it encodes, and outside tools (PIL, pngcheck,
// tiffinfo) agree with our files; files PIL writes decode to PIL's pixels.
#include "gdiplus_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Gdiplus;
using gdiplus_test::bitmapWith;
using gdiplus_test::patternWords;
using gdiplus_test::pil;
using gdiplus_test::tempFolder;
using gdiplus_test::utf16;
using gdiplus_test::wordsOf;
using gdiplus_test::writeExpected;

namespace {

struct FormatCase {
    const char* name;
    GUID format;
    bool keepsAlpha;  // partial alpha survives
    bool lossy;
};

const FormatCase kFormats[] = {
    {"png", ImageFormatPNG, true, false},  {"bmp", ImageFormatBMP, true, false},  {"tif", ImageFormatTIFF, true, false},
    {"gif", ImageFormatGIF, false, false}, {"jpg", ImageFormatJPEG, false, true},
};

double psnr(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = double((a[i] >> shift) & 0xff) - double((b[i] >> shift) & 0xff);
            sum += d * d;
        }
    const double mse = sum / double(a.size() * 3);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A picture with smooth colour, for the lossy format.
std::vector<std::uint32_t> smoothWords(int width, int height)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words.push_back(0xff000000u | (std::uint32_t(x * 4) << 16) | (std::uint32_t(y * 4) << 8) |
                            std::uint32_t((x + y) * 2));
    return words;
}

int run(const std::string& command) { return std::system(command.c_str()); }

std::string capture(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

std::vector<std::uint32_t> readExpected(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    std::uint32_t size[2] = {0, 0};
    in.read(reinterpret_cast<char*>(size), sizeof size);
    width = int(size[0]);
    height = int(size[1]);
    std::vector<std::uint32_t> words;
    unsigned char rgba[4];
    while (in.read(reinterpret_cast<char*>(rgba), 4))
        words.push_back((std::uint32_t(rgba[3]) << 24) | (std::uint32_t(rgba[0]) << 16) | (rgba[1] << 8) | rgba[2]);
    return words;
}

// Straight words with alpha 0 compared as transparent whatever their colour.
std::vector<std::uint32_t> normalised(std::vector<std::uint32_t> words)
{
    for (std::uint32_t& w : words)
        if ((w >> 24) == 0)
            w = 0;
    return words;
}

class CodecRoundTrip : public gdiplus_test::Started, public ::testing::WithParamInterface<FormatCase> {};

}  // namespace

TEST_P(CodecRoundTrip, DecodesWhatItEncodesAndOutsideReadersAgree)
{
    const FormatCase& c = GetParam();
    const int width = 37, height = 23;
    std::vector<std::uint32_t> words =
        c.lossy ? smoothWords(width, height) : patternWords(width, height, !c.keepsAlpha);
    const bool gif = c.format == ImageFormatGIF;
    if (gif) {
        // 200 colours and one transparent pixel fit a GIF palette exactly.
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = 0xff000000u | std::uint32_t((i * 7) % 200 * 0x010307u);
        words[5] = 0;
    }
    std::unique_ptr<Bitmap> bitmap(bitmapWith(width, height, words));
    ASSERT_EQ(Ok, bitmap->SetResolution(118.11f * 2.54f, 118.11f * 2.54f));
    const std::string path = tempFolder() + "/round." + c.name;
    ASSERT_EQ(Ok, bitmap->Save(utf16(path).c_str(), &c.format));

    Bitmap back(utf16(path).c_str());
    ASSERT_EQ(Ok, back.GetLastStatus());
    GUID raw;
    ASSERT_EQ(Ok, back.GetRawFormat(&raw));
    EXPECT_TRUE(raw == c.format);
    EXPECT_EQ(unsigned(width), back.GetWidth());
    EXPECT_EQ(unsigned(height), back.GetHeight());
    EXPECT_NEAR(gif ? 96.0 : 300.0, back.GetHorizontalResolution(), 0.1);  // GIF holds no resolution
    const std::vector<std::uint32_t> decoded = wordsOf(back, PixelFormat32bppARGB);
    if (c.lossy)
        EXPECT_GT(psnr(words, decoded), 35.0);
    else
        EXPECT_EQ(normalised(words), normalised(decoded));

    // PIL sees the same size, pixels and resolution. BMP readers ignore the
    // fourth byte of plain 32-bit rows, so there only colour is compared.
    if (c.lossy)
        return;
    const std::string expected = path + ".rgba";
    writeExpected(expected, width, height, words);
    const char* mode = c.format == ImageFormatBMP || c.format == ImageFormatGIF ? "rgb" : "rgba";
    EXPECT_EQ(0, run(pil("check " + path + " " + expected + (gif ? " 0 " : " 300 ") + mode)));
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecRoundTrip, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A resolution too large for the file's field is written as the field's
// largest value, not wrapped round to a small or zero one.
TEST_P(CodecRoundTrip, ResolutionBeyondTheFieldIsWrittenAsItsLargest)
{
    const FormatCase& c = GetParam();
    if (c.format == ImageFormatGIF || c.format == ImageFormatTIFF)
        return;  // GIF holds no resolution; TIFF holds it as a fraction
    std::unique_ptr<Bitmap> bitmap(bitmapWith(4, 4, patternWords(4, 4, true)));
    ASSERT_EQ(Ok, bitmap->SetResolution(1e30f, 1e30f));
    const std::string path = tempFolder() + "/huge." + c.name;
    ASSERT_EQ(Ok, bitmap->Save(utf16(path).c_str(), &c.format));
    Bitmap back(utf16(path).c_str());
    ASSERT_EQ(Ok, back.GetLastStatus());
    // JPEG's field holds 65535 dots per inch; BMP and PNG count pixels per
    // metre up to 2^31 - 1, some 54.5 million dots per inch.
    const double largest = c.format == ImageFormatJPEG ? 65535.0 : 2147483647.0 * 0.0254;
    EXPECT_NEAR(largest, back.GetHorizontalResolution(), largest * 1e-6);
    EXPECT_NEAR(largest, back.GetVerticalResolution(), largest * 1e-6);
}

class OutsideFiles : public gdiplus_test::Started {};

TEST_F(OutsideFiles, ToolsAcceptOurPngAndTiff)
{
    const std::vector<std::uint32_t> words = patternWords(9, 4, false);
    std::unique_ptr<Bitmap> bitmap(bitmapWith(9, 4, words));
    const std::string png = tempFolder() + "/check.png", tif = tempFolder() + "/check.tif";
    ASSERT_EQ(Ok, bitmap->Save(utf16(png).c_str(), &ImageFormatPNG));
    ASSERT_EQ(Ok, bitmap->Save(utf16(tif).c_str(), &ImageFormatTIFF));
    EXPECT_EQ(0, run("pngcheck -q " + png + " >/dev/null"));
    EXPECT_EQ(0, run("tiffinfo -D " + tif + " >/dev/null 2>&1"));
    EXPECT_EQ("", capture("tiffinfo -D " + tif + " 2>&1 >/dev/null"));
}

TEST_F(OutsideFiles, JpegQualityFiftyUsesTheStandardTables)
{
    std::unique_ptr<Bitmap> bitmap(bitmapWith(16, 16, smoothWords(16, 16)));
    const std::string path = tempFolder() + "/q50.jpg";
    std::int32_t quality = 50;
    EncoderParameters parameters{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
    ASSERT_EQ(Ok, bitmap->Save(utf16(path).c_str(), &ImageFormatJPEG, &parameters));
    // At quality 50 the luminance table is the standard one, which starts at 16.
    EXPECT_EQ("16\n", capture(pil("jpegquant " + path)));
    EXPECT_EQ("none\n", capture(pil("dpi " + path)));
}

TEST_F(OutsideFiles, FilesPilWritesDecodeToPilsPixels)
{
    const std::string folder = tempFolder() + "/pil";
    ASSERT_EQ(0, run("mkdir -p " + folder + " && " + pil("write " + folder)));
    // ImageMagick wrote the two "magick_" files, tiffcp the subsampled one;
    // JPEG-coded TIFFs carry JPEG's rounding, so they are compared as JPEG
    // files are.
    const char* names[] = {"palette.bmp",    "onebit.bmp",  "rgb24.bmp",       "topdown.bmp",     "bitfields.bmp",
                           "rle8.bmp",       "rle4.bmp",    "magick_rle8.bmp", "progressive.jpg", "grey.jpg",
                           "interlaced.png", "palette.png", "grey.png",        "deep.png",        "animated.gif",
                           "lzw.tif",        "deflate.tif", "jpeg.tif",        "ycbcr_jpeg.tif",  "subsampled_jpeg.tif",
                           "magick_jpeg.tif"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        int width = 0, height = 0;
        const std::string path = folder + "/" + name;
        const std::vector<std::uint32_t> expected = readExpected(path + ".rgba", width, height);
        Bitmap bitmap(utf16(path).c_str());
        ASSERT_EQ(Ok, bitmap.GetLastStatus());
        ASSERT_EQ(unsigned(width), bitmap.GetWidth());
        ASSERT_EQ(unsigned(height), bitmap.GetHeight());
        const std::vector<std::uint32_t> decoded = wordsOf(bitmap, PixelFormat32bppARGB);
        if (std::string(name).find(".jpg") != std::string::npos || std::string(name).find("jpeg") != std::string::npos)
            EXPECT_GT(psnr(expected, decoded), 45.0);
        else
            EXPECT_EQ(normalised(expected), normalised(decoded));
    }
}

// A file of a kind no codec reads is refused with a reason the user can be
// shown, the library's words turned into ours.
TEST_F(OutsideFiles, RefusedFilesSayWhy)
{
    const std::string folder = tempFolder() + "/refused";
    ASSERT_EQ(0, run("mkdir -p " + folder + " && " + pil("write " + folder)));
    // A BMP whose pixels are JPEG-coded (compression 4), which no reader here
    // takes, and a PNG cut off in its header.
    std::vector<std::uint8_t> bmp(14 + 40 + 4, 0);
    const std::uint8_t bmpHead[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0,  0, 0, 40, 0, 0,
                                    0,   1,   0,  0, 0, 1, 0, 0, 0, 1, 0,  24, 0, 4, 0,  0, 0};
    std::copy(std::begin(bmpHead), std::end(bmpHead), bmp.begin());
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0};
    const std::string bmpPath = folder + "/jpeg-coded.bmp", pngPath = folder + "/cut.png";
    std::ofstream(bmpPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    std::ofstream(pngPath, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder + "/float.tif", "TIFF files with 32-bit floating-point samples are not supported."},
        {bmpPath, "BMP files with this compression are not supported."},
        {pngPath, "The PNG file cannot be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Bitmap bitmap(utf16(c.path).c_str());
        EXPECT_EQ(UnknownImageFormat, bitmap.GetLastStatus());
        EXPECT_EQ(0u, bitmap.GetWidth());
        EXPECT_EQ(0u, bitmap.GetDecodeError().find(c.reason)) << bitmap.GetDecodeError();
    }
}
