// Pictures and files large enough to be held on the system's large pages
// decode to the words written, from a file and from a stream: the advised
// buffers are reserved before they are sized and filled.
#include "platform/gdiplus/large_pages.h"

#include "gdiplus_test_support.h"

#include <memory>

using namespace Gdiplus;
using gdiplus_test::bitmapWith;
using gdiplus_test::patternWords;
using gdiplus_test::tempFolder;
using gdiplus_test::utf16;
using gdiplus_test::wordsOf;

namespace {

class LargePicture : public gdiplus_test::Started {};

}  // namespace

TEST_F(LargePicture, RoundTripsThroughFilesAndStreams)
{
    // Every byte of the words and of the BMP file lies past the threshold.
    const int width = 2048 + 3, height = int(kLargePageBlockBytes / 4 / 2048) + 1;
    const std::vector<std::uint32_t> words = patternWords(width, height, false);
    std::unique_ptr<Bitmap> bitmap(bitmapWith(width, height, words));
    const struct {
        const char* name;
        GUID format;
    } formats[] = {{"bmp", ImageFormatBMP}, {"png", ImageFormatPNG}, {"tif", ImageFormatTIFF}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = tempFolder() + "/large." + f.name;
        ASSERT_EQ(Ok, bitmap->Save(utf16(path).c_str(), &f.format));
        Bitmap fromFile(utf16(path).c_str());
        ASSERT_EQ(Ok, fromFile.GetLastStatus());
        EXPECT_EQ(words, wordsOf(fromFile, PixelFormat32bppARGB));

        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, 1, &stream));
        ASSERT_EQ(Ok, bitmap->Save(stream, &f.format));
        ASSERT_EQ(S_OK, stream->Seek(0, STREAM_SEEK_SET, nullptr));
        Bitmap fromStream(stream);
        stream->Release();
        ASSERT_EQ(Ok, fromStream.GetLastStatus());
        EXPECT_EQ(words, wordsOf(fromStream, PixelFormat32bppARGB));
    }
}
