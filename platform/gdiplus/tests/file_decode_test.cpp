// Decoders that read a file a band at a time answer exactly as the decoders
// of the whole file image in memory: the same status, reason, size,
// resolution and words, for every sample file, each cut short at several
// lengths, and for pictures of many bands; a file that ends before what it
// was opened with fails instead of giving a picture with holes.
#include "gdiplus_test_support.h"
#include "platform/gdiplus/picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace Gdiplus;
using gdiplus_test::tempFolder;

namespace {

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file written with `bytes` and opened as a decoder's source, closed when
// it goes.
struct WrittenFile {
    WrittenFile(const std::string& path, const Bytes& bytes)
    {
        writeFile(path, bytes);
        source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        source.size = bytes.size();
    }
    ~WrittenFile()
    {
        if (source.fd >= 0)
            ::close(source.fd);
    }
    WrittenFile(const WrittenFile&) = delete;
    WrittenFile& operator=(const WrittenFile&) = delete;
    FileSource source;
};

std::vector<std::string> sampleFiles()
{
    std::vector<std::string> paths;
    for (const char* folder : {QM_GDIPLUS_SAMPLES "/seeds", QM_GDIPLUS_SAMPLES "/decode_seeds"})
        if (DIR* dir = ::opendir(folder)) {
            while (dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.')
                    paths.push_back(std::string(folder) + "/" + entry->d_name);
            ::closedir(dir);
        }
    return paths;
}

struct Decoder {
    const char* name;
    Status (*memory)(const std::uint8_t*, std::size_t, Picture&, const DecodeLimits&);
    Status (*file)(const FileSource&, Picture&, const DecodeLimits&);
};

const Decoder kDecoders[] = {{"bmp", decodeBmp, decodeBmpFile}, {"tiff", decodeTiff, decodeTiffFile}};

// Decodes `bytes` both ways, as a whole and header only, and compares.
void expectSameBothWays(const Decoder& decoder, const Bytes& bytes, const std::string& path)
{
    WrittenFile file(path, bytes);
    ASSERT_GE(file.source.fd, 0);
    const FileSource& source = file.source;
    for (const bool headerOnly : {false, true}) {
        DecodeLimits limits;
        limits.headerOnly = headerOnly;
        Picture inMemory, fromFile;
        const Status memoryStatus = decoder.memory(bytes.data(), bytes.size(), inMemory, limits);
        EXPECT_EQ(memoryStatus, decoder.file(source, fromFile, limits)) << "header only " << headerOnly;
        EXPECT_EQ(inMemory.error, fromFile.error);
        EXPECT_EQ(inMemory.width, fromFile.width);
        EXPECT_EQ(inMemory.height, fromFile.height);
        EXPECT_EQ(inMemory.dpiX, fromFile.dpiX);
        EXPECT_EQ(inMemory.dpiY, fromFile.dpiY);
        EXPECT_TRUE(inMemory.words == fromFile.words);
        if (memoryStatus != Ok) {
            EXPECT_EQ(0u, fromFile.words.capacity());
        }
    }
}

const Decoder* decoderFor(const Bytes& bytes)
{
    const GUID format = sniffFormat(bytes.data(), bytes.size());
    return format == ImageFormatBMP ? &kDecoders[0] : format == ImageFormatTIFF ? &kDecoders[1] : nullptr;
}

// A BMP of uncompressed rows of the given depth, filled with random bytes.
Bytes bmpOf(int width, int height, int bitCount, bool topDown, std::mt19937& random)
{
    const std::uint32_t stride = std::uint32_t((width * bitCount + 31) / 32 * 4);
    const std::uint32_t palette = bitCount <= 8 ? 4u << bitCount : 0;
    const std::uint32_t offset = 14 + 40 + palette, bits = stride * std::uint32_t(height);
    Bytes file;
    auto put = [&file](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(std::uint8_t(v >> (8 * i)));
    };
    file.push_back('B');
    file.push_back('M');
    put(offset + bits, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(std::uint32_t(width), 4);
    put(std::uint32_t(topDown ? -height : height), 4);
    put(1, 2);
    put(std::uint32_t(bitCount), 2);
    put(0, 4);
    put(bits, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (std::uint32_t i = 0; i < palette + bits; ++i)
        file.push_back(std::uint8_t(random()));
    return file;
}

class FileDecode : public ::testing::Test {};

}  // namespace

TEST_F(FileDecode, SampleFilesWholeAndCutShortDecodeAsFromMemory)
{
    int compared = 0;
    for (const std::string& sample : sampleFiles()) {
        const Bytes bytes = fileBytes(sample);
        const Decoder* decoder = decoderFor(bytes);
        if (!decoder)
            continue;
        SCOPED_TRACE(sample);
        for (const std::size_t length : {bytes.size(), bytes.size() - 1, bytes.size() * 3 / 4, bytes.size() / 2,
                                         std::size_t(60), std::size_t(20), std::size_t(9)}) {
            SCOPED_TRACE(length);
            expectSameBothWays(*decoder, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)),
                               tempFolder() + "/sample");
        }
        ++compared;
    }
    EXPECT_GE(compared, 15);  // the BMP and TIFF samples were found
}

TEST_F(FileDecode, PicturesOfManyBandsDecodeAsFromMemory)
{
    std::mt19937 random(143);
    // Rows of 256 KB and more, and narrow ones: many bands, the last one short.
    for (const int bitCount : {1, 4, 8, 16, 24, 32})
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bitCount) + (topDown ? " top-down" : " bottom-up"));
            expectSameBothWays(kDecoders[0], bmpOf(1000 + bitCount, 700, bitCount, topDown, random),
                               tempFolder() + "/wide.bmp");
            expectSameBothWays(kDecoders[0], bmpOf(3, 90000, bitCount, topDown, random), tempFolder() + "/tall.bmp");
        }
    expectSameBothWays(kDecoders[0], bmpOf(70000 / 4, 5, 32, false, random), tempFolder() + "/rows.bmp");
}

// The file was opened at one size and holds less by the time its rows are
// read: the decode fails and keeps no picture.
TEST_F(FileDecode, AFileThatShrankFails)
{
    std::mt19937 random(7);
    for (const int bitCount : {8, 24, 32}) {
        SCOPED_TRACE(bitCount);
        const Bytes whole = bmpOf(900, 800, bitCount, false, random);
        const std::string path = tempFolder() + "/shrunk.bmp";
        WrittenFile file(path, Bytes(whole.begin(), whole.end() - std::ptrdiff_t(whole.size() / 3)));
        ASSERT_GE(file.source.fd, 0);
        file.source.size = whole.size();  // opened before it shrank
        Picture picture;
        EXPECT_EQ(UnknownImageFormat, decodeBmpFile(file.source, picture));
        EXPECT_EQ("The BMP file's pixels cannot be read: the file ended early.", picture.error);
        EXPECT_EQ(0u, picture.words.capacity());
    }
}

// A PNG header is read from the file alone, up to the image data: it answers
// as the header-only decode of the whole file image, for every sample whole
// and cut short (within the header too), and when the file holds less than
// it was opened with.
TEST_F(FileDecode, PngHeadersFromTheFileAnswerAsFromMemory)
{
    DecodeLimits headerOnly;
    headerOnly.headerOnly = true;
    const std::string path = tempFolder() + "/header.png";
    int compared = 0;
    for (const std::string& sample : sampleFiles()) {
        const Bytes whole = fileBytes(sample);
        if (sniffFormat(whole.data(), whole.size()) != ImageFormatPNG)
            continue;
        SCOPED_TRACE(sample);
        for (const std::size_t length :
             {whole.size(), whole.size() / 2, std::size_t(60), std::size_t(33), std::size_t(20), std::size_t(9)}) {
            SCOPED_TRACE(length);
            const Bytes bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            WrittenFile file(path, bytes);
            ASSERT_GE(file.source.fd, 0);
            FileSource& source = file.source;
            Picture inMemory, fromFile;
            EXPECT_EQ(decodePng(bytes.data(), bytes.size(), inMemory, headerOnly), readPngHeader(source, fromFile));
            EXPECT_EQ(inMemory.error, fromFile.error);
            EXPECT_EQ(inMemory.width, fromFile.width);
            EXPECT_EQ(inMemory.height, fromFile.height);
            EXPECT_EQ(inMemory.dpiX, fromFile.dpiX);
            EXPECT_EQ(inMemory.dpiY, fromFile.dpiY);
            EXPECT_EQ(0u, fromFile.words.capacity());
            // Opened at the whole size, holding less of the header: the read
            // fails as a whole read of the file does.
            if (length < whole.size() && length <= 33) {
                Picture shrunk;
                source.size = whole.size();
                EXPECT_EQ(GenericError, readPngHeader(source, shrunk));
                EXPECT_EQ("", shrunk.error);
            }
        }
        ++compared;
    }
    EXPECT_GE(compared, 4);  // the PNG samples were found
}
