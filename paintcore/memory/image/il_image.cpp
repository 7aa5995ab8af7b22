/*
 * Gives image classes their common attribute handling, default derivation, and page and copy
 * fallbacks, built on the readTileBoxes and writeTileBoxes that subclasses supply. Setters store a
 * value and mark its bit dirty; queries call refresh first, and the derivation steps fill in
 * attributes whose bit in allChanges shows no explicit choice. Pages are private copies: lockPages
 * reads into new ilImagePage objects and unlockPages deletes them without writing back. Copies
 * between two images go through a temporary buffer in this image's layout. Helpers that read the
 * fields directly, such as clipTile and containsPage, rely on the caller having refreshed.
 */
#include "paintcore/memory/image/il_image.h"

#include "paintcore/memory/image/il_coord_space.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_page_iterator.h"
#include "paintcore/memory/image/il_tile_buffer.h"

#include <algorithm>
#include <cstring>

// Links to the record of ilLink, so isDerivedFrom and getClassIdAt can walk from the most derived
// class, found through the virtual getClassInfo, up to the base.
const ilClassInfo ilImage::classInfo = {"ilImage", &ilLink::classInfo};

// ---- pages ----

ilPage::ilPage(int x_, int y_, int z_, int c_, void* data_) : ilXYZCstruct<int>(x_, y_, z_, c_), data(data_) {}

ilPage::~ilPage()
{
    x = y = z = c = static_cast<int>(0xdeadbeefu);
    // Any value other than kValid makes isValid() false and getData() null.
    validity = 0xdeadbeefu;
    data = nullptr;
}

// A zero or negative byte count still allocates one byte, so callers must reject a page size of -1
// before they get here.
ilImagePage::ilImagePage(int x_, int y_, int z_, int c_, int bytes)
    : ilPage(x_, y_, z_, c_, new uint8_t[bytes > 0 ? bytes : 1])
{}

// Runs before the ilPage destructor, which clears data, so the pointer is still good here.
ilImagePage::~ilImagePage() { delete[] static_cast<uint8_t*>(data); }

ilPageRangeLock::ilPageRangeLock(ilImage* image_, int count_)
    : image(image_), requests(new ilPageRequest[count_ > 0 ? count_ : 1]), count(count_)
{}

ilPageRangeLock::~ilPageRangeLock()
{
    if (status == 0)
        image->unlockPages(requests, count);
    delete[] requests;
}

// ---- construction ----

ilImage::ilImage() { initImage(); }

ilImage::ilImage(const ilSize& size)
{
    // The sizes are stored without setting their bits in allChanges, so they do not count as
    // explicit choices; fixColorModel may still change csize, for instance.
    xsize = size.x, ysize = size.y, zsize = size.z, csize = size.c;
    initImage();
}

void ilImage::initImage()
{
    // A fill value with no type and no channels means that none has been chosen; resetAttributes
    // then builds one from the minimum pixel.
    fillValue.set(ilAnyType, 0, nullptr);
    minValue.set(ilFloat64, 1, nullptr);
    maxValue.set(ilFloat64, 1, nullptr);
    settableMask |= ilMinValueBit | ilMaxValueBit | ilRangeBit | ilFillValueBit;
}

ilImage::~ilImage() = default;

int ilImage::isDerivedFrom(const ilClassInfo* record) const { return isDerivedFromChain(getClassInfo(), record); }

const char* ilImage::getClassIdAt(int n) const { return classIdAt(getClassInfo(), n); }

void ilImage::unref()
{
    // The count starts at zero, not one: a new image belongs to nobody until the first ref, and
    // the matching unref deletes it. Do not touch the image after an unref that may be the last.
    if (--refCount == 0)
        delete this;
}

// ---- derivation ----

void ilImage::resetAttributes()
{
    // An explicitly set fill value is left as it is; otherwise it is fitted to the current data
    // type and channel count.
    if (!(allChanges & ilFillValueBit)) {
        if (fillValue.getType() == dataType) {
            // When the type already matches, only missing channels are added, each copied from the
            // one before. Going from 3 to 4 channels, {10, 20, 30} becomes {10, 20, 30, 30}.
            for (int i = fillValue.getCount(); i < csize; ++i)
                fillValue.setChannel(fillValue.getChannel(i - 1), i);
        } else if (fillValue.getCount() == 0) {
            // No fill value exists yet, so each channel starts at that channel's minimum.
            ilPixel fill(dataType, csize, nullptr);
            for (int i = 0; i < csize; ++i)
                fill.setChannel(minValue.getChannel(i), i);
            fillValue = fill;
        } else {
            // Channels past the old count repeat its last channel.
            fillValue.convertFrom(ilPixel(fillValue), dataType, csize);
        }
    }
    updateRange(false);
    reset();
    ilLink::resetAttributes();
}

void ilImage::updateRange(bool clearSetBit)
{
    // Dropping the bit discards a range given through setRange, so the range is derived again
    // below. With false, an explicit range survives.
    if (clearSetBit)
        allChanges &= ~ilRangeBit;
    if (allChanges & ilRangeBit)
        return;
    rangeMin = minValue.minChannel();
    rangeMax = maxValue.maxChannel();
}

void ilImage::setDefaultMinMax(bool clearSetBits)
{
    if (clearSetBits)
        allChanges &= ~(ilMinValueBit | ilMaxValueBit);
    // Keeps at least one channel in both pixels even when csize is zero.
    const int n = csize > 0 ? csize : 1;
    // Minimum and maximum are decided separately: if just the maximum was set explicitly, the
    // minimum still follows the data type. Both are held as ilFloat64 whatever the image's own
    // type is.
    if (!(allChanges & ilMinValueBit)) {
        minValue.set(ilFloat64, n, nullptr);
        for (int i = 0; i < n; ++i)
            minValue.setChannel(typeMin(dataType), i);
    }
    if (!(allChanges & ilMaxValueBit)) {
        maxValue.set(ilFloat64, n, nullptr);
        for (int i = 0; i < n; ++i)
            maxValue.setChannel(typeMax(dataType), i);
    }
    // Must come last, because the range is computed from the two pixels filled in above.
    updateRange(clearSetBits);
}

void ilImage::setDefaultColorModel(bool preferFourChannelMultispectral)
{
    // An explicit model wins. The default chosen below does not set the bit, so it can be chosen
    // again when csize changes.
    if (allChanges & ilColorModelBit)
        return;
    switch (csize) {
    case 1:
        colorModel = ilMinBlack;
        break;
    case 3:
        colorModel = ilRGB;
        break;
    case 4:
        colorModel = preferFourChannelMultispectral ? ilMultiSpectral : ilRGBA;
        break;
    default:
        colorModel = ilMultiSpectral;
        break;
    }
}

// Bytes of one page; -1 when they do not fit the page's byte count (such a
// page cannot be held, and locking it reports no memory).
static int32_t pageByteCount(int type, int x, int y, int z, int c)
{
    const int64_t samples = boxSamples(x, y, z, c);
    // The sample count is checked first, so boxBytes only runs on a count that fits 32 bits. A
    // page of 32768 x 32768 with 4 channels has 4294967296 samples and gives -1; 20000 x 20000
    // with 4 channels passes this test, but at two bytes a sample its 3200000000 bytes fail the
    // next one.
    if (samples < 0 || samples > INT32_MAX)
        return -1;
    const int64_t bytes = boxBytes(type, x, y, z, c);
    return bytes > INT32_MAX ? -1 : int32_t(bytes);
}

void ilImage::setDefaultPageSize(int x, int y, int z, int c)
{
    if (allChanges & ilPageSizeBit)
        return;
    // Without a channel count, a page holds one channel in separate order and all of them
    // otherwise: for csize 4 that is 1 or 4.
    if (c <= 0)
        c = order == ilSeparate ? 1 : csize;
    pageXsize = x, pageYsize = y, pageZsize = z, pageCsize = c;
    pageBytes = pageByteCount(dataType, x, y, z, c);
}

void ilImage::fixColorModel()
{
    // Brings colour model and channel count into agreement. First decide whether the model is one
    // that csize channels can carry.
    bool fits;
    switch (csize) {
    case 1:
        fits = colorModel == ilMinWhite || colorModel == ilMinBlack || colorModel == ilRGBPalette;
        break;
    case 3:
        fits = colorModel == ilRGB || colorModel == ilHSV || colorModel == ilCMY || colorModel == ilBGR ||
               colorModel == ilYCC;
        break;
    case 4:
        fits = colorModel == ilRGBA || colorModel == ilCMYK || colorModel == ilABGR;
        break;
    default:
        fits = colorModel == ilMultiSpectral;
        break;
    }
    if (!fits) {
        // An explicit channel count is never overridden; the conflict is reported through status
        // instead. Otherwise the model decides: ilCMYK on an image with a derived csize of 3
        // changes csize to 4.
        if (allChanges & ilCsizeBit) {
            status = ilColorModelMismatch;
        } else {
            switch (colorModel) {
            case ilMinWhite:
            case ilMinBlack:
            case ilRGBPalette:
                csize = 1;
                break;
            case ilRGBA:
            case ilCMYK:
            case ilABGR:
                csize = 4;
                break;
            case ilRGB:
            case ilHSV:
            case ilCMY:
            case ilBGR:
            case ilYCC:
                csize = 3;
                break;
            // Other models imply no particular channel count, so csize stays.
            default:
                break;
            }
        }
    }
    // Done after csize is settled, since the step above may have changed it. This follows the
    // order even when the page size was set explicitly.
    if (order == ilInterleaved || order == ilSequential)
        pageCsize = csize;
    else if (order == ilSeparate)
        pageCsize = 1;
}

int ilImage::clipTile(int& x, int& y, int& z, int& nx, int& ny, int& nz, bool withBorder)
{
    const int bx = withBorder ? pageBorderX : 0, by = withBorder ? pageBorderY : 0, bz = withBorder ? pageBorderZ : 0;
    // The limit box grows by the border on both sides. With xsize 100, a box at x 90 of width 20
    // is cut to width 10; with a border of 2 the limit runs from -2 to 102 and the width becomes
    // 12.
    ilTile clipped = ilTile::intersect(ilTile(x, y, z, nx, ny, nz),
                                       ilTile(-bx, -by, -bz, xsize + 2 * bx, ysize + 2 * by, zsize + 2 * bz));
    // An untouched box returns 0. Otherwise the caller's variables are rewritten and ilBoxClipped
    // is returned, which is information and not a failure; newPageIterator ignores it.
    if (clipped == ilTile(x, y, z, nx, ny, nz))
        return 0;
    x = clipped.x, y = clipped.y, z = clipped.z, nx = clipped.nx, ny = clipped.ny, nz = clipped.nz;
    return ilBoxClipped;
}

// ---- queries ----

double ilImage::getMinValue(int channel)
{
    refresh();
    // A negative channel asks for the lowest value across the channels.
    return channel < 0 ? minValue.minChannel() : minValue.getChannel(channel);
}

double ilImage::getMaxValue(int channel)
{
    refresh();
    return channel < 0 ? maxValue.maxChannel() : maxValue.getChannel(channel);
}

int ilImage::getPageSize(int& x, int& y, int& z, int& c)
{
    refresh();
    x = pageXsize, y = pageYsize, z = pageZsize, c = pageCsize;
    // The byte count is -1 when the page is too large to be held.
    return pageBytes;
}

int ilImage::getPageSizeIn(int space, int& x, int& y, int& z, int& c)
{
    int bytes = getPageSize(x, y, z, c);
    // The page is stored in this image's axis order, so x and y trade places only when the two
    // spaces disagree on which axis runs fastest. A 128 x 64 page is then reported as 64 x 128.
    if (spaceYFastest(space) != spaceYFastest(coordSpace))
        std::swap(x, y);
    return bytes;
}

void ilImage::getPageBorder(int& x, int& y, int& z)
{
    refresh();
    x = pageBorderX, y = pageBorderY, z = pageBorderZ;
}

int ilImage::getWidth()
{
    refresh();
    // In a space where y runs fastest, a line of samples follows y. With xsize 300 and ysize 200
    // the width is then 200 and getHeight gives 300.
    return spaceYFastest(coordSpace) ? ysize : xsize;
}

int ilImage::getHeight()
{
    refresh();
    return spaceYFastest(coordSpace) ? xsize : ysize;
}

void ilImage::getSize(ilSize& size)
{
    refresh();
    size = ilSize(xsize, ysize, zsize, csize);
}

void ilImage::getSizeIn(ilSize& size, int space)
{
    getSize(size);
    if (spaceYFastest(space) != spaceYFastest(coordSpace))
        std::swap(size.x, size.y);
}

ilTile ilImage::getPageBox(int x, int y, int z, int c)
{
    refresh();
    // Trims the page at the far edge of the image plus border. With xsize 100, page width 64 and
    // no border, the page at x 64 is 36 wide. A start beyond that edge gives a zero or negative
    // extent.
    ilTile box(x, y, z, std::min(pageBorderX + xsize - x, pageXsize), std::min(pageBorderY + ysize - y, pageYsize),
               std::min(pageBorderZ + zsize - z, pageZsize));
    (void)c;  // a box has no channel extent; the channel page is the caller's c
    return box;
}

void ilImage::getStrides(int width, int ord, int& pixel, int& row, int& channel, int& group)
{
    refresh();
    if (ord == ilUnspecifiedOrder)
        ord = order;
    // Strides count samples, not bytes. For width 10 and 3 channels, interleaved gives pixel 3,
    // row 30, channel 1; sequential gives pixel 1, row 30, channel 10; separate gives pixel 1, row
    // 10, channel 1. An order outside these three leaves the outputs as the caller had them.
    switch (ord) {
    case ilInterleaved:
        pixel = csize, row = width * csize, channel = 1, group = csize;
        break;
    case ilSequential:
        pixel = 1, row = width * csize, channel = width, group = csize;
        break;
    case ilSeparate:
        pixel = 1, row = width, channel = 1, group = 1;
        break;
    default:
        break;
    }
}

void ilImage::getStrides(int width, int height, int ord, int& pixel, int& row, int& channel, int& group, int& plane)
{
    getStrides(width, ord, pixel, row, channel, group);
    plane = height * row;
}

// One past the highest input key in use, so gaps below it are counted too.
int ilImage::getInputCount() const { return getMaxInputKey() + 1; }

int ilImage::setInputAt(ilImage* image, int index)
{
    // maxInputs starts at 0, so every index is refused until a subclass raises it.
    if (index < 0 || index >= maxInputs)
        return ilNoSuchInput;
    return setInput(image, index);
}

// ---- setters ----

int ilImage::setAttribute(int32_t& field, int value, uint32_t bit)
{
    if (!isSettable(bit))
        return ilNotSettable;
    // Setting the value it already has still records it as an explicit choice, which stops later
    // derivation from replacing it, but spares dependents a needless change.
    if (field == value) {
        allChanges |= bit;
        return 0;
    }
    field = value;
    return markDirty(bit);
}

int ilImage::setSize(const ilSize& size)
{
    const uint32_t bits = ilXsizeBit | ilYsizeBit | ilZsizeBit | ilCsizeBit;
    // isSettable demands every bit, so one locked dimension refuses the whole call before anything
    // is stored.
    if (!isSettable(bits))
        return ilNotSettable;
    if (xsize == size.x && ysize == size.y && zsize == size.z && csize == size.c) {
        allChanges |= bits;
        return 0;
    }
    xsize = size.x, ysize = size.y, zsize = size.z, csize = size.c;
    return markDirty(bits);
}

int ilImage::setXYsize(int x, int y)
{
    // The x size is applied before y is tried, so a refusal from setYsize leaves the new x size in
    // place.
    int result = setXsize(x);
    if (result != 0)
        return result;
    return setYsize(y);
}

int ilImage::setExtraAttribute(int v)
{
    if (!isSettable(ilExtraAttributeBit))
        return ilNotSettable;
    if (extraAttribute == v) {
        allChanges |= ilExtraAttributeBit;
        return 0;
    }
    extraAttribute = v;
    return markDirty(ilExtraAttributeBit | kDoNotPassOn);
}

int ilImage::setPageSize(int x, int y, int z, int c)
{
    if (!isSettable(ilPageSizeBit))
        return ilNotSettable;
    if (pageXsize == x && pageYsize == y && pageZsize == z && pageCsize == c) {
        allChanges |= ilPageSizeBit;
        return 0;
    }
    pageXsize = x, pageYsize = y, pageZsize = z, pageCsize = c;
    // A size too large to hold is accepted here with pageBytes at -1; the error appears as
    // ilNoMemory when a page is locked.
    pageBytes = pageByteCount(dataType, x, y, z, c);
    return markDirty(ilPageSizeBit | kDoNotPassOn);
}

int ilImage::setPageBorder(int x, int y, int z)
{
    if (!isSettable(ilPageBorderBit))
        return ilNotSettable;
    if (pageBorderX == x && pageBorderY == y && pageBorderZ == z) {
        allChanges |= ilPageBorderBit;
        return 0;
    }
    pageBorderX = x, pageBorderY = y, pageBorderZ = z;
    return markDirty(ilPageBorderBit | kDoNotPassOn);
}

namespace {

int setPixelChannel(ilImage& image, ilPixel& pixel, double value, int channel, uint32_t bit, int csize)
{
    if (!image.isSettable(bit))
        return ilNotSettable;
    // A negative channel means every channel. The recursion goes one level deep, since the inner
    // calls pass 0 or more, and the result is that of the last channel.
    if (channel < 0) {
        int result = 0;
        for (int i = 0; i < csize; ++i)
            result = setPixelChannel(image, pixel, value, i, bit, csize);
        return result;
    }
    // A channel past the current count has no stored value to compare with, so it goes straight to
    // setChannel.
    if (channel < pixel.getCount() && pixel.getChannel(channel) == value)
        return 0;
    pixel.setChannel(value, channel);
    return image.markDirty(bit);
}

}  // namespace

int ilImage::setMinValue(double value, int channel)
{
    return setPixelChannel(*this, minValue, value, channel, ilMinValueBit, csize);
}

int ilImage::setMaxValue(double value, int channel)
{
    return setPixelChannel(*this, maxValue, value, channel, ilMaxValueBit, csize);
}

int ilImage::setMinValue(const ilPixel& pixel)
{
    if (!isSettable(ilMinValueBit))
        return ilNotSettable;
    // Unlike the per-channel form, this does not compare first, so passing an equal pixel still
    // marks the image dirty.
    minValue = pixel;
    return markDirty(ilMinValueBit);
}

int ilImage::setMaxValue(const ilPixel& pixel)
{
    if (!isSettable(ilMaxValueBit))
        return ilNotSettable;
    maxValue = pixel;
    return markDirty(ilMaxValueBit);
}

int ilImage::setRange(double min, double max)
{
    if (!isSettable(ilRangeBit))
        return ilNotSettable;
    // With ilRangeBit set, updateRange leaves these two values alone even when the minimum or
    // maximum pixel changes.
    rangeMin = min, rangeMax = max;
    return markDirty(ilRangeBit | kQuiet);
}

int ilImage::setRangeFromType(int type)
{
    // Type 0 stands for the image's own data type.
    if (type == 0)
        type = dataType;
    return setRange(typeMin(type), typeMax(type));
}

int ilImage::setFillValue(const ilPixel& pixel)
{
    if (!isSettable(ilFillValueBit))
        return ilNotSettable;
    if (pixel.equals(fillValue))
        return 0;
    fillValue = pixel;
    return markDirty(ilFillValueBit);
}

int ilImage::setFillValueChannel(double value, int channel)
{
    if (!isSettable(ilFillValueBit))
        return ilNotSettable;
    if (channel >= 0 && channel < fillValue.getCount() && fillValue.getChannel(channel) == value)
        return 0;
    fillValue.setChannel(value, channel);
    return markDirty(ilFillValueBit);
}

// ---- tiles and pages ----

int ilImage::fillTileBoxes(const ilTile&, const void*, const ilTileConfig*, const ilTile*)
{
    // The base class has no fill of its own; image classes that can fill override this.
    return ilFillNotSupported;
}

bool ilImage::needsConvertingCopy(ilImage* other, const ilTileConfig* config)
{
    int otherModel = other->getColorModel();
    if (config) {
        // A configuration that picks channels by offset or list asks for those channels by number,
        // so colour models play no part.
        if (config->channelOffset != 0 || config->channelList)
            return false;
        // The configuration can declare the model to use for the other image. With this image
        // ilRGB and the other ilBGR the answer is true, but false if the configuration says ilRGB.
        if (config->colorModel != ilNoColorModel)
            otherModel = config->colorModel;
    }
    return otherModel != colorModel;
}

int ilImage::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                           int intoThis)
{
    // The buffer copy reads dataType, order and csize directly, so they must be current first.
    refresh();
    return copyTileThroughBuffer(box, other, otherBox, config, intoThis);
}

int ilImage::copyTileThroughBuffer(const ilTile& box, ilImage* other, const ilTile& otherBox,
                                   const ilTileConfig* config, int intoThis)
{
    if (!other)
        return ilNoSource;
    // The other image is always read and written in this image's layout: the
    // buffer is sized for it. Channels are matched by number whatever the two
    // colour models are, so a converting copy is this same copy and never goes
    // back through copyTile.
    ilTileConfig own(dataType, order, csize, nullptr, 0, coordSpace);
    // The caller's channel choice is kept, while type, order and space are replaced to match the
    // buffer. A channel count of 0 becomes all of this image's channels.
    if (config) {
        own = *config;
        own.dataType = dataType;
        own.order = order;
        own.coordSpace = coordSpace;
        if (own.channelCount == 0)
            own.channelCount = csize;
    }
    own.colorModel = 0;
    if (box.empty())
        return 0;
    // One side moves own.channelCount channels and the other csize, so the buffer needs room for
    // the larger: a count of 6 against csize 4 allocates six.
    ilTileBuffer buffer(dataType, box.nx, box.ny, box.nz, std::max(csize, own.channelCount));
    if (!buffer.getData())
        return ilNoMemory;
    // The buffer holds exactly the box, in either image.
    const ilTile there(otherBox.x, otherBox.y, otherBox.z, box.nx, box.ny, box.nz);
    int result;
    // This image takes a null configuration because the buffer is already in its layout; the other
    // image gets `own` to convert. The write happens only after a good read, so a failed read
    // leaves the destination unchanged.
    if (intoThis) {
        result = other->readTileBoxes(there, buffer.getData(), there, &own);
        if (result == 0)
            result = writeTileBoxes(box, buffer.getData(), box, nullptr);
    } else {
        result = readTileBoxes(box, buffer.getData(), box, nullptr);
        if (result == 0)
            result = other->writeTileBoxes(there, buffer.getData(), there, &own);
    }
    return result;
}

bool ilImage::containsPage(int x, int y, int z, int c)
{
    // A page may start inside the border on the low side but not on the high side: with xsize 100
    // and a border of 2, x may run from -2 to 99.
    return c >= 0 && c < csize && x >= -pageBorderX && x < xsize && y >= -pageBorderY && y < ysize &&
           z >= -pageBorderZ && z < zsize;
}

bool ilImage::startPageRequest(ilPageRequest& request)
{
    // A request outside the image keeps status 0 and a null page, so callers must test the page as
    // well as the status.
    request.status = 0;
    request.page = nullptr;
    return containsPage(request.x, request.y, request.z, request.c);
}

int ilImage::copyFrom(ilImage* image)
{
    refresh();
    // The region is this image's full size, starting at the source's origin. The result is also
    // kept in status.
    status = copyRegion(0, 0, 0, xsize, ysize, zsize, image, 0, 0, 0, nullptr, 1);
    return status;
}

int ilImage::readPixel(int x, int y, int z, ilPixel& pixel)
{
    // An unset pixel takes the image's type and channel count. One that has both keeps them, and
    // the read is asked to deliver samples in that form.
    if (pixel.getType() == ilAnyType || pixel.getCount() == 0)
        pixel.set(getDataType(), getCsize(), nullptr);
    ilTileConfig config(pixel.getType(), ilInterleaved, pixel.getCount());
    const ilTile one(x, y, z, 1, 1, 1);
    return readTileBoxes(one, pixel.getData(), one, &config);
}

int ilImage::writePixel(int x, int y, int z, ilPixel& pixel)
{
    // The pixel is not const because an unset one is given the image's type and channel count
    // here.
    if (pixel.getType() == ilAnyType || pixel.getCount() == 0)
        pixel.set(getDataType(), getCsize(), nullptr);
    ilTileConfig config(pixel.getType(), ilInterleaved, pixel.getCount());
    const ilTile one(x, y, z, 1, 1, 1);
    return writeTileBoxes(one, pixel.getData(), one, &config);
}

int ilImage::lockPages(ilPageRequest* requests, int, int count)
{
    int result = refresh();
    if (result != 0)
        return result;
    // Requests are handled one by one, and a failure does not stop the rest. The return value is
    // the last failure seen, so look at each request's status to learn which pages failed.
    for (int i = 0; i < count; ++i) {
        ilPageRequest& r = requests[i];
        if (!startPageRequest(r))
            continue;
        // Must be tested before allocating: ilImagePage turns a negative count into one byte, and
        // the read below would then write a whole page into it.
        if (pageBytes < 0) {
            r.status = result = ilNoMemory;
            continue;
        }
        auto* page = new ilImagePage(r.x, r.y, r.z, r.c, pageBytes);
        // Reads pageCsize channels starting at r.c, so in separate order, where a page holds one
        // channel, r.c selects the channel.
        ilTileConfig config(dataType, order, pageCsize, nullptr, r.c);
        // The box is a full page even at the edge: with xsize 100 and page width 64, the page at x
        // 64 reaches to 128. The subclass's readTileBoxes must accept such a box.
        const ilTile box(r.x, r.y, r.z, pageXsize, pageYsize, pageZsize);
        int read = readTileBoxes(box, page->getData(), box, &config);
        r.status = read;
        if (read != 0) {
            // The request's page stays null after a failed read, so unlocking it later does
            // nothing.
            delete page;
            result = read;
        } else {
            r.page = page;
        }
    }
    return result;
}

void ilImage::unlockPages(ilPageRequest* requests, int count)
{
    for (int i = 0; i < count; ++i) {
        // Deleting null is harmless, so skipped and failed requests can be passed in too. ilPage
        // has a virtual destructor, which lets ilImagePage free its samples here.
        delete requests[i].page;
        requests[i].page = nullptr;
    }
}

ilPage* ilImage::lockPage(int x, int y, int z, int c, int& outStatus, int flags)
{
    ilPageRequest request;
    request.x = x, request.y = y, request.z = z, request.c = c;
    int result = lockPages(&request, flags, 1);
    // An error for the call as a whole, such as a failed refresh, takes precedence over the
    // request's own status.
    outStatus = result != 0 ? result : request.status;
    return request.page;
}

void ilImage::unlockPage(ilPage* page)
{
    if (!page)
        return;
    // Rebuilds the request that lockPage used, so an overriding unlockPages receives both the page
    // and its position.
    ilPageRequest request;
    request.x = page->x, request.y = page->y, request.z = page->z, request.c = page->c;
    request.page = page;
    unlockPages(&request, 1);
}

ilPageRangeLock* ilImage::newPageIterator(int x, int y, int z, int nx, int ny, int nz, const ilTileConfig* config,
                                          int flags)
{
    // Null is returned only when the refresh fails. Otherwise the caller owns the returned lock,
    // must check its status before using the pages, and deletes it to unlock them.
    if (refresh() != 0)
        return nullptr;
    ilTile box(x, y, z, nx, ny, nz);
    if (config && config->coordSpace != 0)
        box = mapBox(box, config->coordSpace, coordSpace, xsize, ysize);
    // Clipping comes after the mapping because the image's limits are in its own axis order.
    clipTile(box.x, box.y, box.z, box.nx, box.ny, box.nz, false);
    ilPageIterator pages;
    pages.init(box, pageXsize, pageYsize, pageZsize, pageCsize, csize, config, false);
    pages.setOverlap(pageBorderX, pageBorderY, pageBorderZ, false);
    auto* lock = new ilPageRangeLock(this, pages.getPageCount());
    int n = 0;
    // The request array was sized from getPageCount, so the bound keeps the loop inside it; count
    // is then set to the number actually filled.
    while (n < lock->count && pages.next()) {
        ilPageRequest& r = lock->requests[n++];
        r.x = pages.x, r.y = pages.y, r.z = pages.z, r.c = pages.c;
    }
    lock->count = n;
    // The mask clears ilLendSolidPages (0x400) among others, so pages are requested as memory and
    // not as a lent single value: flags 0x401 are passed on as 0x001.
    lock->status = lockPages(lock->requests, flags & ~0xC00, n);
    return lock;
}

int ilImage::copyRegion(int x, int y, int z, int nx, int ny, int nz, ilImage* source, int sx, int sy, int sz,
                        const int32_t* channels, int intoThis)
{
    if (!source)
        return ilNoSource;
    // Needed before the configuration below copies dataType, order, csize and coordSpace from the
    // fields.
    refresh();
    if (!channels)
        return copyTile(x, y, z, nx, ny, nz, source, sx, sy, sz, nullptr, intoThis);
    // The configuration names csize channels, so `channels` must hold at least that many entries.
    ilTileConfig config(dataType, order, csize, channels, 0, coordSpace);
    return copyTile(x, y, z, nx, ny, nz, source, sx, sy, sz, &config, intoThis);
}
