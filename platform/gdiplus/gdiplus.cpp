/*
 * Turns image files, streams and DIBs into 32-bit pixel words held by an Image, and encodes those
 * words again for a file or a stream. The file and stream constructors both end in Image::decode,
 * which lets the input's bytes choose a row of kCodecs; saving chooses the row by the caller's id
 * and writes through a ByteSink. GdiplusStartup has to come first, since opening a file or
 * building an Image from a stream is refused while g_started is zero. Constructors cannot return a
 * failure, so it waits in m_lastStatus until GetLastStatus collects it.
 */
#include "platform/gdiplus/gdiplus.h"

#include "foundation/files/safe_save.h"
#include "foundation/strings/istring.h"
#include "platform/gdiplus/bmp_dib.h"
#include "platform/gdiplus/large_pages.h"
#include "platform/gdiplus/picture.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/gdiplus/read_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace Gdiplus {

namespace {

// Startups not yet matched by a shutdown; zero means the library is not running.
std::atomic<int> g_started{0};
// Set by SetNextFault and swapped back to Ok by takeFault in one atomic step, so a single call
// receives it even when several threads ask.
std::atomic<int> g_nextFault{Ok};

// The injected fault, once; Ok when none is pending.
Status takeFault() { return Status(g_nextFault.exchange(Ok)); }

std::string utf8Path(const WCHAR* path) { return path ? std::string(kyString::IString(path).asUTF8()) : std::string(); }

// An image file named by a caller of the library, opened for reading, or
// why not. Only a regular file is read: opened without waiting, a FIFO or a
// device is refused instead of blocking the reader or reading without end.
class ImageFile {
public:
    // The descriptor is still held when open() refuses a file after ::open succeeded, so this
    // closes refused files as well as used ones.
    ~ImageFile()
    {
        if (m_file.fd >= 0)
            ::close(m_file.fd);
    }

    // Call this once per object: m_file.fd is simply overwritten, with no close of an earlier
    // descriptor.
    Status open(const WCHAR* filename)
    {
        if (!g_started)
            return GdiplusNotInitialized;
        if (!filename)
            return InvalidParameter;
        // O_NOCTTY stops a terminal named by the path from becoming the controlling one before the
        // type check below refuses it; O_CLOEXEC keeps the descriptor out of programs started by
        // exec.
        m_file.fd = ::open(utf8Path(filename).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // Every reason for failing, a missing permission included, is reported as FileNotFound.
        if (m_file.fd < 0)
            return FileNotFound;
        // Asking about the descriptor and not the path means that the type and size belong to the
        // very file that was opened, even if the path is replaced meanwhile.
        struct stat info;
        if (::fstat(m_file.fd, &info) != 0 || !S_ISREG(info.st_mode))
            return InvalidParameter;
        m_file.size = std::uint64_t(info.st_size);
        return Ok;
    }

    const FileSource& source() const { return m_file; }

    // The format its first bytes name.
    GUID format() const
    {
        // A file shorter than eight bytes fills only part of this, so sniffFormat is given the
        // count really read.
        std::uint8_t head[8];
        return sniffFormat(head, m_file.readSome(0, head, sizeof head));
    }

    // The whole file, read into `bytes`.
    Status readWhole(ReadBuffer& bytes) const
    {
        // The length comes from the file, so a huge one can fail to allocate; the exception
        // becomes a status here because the callers, constructors among them, report by status.
        try {
            reserveOnLargePages(bytes, std::size_t(m_file.size));
            bytes.resize(std::size_t(m_file.size));
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        // The size is the one noted at opening: a file that has shrunk since gives GenericError,
        // and bytes added since are not read.
        return m_file.readAll(0, bytes.data(), bytes.size()) ? Ok : GenericError;
    }

private:
    FileSource m_file;
};

// The whole file is written beside the target, flushed and renamed over it
// only when complete, so a failed save leaves the old file as it was; the
// new file keeps the old one's permission bits. A save in progress that
// hands its temporary file here has that one file written.
Status writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return kyOS::saveBytesReplacing(path, bytes.data(), bytes.size()) ? Ok : Win32Error;
}

// One row per format. The decode and encode pointers must be set, as they are the fallback when
// the optional ones after them are null. A non-null decodeFile is tried before readHeaderFile, so
// the latter matters only in rows without the former.
struct CodecEntry {
    // The key that codecFor compares, also handed to callers as both Clsid and FormatID, so an id
    // taken from GetImageEncoders works as the encoder argument of Save.
    GUID format;
    const char16_t* name;
    const char16_t* description;
    const char16_t* extensions;
    const char16_t* mimeType;
    Status (*decode)(const std::uint8_t*, std::size_t, Picture&, const DecodeLimits&);
    Status (*encode)(const Picture&, const EncodeOptions&, Bytes&);
    // Reads the file as it goes instead of having it read whole first; null
    // where the format's library wants the whole file image.
    Status (*decodeFile)(const FileSource&, Picture&, const DecodeLimits&);
    // Hands the file to a sink itself: front to back as it is made, or made
    // in memory (TIFF, whose library goes back over it) and handed over a
    // piece at a time; null where the file made in memory is written to the
    // sink at once.
    Status (*encodeTo)(const Picture&, const EncodeOptions&, ByteSink&);
    // Reads a header alone from the file, only the bytes before the pixels;
    // null where the header is read as the whole decode reads the file.
    Status (*readHeaderFile)(const FileSource&, Picture&);
};

// GetImageEncoders lists the formats in this order, and codecFor stops at the first match, so each
// format may appear in one row only.
const CodecEntry kCodecs[] = {
    {ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", decodeBmp, encodeBmp,
     decodeBmpFile, encodeBmpTo, nullptr},
    {ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", decodeJpeg,
     encodeJpeg, nullptr, nullptr, nullptr},
    {ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif", decodeGif, encodeGif, nullptr, nullptr,
     nullptr},
    {ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", decodeTiff, encodeTiff,
     decodeTiffFile, encodeTiffTo, nullptr},
    {ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png", decodePng, encodePng, nullptr, nullptr,
     readPngHeader},
};
constexpr UINT kCodecCount = sizeof kCodecs / sizeof kCodecs[0];

// Null for an id without a row: decoding reports that as UnknownImageFormat, encoding as
// InvalidParameter.
const CodecEntry* codecFor(const GUID& id)
{
    for (const CodecEntry& codec : kCodecs)
        if (codec.format == id)
            return &codec;
    return nullptr;
}

// A stream that an encoder writes its file into as it goes.
class StreamSink final : public ByteSink {
public:
    explicit StreamSink(IStream* stream) : m_stream(stream) {}

    // Grows the stream to the file's end at once, by writing its last byte,
    // so that the writes which follow land in place instead of growing (and
    // moving) the stream's block each time. A stream that cannot grow is
    // left where it was, as a refused write leaves it.
    bool reserve(std::uint64_t bytes) override
    {
        // There is no last byte to write for an empty file, and bytes - 1 would wrap round.
        if (bytes == 0)
            return true;
        std::uint64_t start = 0;
        // The file may begin in the middle of the stream, so its start is remembered and offsets
        // are counted from there.
        if (m_stream->Seek(0, STREAM_SEEK_CUR, &start) != S_OK)
            return false;
        const std::uint8_t last = 0;
        std::uint32_t done = 0;
        // With the stream at 100 and 50 bytes to come, this seeks 49 ahead and writes one byte at
        // 149, which makes the stream at least 150 long.
        const bool grown = m_stream->Seek(std::int64_t(bytes - 1), STREAM_SEEK_CUR, nullptr) == S_OK &&
                           m_stream->Write(&last, 1, &done) == S_OK && done == 1;
        // The seek back stands before the test of grown, because && would skip it after a failed
        // growth and leave the stream at the wrong place.
        return m_stream->Seek(std::int64_t(start), STREAM_SEEK_SET, nullptr) == S_OK && grown;
    }

    bool write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        while (size) {
            // The stream's Write counts in 32 bits, so larger data goes out in pieces of at most 1
            // GiB: 2.5 GiB takes three writes, of 1, 1 and 0.5.
            const std::uint32_t chunk = std::uint32_t(std::min<std::size_t>(size, std::size_t(1) << 30));
            std::uint32_t done = 0;
            // A short write counts as failure and is not continued.
            if (m_stream->Write(bytes, chunk, &done) != S_OK || done != chunk)
                return false;
            bytes += chunk;
            size -= chunk;
        }
        return true;
    }

private:
    // Borrowed, with no reference taken, so the stream has to outlive the sink.
    IStream* m_stream;
};

// Counts the terminating zero too: "PNG" takes 4 units.
std::size_t textUnits(const char16_t* text) { return std::char_traits<char16_t>::length(text) + 1; }

// Has to count the same five texts that GetImageEncoders places, the empty DllName included, or
// its block would be too small. For BMP that is 19 + 1 + 4 + 18 + 10 = 52 units, 104 bytes.
std::size_t codecTextsSize(const CodecEntry& codec)
{
    return (textUnits(codec.name) + textUnits(u"") + textUnits(codec.description) + textUnits(codec.extensions) +
            textUnits(codec.mimeType)) *
           sizeof(char16_t);
}

}  // namespace

// What a decode reads: a whole file image in memory, or an open file, which
// the format's decoder reads as it goes where it can.
struct DecodeInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // When set, it wins over data and size. Neither the file nor the bytes are owned here; both
    // must stay alive until decode returns.
    const ImageFile* file = nullptr;

    GUID format() const { return file ? file->format() : sniffFormat(data, size); }

    Status decode(const CodecEntry& codec, Picture& picture, const DecodeLimits& limits) const
    {
        if (!file)
            return codec.decode(data, size, picture, limits);
        if (codec.decodeFile)
            return codec.decodeFile(file->source(), picture, limits);
        // Reached only by formats without decodeFile. For PNG it answers a header request without
        // loading the file, while other formats fall through and are read whole.
        if (limits.headerOnly && codec.readHeaderFile)
            return codec.readHeaderFile(file->source(), picture);
        // The file image lives only for this call, so its memory is freed as soon as the decoder
        // returns.
        ReadBuffer bytes;
        const Status read = file->readWhole(bytes);
        return read != Ok ? read : codec.decode(bytes.data(), bytes.size(), picture, limits);
    }
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void*)
{
    // The version has to be exactly 1, and the third parameter is ignored. Each successful call
    // adds one start, so it needs a shutdown of its own.
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    *token = ULONG_PTR(++g_started);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    // A token is not matched to its startup: any non-zero one gives back one start, while a zero
    // token or a count already at zero changes nothing.
    if (token && g_started > 0)
        --g_started;
}

Image::Image() = default;

// The BOOL is accepted for the interface's sake and has no effect; the stream constructor ignores
// it as well.
Image::Image(const WCHAR* filename, BOOL) { decodeFile(filename, DecodeLimits()); }

Image::Image(const WCHAR* filename, const DecodeLimits& limits) { decodeFile(filename, limits); }

void Image::decodeFile(const WCHAR* filename, const DecodeLimits& limits)
{
    // Lives on the stack, so the file is closed on return; decoding has finished by then and the
    // Image keeps no link to the file.
    ImageFile file;
    const Status status = file.open(filename);
    if (status != Ok) {
        setStatus(status);
        return;
    }
    DecodeInput input;
    input.file = &file;
    decode(input, limits);
}

Image::Image(IStream* stream, BOOL)
{
    if (!g_started) {
        setStatus(GdiplusNotInitialized);
        return;
    }
    if (!stream) {
        setStatus(InvalidParameter);
        return;
    }
    std::uint64_t position = 0;
    stream->Seek(0, STREAM_SEEK_CUR, &position);
    const std::uint64_t size = stream->Size();
    // Only what follows the current position is read. A position beyond the end, say 120 in a
    // stream of 100, gives zero where the unsigned difference would wrap.
    const std::size_t count = std::size_t(size > position ? size - position : 0);
    ReadBuffer bytes;
    try {
        reserveOnLargePages(bytes, count);
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        setStatus(OutOfMemory);
        return;
    }
    std::uint32_t done = 0;
    stream->Read(bytes.data(), std::uint32_t(bytes.size()), &done);
    // Only the bytes the stream reports as delivered are decoded, so a short read never exposes
    // the unused tail of the buffer.
    decodeBytes(bytes.data(), done);
}

Image::~Image() = default;

// Null means only that the object itself could not be allocated. A file that fails to open or
// decode still yields an object, whose GetLastStatus tells why, so callers must check both.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbedded)
{
    return new (std::nothrow) Image(filename, useEmbedded);
}
Image* Image::FromStream(IStream* stream, BOOL useEmbedded) { return new (std::nothrow) Image(stream, useEmbedded); }

// Ok does not erase an earlier failure; only GetLastStatus does. The argument is returned so that
// methods can record and return in one statement.
Status Image::setStatus(Status status)
{
    if (status != Ok)
        m_lastStatus = status;
    return status;
}

void Image::decodeBytes(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits)
{
    DecodeInput input;
    input.data = data;
    input.size = size;
    decode(input, limits);
}

// The members describing the picture are filled only after every step has succeeded. A failure
// therefore leaves m_words empty in a new object, which is what the getters, encode and LockBits
// test to tell that there is no picture.
void Image::decode(const DecodeInput& input, const DecodeLimits& given)
{
    // Only a header read answers without pixels.
    DecodeLimits limits = given;
    limits.headerOnly = false;
    const Status fault = takeFault();
    if (fault != Ok) {
        setStatus(fault);
        return;
    }
    const GUID format = input.format();
    const CodecEntry* codec = codecFor(format);
    if (!codec) {
        setStatus(UnknownImageFormat);
        return;
    }
    Picture picture;
    const Status status = input.decode(*codec, picture, limits);
    if (status != Ok) {
        // The decoder's own explanation outlives the local Picture, next to the plainer status.
        m_decodeError = std::move(picture.error);
        setStatus(status);
        return;
    }
    m_width = UINT(picture.width);
    m_height = UINT(picture.height);
    m_words = std::move(picture.words);
    m_rawFormat = format;
    // A file without a resolution reads as the screen's 96 dots per inch.
    m_dpiX = picture.dpiX > 0 ? REAL(picture.dpiX) : 96.0f;
    m_dpiY = picture.dpiY > 0 ? REAL(picture.dpiY) : 96.0f;
    // Tells a resolution found in the file from the 96 put in above, so that encode does not write
    // the default out as if the picture had carried it.
    m_resolutionSet = picture.dpiX > 0;
}

// Reading clears the status: a second call in a row returns Ok, so a caller that needs the value
// twice has to keep it.
Status Image::GetLastStatus()
{
    const Status status = m_lastStatus;
    m_lastStatus = Ok;
    return status;
}

UINT Image::GetWidth() { return m_width; }
UINT Image::GetHeight() { return m_height; }

Status Image::GetRawFormat(GUID* format)
{
    if (!format)
        return setStatus(InvalidParameter);
    if (m_words.empty())
        return setStatus(WrongState);
    *format = m_rawFormat;
    return Ok;
}

REAL Image::GetHorizontalResolution() { return m_words.empty() ? 0.0f : m_dpiX; }
REAL Image::GetVerticalResolution() { return m_words.empty() ? 0.0f : m_dpiY; }

// All refusals come before the pixels are lent to the encoder, so an early return leaves the
// picture untouched.
Status Image::encode(const CLSID* encoder, const EncoderParameters* parameters, ByteSink& out)
{
    const Status fault = takeFault();
    if (fault != Ok)
        return setStatus(fault);
    const CodecEntry* codec = encoder ? codecFor(*encoder) : nullptr;
    if (!codec)
        return setStatus(InvalidParameter);
    // During a lock the caller may hold a pointer straight into the words, so encoding waits for
    // UnlockBits.
    if (m_words.empty() || m_locked)
        return setStatus(m_locked ? ObjectBusy : InvalidParameter);
    EncodeOptions options;
    for (UINT i = 0; parameters && i < parameters->Count; ++i) {
        const EncoderParameter& p = parameters->Parameter[i];
        // Parameters of any other kind or type are passed over without an error; if quality is
        // given twice, the last one counts.
        if (p.Guid == EncoderQuality && p.Type == EncoderParameterValueTypeLong && p.NumberOfValues >= 1 && p.Value) {
            const std::int32_t quality = *static_cast<const std::int32_t*>(p.Value);
            if (quality < 0 || quality > 100)
                return setStatus(InvalidParameter);
            options.hasQuality = true;
            options.quality = quality;
        }
    }
    // The encoder borrows the stored words instead of a copy: a copy of a
    // large picture costs more than many encoders take.
    Picture picture;
    picture.width = int(m_width);
    picture.height = int(m_height);
    // From here to the swap back the Image has no pixels, so nothing in between may return; the
    // branches below only set status.
    picture.words.swap(m_words);
    if (m_resolutionSet) {
        picture.dpiX = m_dpiX;
        picture.dpiY = m_dpiY;
    }
    Status status = Ok;
    try {
        // The cheapest route comes first: an encoder that feeds the sink itself, then one that
        // fills the sink's own vector, and last a temporary buffer written out in a single call.
        if (codec->encodeTo) {
            status = codec->encodeTo(picture, options, out);
        } else if (Bytes* whole = out.vector()) {
            status = codec->encode(picture, options, *whole);
        } else {
            Bytes bytes;
            status = codec->encode(picture, options, bytes);
            if (status == Ok && !out.write(bytes.data(), bytes.size()))
                status = Win32Error;
        }
    } catch (const std::bad_alloc&) {
        // Catching this here lets control reach the swap below, which gives the Image its pixels
        // back even when memory ran out.
        status = OutOfMemory;
    }
    m_words.swap(picture.words);
    return setStatus(status);
}

Status Image::Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* parameters)
{
    if (!filename)
        return setStatus(InvalidParameter);
    // The file is made completely in memory first, so an encoder that fails never touches the
    // target on disk.
    std::vector<std::uint8_t> bytes;
    BytesSink sink(bytes);
    const Status status = encode(encoder, parameters, sink);
    if (status != Ok)
        return status;
    return setStatus(writeWholeFile(utf8Path(filename), bytes));
}

Status Image::Save(IStream* stream, const CLSID* encoder, const EncoderParameters* parameters)
{
    if (!stream)
        return setStatus(InvalidParameter);
    // Output starts at the stream's current position and may go out in pieces, so a failed save
    // can leave part of a file in the stream.
    StreamSink sink(stream);
    return encode(encoder, parameters, sink);
}

Status SaveRgbaRowsAsTiff(INT width, INT height, const RgbaRowSource& rowAt, std::vector<std::uint8_t>& out)
{
    // Emptied at the start and again after a failure, so the caller finds bytes in it only
    // together with Ok.
    out.clear();
    if (!g_started)
        return GdiplusNotInitialized;
    if (width < 1 || height < 1)
        return InvalidParameter;
    // The product is taken in 64 bits because two sides of 65536 would already overflow 32.
    if (width > kMaxPictureSide || height > kMaxPictureSide || std::int64_t(width) * height > kMaxPicturePixels)
        return OutOfMemory;
    Status status = takeFault();
    if (status == Ok) {
        try {
            status = encodeTiffRows(width, height, 0, 0, rowAt, out);
        } catch (const std::bad_alloc&) {
            status = OutOfMemory;
        }
    }
    if (status != Ok)
        out.clear();
    return status;
}

Bitmap::Bitmap(const WCHAR* filename, BOOL useEmbedded) : Image(filename, useEmbedded) {}
Bitmap::Bitmap(IStream* stream, BOOL useEmbedded) : Image(stream, useEmbedded) {}
Bitmap::Bitmap(const WCHAR* filename, const DecodeLimits& limits) : Image(filename, limits) {}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    if (!g_started) {
        setStatus(GdiplusNotInitialized);
        return;
    }
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB) {
        setStatus(InvalidParameter);
        return;
    }
    Picture picture;
    const Status status = allocatePicture(picture, width, height);
    if (status != Ok) {
        setStatus(status);
        return;
    }
    m_width = UINT(width);
    m_height = UINT(height);
    m_words = std::move(picture.words);
    m_rawFormat = ImageFormatMemoryBMP;
    // These are only defaults: m_resolutionSet is not raised, which is left to SetResolution.
    m_dpiX = m_dpiY = 96.0f;
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbedded)
{
    return new (std::nothrow) Bitmap(filename, useEmbedded);
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbedded) { return new (std::nothrow) Bitmap(stream, useEmbedded); }

Bitmap* Bitmap::FromFile(const WCHAR* filename, const DecodeLimits& limits)
{
    return new (std::nothrow) Bitmap(filename, limits);
}

// As with FromFile, bad input comes back as an object carrying a status, and null means that the
// object could not be allocated. The caller owns the result.
Bitmap* Bitmap::FromGdiDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize)
{
    auto* bitmap = new (std::nothrow) Bitmap;
    if (!bitmap)
        return nullptr;
    if (!g_started || !info || !bits) {
        bitmap->setStatus(g_started ? InvalidParameter : GdiplusNotInitialized);
        return bitmap;
    }
    Picture picture;
    const Status status = decodeDib(static_cast<const std::uint8_t*>(info), infoSize,
                                    static_cast<const std::uint8_t*>(bits), bitsSize, picture);
    if (status != Ok) {
        // The caller passed a DIB directly and no format was searched for, so an unrecognised
        // header counts as a bad argument.
        bitmap->setStatus(status == UnknownImageFormat ? InvalidParameter : status);
        return bitmap;
    }
    bitmap->m_width = UINT(picture.width);
    bitmap->m_height = UINT(picture.height);
    bitmap->m_words = std::move(picture.words);
    bitmap->m_rawFormat = ImageFormatMemoryBMP;
    bitmap->m_dpiX = bitmap->m_dpiY = 96.0f;
    return bitmap;
}

// The two formats work differently. ARGB gives a pointer into the stored words, so writes take
// effect at once; PARGB gives a converted copy of the rectangle, which UnlockBits converts back if
// writing was asked for. One lock may be held at a time.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    const Status fault = takeFault();
    if (fault != Ok)
        return setStatus(fault);
    if (m_words.empty() || !data || (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB))
        return setStatus(InvalidParameter);
    if (m_locked)
        return setStatus(WrongState);
    const Rect area = rect ? *rect : Rect(0, 0, INT(m_width), INT(m_height));
    // The sums are made in 64 bits, as X near the top of the INT range plus a width would overflow
    // and could pass the test.
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 ||
        std::int64_t(area.X) + area.Width > std::int64_t(m_width) ||
        std::int64_t(area.Y) + area.Height > std::int64_t(m_height))
        return setStatus(InvalidParameter);

    // In a picture 100 wide, the area at X 10, Y 2, sized 20 by 5, starts at word 2 * 100 + 10 =
    // 210. Its ARGB stride is the picture's, 400 bytes; the PARGB copy is packed, with 80 bytes a
    // row and 100 words in all.
    ARGB* first = m_words.data() + std::size_t(area.Y) * m_width + std::size_t(area.X);
    data->Width = UINT(area.Width);
    data->Height = UINT(area.Height);
    data->PixelFormat = format;
    data->Reserved = 0;
    if (format == PixelFormat32bppARGB) {
        // The stored words are handed out as they are.
        data->Stride = INT(m_width * 4);
        data->Scan0 = first;
    } else {
        try {
            m_lockBuffer.resize(std::size_t(area.Width) * std::size_t(area.Height));
        } catch (const std::bad_alloc&) {
            return setStatus(OutOfMemory);
        }
        // Without the read flag the caller sees zeros and not the picture, since resize zero-fills
        // the buffer that UnlockBits left empty.
        if (flags & ImageLockModeRead)
            for (INT y = 0; y < area.Height; ++y)
                premultiplyWords(m_lockBuffer.data() + std::size_t(y) * std::size_t(area.Width),
                                 first + std::size_t(y) * m_width, std::size_t(area.Width));
        data->Stride = area.Width * 4;
        data->Scan0 = m_lockBuffer.data();
    }
    // Set last, so that every refusal above leaves the bitmap unlocked. UnlockBits relies on these
    // records and not on the caller's BitmapData, which may have been changed.
    m_locked = true;
    m_lockRect = area;
    m_lockFlags = flags;
    m_lockFormat = format;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    if (!m_locked || !data)
        return setStatus(WrongState);
    // An ARGB lock has nothing to copy back, since the caller worked on the stored words
    // themselves.
    if (m_lockFormat == PixelFormat32bppPARGB) {
        if (m_lockFlags & ImageLockModeWrite) {
            ARGB* first = m_words.data() + std::size_t(m_lockRect.Y) * m_width + std::size_t(m_lockRect.X);
            for (INT y = 0; y < m_lockRect.Height; ++y)
                unpremultiplyWords(first + std::size_t(y) * m_width,
                                   m_lockBuffer.data() + std::size_t(y) * std::size_t(m_lockRect.Width),
                                   std::size_t(m_lockRect.Width));
        }
        // Swapping with an empty vector frees the memory, where clear() would keep the capacity
        // for the life of the bitmap.
        std::vector<ARGB>().swap(m_lockBuffer);
    }
    m_locked = false;
    return Ok;
}

Status Bitmap::SetResolution(REAL x, REAL y)
{
    // Written as a negated comparison so that NaN is refused too, along with zero and negative
    // values.
    if (!(x > 0) || !(y > 0))
        return setStatus(InvalidParameter);
    m_dpiX = x;
    m_dpiY = y;
    m_resolutionSet = true;
    return Ok;
}

Status GetImageEncodersSize(UINT* count, UINT* size)
{
    if (!count || !size)
        return InvalidParameter;
    // The block holds the array of structures and then all their texts, so one allocation by the
    // caller serves for both.
    std::size_t bytes = kCodecCount * sizeof(ImageCodecInfo);
    for (const CodecEntry& codec : kCodecs)
        bytes += codecTextsSize(codec);
    *count = kCodecCount;
    *size = UINT(bytes);
    return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    UINT wantedCount = 0, wantedSize = 0;
    GetImageEncodersSize(&wantedCount, &wantedSize);
    // The count has to match exactly, while a larger block than needed is accepted.
    if (!encoders || count != wantedCount || size < wantedSize)
        return InvalidParameter;
    // The texts begin right behind the last structure. The pointers stored below lead into the
    // caller's own block, so they are valid as long as it is and need no freeing.
    auto* text = reinterpret_cast<char16_t*>(encoders + kCodecCount);
    // Copies one text with its terminator, moves on to the next free place and returns where the
    // copy lies.
    auto place = [&text](const char16_t* value) {
        const std::size_t units = textUnits(value);
        std::memcpy(text, value, units * sizeof(char16_t));
        const char16_t* placed = text;
        text += units;
        return placed;
    };
    for (UINT i = 0; i < kCodecCount; ++i) {
        ImageCodecInfo& info = encoders[i];
        // Members not assigned below are left zero instead of holding whatever the caller's block
        // contained.
        std::memset(&info, 0, sizeof info);
        info.Clsid = kCodecs[i].format;
        info.FormatID = kCodecs[i].format;
        info.CodecName = place(kCodecs[i].name);
        info.DllName = place(u"");
        info.FormatDescription = place(kCodecs[i].description);
        info.FilenameExtension = place(kCodecs[i].extensions);
        info.MimeType = place(kCodecs[i].mimeType);
        info.Version = 1;
    }
    return Ok;
}

Status ReadImageHeader(const WCHAR* filename, ImageHeader& header)
{
    // Reset before anything can fail, so an earlier result never survives; after a failed decode
    // only the error text is filled in.
    header = ImageHeader();
    ImageFile file;
    Status status = file.open(filename);
    if (status != Ok)
        return status;
    DecodeInput input;
    input.file = &file;
    const GUID format = input.format();
    const CodecEntry* codec = codecFor(format);
    if (!codec)
        return UnknownImageFormat;
    DecodeLimits limits;
    // This calls DecodeInput::decode directly because Image::decode switches headerOnly off. The
    // library must still have been started, as file.open checks it.
    limits.headerOnly = true;
    Picture picture;
    status = input.decode(*codec, picture, limits);
    if (status != Ok) {
        header.error = std::move(picture.error);
        return status;
    }
    header.width = UINT(picture.width);
    header.height = UINT(picture.height);
    header.dpiX = picture.dpiX > 0 ? REAL(picture.dpiX) : 96.0f;
    header.dpiY = picture.dpiY > 0 ? REAL(picture.dpiY) : 96.0f;
    header.format = format;
    return Ok;
}

// Replaces a fault still pending, and Ok cancels it. Image decoding, encoding, LockBits and
// SaveRgbaRowsAsTiff consume it; ReadImageHeader and FromGdiDib leave it waiting.
void SetNextFault(Status status) { g_nextFault = status; }

}  // namespace Gdiplus
