// Bitmaps: locks in straight and premultiplied form, statuses and the fault
// hook, the encoder list, and decoding from memory streams and DIBs.
#include "gdiplus_test_support.h"
#include "platform/gdiplus/bmp_dib.h"
#include "platform/gdiplus/pixel_words.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Gdiplus;
using gdiplus_test::bitmapWith;
using gdiplus_test::CappedStream;
using gdiplus_test::wordsOf;

namespace {

class BitmapTest : public gdiplus_test::Started {};

// A 40-byte header of a bottom-up DIB.
std::vector<std::uint8_t> dibHeader(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                    std::uint32_t compression, std::uint32_t colorsUsed)
{
    // Offsets follow BITMAPINFOHEADER: size at 0, width at 4, height at 8, planes at 12, depth at
    // 14, compression at 16, colours used at 32. What is not set stays zero.
    std::vector<std::uint8_t> h(40, 0);
    auto put32 = [&h](std::size_t at, std::uint32_t v) { std::memcpy(&h[at], &v, 4); };
    put32(0, 40);
    put32(4, std::uint32_t(width));
    put32(8, std::uint32_t(height));
    h[12] = 1;
    h[14] = std::uint8_t(bits);
    put32(16, compression);
    put32(32, colorsUsed);
    return h;
}

}  // namespace

TEST(PixelWords, PremultiplicationRoundsAndReturns)
{
    // Alpha 0x80 is 128, so red becomes 255 * 128 / 255 = 128, and the way back gives 128 * 255 /
    // 128 = 255.
    EXPECT_EQ(0x80800000u, premultiplyWord(0x80ff0000u));  // half-transparent red: red halved
    EXPECT_EQ(0x80ff0000u, unpremultiplyWord(0x80800000u));
    EXPECT_EQ(0u, premultiplyWord(0x00ffffffu));
    EXPECT_EQ(0xff123456u, premultiplyWord(0xff123456u));
    // Colour 255 exceeds alpha 128 and would come back as about 508, which does not fit a byte.
    EXPECT_EQ(0x80ffffffu, unpremultiplyWord(0x80ffffffu));  // impossible colour clamps to 255
    std::uint32_t words[2] = {0x11223344u, 0xaabbccddu};
    swapRedBlue(words, 2);
    EXPECT_EQ(0x11443322u, words[0]);
    EXPECT_EQ(0xaaddccbbu, words[1]);
    // Runs long enough for the four-word steps and a tail, in place and copied.
    std::uint32_t run[11], copied[11];
    for (std::uint32_t i = 0; i < 11; ++i)
        run[i] = 0x01020304u * (i + 1) ^ 0xa5c3e187u;
    // The copy comes first, since the next call overwrites `run`. Eleven words make two fours and
    // a tail of three.
    copySwappingRedBlue(copied, run, 11);
    swapRedBlue(run, 11);
    for (std::uint32_t i = 0; i < 11; ++i) {
        // The input is computed again because `run` no longer holds it. The expected word keeps
        // alpha and green and exchanges the other two bytes.
        const std::uint32_t w = 0x01020304u * (i + 1) ^ 0xa5c3e187u;
        const std::uint32_t want = (w & 0xff00ff00u) | ((w >> 16) & 0xffu) | ((w & 0xffu) << 16);
        EXPECT_EQ(want, run[i]) << i;
        EXPECT_EQ(want, copied[i]) << i;
    }
    // The one-pass form equals the two steps for every kind of alpha.
    const std::uint32_t straight[4] = {0x80ff4020u, 0xff123456u, 0x00ffffffu, 0x01ffffffu};
    std::uint32_t together[4], apart[4];
    premultiplySwappingRedBlue(together, straight, 4);
    premultiplyWords(apart, straight, 4);
    swapRedBlue(apart, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(apart[i], together[i]) << i;
    // Runs where opaque fours (taken four at a time) meet translucent,
    // clear and nearly opaque words at every place of a four, and a tail.
    const std::uint32_t alphas[] = {0xff, 0xff, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0x00, 0xff,
                                    0xff, 0x80, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 0xff, 0xff, 0xff};
    const std::size_t count = sizeof alphas / sizeof alphas[0];
    std::vector<std::uint32_t> mixed(count), fast(count), slow(count);
    // The multiplier only spreads varied colours over the low 24 bits; the alpha comes from the
    // table.
    for (std::size_t i = 0; i < count; ++i)
        mixed[i] = alphas[i] << 24 | ((0x9e3779b9u * std::uint32_t(i + 1)) & 0xffffffu);
    // Each start shifts the alphas by one place within the fours. With 22 words the lengths are
    // 22, 21, 20 and 19, so the tails are 2, 1, 0 and 3 words long.
    for (std::size_t start = 0; start < 4; ++start) {
        const std::size_t n = count - start;
        premultiplySwappingRedBlue(fast.data(), mixed.data() + start, n);
        premultiplyWords(slow.data(), mixed.data() + start, n);
        swapRedBlue(slow.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(slow[i], fast[i]) << start << " " << i;
    }
}

TEST_F(BitmapTest, PremultipliedLocksConvertBothWays)
{
    std::unique_ptr<Bitmap> bitmap(bitmapWith(2, 1, {0x80ff0000u, 0xff00ff00u}));
    EXPECT_EQ((std::vector<std::uint32_t>{0x80800000u, 0xff00ff00u}), wordsOf(*bitmap, PixelFormat32bppPARGB));

    BitmapData data;
    // Only the right pixel is locked, so Scan0 must point at that pixel and not at the start of
    // the row.
    Rect right(1, 0, 1, 1);
    ASSERT_EQ(Ok, bitmap->LockBits(&right, ImageLockModeWrite, PixelFormat32bppPARGB, &data));
    *static_cast<std::uint32_t*>(data.Scan0) = 0x40400000u;
    ASSERT_EQ(Ok, bitmap->UnlockBits(&data));
    // Alpha 0x40 with red 0x40 is full red at a quarter, so it is stored straight as 0x40ff0000.
    // The left pixel was outside the lock and keeps its value.
    EXPECT_EQ((std::vector<std::uint32_t>{0x80ff0000u, 0x40ff0000u}), wordsOf(*bitmap, PixelFormat32bppARGB));
}

TEST_F(BitmapTest, RefusesBadLocksAndReportsTheLastStatus)
{
    std::unique_ptr<Bitmap> bitmap(bitmapWith(4, 4, std::vector<std::uint32_t>(16, 0xff000000u)));
    BitmapData data, second;
    // Columns 2 to 4 of a bitmap that ends at column 3: a rectangle reaching over the edge is
    // refused, not cut down.
    Rect outside(2, 2, 3, 3);
    EXPECT_EQ(InvalidParameter, bitmap->LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data));
    EXPECT_EQ(InvalidParameter, bitmap->GetLastStatus());
    EXPECT_EQ(Ok, bitmap->GetLastStatus());  // reading resets it
    ASSERT_EQ(Ok, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
    // The refused second lock must leave the first one in force, which the UnlockBits below
    // confirms by answering Ok.
    EXPECT_EQ(WrongState, bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second));
    // The folder does not exist, yet the answer is about the lock and not about the file.
    EXPECT_EQ(ObjectBusy, bitmap->Save(u"/nonexistent/x.png", &ImageFormatPNG));
    EXPECT_EQ(Ok, bitmap->UnlockBits(&data));

    Bitmap empty(0, 10);
    EXPECT_EQ(InvalidParameter, empty.GetLastStatus());
    // At 700,000 pixels this is under 3 MB, so the refusal comes from the length of the side and
    // not from a lack of memory.
    Bitmap huge(70000, 10);
    EXPECT_EQ(OutOfMemory, huge.GetLastStatus());
}

TEST_F(BitmapTest, FaultHookAnswersTheNextOpenLockOrSave)
{
    const std::string path = gdiplus_test::tempFolder() + "/fault.png";
    std::unique_ptr<Bitmap> bitmap(bitmapWith(2, 2, std::vector<std::uint32_t>(4, 0xff102030u)));
    // The fault is used up by the first save. The second save has to succeed, because the opens
    // below read its file.
    SetNextFault(OutOfMemory);
    EXPECT_EQ(OutOfMemory, bitmap->Save(gdiplus_test::utf16(path).c_str(), &ImageFormatPNG));
    ASSERT_EQ(Ok, bitmap->Save(gdiplus_test::utf16(path).c_str(), &ImageFormatPNG));

    // Opening by name takes the fault as well, and the same path opens normally straight after.
    SetNextFault(InvalidParameter);
    Bitmap refused(gdiplus_test::utf16(path).c_str());
    EXPECT_EQ(InvalidParameter, refused.GetLastStatus());
    Bitmap opened(gdiplus_test::utf16(path).c_str());
    ASSERT_EQ(Ok, opened.GetLastStatus());
    BitmapData data;
    SetNextFault(OutOfMemory);
    // A lock refused by the fault must not count as held, or the next one would answer WrongState.
    EXPECT_EQ(OutOfMemory, opened.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
    EXPECT_EQ(Ok, opened.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
    opened.UnlockBits(&data);
}

TEST_F(BitmapTest, UnreadableFilesAndMissingStartUpFail)
{
    Bitmap missing(u"/nonexistent/picture.png");
    EXPECT_EQ(FileNotFound, missing.GetLastStatus());
    const std::string path = gdiplus_test::tempFolder() + "/junk.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The eight signature bytes are right and what follows is no chunk, so the file is recognised
    // as PNG by its start and fails later in decoding.
    std::fputs("\x89PNG\r\n\x1a\n truncated", file);
    std::fclose(file);
    Bitmap junk(gdiplus_test::utf16(path).c_str());
    EXPECT_EQ(UnknownImageFormat, junk.GetLastStatus());
    // A bitmap that failed to load can still be asked for its size and answers 0.
    EXPECT_EQ(0u, junk.GetWidth());
}

// A plain TEST without the Started fixture. The constructor has no return value, so the failure
// shows in the status.
TEST(BitmapWithoutStartUp, IsNotInitialised)
{
    Bitmap bitmap(2, 2);
    EXPECT_EQ(GdiplusNotInitialized, bitmap.GetLastStatus());
}

TEST_F(BitmapTest, EncoderListHoldsTheFiveFormatsWithTheirTexts)
{
    UINT count = 0, size = 0;
    ASSERT_EQ(Ok, GetImageEncodersSize(&count, &size));
    ASSERT_EQ(5u, count);
    // The caller provides the block, measured in bytes and not in entries. It has to outlive the
    // loop, which reads the entries inside it.
    std::vector<std::uint8_t> buffer(size);
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    ASSERT_EQ(Ok, GetImageEncoders(count, size, encoders));
    const char16_t* mimes[] = {u"image/bmp", u"image/jpeg", u"image/gif", u"image/tiff", u"image/png"};
    const GUID formats[] = {ImageFormatBMP, ImageFormatJPEG, ImageFormatGIF, ImageFormatTIFF, ImageFormatPNG};
    for (UINT i = 0; i < count; ++i) {
        EXPECT_EQ(std::u16string(mimes[i]), std::u16string(encoders[i].MimeType));
        EXPECT_TRUE(encoders[i].FormatID == formats[i]);
        // Class and format identifiers are the same here, which is why these tests can pass an
        // ImageFormat constant to Save as the encoder.
        EXPECT_TRUE(encoders[i].Clsid == formats[i]);
    }
    EXPECT_EQ(InvalidParameter, GetImageEncoders(count, size - 1, encoders));
}

TEST_F(BitmapTest, StreamsOverMemoryBlocksCarryAFile)
{
    // Four of these words have alpha 0 but a colour that is not 0. Premultiplying anywhere on the
    // way would turn them into 0, so the comparison at the end shows that straight values are
    // stored.
    std::unique_ptr<Bitmap> bitmap(bitmapWith(3, 2, {1, 2, 3, 0xff000004u, 0x80000005u, 6}));
    IStream* stream = nullptr;
    // With a null handle the stream allocates its own block, and the 0 tells it not to free that
    // block on release. The block therefore survives the Release below and the test frees it at
    // the end.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, 0, &stream));
    ASSERT_EQ(Ok, bitmap->Save(stream, &ImageFormatTIFF));
    w32::HGLOBAL block = nullptr;
    ASSERT_EQ(S_OK, GetHGlobalFromStream(stream, &block));
    stream->Release();
    // A TIFF header alone takes 8 bytes.
    EXPECT_GT(w32::GlobalSize(block), 8u);

    IStream* reader = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, 0, &reader));
    Bitmap back(reader);
    // The test gives up its reference before looking at the status and pixels, so neither may
    // depend on it.
    reader->Release();
    ASSERT_EQ(Ok, back.GetLastStatus());
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 0xff000004u, 0x80000005u, 6}), wordsOf(back, PixelFormat32bppARGB));
    // GlobalFree answers null on success.
    EXPECT_EQ(nullptr, w32::GlobalFree(block));
}

// Saved into a stream after other bytes, each format writes the same file
// as it saves by name, after them, and leaves the stream at its end; a
// stream that cannot hold the file makes the save fail and is left where
// it was.
TEST_F(BitmapTest, SavingIntoAStreamWritesTheFileAfterWhatItHolds)
{
    const int width = 301, height = 17;
    std::unique_ptr<Bitmap> bitmap(bitmapWith(width, height, gdiplus_test::patternWords(width, height, false)));
    for (const GUID& format : {ImageFormatBMP, ImageFormatPNG, ImageFormatTIFF, ImageFormatGIF, ImageFormatJPEG}) {
        // One name without an extension serves all five formats, so the format must come from the
        // identifier. Each save also has to replace the longer or shorter file left by the one
        // before.
        const std::string path = gdiplus_test::tempFolder() + "/saved";
        ASSERT_EQ(Ok, bitmap->Save(gdiplus_test::utf16(path).c_str(), &format));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, file);
        // The buffer is cut to the number of bytes read. 301 x 17 pixels are 20,468 bytes as
        // 32-bit words, far below the megabyte of room.
        std::vector<std::uint8_t> expected(1 << 20);
        expected.resize(std::fread(expected.data(), 1, expected.size(), file));
        std::fclose(file);

        CappedStream stream(1 << 20);
        std::uint32_t done = 0;
        // Starting at position 6 catches an encoder that seeks to absolute places or stores
        // offsets counted from the start of the stream.
        ASSERT_EQ(S_OK, stream.Write("prefix", 6, &done));
        ASSERT_EQ(Ok, bitmap->Save(&stream, &format));
        std::uint64_t end = 0;
        // A seek by 0 from the current place only reports the position.
        ASSERT_EQ(S_OK, stream.Seek(0, STREAM_SEEK_CUR, &end));
        EXPECT_EQ(stream.bytes.size(), end);
        EXPECT_EQ(std::string("prefix"), std::string(stream.bytes.begin(), stream.bytes.begin() + 6));
        // With both ends given, std::equal compares the lengths too, so surplus bytes after the
        // file fail the test.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stream.bytes.begin() + 6, stream.bytes.end()));

        // Room for the prefix and all but the last byte of the file, so the save fails as late as
        // it can.
        CappedStream small(6 + expected.size() - 1);
        ASSERT_EQ(S_OK, small.Write("prefix", 6, &done));
        EXPECT_EQ(Win32Error, bitmap->Save(&small, &format));
        std::uint64_t left = 0;
        ASSERT_EQ(S_OK, small.Seek(0, STREAM_SEEK_CUR, &left));
        EXPECT_EQ(6u, left);
        // Restoring the position is not enough: bytes of a partly written file must be gone as
        // well.
        EXPECT_EQ(6u, small.bytes.size());
    }
}

TEST_F(BitmapTest, DibsWithPalettesMasksAndBrokenSizes)
{
    // 8-bit, no colour count: the bits follow 256 table entries.
    std::vector<std::uint8_t> info = dibHeader(2, 1, 8, 0, 0);
    // A colour count of 0 at 8 bits means the full table, so the bits start at 40 + 1024 = 1064.
    info.resize(40 + 256 * 4, 0);
    // Table entries are stored blue, green, red, reserved, which puts the red of entry 7 at byte
    // 70.
    info[40 + 4 * 7 + 2] = 0xff;  // entry 7 is red
    EXPECT_EQ(info.size(), packedDibBitsOffset(info.data(), info.size()));
    // Two one-byte indices padded to a four-byte row. Index 0 finds an entry of zeros and still
    // decodes to opaque black, so the reserved byte is not taken as alpha.
    const std::uint8_t bits8[4] = {7, 0, 0, 0};
    std::unique_ptr<Bitmap> palette(Bitmap::FromGdiDib(info.data(), info.size(), bits8, sizeof bits8));
    ASSERT_EQ(Ok, palette->GetLastStatus());
    EXPECT_EQ((std::vector<std::uint32_t>{0xffff0000u, 0xff000000u}), wordsOf(*palette, PixelFormat32bppARGB));

    // 16-bit 5-6-5 masks after a 40-byte header.
    std::vector<std::uint8_t> masked = dibHeader(1, 1, 16, 3, 0);
    // Compression 3 means bit fields: three masks of four bytes follow the header, making the
    // block 52 bytes long.
    for (std::uint32_t mask : {0xf800u, 0x07e0u, 0x001fu})
        masked.insert(masked.end(), reinterpret_cast<std::uint8_t*>(&mask), reinterpret_cast<std::uint8_t*>(&mask) + 4);
    // Little-endian 0xf81f. A five-bit channel of 31 must widen to 255, not to 31 * 8 = 248.
    const std::uint8_t bits16[4] = {0x1f, 0xf8, 0, 0};  // red and blue full
    std::unique_ptr<Bitmap> bitfields(Bitmap::FromGdiDib(masked.data(), masked.size(), bits16, sizeof bits16));
    ASSERT_EQ(Ok, bitfields->GetLastStatus());
    EXPECT_EQ((std::vector<std::uint32_t>{0xffff00ffu}), wordsOf(*bitfields, PixelFormat32bppARGB));

    struct Broken {
        const char* what;
        std::vector<std::uint8_t> info;
        std::size_t bitsSize;
    };
    std::vector<std::uint8_t> shortHeader = dibHeader(2, 1, 24, 0, 0);
    // The block keeps its 40 bytes and only the size field says 12, so the refusal has to come
    // from the field.
    shortHeader[0] = 12;
    // Rows are padded to four bytes: two 24-bit pixels take 6 bytes and occupy 8, so two rows need
    // 16 and 15 fall short. The huge height is negative, meaning top-down, and its 2,000,000,000
    // rows of 4 bytes exceed what 32 bits can count.
    const Broken broken[] = {
        {"header below 40 bytes", shortHeader, 8},
        {"bits one byte short", dibHeader(2, 2, 24, 0, 0), 15},
        {"colour count above 256", dibHeader(2, 1, 8, 0, 257), 4},
        {"table beyond the block", dibHeader(2, 1, 8, 0, 0), 4},
        {"zero width", dibHeader(0, 1, 24, 0, 0), 4},
        {"compressed rows", dibHeader(2, 1, 8, 1, 2), 4},
        {"huge height", dibHeader(1, -2000000000, 32, 0, 0), 4},
    };
    const std::uint8_t bits[16] = {};
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        std::unique_ptr<Bitmap> bitmap(Bitmap::FromGdiDib(b.info.data(), b.info.size(), bits, b.bitsSize));
        // Which error is answered is left open; only success is ruled out.
        EXPECT_NE(Ok, bitmap->GetLastStatus());
    }
}

// TIFF made from handed-over rows is the file a bitmap of the same pixels
// saves as, whether a row comes back in the scratch room or from where it
// lies; every refusal leaves no bytes behind.
TEST_F(BitmapTest, TiffFromRowsIsTheBitmapsTiff)
{
    const int width = 301, height = 70;
    const std::vector<std::uint32_t> words = gdiplus_test::patternWords(width, height, false);
    std::unique_ptr<Bitmap> bitmap(bitmapWith(width, height, words));
    CappedStream saved(1 << 20);
    ASSERT_EQ(Ok, bitmap->Save(&saved, &ImageFormatTIFF));
    const std::vector<std::uint8_t> expected(saved.bytes.begin(), saved.bytes.end());

    std::vector<std::uint8_t> rgba(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The word holds alpha in its top byte, while the rows want red, green, blue, alpha:
        // 0x80ff4020 becomes ff 40 20 80.
        rgba[i * 4] = std::uint8_t(words[i] >> 16);
        rgba[i * 4 + 1] = std::uint8_t(words[i] >> 8);
        rgba[i * 4 + 2] = std::uint8_t(words[i]);
        rgba[i * 4 + 3] = std::uint8_t(words[i] >> 24);
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    // Ignores the scratch room and answers a pointer into `rgba`, which must stay alive and
    // unmoved while the rows are read.
    const RgbaRowSource inPlace = [&](int y, std::uint8_t*) { return rgba.data() + rowBytes * std::size_t(y); };
    const RgbaRowSource copied = [&](int y, std::uint8_t* scratch) -> const std::uint8_t* {
        std::memcpy(scratch, rgba.data() + rowBytes * std::size_t(y), rowBytes);
        return scratch;
    };
    const std::vector<std::uint8_t> handedOver = rgba;
    for (const RgbaRowSource* rows : {&inPlace, &copied}) {
        // The three bytes already present must be replaced, not kept in front of the file.
        std::vector<std::uint8_t> bytes(3, 0xee);
        ASSERT_EQ(Ok, SaveRgbaRowsAsTiff(width, height, *rows, bytes));
        EXPECT_EQ(expected, bytes);
    }
    // Rows handed over where they lie are the caller's: they come back as
    // they were.
    EXPECT_EQ(handedOver, rgba);

    // Succeeds for rows 0 to 68 and fails on row 69, the last, when output may already have been
    // produced. The rows before it are handed back unfilled, since their content does not matter
    // here.
    const RgbaRowSource failsLate = [&](int y, std::uint8_t* scratch) { return y < height - 1 ? scratch : nullptr; };
    struct Refusal {
        int width, height;
        const RgbaRowSource* rows;
        Status fault, status;
    };
    // In the 70000-wide case `rgba` holds far fewer than the 280,000 bytes such a row needs, so
    // the size must be refused before a row is used. The last case is a valid picture that fails
    // through the fault alone.
    for (const Refusal& r : {Refusal{width, height, &failsLate, Ok, GenericError},
                             Refusal{0, height, &inPlace, Ok, InvalidParameter},
                             Refusal{70000, 1, &inPlace, Ok, OutOfMemory},
                             Refusal{width, height, &inPlace, OutOfMemory, OutOfMemory}}) {
        // Setting Ok arms no fault, so the first three cases fail for their own reasons.
        SetNextFault(r.fault);
        std::vector<std::uint8_t> bytes(3, 0xee);
        EXPECT_EQ(r.status, SaveRgbaRowsAsTiff(r.width, r.height, *r.rows, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    // Clears the hook, so that a fault left unused by a failed expectation cannot reach a later
    // test.
    SetNextFault(Ok);
}
