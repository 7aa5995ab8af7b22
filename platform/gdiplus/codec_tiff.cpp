// TIFF through libtiff: 8-bit RGB and RGBA strips are read directly (so
// straight alpha survives exactly); every other layout, YCbCr JPEG-coded
// ones (new and old style) among them, goes through libtiff's RGBA reader.
// Writes 8-bit RGBA with unassociated alpha, LZW-compressed.
#include "platform/gdiplus/large_pages.h"
#include "platform/gdiplus/picture.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/gdiplus/read_buffer.h"

#include <sys/mman.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace Gdiplus {

namespace {

constexpr std::size_t kReservedOutputLimit = std::size_t(512) << 20;

// An open file read ahead in windows of kWindowBytes: the library asks for
// each strip on its own, often a few kilobytes, and one read of the system's
// for each cost more than copying them out of a window.
class ReadAhead {
public:
    explicit ReadAhead(const FileSource& file) : m_file(file) {}

    std::size_t read(std::uint64_t offset, void* target, std::size_t count)
    {
        if (count >= kWindowBytes)
            return m_file.readSome(offset, target, count);
        if (offset < m_start || offset + count > m_start + m_window.size()) {
            m_window.resize(kWindowBytes);
            m_window.resize(m_file.readSome(offset, m_window.data(), kWindowBytes));
            m_start = offset;
        }
        const std::size_t n = std::min<std::size_t>(count, std::size_t(m_start + m_window.size() - offset));
        std::memcpy(target, m_window.data() + (offset - m_start), n);
        return n;
    }

private:
    static constexpr std::size_t kWindowBytes = std::size_t(256) << 10;
    const FileSource& m_file;
    ReadBuffer m_window;
    std::uint64_t m_start = 0;
};

// What the library reads and writes: a file image in memory, an open file
// read where the library asks, or the bytes an encoder appends to.
struct MemoryFile {
    const std::uint8_t* data = nullptr;
    ReadAhead* source = nullptr;
    Bytes* out = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};

tsize_t readProc(thandle_t handle, tdata_t target, tsize_t count)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (!(f->data || f->source) || count < 0 || f->offset >= f->size)
        return 0;
    std::size_t n = std::size_t(count);
    if (n > f->size - f->offset)
        n = f->size - f->offset;
    if (f->source)
        n = f->source->read(f->offset, target, n);
    else
        std::memcpy(target, f->data + f->offset, n);
    f->offset += n;
    return tsize_t(n);
}

tsize_t writeProc(thandle_t handle, tdata_t source, tsize_t count)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (!f->out || count < 0)
        return 0;
    const std::size_t end = f->offset + std::size_t(count);
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    if (f->offset == f->out->size()) {
        // Strips arrive in order: append them rather than zero-filling first.
        f->out->insert(f->out->end(), bytes, bytes + count);
    } else {
        if (end > f->out->size())
            f->out->resize(end);
        std::memcpy(f->out->data() + f->offset, bytes, std::size_t(count));
    }
    f->offset = end;
    f->size = f->out->size();
    return count;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(handle);
    std::size_t base = whence == SEEK_CUR ? f->offset : whence == SEEK_END ? f->size : 0;
    f->offset = base + std::size_t(offset);
    return toff_t(f->offset);
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return toff_t(static_cast<MemoryFile*>(handle)->size); }
int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

void quietHandler(const char*, const char*, va_list) {}

void silenceLibrary()
{
    TIFFSetErrorHandler(quietHandler);
    TIFFSetWarningHandler(quietHandler);
}

// The first error the library reports on one file, kept for the user.
int keepError(TIFF*, void* userData, const char*, const char* format, va_list arguments)
{
    auto* message = static_cast<std::string*>(userData);
    if (message->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        *message = text;
    }
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

double toDpi(float value, std::uint16_t unit)
{
    return unit == RESUNIT_CENTIMETER ? value * 2.54 : unit == RESUNIT_INCH ? value : 0.0;
}

// The samples a pixel of 8-bit contiguous RGB or RGBA strips has, which are
// read directly; zero when the layout is another.
int plainStripSamples(TIFF* tiff)
{
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return 0;
    const bool straightAlpha = samples == 4 && extraCount == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA;
    if (TIFFIsTiled(tiff) || bits != 8 || photometric != PHOTOMETRIC_RGB || planar != PLANARCONFIG_CONTIG ||
        !(samples == 3 || straightAlpha))
        return 0;
    return samples;
}

// Reads every row of plain strips (plainStripSamples); false when one
// cannot be read.
bool readPlainStrips(TIFF* tiff, int samples, Picture& out)
{
    // Held as words, so that R, G, B, A samples are the words whose red and
    // blue bytes are exchanged.
    const std::size_t lineBytes = std::size_t(TIFFScanlineSize(tiff));
    if (lineBytes < std::size_t(out.width) * std::size_t(samples))
        return false;
    std::vector<std::uint32_t> words((lineBytes + 3) / 4);
    const auto* line = reinterpret_cast<const std::uint8_t*>(words.data());
    for (int y = 0; y < out.height; ++y) {
        if (TIFFReadScanline(tiff, words.data(), std::uint32_t(y), 0) < 0)
            return false;
        std::uint32_t* dst = out.row(y);
        if (samples == 4) {
            copySwappingRedBlue(dst, words.data(), std::size_t(out.width));
            continue;
        }
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = line + std::size_t(x) * 3;
            dst[x] = 0xff000000u | (std::uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
        }
    }
    return true;
}

// The largest ratio of decoded to coded bytes a compression allows; zero
// where none can be known (fax codings of 1-bit images, LZMA, ZSTD, ...).
double largestRatio(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;  // two bytes repeat one byte up to 128 times
    case COMPRESSION_LZW:
        return kLzwLargestRatio;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
        return kDeflateLargestRatio;
    case COMPRESSION_JPEG:
        // Huffman-coded blocks of 64 samples take at least a bit each; two
        // bytes a sample at 12 bits.
        return 64 * 8 * 2;
    default:
        return 0;
    }
}

// The coded pixels come out no larger than the compression's ratio allows,
// so the file must be large enough to hold them all (uncompressed pixels are
// stored as they are); a larger image than that is a size its data cannot
// back, and nothing is allocated for it.
bool dataCanHoldImage(TIFF* tiff, std::uint32_t height, std::size_t fileSize)
{
    std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const double ratio = largestRatio(compression);
    if (ratio == 0)
        return true;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const double bytes = TIFFIsTiled(tiff) ? double(TIFFTileSize64(tiff)) * double(TIFFNumberOfTiles(tiff))
                                           : double(TIFFScanlineSize64(tiff)) * double(height) *
                                                 double(planar == PLANARCONFIG_SEPARATE ? samples : 1);
    return codedDataCanHold(bytes, double(fileSize), ratio);
}

// Refuses a layout the RGBA reader cannot turn into pixels, with a message
// that names it.
Status refuseUnsupported(TIFF* tiff, Picture& out)
{
    std::uint16_t format = SAMPLEFORMAT_UINT, bits = 1, compression = COMPRESSION_NONE;
    // A compression the library has no decoder for can never give pixels:
    // refused before anything is set aside for them.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFIsCODECConfigured(compression))
        return refuseDecode(out, UnknownImageFormat,
                            "TIFF files compressed with scheme " + std::to_string(compression) + " are not supported.");
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    const std::string depth = std::to_string(bits) + "-bit";
    if (format == SAMPLEFORMAT_IEEEFP)
        return refuseDecode(out, UnknownImageFormat,
                            "TIFF files with " + depth + " floating-point samples are not supported.");
    if (format == SAMPLEFORMAT_COMPLEXINT || format == SAMPLEFORMAT_COMPLEXIEEEFP)
        return refuseDecode(out, UnknownImageFormat,
                            "TIFF files with " + depth + " complex-number samples are not supported.");
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff, message)) {
        std::string why = message;
        const std::string sorry = "Sorry, can not handle ";
        if (why.compare(0, sorry.size(), sorry) == 0)
            why = why.substr(sorry.size());
        return refuseDecode(out, UnknownImageFormat, "This kind of TIFF file is not supported (" + why + ").");
    }
    return Ok;
}

struct OpenOptions {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    ~OpenOptions() { TIFFOpenOptionsFree(options); }
};

Status decodeTiffFrom(MemoryFile& file, Picture& out, const DecodeLimits& limits)
{
    silenceLibrary();
    const std::size_t size = file.size;
    std::string libraryError;
    OpenOptions open;
    if (!open.options)
        return refuseDecode(out, OutOfMemory, "There is not enough memory to read the TIFF file.");
    TIFFOpenOptionsSetErrorHandlerExtR(open.options, keepError, &libraryError);
    TIFFOpenOptionsSetWarningHandlerExtR(open.options, ignoreWarning, nullptr);
    // No single buffer of the library's beyond what a picture at the limit
    // needs, at up to 16 bytes a pixel.
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        open.options, tmsize_t(std::max<std::int64_t>(std::min(limits.maxPixels, kMaxPicturePixels) * 16, 1 << 24)));
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                   unmapProc, open.options);
    if (!tiff)
        return refuseDecode(out, UnknownImageFormat,
                            "The TIFF file cannot be read" + (libraryError.empty() ? "" : ": " + libraryError) + ".");
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && x > 0 && y > 0) {
        out.dpiX = toDpi(x, unit);
        out.dpiY = toDpi(y, unit);
    }
    Status status = limits.headerOnly ? Ok : refuseUnsupported(tiff, out);
    // Plain strips write every pixel or fail; the RGBA reader is not relied
    // on to reach them all.
    const int plainSamples = plainStripSamples(tiff);
    if (status == Ok)
        status = beginPicture(out, width, height, limits, dataCanHoldImage(tiff, height, size),
                              plainSamples ? Fill::everyPixelWritten : Fill::zeros);
    if (status == Ok && !limits.headerOnly) {
        if (plainSamples) {
            status = readPlainStrips(tiff, plainSamples, out) ? Ok : UnknownImageFormat;
        } else if (!TIFFReadRGBAImageOriented(tiff, width, height, out.words.data(), ORIENTATION_TOPLEFT, 0)) {
            status = UnknownImageFormat;
        } else {
            // The RGBA reader gives red in the low byte and premultiplied
            // colour; turn that into straight B, G, R, A words.
            for (std::uint32_t& w : out.words) {
                const std::uint32_t a = w >> 24;
                std::uint32_t c[3] = {w & 0xff, (w >> 8) & 0xff, (w >> 16) & 0xff};
                if (a != 255)
                    for (std::uint32_t& v : c)
                        v = a ? (v * 255 + a / 2) / a > 255 ? 255 : (v * 255 + a / 2) / a : 0;
                w = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
            }
        }
        if (status != Ok) {
            Words().swap(out.words);
            refuseDecode(out, status,
                         "The TIFF file's pixels cannot be read" +
                             (libraryError.empty() ? std::string() : ": " + libraryError) + ".");
        }
    }
    TIFFClose(tiff);
    return status;
}

// Hands a finished file to a sink that copies it (a stream) a large page at
// a time, and gives each stretch already copied back to the system. The
// sink's block is new memory: its pages are then the ones just given back
// instead of pages the process has never touched, whose first touch cost as
// much as a fifth of a large encode. The file is taken, as what it held is
// gone once given back.
bool handOverGivingBack(Bytes file, ByteSink& out)
{
    constexpr std::size_t kPiece = kLargePageBytes;  // so that whole large pages are given back
    if (!out.reserve(file.size()))
        return false;
    // Only whole pieces inside the block: the allocator keeps its records of
    // the block just outside it.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(file.data());
    std::uintptr_t givenBack = (start + kPiece - 1) & ~std::uintptr_t(kPiece - 1);
    const bool giveBack = file.capacity() >= kLargePageBlockBytes;
    for (std::size_t done = 0; done < file.size();) {
        const std::size_t n = std::min(kPiece, file.size() - done);
        if (!out.write(file.data() + done, n))
            return false;
        done += n;
        const std::uintptr_t end = (start + done) & ~std::uintptr_t(kPiece - 1);
        if (giveBack && end > givenBack) {
            // Refused, the pages stay until the file is freed: only memory.
            (void)::madvise(reinterpret_cast<void*>(givenBack), end - givenBack, MADV_DONTNEED);
            givenBack = end;
        }
    }
    return true;
}

}  // namespace

Status decodeTiff(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits)
{
    MemoryFile file;
    file.data = data;
    file.size = size;
    return decodeTiffFrom(file, out, limits);
}

Status decodeTiffFile(const FileSource& source, Picture& out, const DecodeLimits& limits)
{
    ReadAhead ahead(source);
    MemoryFile file;
    file.source = &ahead;
    file.size = std::size_t(source.size);
    return decodeTiffFrom(file, out, limits);
}

Status encodeTiffRows(int width, int height, double dpiX, double dpiY, const RgbaRowSource& rowAt, Bytes& out)
{
    silenceLibrary();
    out.clear();
    // Room for the uncompressed pixels up front (within a bound), so the
    // strips seldom move as the output grows; room never written costs little.
    const std::size_t room = std::size_t(width) * std::size_t(height) * 4 + 4096;
    reserveOnLargePages(out, room < kReservedOutputLimit ? room : kReservedOutputLimit);
    MemoryFile file;
    file.out = &out;
    TIFF* tiff =
        TIFFClientOpen("memory", "w", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc);
    if (!tiff)
        return GenericError;
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (dpiX > 0 && dpiY > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpiX));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpiY));
    }
    // Words, so that a row source may fill it a word at a time.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(width));
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        // A row that lies elsewhere is handed over where it lies: the library
        // changes a row it is given only to swap the bytes of wider samples
        // or to difference them for a predictor, and these 8-bit samples in
        // the machine's own order without a predictor need neither.
        const std::uint8_t* row = rowAt(y, reinterpret_cast<std::uint8_t*>(scratch.data()));
        ok = row && TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(row), std::uint32_t(y), 0) >= 0;
    }
    TIFFClose(tiff);
    return ok ? Ok : GenericError;
}

Status encodeTiff(const Picture& picture, const EncodeOptions&, Bytes& out)
{
    return encodeTiffRows(
        picture.width, picture.height, picture.dpiX, picture.dpiY,
        // B, G, R, A words with red and blue exchanged lie in memory as the
        // R, G, B, A bytes the file holds.
        [&picture](int y, std::uint8_t* line) -> const std::uint8_t* {
            copySwappingRedBlue(reinterpret_cast<std::uint32_t*>(line), picture.row(y), std::size_t(picture.width));
            return line;
        },
        out);
}

Status encodeTiffTo(const Picture& picture, const EncodeOptions& options, ByteSink& out)
{
    if (Bytes* whole = out.vector())
        return encodeTiff(picture, options, *whole);
    // The library goes back over the file it writes (the first directory's
    // offset, in the header, is known last), so the file is made whole in
    // memory first.
    Bytes file;
    const Status status = encodeTiff(picture, options, file);
    if (status != Ok)
        return status;
    return handOverGivingBack(std::move(file), out) ? Ok : Win32Error;
}

}  // namespace Gdiplus
