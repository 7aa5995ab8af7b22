/*
 * Holds the steps that picture codecs share: recognising a format, judging a declared size,
 * allocating the pixels and collecting encoded bytes. beginPicture is the gate between a parsed
 * header and pixel decoding; it rejects a bad size before any memory is requested, then allocates
 * through allocatePicture. Its refusals go through refuseDecode, which stores the message and
 * passes the status back.
 */
#include "platform/gdiplus/picture.h"

#include "platform/gdiplus/large_pages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Gdiplus {

namespace {

std::string sizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

}  // namespace

Status allocatePicture(Picture& picture, std::int64_t width, std::int64_t height, Fill fill)
{
    if (width < 1 || height < 1)
        return InvalidParameter;
    // The sides are tested first, so the product is formed only for sides within the limit.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return OutOfMemory;
    try {
        // Reserving first lets the large-page advice take effect before assign or resize touches
        // the memory.
        reserveOnLargePages(picture.words, std::size_t(width * height));
        if (fill == Fill::zeros)
            picture.words.assign(std::size_t(width * height), 0u);
        else
            picture.words.resize(std::size_t(width * height));
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    picture.width = int(width);
    picture.height = int(height);
    return Ok;
}

Status refuseDecode(Picture& picture, Status status, std::string reason)
{
    picture.error = std::move(reason);
    return status;
}

Status beginPicture(Picture& picture, std::int64_t width, std::int64_t height, const DecodeLimits& limits,
                    bool fileCanHold, Fill fill)
{
    if (width < 1 || height < 1)
        return refuseDecode(picture, UnknownImageFormat,
                            "The header declares an empty picture (" + sizeText(width, height) + ").");
    // A header-only read skips the limits and the file-length test, so the size is merely clamped
    // to fit an int: a width of 3000000000 is recorded as 2147483647.
    if (limits.headerOnly) {
        picture.width = int(std::min(width, std::int64_t(INT32_MAX)));
        picture.height = int(std::min(height, std::int64_t(INT32_MAX)));
        return Ok;
    }
    // The caller can tighten the built-in limits but not raise them.
    const std::int64_t maxSide = std::min(limits.maxSide, kMaxPictureSide);
    const std::int64_t maxPixels = std::min(limits.maxPixels, kMaxPicturePixels);
    if (width > maxSide || height > maxSide || width * height > maxPixels)
        return refuseDecode(picture, OutOfMemory,
                            "The picture is " + sizeText(width, height) + ", more than the " +
                                std::to_string(maxPixels) + " pixels (" + std::to_string(maxSide) +
                                " a side) that can be opened here.");
    // This comes after the limits, so an oversized picture in a short file is reported as too
    // large.
    if (!fileCanHold)
        return refuseDecode(picture, UnknownImageFormat,
                            "The file is too short for the " + sizeText(width, height) + " its header declares.");
    // The size has passed stricter tests by now, so a failure here can only mean refused memory.
    if (allocatePicture(picture, width, height, fill) != Ok)
        return refuseDecode(picture, OutOfMemory,
                            "There is not enough memory for a picture of " + sizeText(width, height) + ".");
    return Ok;
}

bool BytesSink::reserve(std::uint64_t bytes)
{
    // Subtracting from the maximum avoids the overflow that adding the two sizes could cause.
    if (bytes > m_out.max_size() - m_out.size())
        return false;
    if (m_out.empty())
        reserveOnLargePages(m_out, std::size_t(bytes));
    else
        m_out.reserve(m_out.size() + std::size_t(bytes));
    return true;
}

bool BytesSink::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
    return true;
}

bool codedDataCanHold(double neededBytes, double dataBytes, double largestRatio)
{
    // With a ratio of 1032, ten coded bytes can account for up to 10320 decoded ones, that exact
    // number included.
    return neededBytes <= dataBytes * largestRatio;
}

std::uint32_t resolutionField(double value, std::uint32_t limit)
{
    const double rounded = value + 0.5;
    // The negated comparison also catches NaN, which gives 0 like a negative value does. 71.6
    // becomes 72.1 and is cut to 72.
    if (!(rounded >= 0))
        return 0;
    // The limit is compared before the cast, since converting an out-of-range double to an integer
    // is undefined.
    return rounded >= double(limit) ? limit : std::uint32_t(rounded);
}

GUID sniffFormat(const std::uint8_t* d, std::size_t n)
{
    // Every test checks the length before it reads, so short or empty data falls through to
    // ImageFormatUndefined.
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return ImageFormatBMP;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFormatPNG;
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
        return ImageFormatJPEG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return ImageFormatGIF;
    if (n >= 4 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0))
        return ImageFormatTIFF;
    return ImageFormatUndefined;
}

}  // namespace Gdiplus
