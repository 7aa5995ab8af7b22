#pragma once

// The abstract il image: up to four dimensions (x, y, z and channels) reached
// by boxes through virtual tile operations, with the attributes that describe
// its pixels, a plain reference count, and default page and copy behaviour.

#include "paintcore/memory/image/il_color_model.h"
#include "paintcore/memory/image/il_link.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/image/il_tile_config.h"

#include <cstdint>

template <typename T>
struct ilXYZCstruct {
    T x = 0, y = 0, z = 0, c = 0;
    ilXYZCstruct() = default;
    ilXYZCstruct(T x_, T y_, T z_, T c_) : x(x_), y(y_), z(z_), c(c_) {}
};
using ilSize = ilXYZCstruct<int>;

struct ilPoint {
    int x = 0, y = 0;
};

// Status codes of image operations.
enum ilStatus : int {
    ilOK = 0,
    ilBadLayout = 7,
    ilNoMemory = 10,
    ilNoSource = 18,
    ilColorModelMismatch = 19,
    ilFillNotSupported = 20,
    ilBoxClipped = 24,
    ilNoSuchInput = 25,
    ilNotSettable = 29,
};

// Attribute change bits.
enum ilAttributeBit : uint32_t {
    ilDataTypeBit = 0x4,
    ilOrderBit = 0x8,
    ilPageSizeBit = 0x10,
    ilXsizeBit = 0x20,
    ilYsizeBit = 0x40,
    ilCsizeBit = 0x80,
    ilZsizeBit = 0x100,
    ilCoordSpaceBit = 0x200,
    ilColorModelBit = 0x400,
    ilMinValueBit = 0x800,
    ilMaxValueBit = 0x1000,
    ilRangeBit = 0x2000,
    ilFillValueBit = 0x4000,
    ilExtraAttributeBit = 0x8000,
    ilPageBorderBit = 0x20000,
};

// A page handed out by lockPages.
class ilPage : public ilXYZCstruct<int> {
public:
    static constexpr uint32_t kValid = 0xface1234u;
    ilPage(int x, int y, int z, int c, void* data);
    virtual ~ilPage();
    bool isValid() const { return validity == kValid; }
    void* getData() const { return isValid() ? data : nullptr; }

protected:
    uint32_t validity = kValid;
    void* data = nullptr;
};

// A page that owns a copy of the image's pixels.
class ilImagePage : public ilPage {
public:
    ilImagePage(int x, int y, int z, int c, int bytes);
    ~ilImagePage() override;
};

struct ilPageRequest {
    int32_t x = 0, y = 0, z = 0, c = 0;
    int32_t status = 0;
    ilPage* page = nullptr;
    // A reader that locks with ilLendSolidPages may be lent a page that
    // holds one value instead of memory for it: then `page` stays null and
    // `solid` is set with the value (one byte, or a word of four, as the
    // pixels are laid out). The request is unlocked as any other.
    bool solid = false;
    uint32_t solidValue = 0;
};

// A lockPages flag for readers that take a page of one value as that value.
constexpr int ilLendSolidPages = 0x400;

class ilImage;

// The pages of one box, locked together; destroying it unlocks them.
class ilPageRangeLock {
public:
    ilPageRangeLock(ilImage* image, int count);
    ~ilPageRangeLock();
    ilPageRangeLock(const ilPageRangeLock&) = delete;
    ilPageRangeLock& operator=(const ilPageRangeLock&) = delete;

    ilImage* image;
    ilPageRequest* requests;
    int count;
    int status = 0;
};

class ilImage : public ilLink {
public:
    ilImage();
    explicit ilImage(const ilSize& size);
    ~ilImage() override;

    static const ilClassInfo classInfo;
    int isDerivedFrom(const ilClassInfo* record) const override;
    const char* getClassIdAt(int n) const override;
    void resetAttributes() override;
    const char* getClassName() const override { return "Image"; }
    virtual const ilClassInfo* getClassInfo() const { return &classInfo; }

    virtual int setFillValue(const ilPixel& pixel);
    // The tile operations. Each entry builds its boxes and calls the record
    // form below, the one that image classes override; a box holds x, y, z
    // and the extent nx, ny, nz.
    int readTile(int x, int y, int z, int nx, int ny, int nz, void* buffer, int bx, int by, int bz, int bnx, int bny,
                 int bnz, const ilTileConfig* config = nullptr)
    {
        return readTileBoxes(ilTile(x, y, z, nx, ny, nz), buffer, ilTile(bx, by, bz, bnx, bny, bnz), config);
    }
    int writeTile(int x, int y, int z, int nx, int ny, int nz, const void* buffer, int bx, int by, int bz, int bnx,
                  int bny, int bnz, const ilTileConfig* config = nullptr)
    {
        return writeTileBoxes(ilTile(x, y, z, nx, ny, nz), buffer, ilTile(bx, by, bz, bnx, bny, bnz), config);
    }
    int copyTile(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                 const ilTileConfig* config, int intoThis)
    {
        return copyTileBoxes(ilTile(x, y, z, nx, ny, nz), other, ilTile(ox, oy, oz, nx, ny, nz), config, intoThis);
    }
    int fillTile(int x, int y, int z, int nx, int ny, int nz, const void* data, const ilTileConfig* config = nullptr,
                 const ilTile* keepBox = nullptr)
    {
        return fillTileBoxes(ilTile(x, y, z, nx, ny, nz), data, config, keepBox);
    }
    // The same operations for callers that hold boxes already.
    int readTile(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config = nullptr)
    {
        return readTileBoxes(box, buffer, bufferBox, config);
    }
    int writeTile(const ilTile& box, const void* buffer, const ilTile& bufferBox, const ilTileConfig* config = nullptr)
    {
        return writeTileBoxes(box, buffer, bufferBox, config);
    }
    int copyTile(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config, int intoThis)
    {
        return copyTileBoxes(box, other, otherBox, config, intoThis);
    }
    int fillTile(const ilTile& box, const void* data, const ilTileConfig* config = nullptr,
                 const ilTile* keepBox = nullptr)
    {
        return fillTileBoxes(box, data, config, keepBox);
    }

protected:
    // The overridable tile operations, declared here so that they keep the
    // entries' places among the virtual operations. `bufferBox` places the
    // caller's buffer in image coordinates; `otherBox` is the box of the same
    // extent in the other image.
    virtual int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config) = 0;
    virtual int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                               const ilTileConfig* config) = 0;
    virtual int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                              int intoThis);
    virtual int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config, const ilTile* keepBox);

public:
    virtual int reservedTileOp(int, int, int, int, int, int, const void*, const ilTileConfig*, const ilTile*)
    {
        return ilNotSettable;
    }
    virtual ilPageRangeLock* newPageIterator(int x, int y, int z, int nx, int ny, int nz, const ilTileConfig* config,
                                             int flags);
    virtual void mapToSource(ilPoint& out, const ilPoint& point) { out = point; }
    virtual void mapFromSource(ilPoint& out, const ilPoint& point) { out = point; }
    virtual int reservedQuery() { return 0; }
    virtual int lockPages(ilPageRequest* requests, int flags, int count);
    virtual void unlockPages(ilPageRequest* requests, int count);
    virtual int reservedQueryAt(int) { return 0; }

    // Reference counting: the last unref deletes the image.
    void ref() { ++refCount; }
    void unref();
    int getRefCount() const { return refCount; }

    // Queries (each refreshes first).
    int getXsize()
    {
        refresh();
        return xsize;
    }
    int getYsize()
    {
        refresh();
        return ysize;
    }
    int getZsize()
    {
        refresh();
        return zsize;
    }
    int getCsize()
    {
        refresh();
        return csize;
    }
    int getDataType()
    {
        refresh();
        return dataType;
    }
    int getOrder()
    {
        refresh();
        return order;
    }
    int getColorModel()
    {
        refresh();
        return colorModel;
    }
    int getCoordSpace()
    {
        refresh();
        return coordSpace;
    }
    int getImageKind() const { return imageKind; }
    double getFillChannel(int i)
    {
        refresh();
        return fillValue.getChannel(i);
    }
    const ilPixel& getFillValue()
    {
        refresh();
        return fillValue;
    }
    void getMinPixel(ilPixel& out)
    {
        refresh();
        out = minValue;
    }
    void getMaxPixel(ilPixel& out)
    {
        refresh();
        out = maxValue;
    }
    double getMinValue(int channel);
    double getMaxValue(int channel);
    double getRangeMin()
    {
        refresh();
        return rangeMin;
    }
    double getRangeMax()
    {
        refresh();
        return rangeMax;
    }
    int getPageSize(int& x, int& y, int& z, int& c);
    int getPageSizeIn(int space, int& x, int& y, int& z, int& c);
    void getPageBorder(int& x, int& y, int& z);
    int getWidth();
    int getHeight();
    void getSize(ilSize& size);
    void getSizeIn(ilSize& size, int space);
    ilTile getPageBox(int x, int y, int z, int c);
    void getStrides(int width, int order, int& pixel, int& row, int& channel, int& group);
    void getStrides(int width, int height, int order, int& pixel, int& row, int& channel, int& group, int& plane);
    int getInputCount() const;
    int setInputAt(ilImage* image, int index);

    // Setters: 29 when not settable; 0 and "set" recorded for an equal value.
    int setSize(const ilSize& size);
    int setXsize(int v) { return setAttribute(xsize, v, ilXsizeBit); }
    int setYsize(int v) { return setAttribute(ysize, v, ilYsizeBit); }
    int setZsize(int v) { return setAttribute(zsize, v, ilZsizeBit); }
    int setCsize(int v) { return setAttribute(csize, v, ilCsizeBit); }
    int setXYsize(int x, int y);
    int setDataType(int v) { return setAttribute(dataType, v, ilDataTypeBit); }
    int setOrder(int v) { return setAttribute(order, v, ilOrderBit); }
    int setColorModel(int v) { return setAttribute(colorModel, v, ilColorModelBit); }
    int setCoordSpace(int v) { return setAttribute(coordSpace, v, ilCoordSpaceBit); }
    int setExtraAttribute(int v);
    int setPageSize(int x, int y, int z, int c);
    int setPageBorder(int x, int y, int z);
    int setMinValue(double value, int channel);
    int setMaxValue(double value, int channel);
    int setMinValue(const ilPixel& pixel);
    int setMaxValue(const ilPixel& pixel);
    int setRange(double min, double max);
    int setRangeFromType(int type);
    int setFillValueChannel(double value, int channel);

    // Pixels and pages.
    int readTileBox(int x, int y, int z, int nx, int ny, int nz, void* buffer, const ilTileConfig* config = nullptr)
    {
        const ilTile box(x, y, z, nx, ny, nz);
        return readTileBoxes(box, buffer, box, config);
    }
    int writeTileBox(int x, int y, int z, int nx, int ny, int nz, const void* buffer,
                     const ilTileConfig* config = nullptr)
    {
        const ilTile box(x, y, z, nx, ny, nz);
        return writeTileBoxes(box, buffer, box, config);
    }
    bool containsPage(int x, int y, int z, int c);
    int copyFrom(ilImage* image);
    int readPixel(int x, int y, int z, ilPixel& pixel);
    int writePixel(int x, int y, int z, ilPixel& pixel);
    ilPage* lockPage(int x, int y, int z, int c, int& status, int flags);
    void unlockPage(ilPage* page);
    int copyRegion(int x, int y, int z, int nx, int ny, int nz, ilImage* source, int sx, int sy, int sz,
                   const int32_t* channels, int intoThis);

    // Derivation steps used by subclasses.
    void updateRange(bool clearSetBit);
    void setDefaultMinMax(bool clearSetBits);
    void setDefaultColorModel(bool preferFourChannelMultispectral);
    void setDefaultPageSize(int x, int y, int z, int c);
    void fixColorModel();
    int clipTile(int& x, int& y, int& z, int& nx, int& ny, int& nz, bool withBorder = false);
    bool isSettable(uint32_t bits) const { return (settableMask & bits) == bits; }
    void addSettable(uint32_t bits) { settableMask |= bits; }
    void removeSettable(uint32_t bits) { settableMask &= ~bits; }

protected:
    // Two images need a converting copy when their colour models differ.
    bool needsConvertingCopy(ilImage* other, const ilTileConfig* config);
    // The copy through a temporary buffer; never calls copyTile again.
    int copyTileThroughBuffer(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                              int intoThis);
    int setAttribute(int32_t& field, int value, uint32_t bit);
    // Clears the answer of a page request; true when its page lies in this image.
    bool startPageRequest(ilPageRequest& request);

    int32_t xsize = 1, ysize = 1, zsize = 1, csize = 1;
    int32_t dataType = 0;
    int32_t order = 0;
    int32_t colorModel = 0;
    int32_t imageKind = 6;
    int32_t coordSpace = 0;
    int32_t extraAttribute = 1;
    ilPixel fillValue;
    ilPixel minValue;
    ilPixel maxValue;
    double rangeMin = 0, rangeMax = 0;
    int32_t pageBytes = 0;
    int32_t pageXsize = 0, pageYsize = 0, pageZsize = 0, pageCsize = 0;
    int32_t pageBorderX = 0, pageBorderY = 0, pageBorderZ = 0;
    int32_t reserved = 0;
    int32_t maxInputs = 0;
    int32_t refCount = 0;

private:
    void initImage();
};

// Holds one counted reference to an image.
class ilImageRef {
public:
    ilImageRef() = default;
    ilImageRef(ilImage* image) : ptr(image)
    {
        if (ptr)
            ptr->ref();
    }
    ilImageRef(const ilImageRef& other) : ilImageRef(other.ptr) {}
    ilImageRef& operator=(const ilImageRef& other)
    {
        ilImage* incoming = other.ptr;
        if (incoming)
            incoming->ref();
        if (ptr)
            ptr->unref();
        ptr = incoming;
        return *this;
    }
    ilImageRef& operator=(ilImage* image) { return *this = ilImageRef(image); }
    ~ilImageRef()
    {
        if (ptr)
            ptr->unref();
        ptr = nullptr;
    }
    ilImage* get() const { return ptr; }
    ilImage* operator->() const { return ptr; }
    ilImage& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    ilImage* ptr = nullptr;
};
